# The music and the two sound effects, rendered by tandrel-sound (no recorded audio) and
# packed into Tandrel.data. The tool decodes each file again and fails the build when a
# length, a peak or the music's loop seam is off.
if(TARGET tandrel-sound)
  set(sounds_dir ${TANDREL_CONTENT_BUILD_DIR}/sounds)
  file(MAKE_DIRECTORY ${sounds_dir})
  set(sound_files)
  foreach(pair "music:music.ogg" "chime:collect_item_14.ogg"
               "jingle:points_ticker_bonus_score_reward_jingle_01.ogg")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 piece)
    list(GET pair 1 file)
    add_custom_command(OUTPUT ${sounds_dir}/${file}
      COMMAND tandrel-sound render ${piece} ${sounds_dir}/${file}
      DEPENDS tandrel-sound
      COMMENT "Rendering ${file}"
      VERBATIM)
    list(APPEND sound_files ${sounds_dir}/${file})
  endforeach()
  add_custom_target(tandrel-sounds ALL DEPENDS ${sound_files})
  foreach(file ${sound_files})
    tandrel_pack_add(${file} tandrel-sounds)
  endforeach()
endif()
