#!/usr/bin/env bash
# Checks the Debian package tools/package built, without installing it: unpacked into a
# scratch folder, its program runs (--version, which says the package's version, and
# --export-pdf of a letter), its Depends name the Qt libraries and the fonts, it recommends
# xdg-utils, the desktop entry, the file types, the manual page, the user's manual and the
# software centres' listing are inside and valid, the changelog starts at this version, the
# program is hardened, and lintian finds no error and no warning.
# Usage: tests/package_check.sh PACKAGE.deb
set -euo pipefail
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/correo-veldoran
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

version=$("$program" --version)
package_version=$(dpkg-deb -f "$deb" Version)
[[ "$version" == "CORREO - VELDORAN $package_version" ]] ||
    { echo "--version printed: $version; the package is $package_version" >&2; exit 1; }
zcat "$work/root/usr/share/doc/correo-veldoran/changelog.gz" | head -n 1 |
    grep -q "^correo-veldoran ($package_version) " ||
    { echo "the changelog does not start at $package_version" >&2; exit 1; }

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

[[ "$(dpkg-deb -f "$deb" Recommends)" == *xdg-utils* ]] ||
    { echo "the package does not recommend xdg-utils" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb")
for file in ./usr/share/applications/correo-veldoran.desktop \
    ./usr/share/mime/packages/correo-veldoran.xml ./usr/share/doc/correo-veldoran/copyright \
    ./usr/share/man/man1/correo-veldoran.1.gz ./usr/share/doc/correo-veldoran/manual/index.html \
    ./usr/share/metainfo/ar.com.veldoran.correo_veldoran.metainfo.xml; do
    grep -qF "$file" <<<"$contents" || { echo "the package lacks $file" >&2; exit 1; }
done
desktop-file-validate "$work/root/usr/share/applications/correo-veldoran.desktop"
appstreamcli validate --no-net --explain \
    "$work/root/usr/share/metainfo/ar.com.veldoran.correo_veldoran.metainfo.xml"
man -l "$work/root/usr/share/man/man1/correo-veldoran.1.gz" 2>/dev/null | grep -q '^SINOPSIS' ||
    { echo "man does not show the manual page" >&2; exit 1; }

# lintian: no error, no warning, and none of its hardening notes (stack protector,
# _FORTIFY_SOURCE, RELRO, -z now).
report=$(lintian --display-info "$deb" 2>&1 | grep -v 'root privileges' || true)
[[ -z "$report" ]] || echo "$report"
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 ||
    { echo "lintian reports errors or warnings" >&2; exit 1; }
if grep -q 'hardening-' <<<"$report"; then
    echo "the program is not hardened as Debian builds are" >&2
    exit 1
fi
echo "package $(basename "$deb"): $version; Depends: $depends; $(du -k "$deb" | cut -f1) KiB"
