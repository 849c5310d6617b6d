# Run by CTest before every test: the tests' GPU, Mesa's lavapipe, is where configuring found it.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "lavapipe's Vulkan driver manifest is missing (${MANIFEST}): run scripts/setup, which installs mesa-vulkan-drivers")
endif()
message(STATUS "the tests' GPU: lavapipe, ${MANIFEST}")
