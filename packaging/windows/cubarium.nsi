; The Windows installer: 64-bit, per machine, into Program Files\Cubarium
; or the folder it was installed in before, with a Start-menu entry, a
; desktop shortcut when asked for, and an entry in the list of installed
; programs; /S installs silently, and Uninstall.exe /S uninstalls silently.
; Made by windows-packages.cmake:
;   makensis -DVERSION=V -DFILE_VERSION=V.0 -DPUBLISHER=P -DCOPYRIGHT=C -DFILES=DIR
;            -DICON=ICO -DLICENSE=TXT -DOUTFILE=EXE cubarium.nsi
; with DIR holding the files to install. The files are named one by one, so
; that their order in the installer is the same whatever folder they are in,
; and keep no time of their own.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Cubarium"
; Created by cubarium.exe while it runs (src/main.cpp), in every session.
!define RUNNING_MUTEX "Global\org.example.cubarium"

Name "Cubarium"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Cubarium"
; Where it was installed before, unless /D= says otherwise: an upgrade goes
; over the old copy rather than beside it.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "Cubarium ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Cubarium"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Cubarium ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEPAGE_TEXT "Setup will install Cubarium ${VERSION} on this computer.$\r$\n$\r$\n\
  If Cubarium is running, close it first.$\r$\n$\r$\nClick Next to continue."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Cubarium's licence, then the notices of the software it \
  carries. Both, and the full text of the GNU LGPL 2.1 (COPYING.LGPL-2.1.txt), are installed \
  beside cubarium.exe."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_COMPONENTSPAGE_NODESC
; No "Run Cubarium" box: the installer runs with administrator rights, and
; so would a program it started. The program is started from its entries.
!define MUI_FINISHPAGE_TEXT "Cubarium is installed. Start it from the Start menu.$\r$\n$\r$\n\
  Click Finish to close Setup."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Waits until no Cubarium runs, asking the user to close it; when the user
; cancels, or when silent, stops with status 2 having changed nothing. Its
; files cannot be replaced or removed while it runs.
!macro WAIT_FOR_NO_CUBARIUM un
  Function ${un}WaitForNoCubarium
    ${Do}
      ; SYNCHRONIZE access is enough to learn whether it exists.
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
      ${If} $0 P= 0
        Return
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r0)'
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Cubarium is running. Close it, then click \
        Retry to go on, or Cancel to stop without changing anything." /SD IDCANCEL IDRETRY again
      SetErrorLevel 2
      Quit
      again:
    ${Loop}
  FunctionEnd
!macroend
!insertmacro WAIT_FOR_NO_CUBARIUM ""
!insertmacro WAIT_FOR_NO_CUBARIUM "un."

; What the uninstaller cannot remove while it runs, itself, a hidden command
; removes once it has ended: one try, $R0, made each second until $R1 is
; gone (ten minutes at most) and once more; then the command removes its
; own file.
Function un.RemoveWhenEnded
  StrCpy $R2 "$TEMP\cubarium-uninstall.cmd"
  FileOpen $R3 $R2 w
  FileWrite $R3 '@echo off$\r$\ncd /d "$TEMP"$\r$\nset tries=0$\r$\n:again$\r$\n$R0$\r$\n'
  FileWrite $R3 'if exist "$R1" if %tries% lss 600 (set /a tries+=1 >nul & ping -n 2 127.0.0.1 >nul & goto again)$\r$\n'
  ; Once more: a file just removed may still hold its folder for a moment.
  FileWrite $R3 'ping -n 2 127.0.0.1 >nul$\r$\n$R0$\r$\ndel "%~f0"$\r$\n'
  FileClose $R3
  ExecShell "" "$SYSDIR\cmd.exe" '/d /c "$R2"' SW_HIDE
FunctionEnd

; Started as Uninstall.exe alone, the uninstaller runs from a copy of itself
; in a folder ~nsuN.tmp of the temporary folder, which stays until Windows
; restarts unless removed. Started with _?=DIR, as the uninstall entry starts
; it, it runs where it is, and can tell how it ended by its exit status.
Function un.RemoveOwnCopy
  ${GetFileName} "$EXEDIR" $0
  StrCpy $0 $0 4
  ${GetParent} "$EXEDIR" $1
  ${If} $0 == "~nsu"
  ${AndIf} $1 == $TEMP
    StrCpy $R0 'rd /s /q "$EXEDIR" 2>nul'
    StrCpy $R1 $EXEDIR
    Call un.RemoveWhenEnded
  ${EndIf}
FunctionEnd

; Every user's Start menu and desktop, and the 64-bit registry.
Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
  Call un.RemoveOwnCopy
FunctionEnd

Section "Cubarium" program
  SectionIn RO
  Call WaitForNoCubarium
  SetOutPath "$INSTDIR"
  File "${FILES}\cubarium.exe"
  File "${FILES}\SDL.dll"
  File "${FILES}\LICENSE.txt"
  File "${FILES}\COPYING.LGPL-2.1.txt"
  File "${FILES}\THIRD-PARTY-NOTICES.txt"
  File "${FILES}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Cubarium.lnk" "$INSTDIR\cubarium.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Cubarium"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\cubarium.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\" _?=$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" \
    "$\"$INSTDIR\Uninstall.exe$\" /S _?=$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of installed programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" desktop
  CreateShortCut "$DESKTOP\Cubarium.lnk" "$INSTDIR\cubarium.exe"
SectionEnd

Section "Uninstall"
  Call un.WaitForNoCubarium
  ; Out of the folder: Windows keeps the working folder of a process.
  SetOutPath "$TEMP"
  Delete "$INSTDIR\cubarium.exe"
  Delete "$INSTDIR\SDL.dll"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\COPYING.LGPL-2.1.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Cubarium.lnk"
  Delete "$DESKTOP\Cubarium.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} $EXEDIR == $INSTDIR
    StrCpy $R0 'del "$EXEPATH" 2>nul & rd "$INSTDIR" 2>nul'
    StrCpy $R1 $EXEPATH
    Call un.RemoveWhenEnded
  ${EndIf}
SectionEnd
