#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop integration: the program,
# its launcher (opening a file passes it as the first argument), icon and file types.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/correo-veldoran"
desktop="$prefix/share/applications/correo-veldoran.desktop"
grep -qx 'Exec=correo-veldoran %f' "$desktop"
grep -q '^MimeType=.*application/x-correo-veldoran-telegrama' "$desktop"
grep -q '^MimeType=.*application/x-correo-veldoran-documento' "$desktop"
mime="$prefix/share/mime/packages/correo-veldoran.xml"
grep -q 'pattern="\*.frt"' "$mime"
grep -q 'pattern="\*.frd"' "$mime"
test -s "$prefix/share/icons/hicolor/256x256/apps/correo-veldoran.png"
test -s "$prefix/share/icons/hicolor/48x48/apps/correo-veldoran.png"
echo "desktop integration installed under $prefix"
