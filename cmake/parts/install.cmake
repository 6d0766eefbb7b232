# `cmake --install <build> --prefix PREFIX`: the game, its content pack, a desktop entry and
# the icon, laid out as the freedesktop conventions want them:
#   bin/velmora
#   share/velmora/content/                       (found from the executable's own folder)
#   share/applications/velmora.desktop
#   share/icons/hicolor/128x128/apps/velmora.png (the pack's application icon)
include(GNUInstallDirs)

set(VELMORA_INSTALL_CONTENT ${CMAKE_INSTALL_DATADIR}/velmora/content)
# Where the installed pack lies seen from the installed executable's folder.
file(RELATIVE_PATH velmora_content_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${VELMORA_INSTALL_CONTENT})
target_compile_definitions(velmora_shell PUBLIC VELMORA_INSTALLED_CONTENT="${velmora_content_from_bin}/")

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The generator's marker comes along: the game takes an installed pack only when it is whole.
install(DIRECTORY ${VELMORA_CONTENT_DIR}/ DESTINATION ${VELMORA_INSTALL_CONTENT})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/install/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORA_CONTENT_DIR}/appIcon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
        RENAME velmora.png)
