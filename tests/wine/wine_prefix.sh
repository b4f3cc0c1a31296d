#!/usr/bin/env bash
# Makes the Wine prefix the Windows build's tests run in and keeps its server running for
# them (start), or stops it (stop). The prefix is made anew on every start: no test sees
# what an earlier run left in its registry or user folders.
# Usage: wine_prefix.sh start PREFIX FONT_DIR | stop PREFIX
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
case $action in
start)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # What stays running must not hold the test runner's output open: it waits for its end.
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >/dev/null 2>&1
    # Wine hands its programs no QT_ variable of Linux's: the offscreen platform, and the
    # folder of faces its font database reads (those laid beside the Windows program), are set
    # in the prefix's own environment, which every program there starts with.
    fonts=Z:${3//\//\\}
    for setting in "QT_QPA_PLATFORM=offscreen" "QT_QPA_FONTDIR=$fonts"; do
        wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f \
            </dev/null >/dev/null 2>&1
    done
    ;;
stop)
    wineserver -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
