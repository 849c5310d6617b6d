# maq_add_gtest(<target> LABEL <label> SOURCES <files...> [LIBS <libs...>] [XVFB [SCREEN <WxHxD>]]
#               [ENVIRONMENT <VAR=value...>])
#
# One GoogleTest executable, discovered one CTest test per case, so every case
# runs in a process of its own. XVFB tests need a display: their listing and
# every case run under xvfb-run with a server of their own, its screen 1920x1080x24
# unless SCREEN says otherwise.
# In the sanitizer build every test carries the label "sanitize" instead.
function(maq_add_gtest target)
  cmake_parse_arguments(ARG "XVFB" "LABEL;SCREEN" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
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
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} ENVIRONMENT "${ARG_ENVIRONMENT}")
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
