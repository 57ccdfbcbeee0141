# The game's pictures: hand-written SVG in pictures/, rendered by tandrel-art into
# ${TANDREL_CONTENT_BUILD_DIR}/pictures/ and packed into Tandrel.data. The card faces take
# their emoji from the pinned Noto icon set; text comes only from the Baloo 2 font files.
# Also draws contact-sheet.png, every picture on one page, for judging the set by eye.

set(pictures_src ${CMAKE_CURRENT_SOURCE_DIR}/pictures)
set(pictures_out ${TANDREL_CONTENT_BUILD_DIR}/pictures)
set(pictures_list ${pictures_src}/pictures.list)
set(pictures_icons ${TANDREL_NODE_MODULES}/@iconify-json/noto/icons.json)
set(pictures_fonts ${TANDREL_NODE_MODULES}/@expo-google-fonts/baloo-2)
file(MAKE_DIRECTORY ${pictures_out})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pictures_list})

# Every picture is re-rendered when a shared part changes.
file(GLOB pictures_parts CONFIGURE_DEPENDS ${pictures_src}/parts/*.part)
file(GLOB pictures_font_files CONFIGURE_DEPENDS ${pictures_fonts}/*/*.ttf)
set(pictures_render tandrel-art render --list ${pictures_list} --pictures ${pictures_src}
  --out ${pictures_out} --fonts ${pictures_fonts} --family "Baloo 2" --icons ${pictures_icons})

file(STRINGS ${pictures_list} pictures_lines REGEX "^[^#].*[^ ]")
set(pictures_all)
set(pictures_faces)
set(pictures_face_sources)
foreach(line ${pictures_lines})
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 source)
  list(LENGTH fields count)
  set(png ${pictures_out}/${name})
  list(APPEND pictures_all ${png})
  if(count GREATER 4)
    list(APPEND pictures_faces ${name})
    list(APPEND pictures_face_sources ${pictures_src}/${source})
  else()
    add_custom_command(OUTPUT ${png}
      COMMAND ${pictures_render} ${name}
      DEPENDS tandrel-art ${pictures_list} ${pictures_src}/${source} ${pictures_parts}
              ${pictures_font_files}
      COMMENT "Rendering ${name}"
      VERBATIM)
  endif()
endforeach()

# The thirty faces render in two runs, one per core, each reading the large icon set once.
set(pictures_face_pngs)
set(pictures_face_runs 0 1)
foreach(run ${pictures_face_runs})
  set(pictures_face_run_${run})
  set(pictures_face_run_pngs_${run})
endforeach()
set(index 0)
foreach(name ${pictures_faces})
  math(EXPR run "${index} % 2")
  list(APPEND pictures_face_run_${run} ${name})
  list(APPEND pictures_face_run_pngs_${run} ${pictures_out}/${name})
  list(APPEND pictures_face_pngs ${pictures_out}/${name})
  math(EXPR index "${index} + 1")
endforeach()
list(REMOVE_DUPLICATES pictures_face_sources)
foreach(run ${pictures_face_runs})
  add_custom_command(OUTPUT ${pictures_face_run_pngs_${run}}
    COMMAND ${pictures_render} ${pictures_face_run_${run}}
    DEPENDS tandrel-art ${pictures_list} ${pictures_face_sources} ${pictures_parts}
            ${pictures_icons}
    COMMENT "Rendering card faces (${run})"
    VERBATIM)
endforeach()

add_custom_target(tandrel-pictures ALL DEPENDS ${pictures_all})
foreach(png ${pictures_all})
  tandrel_pack_add(${png} tandrel-pictures)
endforeach()

# Faces first, then the back and the small pictures, then panels and screen-wide pictures.
set(contact_sheet ${TANDREL_CONTENT_BUILD_DIR}/contact-sheet.png)
list(FILTER pictures_all EXCLUDE REGEX "/tile[0-9][0-9]\\.png$")
add_custom_command(OUTPUT ${contact_sheet}
  COMMAND tandrel-art sheet ${contact_sheet} 10 300 260 ${pictures_face_pngs} ${pictures_all}
  DEPENDS tandrel-art ${pictures_face_pngs} ${pictures_all}
  COMMENT "Drawing the contact sheet"
  VERBATIM)
add_custom_target(tandrel-contact-sheet ALL DEPENDS ${contact_sheet})
add_dependencies(tandrel-contact-sheet tandrel-pictures)
