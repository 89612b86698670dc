# The user manual: doc/manual/manual.md, built to the HTML page that Help › Reelkeep Help opens,
# among the bundle's resources (and so installed with them).
find_program(REELKEEP_CMARK cmark REQUIRED)

function(reelkeep_user_manual bundle_dir)
  set(source ${PROJECT_SOURCE_DIR}/doc/manual/manual.md)
  set(template ${PROJECT_SOURCE_DIR}/doc/manual/page.html.in)
  set(output "${bundle_dir}/Contents/Resources/Reelkeep User Manual.html")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${REELKEEP_CMARK} -DSOURCE=${source} -DTEMPLATE=${template}
      -DVERSION=${PROJECT_VERSION} -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/ReelkeepManualPage.cmake
    DEPENDS ${source} ${template} ${PROJECT_SOURCE_DIR}/cmake/ReelkeepManualPage.cmake
    COMMENT "Building the user manual" VERBATIM)
  add_custom_target(reelkeep_manual ALL DEPENDS ${output})
endfunction()
