#!/usr/bin/env bash
# ./test.sh [--sanitize] [CTEST ARGS...]: installs what is missing, builds
# with warnings as errors and runs the whole test suite offscreen (or what the
# CTest arguments select, e.g. -R gui.qt_window). The last line is CTest's summary.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
dir="$top/build/test"
# Both builds keep line tables only as debug information (stack traces need
# no more), which halves their compile and link time. The normal build also
# compiles every benchmark, without linking it, with the tests' flags.
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKBO_WERROR=ON -DKBO_BUILD_BENCH=ON -DKBO_BENCH_COMPILE_ONLY=ON
  -DKBO_SANITIZE=OFF -DKBO_LINE_TABLES=ON)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir="$top/build/sanitize"
  # The sanitized suite is built with clang, so that the whole tree compiles
  # with both compilers; the same tree links the fuzz targets with
  # libFuzzer (kbo_libfuzzer), built, not run.
  opts=(-DCMAKE_BUILD_TYPE=Debug -DKBO_WERROR=ON -DKBO_BUILD_BENCH=OFF -DKBO_SANITIZE=ON -DKBO_LINE_TABLES=ON
    -DCMAKE_CXX_COMPILER=clang++)
  # Memory that can't be had fails as it does without the sanitizer (new
  # raises, malloc answers null), so that those paths are tested too.
  export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1
  # Thread-local storage is no root of the leak check (use_tls=0): the
  # check's scan of the dynamic TLS that image plugins leave behind reads a
  # stale range and its tracer dies at exit (SIGSEGV in ScanRangeForPointers)
  # about every other run of some shards. Without that root an object kept
  # only by a thread_local would be reported, never hidden.
  export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:use_tls=0:print_suppressions=0"
  # Unoptimised sanitized frames are several times a release build's: the
  # 1,000 nested calls a script may make need more than the usual 8 MB.
  ulimit -s 65536 2>/dev/null || true
fi
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$dir" "${opts[@]}"
# KBO_BUILD_ONLY: the build alone (the CI run builds one tree ahead).
if [ -n "${KBO_BUILD_ONLY:-}" ]; then exit 0; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# No session bus for the tests: with a runtime folder, a library would try to
# start one and leave a thread behind at exit, which LeakSanitizer's tracer
# crashes on. The walks start a session bus of their own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# The printing tests print through a CUPS server of their own; without one
# (not root, no cupsd) they are reported as skipped, with the reason.
cupsdir=$(mktemp -d /tmp/kbo-cupsd.XXXXXX)
chmod 0755 "$cupsdir"
stop_cupsd() {
  kill "$KBO_CUPSD_PID" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$KBO_CUPSD_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "/etc/cups/cups-pdf-$KBO_CUPS_QUEUE.conf"
  rm -rf "$cupsdir" || true
}
if cupsenv=$("$top/scripts/start-cupsd.sh" "$cupsdir"); then
  eval "$cupsenv"
else
  export KBO_CUPS_SKIP_REASON="scripts/start-cupsd.sh could not start cupsd"
  rm -rf "$cupsdir"
fi
# The walk tests (label display) drive the programs on private X servers
# with a window manager; the user's own display is never used. Each walk
# takes one display of its own (a CTest resource), so walks run side by side;
# without a display they are reported as skipped, with the reason, except in
# CI (CI=true), where a walk that cannot start fails.
unset DISPLAY XAUTHORITY
displaydir=$(mktemp -d /tmp/kbo-display.XXXXXX)
displays=()
stop_display() {
  kill "${displays[@]}" 2>/dev/null || true
  rm -rf "$displaydir" || true
}
# A walk waits on its program about half of its time in the normal build,
# so even 2 cores run two walks side by side (measured on 2 cores: four walks
# took 123 s on one display, 84 s on two).
count=$("$top/scripts/jobs.sh")
count=$(( count < 1 ? 1 : count > 4 ? 4 : count ))
ids=()
for i in $(seq 0 $((count - 1))); do
  # What the start said (a failed try before a good one, too) is shown.
  started=true
  displayenv=$("$top/scripts/start-display.sh" "$displaydir/$i" 2>"$displaydir/start-$i.err") || started=false
  cat "$displaydir/start-$i.err" >&2
  $started || break
  eval "$displayenv"
  displays+=("$KBO_WM_PID" "$KBO_XVFB_PID")
  export "KBO_DISPLAY_$i=$DISPLAY" "KBO_XAUTHORITY_$i=$XAUTHORITY"
  ids+=("{\"id\": \"$i\", \"slots\": 1}")
done
resources=()
if [ ${#ids[@]} -gt 0 ]; then
  # The first display is also the default, for a walk run without resources.
  export DISPLAY=$KBO_DISPLAY_0 XAUTHORITY=$KBO_XAUTHORITY_0
  (IFS=,; printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [%s]}]}\n' "${ids[*]}") \
    >"$displaydir/resources.json"
  resources=(--resource-spec-file "$displaydir/resources.json")
else
  # The walks' own output carries the reason the display did not start.
  export KBO_DISPLAY_SKIP_REASON="scripts/start-display.sh could not start Xvfb with openbox:
$(cat "$displaydir/start-0.err")"
fi
stop_services() {
  stop_display
  if [ -n "${KBO_CUPSD_PID:-}" ]; then stop_cupsd; fi
}
trap stop_services EXIT
cd "$dir"
# CTest's slots a core, as CMakeLists.txt sets them (KBO_TEST_SLOTS,
# kbo_tests_take_a_core): in the normal build a walk takes one and any other
# test two, so a walk's waits leave room for a test.
slots=$(sed -n 's/^KBO_TEST_SLOTS:INTERNAL=//p' CMakeCache.txt)
ctest --output-on-failure -j "$(($("$top/scripts/jobs.sh") * ${slots:-1}))" "${resources[@]}" "$@"
