# Installing Tandrel like a Linux game, and the .deb that CPack builds from the same rules:
#   lib/tandrel/                       the game with Tandrel.data, .languages and .pointer
#                                      (it reads them beside its own program file)
#   bin/tandrel                        a link to lib/tandrel/tandrel, on the PATH
#   share/applications/, share/metainfo/, share/icons/hicolor/<size>/apps/
#                                      the desktop entry, AppStream metainfo and icons
#   share/man/man6/tandrel.6.gz        the command line
#   share/doc/tandrel/                 the licences of the content the game ships
set(TANDREL_APP_ID games.wendlow.Tandrel)
set(TANDREL_GAME_INSTALL_DIR lib/tandrel)
set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out}/icons)

install(TARGETS tandrel RUNTIME DESTINATION ${TANDREL_GAME_INSTALL_DIR})
install(FILES ${TANDREL_BIN_DIR}/Tandrel.data ${TANDREL_BIN_DIR}/Tandrel.languages
              ${TANDREL_BIN_DIR}/Tandrel.pointer
        DESTINATION ${TANDREL_GAME_INSTALL_DIR})

# A relative link, so the same tree works under any prefix and inside the package.
file(CREATE_LINK ../${TANDREL_GAME_INSTALL_DIR}/tandrel ${packaging_out}/tandrel SYMBOLIC)
install(FILES ${packaging_out}/tandrel DESTINATION bin)

install(FILES ${packaging_src}/${TANDREL_APP_ID}.desktop DESTINATION share/applications)
configure_file(${packaging_src}/${TANDREL_APP_ID}.metainfo.xml.in
               ${packaging_out}/${TANDREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_out}/${TANDREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The icon is the game's own art (data/pictures/icon.svg), rendered by tandrel-art at each
# size the freedesktop icon theme knows, so small sizes are drawn, not shrunk.
set(packaging_icon_sizes 16 22 24 32 48 64 128 256 512)
set(packaging_icon_list "")
set(packaging_icons "")
foreach(size ${packaging_icon_sizes})
  string(APPEND packaging_icon_list "icon-${size}.png icon.svg ${size} ${size} fox\n")
  list(APPEND packaging_icons ${packaging_out}/icons/icon-${size}.png)
endforeach()
file(WRITE ${packaging_out}/icons.list "${packaging_icon_list}")
set(packaging_pictures ${PROJECT_SOURCE_DIR}/data/pictures)
set(packaging_node_modules ${PROJECT_SOURCE_DIR}/data/node_modules)
add_custom_command(OUTPUT ${packaging_icons}
  COMMAND tandrel-art render --list ${packaging_out}/icons.list --pictures ${packaging_pictures}
          --out ${packaging_out}/icons --fonts ${packaging_node_modules}/@expo-google-fonts/baloo-2
          --family "Baloo 2" --icons ${packaging_node_modules}/@iconify-json/noto/icons.json
  DEPENDS tandrel-art ${packaging_pictures}/icon.svg ${packaging_pictures}/parts/palette.part
          ${packaging_pictures}/parts/card-edge.part
  COMMENT "Rendering the desktop icons"
  VERBATIM)
foreach(size ${packaging_icon_sizes})
  install(FILES ${packaging_out}/icons/icon-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TANDREL_APP_ID}.png)
endforeach()

configure_file(${packaging_src}/tandrel.6 ${packaging_out}/tandrel.6 @ONLY)
add_custom_command(OUTPUT ${packaging_out}/tandrel.6.gz
  COMMAND gzip -9nf ${packaging_out}/tandrel.6 -c > ${packaging_out}/tandrel.6.gz
  DEPENDS ${packaging_out}/tandrel.6
  COMMENT "Compressing the man page"
  VERBATIM)
install(FILES ${packaging_out}/tandrel.6.gz DESTINATION share/man/man6)
add_custom_target(tandrel-desktop-files ALL DEPENDS ${packaging_icons} ${packaging_out}/tandrel.6.gz)

# The licence texts the build gathers beside the game; the README is Debian's copyright file.
install(DIRECTORY ${TANDREL_BIN_DIR}/licenses/ DESTINATION share/doc/tandrel)
install(FILES ${TANDREL_BIN_DIR}/licenses/README.txt DESTINATION share/doc/tandrel
        RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tandrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "wendlow game studio")
set(CPACK_PACKAGE_CONTACT "wendlow game studio <tandrel@wendlow.games>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory card game: find the pairs of a sixty-card board")
set(CPACK_PACKAGE_DESCRIPTION "\
Tandrel deals sixty cards face down on a 10 x 6 board. Turn two cards at a time: a matching
pair fades away, a mismatch turns back after a moment, and when the board is empty the
result panel shows your time. Plays with the mouse, the keyboard or a game controller, in
a window or full screen, in six languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://wendlow.games/)
# The runtime libraries the game links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
