#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop integration: the program,
# its launcher (opening a file passes it as the first argument; valid as Debian's desktop
# programs' are, with keywords and startup notification), icon and file types, a carta
# documento named by its content even without its extension, the manual page and the manual.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/correo-veldoran"
desktop="$prefix/share/applications/correo-veldoran.desktop"
grep -qx 'Exec=correo-veldoran %f' "$desktop"
desktop-file-validate "$desktop"
grep -q '^Keywords=carta documento;telegrama;.*OCA;Andreani;' "$desktop"
grep -qx 'StartupNotify=true' "$desktop"
grep -qx 'StartupWMClass=correo-veldoran' "$desktop"
grep -q '^MimeType=.*application/x-correo-veldoran-telegrama' "$desktop"
grep -q '^MimeType=.*application/x-correo-veldoran-documento' "$desktop"
mime="$prefix/share/mime/packages/correo-veldoran.xml"
grep -q 'pattern="\*.frt"' "$mime"
grep -q 'pattern="\*.frd"' "$mime"
test -s "$prefix/share/icons/hicolor/256x256/apps/correo-veldoran.png"
test -s "$prefix/share/icons/hicolor/48x48/apps/correo-veldoran.png"

# The file types as the desktop sees them, through the shared MIME database built from the
# installed file (GNOME's way, which reads it): by name, and a carta documento by its first
# bytes (the field list's length, then "Edit2=") when renamed without its extension.
XDG_DATA_DIRS="$prefix/share:/usr/share" update-mime-database "$prefix/share/mime"
files=$(mktemp -d)
trap 'rm -rf "$prefix" "$files"' EXIT
fields=$'Edit2=PEREZ JUAN\r\nEdit11=EMPRESA SA\r\n'
printf "$(printf '\\x%02x\\x%02x\\x00\\x00' $((${#fields} % 256)) $((${#fields} / 256)))" >"$files/carta.frd"
printf '%s{\\rtf1 Intimo a usted.}' "$fields" >>"$files/carta.frd"
cp "$files/carta.frd" "$files/carta"
printf 'GOMEZ\r\n' >"$files/telegrama.frt"
printf 'Una nota cualquiera.\n' >"$files/nota"
type_of() {
    XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1"
}
for expected in "carta.frd application/x-correo-veldoran-documento" \
    "carta application/x-correo-veldoran-documento" \
    "telegrama.frt application/x-correo-veldoran-telegrama" "nota text/plain"; do
    read -r file type <<<"$expected"
    found=$(type_of "$files/$file")
    [[ "$found" == "$type" ]] || { echo "$file is $found, not $type" >&2; exit 1; }
done

# The manual page, as man shows it, and the manual's first page.
man -l "$prefix/share/man/man1/correo-veldoran.1.gz" 2>/dev/null | grep -q 'correo-veldoran'
test -s "$prefix/share/doc/correo-veldoran/manual/index.html"
echo "desktop integration installed under $prefix"
