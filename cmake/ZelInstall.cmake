# `make install`: the programs and what they find beside them (the
# libraries, the text resource, the export filter plug-in, the function
# definitions, the help pages, the report templates in "templates") in one
# program folder under the prefix, the
# commands on the prefix's bin, and the desktop's entries: the menu entry,
# the file types of catalogs (*.zmc) and reports (*.zmr) for the shared MIME
# database, and the icons.
#
#   <prefix>/lib/zelvorant/    the program folder (the programs find their
#                              files through their own folder, $ORIGIN)
#   <prefix>/bin/zelvorant     links to the programs there
#   <prefix>/share/applications/zelvorant.desktop
#   <prefix>/share/mime/packages/zelvorant.xml (and the MIME cache)
#   <prefix>/share/icons/hicolor/scalable/{apps,mimetypes}/...
#   <prefix>/share/dbus-1/services/org.zelvorant.Zelvorant.service (the
#                              session bus starts a program without a window
#                              for an automation client when none runs)
#
# The prefix defaults to ~/.local, whose bin is on the path of a desktop
# session and whose share is where the desktop looks for a user's entries.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Where make install puts the program" FORCE)
endif()
set(ZEL_INSTALL_PROGRAM_DIR lib/zelvorant)

# After the folders: every target they made is known.
function(zel_install_program)
  # zelmacro: the companion program Query > Schedule starts.
  install(TARGETS zelvorant zelsample brannoc_sample_db zelsecurity zelmacro
          RUNTIME DESTINATION ${ZEL_INSTALL_PROGRAM_DIR})
  # Quorvane: the database-controller plug-in of Catalog > Databases.
  install(TARGETS Zelvorant ZelvorantRes ZelSupport ZelMfc ZelStorage Metafold Plaintab PlaintabOptions Quorvane
          LIBRARY DESTINATION ${ZEL_INSTALL_PROGRAM_DIR})
  # A build of shared layers (ZEL_SHARED_LIBS) installs them too.
  get_property(layers GLOBAL PROPERTY ZEL_LAYER_SHARED_LIBS)
  if(layers)
    install(TARGETS ${layers} LIBRARY DESTINATION ${ZEL_INSTALL_PROGRAM_DIR})
  endif()
  set(desktop ${PROJECT_SOURCE_DIR}/shell/desktop)
  install(FILES ${desktop}/zelvorant.svg DESTINATION share/icons/hicolor/scalable/apps)
  install(FILES ${desktop}/application-x-zelvorant-report.svg ${desktop}/application-x-zelvorant-catalog.svg
          DESTINATION share/icons/hicolor/scalable/mimetypes)
  # The menu entry and the file types are the program's own (its
  # registration, -RegServer): written into the prefix's share, naming the
  # installed program, the MIME cache rebuilt there.
  install(CODE "
    set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    foreach(name zelvorant zelsample)
      file(MAKE_DIRECTORY \"\${prefix}/bin\")
      file(CREATE_LINK \"../${ZEL_INSTALL_PROGRAM_DIR}/\${name}\" \"\${prefix}/bin/\${name}\" SYMBOLIC)
    endforeach()
    execute_process(COMMAND \${CMAKE_COMMAND} -E env \"XDG_DATA_HOME=\${prefix}/share\"
                            \"\${prefix}/${ZEL_INSTALL_PROGRAM_DIR}/zelvorant\" -RegServer
                    RESULT_VARIABLE registered)
    if(NOT registered EQUAL 0)
      message(FATAL_ERROR \"zelvorant -RegServer did not register the desktop entries (status \${registered})\")
    endif()
    file(WRITE \"\${prefix}/share/dbus-1/services/org.zelvorant.Zelvorant.service\"
         \"[D-BUS Service]\\nName=org.zelvorant.Zelvorant\\nExec=\${prefix}/${ZEL_INSTALL_PROGRAM_DIR}/zelvorant -Automation\\n\")
    find_program(ZEL_UPDATE_DESKTOP update-desktop-database)
    if(ZEL_UPDATE_DESKTOP)
      execute_process(COMMAND \${ZEL_UPDATE_DESKTOP} \"\${prefix}/share/applications\")
    endif()
    find_program(ZEL_UPDATE_ICONS gtk-update-icon-cache)
    if(ZEL_UPDATE_ICONS AND EXISTS \"\${prefix}/share/icons/hicolor/index.theme\")
      execute_process(COMMAND \${ZEL_UPDATE_ICONS} -q \"\${prefix}/share/icons/hicolor\")
    endif()
    message(STATUS \"Installed: \${prefix}/bin/zelvorant\")
  ")
endfunction()
