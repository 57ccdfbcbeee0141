# The window cursor ${TANDREL_BIN_DIR}/Tandrel.pointer, made by tandrel-cursor from the
# rendered pointer picture: a 48 x 48 and a 32 x 32 image, so the window shows the same arrow
# the game draws in full screen. The hot spot is the arrow's tip, at (2, 2) of the 48-pixel
# picture (pictures/pointer.svg).
#
# The pictures fragment is read after this one, so the rule is set up once the whole data
# folder has been read and its tandrel-pictures target exists.
function(tandrel_cursor_rules)
  if(NOT TARGET tandrel-cursor OR NOT TARGET tandrel-pictures)
    message(STATUS "Tandrel.pointer: no pointer picture to make it from")
    return()
  endif()
  set(pointer_png ${TANDREL_CONTENT_BUILD_DIR}/pictures/pointer.png)
  set(cursor_file ${TANDREL_BIN_DIR}/Tandrel.pointer)
  add_custom_command(OUTPUT ${cursor_file}
    COMMAND tandrel-cursor ${pointer_png} ${cursor_file} --hotspot 2,2 --sizes 48,32
    DEPENDS tandrel-cursor tandrel-pictures ${pointer_png}
    COMMENT "Making Tandrel.pointer"
    VERBATIM)
  add_custom_target(tandrel-pointer ALL DEPENDS ${cursor_file})
endfunction()
cmake_language(DEFER CALL tandrel_cursor_rules)
