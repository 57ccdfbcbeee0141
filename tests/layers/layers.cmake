# The build holds the layers: for each layer, a file that includes a header of the layer
# above it must not compile, nor a rules file one of the display, assets, panels or
# platform beyond its system services; and a shell file including a header of every layer
# below it must. Probes are made at configure time from real headers, so the check follows the tree.
set(TANDREL_LAYERS platform base assets settings display panels game shell)
set(probes ${CMAKE_CURRENT_BINARY_DIR}/layer_probes)
set(upward_targets "")
set(downward_includes "")
list(LENGTH TANDREL_LAYERS count)
math(EXPR last "${count} - 1")
# A layer's public headers: the platform's private ones (those that include SDL) are for
# its own files alone.
function(tandrel_public_headers layer out)
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${layer}/*.h)
  foreach(header ${headers})
    file(STRINGS ${PROJECT_SOURCE_DIR}/src/${header} sdl REGEX "#include <SDL")
    if(sdl)
      list(REMOVE_ITEM headers ${header})
    endif()
  endforeach()
  list(SORT headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()
foreach(i RANGE ${last})
  list(GET TANDREL_LAYERS ${i} layer)
  tandrel_public_headers(${layer} headers)
  list(GET headers 0 header)
  if(i GREATER 0)
    # The layer below this one reaching up to it.
    math(EXPR down "${i} - 1")
    list(GET TANDREL_LAYERS ${down} below)
    set(target tandrel-layer-probe-${below}-includes-${layer})
    file(WRITE ${probes}/${below}_includes_${layer}.cpp "#include \"${header}\"\n")
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${probes}/${below}_includes_${layer}.cpp)
    target_link_libraries(${target} PRIVATE tandrel_${below})
    list(APPEND upward_targets "${target}=${header}")
  endif()
  string(APPEND downward_includes "#include \"${header}\"\n")
endforeach()
# The rules see the base layer and the operating-system services only: a rules file that
# reaches for the display, the assets, the panels or the rest of the platform must not
# compile.
foreach(layer display assets panels platform)
  tandrel_public_headers(${layer} headers)
  list(REMOVE_ITEM headers platform/system.h platform/testing.h)
  list(GET headers 0 header)
  set(target tandrel-layer-probe-rules-includes-${layer})
  file(WRITE ${probes}/rules_includes_${layer}.cpp "#include \"${header}\"\n")
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${probes}/rules_includes_${layer}.cpp)
  target_link_libraries(${target} PRIVATE tandrel_rules)
  list(APPEND upward_targets "${target}=${header}")
endforeach()
file(WRITE ${probes}/shell_includes_all.cpp "${downward_includes}")
add_library(tandrel-layer-probe-downward OBJECT EXCLUDE_FROM_ALL ${probes}/shell_includes_all.cpp)
target_link_libraries(tandrel-layer-probe-downward PRIVATE tandrel_shell)

add_test(NAME layers.upward_includes_do_not_compile
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} "-DUPWARD=${upward_targets}"
    -DDOWNWARD=tandrel-layer-probe-downward -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
set_tests_properties(layers.upward_includes_do_not_compile PROPERTIES LABELS layers TIMEOUT 300)
