# The Debian package an office installs (tools/package): the program, its desktop entry, file
# types and icons, its manual page and user's manual, its listing for software centres, with
# the fonts and translations it needs. Its version is the project's, the one --version shows
# (and the about box as "major.minor (B release.build)").
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME correo-veldoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VELDORAN")
set(CPACK_PACKAGE_CONTACT "VELDORAN <soporte@veldoran.com.ar>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "write and print Argentine telegrams and cartas documento")
# Below the synopsis (the summary above); CPack indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "CORREO - VELDORAN fills in the labour telegram (Ley 23.789) and the carta
documento of Correo Argentino, OCA and Andreani: sender, recipient and a
formatted letter, printed on the carrier's pre-printed paper or with the
whole form drawn on blank A4, or exported to PDF. Field positions can be
calibrated per form.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# The links of "Ayuda" and "abrir al exportar" go through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.veldoran.com.ar")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries, from the binary; then the fonts the forms name (or metric-compatible ones),
# Qt's Spanish and its platform plugins, and the Spanish dictionary of the spelling check, which
# no library link shows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-wine, fonts-crosextra-carlito, fonts-roboto, qt6-translations-l10n, qt6-qpa-plugins, hunspell-es")

# What Debian asks of every package: its copyright (with the terms of use) and a compressed
# changelog (a native package's, as the version has no Debian revision), which says what each
# release brought; its first entry must be this version.
# The terms of use are LICENCIA.txt, which the Windows build carries as it is; here they are the
# copyright file's licence paragraph, each line indented and each empty line a " .".
include(GNUInstallDirs)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/correo-veldoran)
file(READ ${CMAKE_CURRENT_LIST_DIR}/LICENCIA.txt licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(CORREO_LICENCE_TEXT " ${licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${docdir})
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelogTop LIMIT_COUNT 1)
if(NOT changelogTop MATCHES "^correo-veldoran \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}")
endif()
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${changelog}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${docdir})

# The user's manual (installed by app/) in the system's documentation index.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/correo-veldoran-manual.doc-base
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base RENAME correo-veldoran-manual)

# The listing software centres show, with this release's version and date.
set(metainfo ${CMAKE_BINARY_DIR}/ar.com.veldoran.correo_veldoran.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/correo-veldoran.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

include(CPack)
