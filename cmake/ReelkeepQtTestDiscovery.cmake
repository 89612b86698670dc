# Run after a QtTest program is built: asks it for its test functions (-functions) in a throwaway
# home, and writes one CTest entry for each, <program>.<function>, run through the same launcher.
# Takes PROGRAM, NAME, OUTPUT, LAUNCHER (its parts joined by "|") and RUN_SERIAL.
string(REPLACE "|" ";" LAUNCHER "${LAUNCHER}")
execute_process(COMMAND ${LAUNCHER} ${PROGRAM} -functions
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} -functions failed (${status}):\n${listing}${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(launcher "")
foreach(part IN LISTS LAUNCHER)
  string(APPEND launcher " [==[${part}]==]")
endforeach()
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
    set(function ${CMAKE_MATCH_1})
    set(test "${NAME}.${function}")
    string(APPEND script "add_test([==[${test}]==]${launcher} [==[${PROGRAM}]==] [==[${function}]==])\n")
    # QtTest's own watchdog ends a hung function after 300 s; CTest's limit stays above it.
    # A function that ends in QSKIP is reported as skipped, as a GoogleTest case is.
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES TIMEOUT 330"
      " ENVIRONMENT QT_QPA_PLATFORM=offscreen SKIP_REGULAR_EXPRESSION [==[\nSKIP   : ]==]")
    if(RUN_SERIAL)
      string(APPEND script " RUN_SERIAL TRUE")
    endif()
    string(APPEND script ")\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} -functions listed no test function:\n${listing}${errors}")
endif()
file(WRITE ${OUTPUT} "${script}")
