#!/usr/bin/env bash
# Checks the Debian package tools/package built, without installing it: unpacked into a
# scratch folder, its program runs (--version, and --export-pdf of a letter), its Depends
# name the Qt libraries and the fonts, the desktop entry and the file types are inside, and
# lintian finds no error.
# Usage: tests/package_check.sh PACKAGE.deb
set -euo pipefail
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/correo-veldoran
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

version=$("$program" --version)
[[ "$version" == "CORREO - VELDORAN "* ]] || { echo "--version printed: $version" >&2; exit 1; }

# A Correo Argentino letter: the field list's length (little-endian), the fields, the body.
fields=$'Edit2=PEREZ JUAN\r\nEdit11=EMPRESA SA\r\n'
printf "$(printf '\\x%02x\\x%02x\\x00\\x00' $((${#fields} % 256)) $((${#fields} / 256)))" >"$work/carta.frd"
printf '%s' "$fields" >>"$work/carta.frd"
printf '%s' '{\rtf1 Intimo a usted.}' >>"$work/carta.frd"
"$program" --export-pdf "$work/carta.pdf" --form ca "$work/carta.frd"
head -c 5 "$work/carta.pdf" | grep -q '%PDF-' || { echo "no PDF written" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-liberation \
    qt6-translations-l10n libhunspell-1.7-0 hunspell-es; do
    [[ "$depends" == *"$needed"* ]] || { echo "Depends lacks $needed: $depends" >&2; exit 1; }
done

contents=$(dpkg-deb -c "$deb")
for file in ./usr/share/applications/correo-veldoran.desktop \
    ./usr/share/mime/packages/correo-veldoran.xml ./usr/share/doc/correo-veldoran/copyright; do
    grep -qF "$file" <<<"$contents" || { echo "the package lacks $file" >&2; exit 1; }
done

lintian --fail-on error --suppress-tags no-manual-page "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian reports errors" >&2; exit 1; }
echo "package $(basename "$deb"): $version; Depends: $depends"
