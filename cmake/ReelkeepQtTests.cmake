# add_reelkeep_qt_test(name SOURCES ... LIBS ... DEPENDS ... [RUN_SERIAL] [X_DISPLAY] [ENVIRONMENT ...]):
# a QtTest program with one CTest entry per test function, named <program>.<function>, each run by
# tests/run-isolated.sh in a throwaway home folder with a private session bus on the offscreen
# platform; with X_DISPLAY, on a virtual X server of its own instead (tests/ui/run-with-xvfb.sh).
# The functions are listed by the program itself (-functions) once it is built, as GoogleTest
# programs list their cases.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

set(REELKEEP_QT_TEST_DISCOVERY ${CMAKE_CURRENT_LIST_DIR}/ReelkeepQtTestDiscovery.cmake)

function(add_reelkeep_qt_test name)
  cmake_parse_arguments(ARG "RUN_SERIAL;X_DISPLAY" "" "SOURCES;LIBS;DEPENDS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets reelkeep_options)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${name}_functions.cmake)
  # A list would be split into separate arguments of the command: its parts travel joined by "|".
  set(launcher ${REELKEEP_TEST_LAUNCHER})
  if(ARG_X_DISPLAY)
    list(APPEND launcher ${CMAKE_SOURCE_DIR}/tests/ui/run-with-xvfb.sh)
  endif()
  if(ARG_ENVIRONMENT)
    list(PREPEND launcher /usr/bin/env ${ARG_ENVIRONMENT})
  endif()
  string(REPLACE ";" "|" launcher "${launcher}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${name}>" -D "NAME=${name}" -D "OUTPUT=${listed}"
      -D "LAUNCHER=${launcher}" -D "RUN_SERIAL=${ARG_RUN_SERIAL}" -P ${REELKEEP_QT_TEST_DISCOVERY}
    BYPRODUCTS ${listed} VERBATIM)
  # CTest lists the functions again when the program is newer than its listing (a build that did not
  # relink it after this file changed); before the first build an entry says it is not built.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  string(CONCAT content
    "set(PROGRAM [==[$<TARGET_FILE:${name}>]==])\n"
    "if(NOT EXISTS \"\${PROGRAM}\")\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "  return()\n"
    "endif()\n"
    "if(NOT EXISTS [==[${listed}]==] OR \"\${PROGRAM}\" IS_NEWER_THAN [==[${listed}]==])\n"
    "  set(NAME [==[${name}]==])\n"
    "  set(OUTPUT [==[${listed}]==])\n"
    "  set(LAUNCHER [==[${launcher}]==])\n"
    "  set(RUN_SERIAL [==[${ARG_RUN_SERIAL}]==])\n"
    "  include([==[${REELKEEP_QT_TEST_DISCOVERY}]==])\n"
    "endif()\n"
    "include([==[${listed}]==])\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
