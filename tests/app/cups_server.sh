#!/usr/bin/env bash
# A private CUPS server with one PDF printer queue, for the printing tests; the system's own
# CUPS (if any) is neither used nor touched.
#   cups_server.sh start STATE   starts it and writes its folders into the file STATE
#   cups_server.sh stop STATE    stops it and removes everything start made
# The queue "CorreoPDF" prints through Debian's cups-pdf into the folder named "out" in STATE.
# cups-pdf reads its settings only from /etc/cups, so each run adds its own instance file there
# (cups-pdf-<instance>.conf) and removes it at stop. cupsd runs the cups-pdf backend as root
# only when cupsd itself is root, hence sudo when the tests run as another user.
set -euo pipefail
action=$1
state=$2
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo -n"

stop() {
    [[ -f "$state" ]] || return 0
    # shellcheck disable=SC1090
    source "$state"
    if [[ -n "${pid:-}" ]]; then
        $sudo kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do $sudo kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    [[ -n "${instance:-}" ]] && $sudo rm -f "/etc/cups/cups-pdf-$instance.conf"
    [[ -n "${dir:-}" && "$dir" == /tmp/correo-cups.* ]] && $sudo rm -rf "$dir"
    rm -f "$state"
}

start() {
    stop
    for tool in cupsd lpadmin lpstat; do
        command -v "$tool" >/dev/null || { echo "cups_server.sh: $tool is not installed" >&2; exit 1; }
    done
    [[ -x /usr/lib/cups/backend/cups-pdf ]] || { echo "cups_server.sh: cups-pdf is not installed" >&2; exit 1; }
    # A short folder: the server's socket path must fit in 108 bytes.
    dir=$(mktemp -d /tmp/correo-cups.XXXXXX)
    instance=correo-${dir##*.}
    mkdir -p "$dir"/{conf/ppd,spool/tmp,spool/cups-pdf,cache,log,run,out}
    cat >"$dir/conf/cupsd.conf" <<CONF
Listen $dir/run/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/run
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
CONF
    chmod -R a+rX "$dir"
    chmod 1777 "$dir/spool/tmp"
    $sudo tee "/etc/cups/cups-pdf-$instance.conf" >/dev/null <<CONF
Out $dir/out
AnonDirName $dir/out
Spool $dir/spool/cups-pdf
Log $dir/log
UserPrefix
Label 0
Grp root
CONF
    $sudo cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
        </dev/null >"$dir/log/cupsd.out" 2>&1 &
    pid=$!
    {
        echo "dir=$dir"
        echo "instance=$instance"
        echo "pid=$pid"
        echo "socket=$dir/run/cups.sock"
        echo "out=$dir/out"
    } >"$state"
    export CUPS_SERVER=$dir/run/cups.sock
    # lpstat -r succeeds either way; its words tell.
    running() { lpstat -r 2>/dev/null | grep -qx "scheduler is running"; }
    for _ in $(seq 100); do running && break; sleep 0.1; done
    running || { echo "cups_server.sh: cupsd did not start" >&2; cat "$dir/log/"* >&2; exit 1; }
    # pdftocairo turns the job into PostScript with the text's characters kept, so the PDF
    # that cups-pdf writes can be read back as text.
    lpadmin -p CorreoPDF -v "cups-pdf:/$instance" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
        -o pdftops-renderer-default=pdftocairo -E 2>&1 | grep -v "drivers are deprecated" >&2 || true
    lpadmin -d CorreoPDF
    [[ $(lpstat -d) == *CorreoPDF* ]] || { echo "cups_server.sh: the queue was not made" >&2; exit 1; }
}

case "$action" in
start) start ;;
stop) stop ;;
*) echo "usage: cups_server.sh start|stop STATE" >&2; exit 2 ;;
esac
