# add_reelkeep_test(name SOURCES ... LIBS ...): a GoogleTest program run by CTest in a throwaway
# home folder with a private session bus (tests/run-isolated.sh).
function(add_reelkeep_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} reelkeep_test_support GTest::gtest GTest::gmock reelkeep_options)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "REELKEEP_BUILD_DIR=${CMAKE_BINARY_DIR};REELKEEP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
