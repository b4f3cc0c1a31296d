#!/usr/bin/env bash
# Runs a Windows test executable under Wine, in the tests' prefix, finding the DLLs it loads in
# the given folders (the cross Qt's and the compiler's runtime).
# Usage: wine_run.sh PREFIX DLL_FOLDERS(:-separated) PROGRAM.exe [ARG...]
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
IFS=':' read -r -a folders <<<"$2"
shift 2
path=
for folder in "${folders[@]}"; do
    path+="Z:${folder//\//\\};"
done
export WINEPATH=$path
# The prefix's server, should it not be running: started here it would hold the test's output
# open after the test ends, and the test runner waits for that output's end.
wineserver -p </dev/null >/dev/null 2>&1 || true
exec wine "$@"
