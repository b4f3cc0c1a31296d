; The Windows installer: correo-veldoran-<version>-setup.exe, in Spanish. It installs the laid-out
; Windows program for all users (Program Files) when run as an administrator, or for the current
; user only (the user's own programs folder) otherwise or when asked (/CurrentUser); /S installs
; silently with the defaults. It adds a Start menu entry, a desktop shortcut when asked, the
; file types .frt and .frd, and an entry among the installed programs, and writes an uninstaller
; that removes exactly the files and keys it added: the user's letters, calibration
; (HKCU\Software\VELDORAN), word list and kept letters stay. Installing over an earlier version
; first runs that version's uninstaller, so no file of it is left behind.
;
; /ESCRITORIO also puts a shortcut on the desktop, for a silent installation.
;
; Built by tools/windows-installer, which defines VERSION (major.minor.release.build), LICENCE, ICON, SIDE_PICTURE, OUTFILE,
; and FILES and UNFILES: the lists of the layout's files to install and to remove.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define NAME "CORREO - VELDORAN"
!define PUBLISHER "VELDORAN"
!define WEBSITE "http://www.veldoran.com.ar"
!define EXE "correo-veldoran.exe"
!define UNINSTALLER "desinstalar.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define APP_PATH_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\${EXE}"
!define CLASSES "Software\Classes"
!define TELEGRAMA_TYPE "CorreoVeldoran.Telegrama"
!define CARTA_TYPE "CorreoVeldoran.CartaDocumento"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

; For all users as an administrator, for the current user otherwise; an earlier installation's
; folder and mode are found from its entry among the installed programs.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_TOP "Elija si instala $(^NameDA) para todos los usuarios de esta computadora o solo para usted. $(^ClickNext)"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_ALLUSERS "Para todos los usuarios de esta computadora"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_CURRENTUSER "Solo para mí"
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Para instalar ${NAME} se necesitan permisos de administrador."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Para instalar ${NAME} se necesitan permisos de administrador."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Su usuario no tiene permisos para instalar ${NAME} para todos los usuarios de esta computadora."

!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "¿Desea cancelar la instalación de ${NAME}?"
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_WELCOMEPAGE_TEXT "Este asistente instalará ${NAME} ${VERSION} en su computadora: el programa para redactar e imprimir telegramas Ley 23.789 y cartas documento.$\r$\n$\r$\nSi ya tiene una versión instalada, se reemplaza; sus cartas, la calibración de los formularios y su diccionario se conservan.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "Lea los términos de uso del programa."
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Se quitará ${NAME} de esta carpeta. Sus cartas, la calibración de los formularios y su diccionario se conservan."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${NAME}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "© ${PUBLISHER}"


; Tells Explorer that file types changed, so icons and double clicks follow at once.
!macro NotifyFileTypes
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

; An earlier installation in this mode is removed by its own uninstaller, in place, before the
; new files go in: the files it had and this version has not do not stay behind.
Function RemoveEarlierVersion
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        DetailPrint "Quitando la versión anterior de $0"
        ExecWait '"$0\${UNINSTALLER}" /S /$MultiUser.InstallMode _?=$0'
        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${EndIf}
FunctionEnd

; A file type `extension` opened by the program, named `description`, with the program's icon.
!macro FileType extension progId description
    WriteRegStr SHCTX "${CLASSES}\${extension}" "" "${progId}"
    WriteRegStr SHCTX "${CLASSES}\${extension}\OpenWithProgids" "${progId}" ""
    WriteRegStr SHCTX "${CLASSES}\${progId}" "" "${description}"
    WriteRegStr SHCTX "${CLASSES}\${progId}" "FriendlyTypeName" "${description}"
    WriteRegStr SHCTX "${CLASSES}\${progId}\DefaultIcon" "" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${CLASSES}\${progId}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    WriteRegStr SHCTX "${CLASSES}\Applications\${EXE}\SupportedTypes" "${extension}" ""
!macroend

; Undoes FileType: the extension keeps whatever another program has set on it since.
!macro un.FileType extension progId
    DeleteRegKey SHCTX "${CLASSES}\${progId}"
    ReadRegStr $0 SHCTX "${CLASSES}\${extension}" ""
    ${If} $0 == "${progId}"
        DeleteRegValue SHCTX "${CLASSES}\${extension}" ""
    ${EndIf}
    DeleteRegValue SHCTX "${CLASSES}\${extension}\OpenWithProgids" "${progId}"
    DeleteRegKey /ifempty SHCTX "${CLASSES}\${extension}\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "${CLASSES}\${extension}"
!macroend

Section "${NAME}" SectionProgram
    SectionIn RO
    Call RemoveEarlierVersion
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 \
        SW_SHOWNORMAL "" "Redacta e imprime telegramas Ley 23.789 y cartas documento"
    WriteRegStr SHCTX "${APP_PATH_KEY}" "" "$INSTDIR\${EXE}"

    !insertmacro FileType ".frt" "${TELEGRAMA_TYPE}" "Telegrama Ley 23.789"
    !insertmacro FileType ".frd" "${CARTA_TYPE}" "Carta documento"
    WriteRegStr SHCTX "${CLASSES}\Applications\${EXE}" "FriendlyAppName" "${NAME}"
    WriteRegStr SHCTX "${CLASSES}\Applications\${EXE}\shell\open\command" "" \
        '"$INSTDIR\${EXE}" "%1"'
    !insertmacro NotifyFileTypes

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "${WEBSITE}/soporte"
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Acceso directo en el escritorio" SectionDesktop
    CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
SectionEnd

Section "Uninstall"
    !include "${UNFILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$DESKTOP\${NAME}.lnk"
    DeleteRegKey SHCTX "${APP_PATH_KEY}"
    !insertmacro un.FileType ".frt" "${TELEGRAMA_TYPE}"
    !insertmacro un.FileType ".frd" "${CARTA_TYPE}"
    DeleteRegKey SHCTX "${CLASSES}\Applications\${EXE}"
    !insertmacro NotifyFileTypes
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; After the sections, which it names.
Function .onInit
    !insertmacro MULTIUSER_INIT
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ESCRITORIO" $1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SectionDesktop}
    ${EndIf}
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd
