# Lays out an application bundle in the build tree: Contents/Info.plist, Contents/MacOS/<exe>,
# Contents/Resources/.
function(reelkeep_bundle target)
  cmake_parse_arguments(ARG "" "BUNDLE_DIR;INFO_PLIST" "RESOURCES" ${ARGN})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_BUNDLE_DIR}/Contents/MacOS)
  configure_file(${ARG_INFO_PLIST} ${ARG_BUNDLE_DIR}/Contents/Info.plist @ONLY)
  file(MAKE_DIRECTORY ${ARG_BUNDLE_DIR}/Contents/Resources)
  foreach(resource IN LISTS ARG_RESOURCES)
    configure_file(${resource} ${ARG_BUNDLE_DIR}/Contents/Resources/ COPYONLY)
  endforeach()
endfunction()
