#!/usr/bin/env bash
# scripts/start-display.sh DIR: starts a private X server (Xvfb, one screen of
# 1280x1024x24, no network) with the openbox window manager for the walk tests
# of tests/gui, keeping the server's authority file and logs under DIR. On
# success it prints the environment the walk needs (DISPLAY, XAUTHORITY,
# KBO_XVFB_PID, KBO_WM_PID) as shell assignments; when the display cannot
# start it says why on stderr and exits 2, so the caller can skip the walk
# (in CI, CI=true, the walks fail instead).
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)

skip() {
  echo "start-display: $*; the walk tests are skipped (in CI they fail)" >&2
  exit 2
}
# The end of a log, for the reason a start failed. The lines of the
# server's search for a free display number are left out (they tell of the
# numbers other servers hold, not of a fault); only how many it passed over.
log_tail() {
  [ -s "$1" ] || return 0
  local probe='_XSERVTrans(SocketUNIXCreateListener: \.\.\.SocketCreateListener\(\) failed|MakeAllCOTSServerListeners: server already running)'
  local passed
  passed=$(grep -c 'server already running' "$1" || true)
  {
    echo "  $1 ends:"
    { grep -Ev "$probe" "$1" || true; } | tail -n 15 | sed 's/^/    /'
    if [ "$passed" -gt 0 ]; then echo "    (and $passed display numbers in use passed over)"; fi
  } >&2
}
for tool in Xvfb xauth openbox xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

auth="$dir/Xauthority"
: >"$auth"
xauth -f "$auth" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
# start_xvfb LOG: starts the server; on success sets xvfb and display.
# -displayfd has the server take the first display number whose socket it
# can bind (the bind is exclusive, so servers started side by side get
# distinct numbers; its log says "server already running" for each number
# it passes over) and write it, then a newline, once it is up: two writes,
# which a busy machine can set far apart, so the number counts once its line
# is whole. The first start on a fresh machine builds the font caches, which
# on a loaded machine took more than ten seconds: wait up to a minute.
start_xvfb() {
  local fd number="$1.display"
  exec {fd}>"$number"
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -auth "$auth" -noreset \
    >"$1" 2>&1 &
  xvfb=$!
  exec {fd}>&-
  display=""
  for _ in $(seq 1 600); do
    IFS= read -r display <"$number" && break
    display=""
    if ! kill -0 "$xvfb" 2>/dev/null; then
      local status=0
      wait "$xvfb" || status=$?
      echo "start-display: Xvfb ended with status $status before it gave its display number" >&2
      return 1
    fi
    sleep 0.1
  done
  [ -n "$display" ] && return 0
  echo "start-display: Xvfb gave no display number within a minute" >&2
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  return 1
}
# A server that fails once is tried again (a CI machine once failed to start
# it, for no reason it left behind); each try keeps its own log.
for try in 1 2 3; do
  start_xvfb "$dir/xvfb-$try.log" && break
  echo "start-display: Xvfb did not start (try $try of 3)" >&2
  log_tail "$dir/xvfb-$try.log"
done
[ -n "$display" ] || skip "Xvfb did not start (logs in $dir)"
# The cookie was added for :0; the server's own number needs it too.
cookie=$(xauth -f "$auth" list | awk 'NR==1 {print $3}')
xauth -f "$auth" add ":$display" . "$cookie"
export DISPLAY=":$display" XAUTHORITY="$auth"
xdpyinfo >/dev/null 2>&1 || { kill "$xvfb"; skip "display :$display does not answer"; }

# The walks click with Alt held (the designer's inplace editor): the window
# manager keeps its keys but not its Alt+button bindings for moving windows.
sed '/<mousebind button="A-/,/<\/mousebind>/d' /etc/xdg/openbox/rc.xml >"$dir/rc.xml"
openbox --sm-disable --config-file "$dir/rc.xml" >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager is up when it owns the screen's manager selection.
for _ in $(seq 1 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  kill "$wm" "$xvfb" 2>/dev/null || true
  log_tail "$dir/openbox.log"
  skip "openbox did not start (see $dir/openbox.log)"
fi
printf 'export DISPLAY=%q XAUTHORITY=%q KBO_XVFB_PID=%q KBO_WM_PID=%q\n' \
  "$DISPLAY" "$XAUTHORITY" "$xvfb" "$wm"
