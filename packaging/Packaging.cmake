# The Debian package an office installs (tools/package): the program, its desktop entry, file
# types and icons, with the fonts and translations it needs. Its version is the project's,
# the one the about box and --version show.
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

# What Debian asks of every package: its copyright and a compressed changelog (a native
# package's, as the version has no Debian revision).
include(GNUInstallDirs)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/correo-veldoran)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${docdir})
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
string(TIMESTAMP changelogDate "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/changelog
     "correo-veldoran (${PROJECT_VERSION}) stable; urgency=medium\n\n"
     "  * Release ${PROJECT_VERSION}.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${changelogDate}\n")
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/changelog > ${changelog}
                   DEPENDS ${CMAKE_BINARY_DIR}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${docdir})

include(CPack)
