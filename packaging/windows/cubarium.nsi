; The Windows installer: 64-bit, per machine, into Program Files\Cubarium,
; with a Start-menu entry and an entry in the list of installed programs;
; /S installs silently, and Uninstall.exe /S uninstalls silently. Made by
; windows-packages.cmake:
;   makensis -DVERSION=V -DPUBLISHER=P -DFILES=DIR -DICON=ICO -DLICENSE=TXT -DOUTFILE=EXE cubarium.nsi
; with DIR holding the files to install. The files are named one by one, so
; that their order in the installer is the same whatever folder they are in,
; and keep no time of their own.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Cubarium"

Name "Cubarium"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Cubarium"
RequestExecutionLevel admin
BrandingText "Cubarium ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\cubarium.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Every user's Start menu, and the 64-bit registry.
Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${FILES}\cubarium.exe"
  File "${FILES}\SDL.dll"
  File "${FILES}\LICENSE.txt"
  File "${FILES}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Cubarium.lnk" "$INSTDIR\cubarium.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Cubarium"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\cubarium.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\cubarium.exe"
  Delete "$INSTDIR\SDL.dll"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Cubarium.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
