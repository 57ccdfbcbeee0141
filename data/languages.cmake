# The six language files, checked and packed into ${TANDREL_BIN_DIR}/Tandrel.languages (a ZIP
# archive). Before packing, tandrel-text-fit measures every text with the game font against
# the panels; a translation that would overflow its button or row stops the build.
if(TARGET tandrel-languages)
  file(GLOB language_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/languages/*.language)
  set(languages_archive ${TANDREL_BIN_DIR}/Tandrel.languages)
  set(languages_font ${TANDREL_NODE_MODULES}/@expo-google-fonts/baloo-2/400Regular/Baloo2_400Regular.ttf)
  set(languages_fit ${TANDREL_CONTENT_BUILD_DIR}/languages-fit.txt)
  add_custom_command(OUTPUT ${languages_fit}
    COMMAND tandrel-text-fit ${languages_font} ${language_files} > ${languages_fit}
    DEPENDS tandrel-text-fit ${languages_font} ${language_files}
    COMMENT "Measuring the language texts against the panels"
    VERBATIM)
  add_custom_command(OUTPUT ${languages_archive}
    COMMAND tandrel-languages ${languages_archive} ${language_files}
    DEPENDS tandrel-languages ${language_files} ${languages_fit}
    COMMENT "Packing Tandrel.languages"
    VERBATIM)
  add_custom_target(tandrel-language-pack ALL DEPENDS ${languages_archive})
endif()
