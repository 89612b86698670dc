# add_reelkeep_qt_test(name SOURCES ... LIBS ... DEPENDS ...): a QtTest program run by CTest in a
# throwaway home folder with a private session bus on the offscreen platform (tests/run-isolated.sh);
# with X_DISPLAY, on a virtual X server of its own instead (tests/ui/run-with-xvfb.sh).
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

function(add_reelkeep_qt_test name)
  cmake_parse_arguments(ARG "X_DISPLAY" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets reelkeep_options)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  set(display)
  if(ARG_X_DISPLAY)
    set(display ${CMAKE_SOURCE_DIR}/tests/ui/run-with-xvfb.sh)
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh ${display} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;REELKEEP_BUILD_DIR=${CMAKE_BINARY_DIR};REELKEEP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
