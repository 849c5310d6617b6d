# Test helpers: every test runs on the same software GPU whatever the machine's Vulkan drivers,
# each GoogleTest case in a process of its own, none of them for ever.

# The tests' GPU is Mesa's lavapipe alone: the Vulkan loader otherwise tries every driver the
# machine lists, in the order its file system happens to list them, and image checks made on
# lavapipe would meet whatever adapter comes first (and another driver's leaks on unloading).
# The program itself still sees every driver; only CTest hands these variables on.
find_file(MAQ_LAVAPIPE_ICD NAMES lvp_icd.json lvp_icd.x86_64.json
  PATHS /usr/share/vulkan/icd.d /etc/vulkan/icd.d /usr/local/share/vulkan/icd.d
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(MAQ_LAVAPIPE_ICD)
  set(MAQ_TEST_DRIVER ${MAQ_LAVAPIPE_ICD})
else()
  message(NOTICE "lavapipe's Vulkan driver manifest (lvp_icd.json) is missing: the GPU tests will fail; scripts/setup installs it (mesa-vulkan-drivers)")
  set(MAQ_TEST_DRIVER /lavapipe-is-missing/lvp_icd.json)
endif()
set(MAQ_NO_DRIVER /nonexistent/icd.json)
# Variables that would add drivers to the list or filter it: none of the caller's reach a test.
set(MAQ_LOADER_UNSET
  VK_ADD_DRIVER_FILES=unset: VK_LOADER_DRIVERS_SELECT=unset: VK_LOADER_DRIVERS_DISABLE=unset:)

# A case that does not end by itself (the whole program waiting for input, say) fails after this.
set(MAQ_TEST_TIMEOUT 900)

# Fails, with one line saying so, when lavapipe is gone; every test requires it.
add_test(NAME maq_lavapipe_present
  COMMAND sh -c "test -f \"$1\" || { echo \"lavapipe's Vulkan driver manifest is missing ($1): run scripts/setup, which installs mesa-vulkan-drivers\"; exit 1; }"
    sh ${MAQ_TEST_DRIVER})
set_tests_properties(maq_lavapipe_present PROPERTIES FIXTURES_SETUP lavapipe TIMEOUT 60)

# maq_test_environment(<var> <ENVIRONMENT list> [NO_GPU]): the environment a test runs with:
# its own entries, then the loader's driver list (lavapipe, or no driver at all).
function(maq_test_environment out entries no_gpu)
  if(no_gpu)
    set(driver ${MAQ_NO_DRIVER})
  else()
    set(driver ${MAQ_TEST_DRIVER})
  endif()
  set(${out} ${entries} VK_DRIVER_FILES=${driver} VK_ICD_FILENAMES=${driver} PARENT_SCOPE)
endfunction()

# maq_set_test_environment(<tests...> ENVIRONMENT <VAR=value...> [NO_GPU]) for tests added with add_test.
function(maq_set_test_environment)
  cmake_parse_arguments(ARG "NO_GPU" "" "ENVIRONMENT" ${ARGN})
  maq_test_environment(env "${ARG_ENVIRONMENT}" ${ARG_NO_GPU})
  set_tests_properties(${ARG_UNPARSED_ARGUMENTS} PROPERTIES
    ENVIRONMENT "${env}" ENVIRONMENT_MODIFICATION "${MAQ_LOADER_UNSET}"
    FIXTURES_REQUIRED lavapipe TIMEOUT ${MAQ_TEST_TIMEOUT})
endfunction()

# maq_add_gtest(<target> LABEL <label> SOURCES <files...> [LIBS <libs...>] [XVFB [SCREEN <WxHxD>]]
#               [ENVIRONMENT <VAR=value...>] [NO_GPU])
#
# One GoogleTest executable, discovered one CTest test per case, so every case
# runs in a process of its own. XVFB tests need a display: their listing and
# every case run under xvfb-run with a server of their own, its screen 1920x1080x24
# unless SCREEN says otherwise. NO_GPU tests see no Vulkan driver at all.
# DESKTOP (in place of XVFB) runs them the same way on a desktop of their own: the Xvfb
# screen managed by openbox (native/tests/desktop_session.sh).
# In the sanitizer build every test carries the label "sanitize" instead.
function(maq_add_gtest target)
  cmake_parse_arguments(ARG "XVFB;NO_GPU;DESKTOP" "LABEL;SCREEN" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1920x1080x24)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(label ${ARG_LABEL})
  if(MAQUETTERY_SANITIZE)
    set(label sanitize)
  endif()
  if(ARG_XVFB)
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 ${ARG_SCREEN}")
  endif()
  if(ARG_DESKTOP)
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/native/tests/desktop_session.sh;${ARG_SCREEN}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_LIST ${target}_TESTS
    # A parameter's printed value may hold brackets, and a name with brackets is left out of
    # the list of discovered cases that the environment below is set on.
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${label})
  # gtest_discover_tests passes its PROPERTIES on as one flat list, which keeps only the first
  # entry of a list-valued property; so the environment is set on the discovered cases by a
  # file of our own that CTest reads after the discovery's.
  maq_test_environment(env "${ARG_ENVIRONMENT}" ${ARG_NO_GPU})
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${env_file}
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES\n"
    "    ENVIRONMENT [==[${env}]==]\n"
    "    ENVIRONMENT_MODIFICATION [==[${MAQ_LOADER_UNSET}]==]\n"
    "    FIXTURES_REQUIRED lavapipe TIMEOUT ${MAQ_TEST_TIMEOUT})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# maq_add_suite_tests(): tests of the test set-up itself, added once every other test is.
# - maq_test_environment: CTest's listing shows every environment entry on every test.
# - maq_driver_order (sanitizer build): the request tests pass when the caller lists the machine's
#   other Vulkan drivers before lavapipe, an order in which a driver unloaded before the leak
#   check would report its own leaks as ours.
function(maq_add_suite_tests)
  add_test(NAME maq_test_environment
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/cmake/check_test_environment.py ${CMAKE_BINARY_DIR} ${MAQ_TEST_DRIVER})
  set_tests_properties(maq_test_environment PROPERTIES LABELS suite TIMEOUT ${MAQ_TEST_TIMEOUT})
  if(MAQUETTERY_SANITIZE AND MAQ_LAVAPIPE_ICD)
    get_filename_component(icd_dir ${MAQ_LAVAPIPE_ICD} DIRECTORY)
    file(GLOB others ${icd_dir}/*.json)
    list(REMOVE_ITEM others ${MAQ_LAVAPIPE_ICD})
    list(FILTER others EXCLUDE REGEX "radeon")
    file(GLOB radeon ${icd_dir}/radeon*.json)
    list(JOIN radeon ":" drivers)
    foreach(driver ${others} ${MAQ_LAVAPIPE_ICD})
      string(APPEND drivers ":${driver}")
    endforeach()
    string(REGEX REPLACE "^:" "" drivers "${drivers}")
    add_test(NAME maq_driver_order
      COMMAND ${CMAKE_COMMAND} -E env VK_DRIVER_FILES=${drivers} VK_ICD_FILENAMES=${drivers}
        ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR} -R "^Requests[.]" --output-on-failure)
    set_tests_properties(maq_driver_order PROPERTIES LABELS sanitize TIMEOUT ${MAQ_TEST_TIMEOUT})
  endif()
endfunction()

# maq_add_bench(<target> SOURCES <files...> [LIBS <libs...>]): built with the project, never run by CTest.
function(maq_add_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# maq_subdirectories(<dir>): adds every direct subfolder of <dir> that has a CMakeLists.txt.
function(maq_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
