# The licence texts of the third-party content the game ships, installed beside the game in
# ${TANDREL_BIN_DIR}/licenses/: the Noto Emoji card pictures (Apache License 2.0) and the
# Baloo 2 font (SIL Open Font License 1.1), with a README that says what each covers.
set(licenses_dir ${TANDREL_BIN_DIR}/licenses)
set(licenses_apache /usr/share/common-licenses/Apache-2.0)
set(licenses_ofl ${TANDREL_NODE_MODULES}/@expo-google-fonts/baloo-2/LICENSE_FONT)
set(licenses_noto_info ${TANDREL_NODE_MODULES}/@iconify-json/noto/info.json)
if(NOT EXISTS ${licenses_apache})
  message(FATAL_ERROR "The Apache License 2.0 text is missing (${licenses_apache}, Debian's base-files)")
endif()

# Name the versions the game really ships, from the pinned packages.
set(licenses_noto_version "")
set(licenses_font_version "")
if(EXISTS ${TANDREL_NODE_MODULES}/@iconify-json/noto/package.json)
  file(READ ${TANDREL_NODE_MODULES}/@iconify-json/noto/package.json json)
  string(JSON licenses_noto_version ERROR_VARIABLE json_error GET "${json}" version)
endif()
if(EXISTS ${TANDREL_NODE_MODULES}/@expo-google-fonts/baloo-2/package.json)
  file(READ ${TANDREL_NODE_MODULES}/@expo-google-fonts/baloo-2/package.json json)
  string(JSON licenses_font_version ERROR_VARIABLE json_error GET "${json}" version)
endif()

set(licenses_readme "\
Tandrel ${PROJECT_VERSION}: licences of the content it ships

Card pictures: Noto Emoji by Google Inc, https://github.com/googlefonts/noto-emoji
  (icon set @iconify-json/noto ${licenses_noto_version}), placed on the game's own card designs.
  Licence: Apache License 2.0, see Noto-Emoji-Apache-2.0.txt.

Font: Baloo 2 by The Baloo 2 Project Authors, https://github.com/EkType/Baloo2
  (@expo-google-fonts/baloo-2 ${licenses_font_version}), unmodified, packed in Tandrel.data as
  Baloo-Regular.ttf.
  Licence: SIL Open Font License 1.1, see Baloo2-OFL-1.1.txt.

Code, design, the other pictures, the music and the sound effects: wendlow game studio.
")
file(GENERATE OUTPUT ${licenses_dir}/README.txt CONTENT "${licenses_readme}")

set(licenses_files ${licenses_dir}/Noto-Emoji-Apache-2.0.txt ${licenses_dir}/Baloo2-OFL-1.1.txt)
add_custom_command(OUTPUT ${licenses_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${licenses_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${licenses_apache} ${licenses_dir}/Noto-Emoji-Apache-2.0.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${licenses_ofl} ${licenses_dir}/Baloo2-OFL-1.1.txt
  DEPENDS ${licenses_apache} ${licenses_ofl}
  COMMENT "Installing the licence texts"
  VERBATIM)
add_custom_target(tandrel-licenses ALL DEPENDS ${licenses_files})
