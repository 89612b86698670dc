include(GoogleTest)

# Every test program is listed and run through tests/run-isolated.sh, in a throwaway home folder
# with a private session bus; the tests find the build and the source tree by these variables.
set(REELKEEP_TEST_LAUNCHER /usr/bin/env REELKEEP_BUILD_DIR=${CMAKE_BINARY_DIR} REELKEEP_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh)

# add_reelkeep_test(name SOURCES ... LIBS ... DEPENDS ...): a GoogleTest program with one CTest entry
# per test case, named <program>.<suite>.<case>, so that a single case runs alone and each case gets
# its own home folder and bus.
function(add_reelkeep_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "${REELKEEP_TEST_LAUNCHER}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} reelkeep_test_support GTest::gtest GTest::gmock reelkeep_options)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  # Listing runs the program (its tables read fixtures), which may be slow on a loaded machine.
  # Parameter values stay out of the names: some print as raw bytes that differ on every run.
  gtest_discover_tests(${name} TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()
