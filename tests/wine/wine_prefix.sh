#!/usr/bin/env bash
# Makes the Wine prefix the Windows build's tests run in and keeps its server running for
# them (start), or stops it (stop). The prefix is made anew on every start: no test sees
# what an earlier run left in its registry or user folders.
# Where the system lets it mount one (as root), a small disk of 1 MiB is drive S: for the
# tests of a full disk.
# Usage: wine_prefix.sh start PREFIX FONT_DIR SMALL_DISK | stop PREFIX SMALL_DISK
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
case $action in
start)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if mountpoint -q "$4"; then umount "$4"; fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX" "$4"
    wineboot -i </dev/null >/dev/null 2>&1
    # Wine hands its programs no QT_ variable of Linux's: the offscreen platform, and the
    # folder of faces its font database reads (those laid beside the Windows program), are set
    # in the prefix's own environment, which every program there starts with.
    fonts=Z:${3//\//\\}
    for setting in "QT_QPA_PLATFORM=offscreen" "QT_QPA_FONTDIR=$fonts"; do
        wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f \
            </dev/null >/dev/null 2>&1
    done
    if mount -t tmpfs -o size=1m tmpfs "$4" 2>/dev/null; then
        ln -s "$4" "$WINEPREFIX/dosdevices/s:"
    fi
    # One server for all the tests, started after the drives are in place, and the prefix's
    # services started by a first program here: neither may hold a test's output open, as the
    # test runner waits for that output's end, and each keeps the output it started with.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if mountpoint -q "$3"; then umount "$3"; fi
    ;;
*)
    echo "usage: $0 start PREFIX FONT_DIR SMALL_DISK | stop PREFIX SMALL_DISK" >&2
    exit 2
    ;;
esac
