; The Windows installer: the game into Program Files, a Start-menu entry and an uninstaller
; that takes away what it installed and nothing else (the player's folder in the
; application data, and anything the player put beside the game, stay).
;   makensis -DVERSION=1.1.0.0 -DSOURCE=folder -DICON=tandrel.ico -DOUTFILE=setup.exe tandrel.nsi
Unicode true
; A 64-bit installer for the 64-bit game: it runs wherever the game does.
Target amd64-unicode
SetCompressor /SOLID lzma
Name "Tandrel"
Caption "Tandrel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tandrel"
InstallDirRegKey HKLM "Software\wendlow game studio\Tandrel" "InstallDir"
RequestExecutionLevel admin
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=2057 "ProductName" "Tandrel"
VIAddVersionKey /LANG=2057 "CompanyName" "wendlow game studio"
VIAddVersionKey /LANG=2057 "FileDescription" "Tandrel installer"
VIAddVersionKey /LANG=2057 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2057 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2057 "LegalCopyright" "wendlow game studio"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tandrel"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tandrel"
  SetRegView 64
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${SOURCE}/tandrel.exe"
  File "${SOURCE}/*.dll"
  File "${SOURCE}/Tandrel.data"
  File "${SOURCE}/Tandrel.languages"
  File "${SOURCE}/Tandrel.pointer"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Tandrel"
  CreateShortcut "$SMPROGRAMS\Tandrel\Tandrel.lnk" "$INSTDIR\tandrel.exe"
  WriteRegStr HKLM "Software\wendlow game studio\Tandrel" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tandrel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "wendlow game studio"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tandrel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tandrel\Tandrel.lnk"
  RMDir "$SMPROGRAMS\Tandrel"
  Delete "$INSTDIR\tandrel.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\Tandrel.data"
  Delete "$INSTDIR\Tandrel.languages"
  Delete "$INSTDIR\Tandrel.pointer"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: preferences, logs or screenshots kept beside the game stay.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\wendlow game studio\Tandrel"
  DeleteRegKey /ifempty HKLM "Software\wendlow game studio"
SectionEnd
