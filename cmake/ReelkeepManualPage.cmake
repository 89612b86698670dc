# Runs as "cmake -P" at build time: turns the manual's markdown into its HTML page.
# Takes CMARK, SOURCE, TEMPLATE, VERSION and OUTPUT.
cmake_policy(VERSION 3.25)
execute_process(COMMAND "${CMARK}" --to html "${SOURCE}" OUTPUT_VARIABLE MANUAL_BODY RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark could not read ${SOURCE}: ${status}")
endif()
set(MANUAL_VERSION "${VERSION}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
