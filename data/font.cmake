# The game font: Baloo 2 Regular (SIL OFL 1.1) from the pinned npm package, packed as
# "Baloo-Regular.ttf"; the game registers it and asks for the face "Baloo".
set(font_source ${TANDREL_NODE_MODULES}/@expo-google-fonts/baloo-2/400Regular/Baloo2_400Regular.ttf)
set(font_file ${TANDREL_CONTENT_BUILD_DIR}/Baloo-Regular.ttf)
add_custom_command(OUTPUT ${font_file}
  COMMAND ${CMAKE_COMMAND} -E copy ${font_source} ${font_file}
  DEPENDS ${font_source}
  COMMENT "Copying the Baloo 2 font"
  VERBATIM)
add_custom_target(tandrel-font ALL DEPENDS ${font_file})
tandrel_pack_add(${font_file} tandrel-font)
