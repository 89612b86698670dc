# The installed layout under a prefix: the bundle and the tools it runs side by side in one folder, as
# they are in the build tree (REELKEEP_INSTALL_DIR/Reelkeep.app, REELKEEP_INSTALL_DIR/bin), with the
# user's commands linked into bin and their manual pages, completions and desktop entries where the
# desktop looks. The install leaves an uninstaller and its manifest in REELKEEP_INSTALL_DIR.
# The agent runner's login entries go only into a system install (prefix /usr): desktops and the
# user manager read them from /etc/xdg/autostart and /usr/lib/systemd/user, and a prefix of the
# user's own gets the user's entries from the first "launchctl load".
include(GNUInstallDirs)

set(REELKEEP_INSTALL_DIR lib/reelkeep)
set(REELKEEP_INSTALL_BUNDLE_DIR ${REELKEEP_INSTALL_DIR}/Reelkeep.app)
set(REELKEEP_INSTALL_TOOLS_DIR ${REELKEEP_INSTALL_DIR}/bin)
set(REELKEEP_INSTALL_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)
set(REELKEEP_INSTALL_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(REELKEEP_INSTALL_APPLICATIONS_DIR ${CMAKE_INSTALL_DATADIR}/applications)
set(REELKEEP_INSTALL_ICONS_DIR ${CMAKE_INSTALL_DATADIR}/icons)
set(REELKEEP_INSTALL_METAINFO_DIR ${CMAKE_INSTALL_DATADIR}/metainfo)
set(REELKEEP_ICON_SIZES 16 22 24 32 48 64 128 256)
# Every folder the rules above install into; the uninstaller removes those the install created.
set(REELKEEP_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${REELKEEP_INSTALL_DIR} ${REELKEEP_INSTALL_MAN_DIR}
  ${REELKEEP_INSTALL_COMPLETIONS_DIR} ${REELKEEP_INSTALL_APPLICATIONS_DIR} ${REELKEEP_INSTALL_METAINFO_DIR})
foreach(size IN LISTS REELKEEP_ICON_SIZES)
  list(APPEND REELKEEP_INSTALL_FOLDERS ${REELKEEP_INSTALL_ICONS_DIR}/hicolor/${size}x${size}/apps)
endforeach()

# reelkeep_install_command(name): a tool a user runs: installed with the bundle's tools, linked into
# bin, with its manual page (doc/man/<name>.1) and bash completion.
function(reelkeep_install_command name)
  install(TARGETS ${name} RUNTIME DESTINATION ${REELKEEP_INSTALL_TOOLS_DIR})
  file(RELATIVE_PATH target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${REELKEEP_INSTALL_TOOLS_DIR}/${name})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    message(STATUS \"Installing: \${link}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
  install(FILES ${PROJECT_SOURCE_DIR}/doc/man/${name}.1 DESTINATION ${REELKEEP_INSTALL_MAN_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/completions/reelkeep.bash DESTINATION ${REELKEEP_INSTALL_COMPLETIONS_DIR}
    RENAME ${name})
endfunction()

# reelkeep_install_desktop_entry(FILE name DESTINATION folder EXEC path [NAME title] [BUNDLE path]):
# a desktop entry whose Exec line names a program under the prefix the install is given.
function(reelkeep_install_desktop_entry)
  cmake_parse_arguments(ARG "" "FILE;DESTINATION;EXEC;NAME;BUNDLE" "" ${ARGN})
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(entry \"\$ENV{DESTDIR}\${prefix}/${ARG_DESTINATION}/${ARG_FILE}\")
    message(STATUS \"Installing: \${entry}\")
    reelkeep_desktop_entry_text(text \"${ARG_NAME}\" \"\${prefix}/${ARG_EXEC}\" \"${ARG_BUNDLE}\")
    file(WRITE \"\${entry}\" \"\${text}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")")
endfunction()

# reelkeep_install_login_entries(RUNNER path): the agent runner's systemd user unit and XDG autostart
# entry, from resources/*.in, in the system folders; only when the prefix is /usr.
function(reelkeep_install_login_entries)
  cmake_parse_arguments(ARG "" "RUNNER" "" ${ARGN})
  install(CODE "
    reelkeep_install_system_file(\"${PROJECT_SOURCE_DIR}/resources/reelkeep-launchd-agent.service.in\"
      /usr/lib/systemd/user/reelkeep-launchd-agent.service \"${ARG_RUNNER}\")
    reelkeep_install_system_file(\"${PROJECT_SOURCE_DIR}/resources/reelkeep-launchd-agent.desktop.in\"
      /etc/xdg/autostart/reelkeep-launchd-agent.desktop \"${ARG_RUNNER}\")")
endfunction()

# The first and last steps of every install, around the rules of the subfolders.
function(reelkeep_install_begin)
  install(CODE "
    set(REELKEEP_INSTALL_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(REELKEEP_INSTALL_FINAL_ROOT \"\${CMAKE_INSTALL_PREFIX}\")
    set(REELKEEP_INSTALL_FOLDERS \"${REELKEEP_INSTALL_FOLDERS}\")
    set(REELKEEP_INSTALL_DIR \"${REELKEEP_INSTALL_DIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/ReelkeepInstallSteps.cmake\")
    reelkeep_record_missing_folders()")
endfunction()

function(reelkeep_install_end)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/cmake/reelkeep-uninstall.sh DESTINATION ${REELKEEP_INSTALL_DIR}
    RENAME uninstall)
  install(CODE "reelkeep_write_install_manifest()")
  add_custom_target(uninstall COMMAND ${CMAKE_INSTALL_PREFIX}/${REELKEEP_INSTALL_DIR}/uninstall
    COMMENT "Removing what the install put under ${CMAKE_INSTALL_PREFIX}" VERBATIM)
endfunction()
