# The Windows program: the windowed subsystem, and a resource with the icon (the desktop
# icons of the native build in one .ico), the version and the manifest (per-monitor DPI
# awareness, UTF-8 as the program's code page, the Windows versions it knows).
set(windows_src ${PROJECT_SOURCE_DIR}/packaging/windows)
set(windows_out ${CMAKE_BINARY_DIR}/packaging/windows)
set(windows_icons ${TANDREL_HOST_TOOLS}/../packaging/icons)
file(MAKE_DIRECTORY ${windows_out})

set(windows_icon_sizes 16 24 32 48 64 128 256)
set(windows_icon_pngs "")
foreach(size ${windows_icon_sizes})
  list(APPEND windows_icon_pngs ${windows_icons}/icon-${size}.png)
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${windows_out}/tandrel.ico
  COMMAND Python3::Interpreter ${windows_src}/make_ico.py ${windows_out}/tandrel.ico ${windows_icon_pngs}
  DEPENDS ${windows_src}/make_ico.py ${windows_icon_pngs}
  COMMENT "Making the program icon"
  VERBATIM)

string(REPLACE "." "," TANDREL_VERSION_COMMAS ${PROJECT_VERSION})
configure_file(${windows_src}/tandrel.manifest.in ${windows_out}/tandrel.manifest @ONLY)
configure_file(${windows_src}/tandrel.rc.in ${windows_out}/tandrel.rc @ONLY)
# The program is made in another folder of the build: a target carries the icon to it.
add_custom_target(tandrel-windows-icon DEPENDS ${windows_out}/tandrel.ico)
add_dependencies(tandrel tandrel-windows-icon)
set_source_files_properties(${windows_out}/tandrel.rc PROPERTIES
  OBJECT_DEPENDS "${windows_out}/tandrel.ico;${windows_out}/tandrel.manifest")
target_sources(tandrel PRIVATE ${windows_out}/tandrel.rc)
set_target_properties(tandrel PROPERTIES WIN32_EXECUTABLE ON)
