#!/usr/bin/env bash
# scripts/start-cupsd.sh DIR: starts a private cupsd for the printing tests,
# with its configuration, spool and logs under DIR (which the lp user, that
# runs CUPS's filters, must be able to enter), listening only on the
# local socket DIR/cups.sock (no network port, no browsing), and adds a
# cups-pdf queue "kbo-test-pdf-<pid>" as its default printer. On success it prints
# the environment the tests need (CUPS_SERVER, KBO_CUPS_PDF_OUT, KBO_CUPSD_PID)
# as shell assignments; without root or without cupsd it says why on stderr
# and exits 2, so the caller can skip the CUPS tests.
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
queue=kbo-test-pdf-$$  # one per run, so that runs side by side keep their own settings file

skip() {
  echo "start-cupsd: $*; the CUPS tests are skipped" >&2
  exit 2
}
[ "$(id -u)" -eq 0 ] || skip "cupsd runs its backends as root and this is not root"
cupsd=$(command -v cupsd || true)
cupsd=${cupsd:-/usr/sbin/cupsd}
[ -x "$cupsd" ] || skip "cupsd is not installed"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is not installed"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
[ -f "$ppd" ] || skip "the cups-pdf PPD is missing"

# A cupsd left by an earlier run of this script in the same folder goes first.
if [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
  kill "$(cat "$dir/cupsd.pid")" || true
  sleep 0.5
fi
rm -rf "$dir/etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state/certs" "$dir/log" "$dir/out"
chmod 0755 "$dir" "$dir/etc" "$dir/spool" "$dir/out"
chmod 1777 "$dir/spool/tmp" "$dir/out"
sock="$dir/cups.sock"

cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
CONF
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $sock
Browsing No
WebInterface No
LogLevel warn
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# cups-pdf reads its settings per queue from the system's folder only; this
# file names our queue and points its output into DIR/out.
cat >"/etc/cups/cups-pdf-$queue.conf" <<CONF
Out $dir/out
AnonDirName $dir/out
Label 1
CONF
# The queue's PPD is cups-pdf's with a duplex option, so that the tests see
# the sides of a job reach the server, and with copies made by CUPS's own
# filters, so that they show in the PDF (a printer makes them itself).
cat "$ppd" - >"$dir/$queue.ppd" <<'PPD'
*cupsManualCopies: True
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 10 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
PPD

# Its output goes to its log, so a caller reading ours doesn't wait for it.
"$cupsd" -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" -f >"$dir/log/cupsd.out" 2>&1 </dev/null &
pid=$!
echo "$pid" >"$dir/cupsd.pid"
# A failure from here on takes the server down with it.
trap 'kill "$pid" 2>/dev/null || true' ERR
for _ in $(seq 1 50); do
  [ -S "$sock" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -S "$sock" ]; then
  kill "$pid" 2>/dev/null || true
  tail -5 "$dir/log/error_log" >&2 2>/dev/null || true
  skip "cupsd did not start"
fi
# (lpadmin warns that PPD drivers are deprecated; cups-pdf has no other kind.)
# pdftocairo turns the PDF jobs into PostScript for cups-pdf with their text
# still readable by pdftotext.
lpadmin -h "$sock" -p "$queue" -E -v "cups-pdf:/$queue" -P "$dir/$queue.ppd" -o PageSize=A4 \
  -o pdftops-renderer-default=pdftocairo 2>&1 |
  grep -v deprecated >&2 || true
lpadmin -h "$sock" -d "$queue" 2>&1 | grep -v deprecated >&2 || true
echo "export CUPS_SERVER=$sock KBO_CUPS_PDF_OUT=$dir/out KBO_CUPSD_PID=$pid KBO_CUPS_QUEUE=$queue"
