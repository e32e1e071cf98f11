#!/usr/bin/env bash
# Builds everything, checks the Debian package (scripts/check-package) and runs
# all tests: first every test on the embedded database engine, then the tests
# labelled "server" once more against a private Firebird server on 127.0.0.1
# (scripts/fb-test-server), then every test again from a sanitized build in
# build-asan.
# Last, the fuzz targets in build-fuzz, each for a fixed time (scripts/run-fuzz).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$ROOT"
BUILD=build
LOG=$(mktemp -d "${TMPDIR:-/tmp}/nolvar-test.XXXXXX")

server_started=0
finish() {
  if [ "$server_started" = 1 ]; then
    scripts/fb-test-server stop >/dev/null 2>&1 || true
    server_started=0
  fi
  rm -rf -- "$LOG"
}
trap finish EXIT
trap 'exit 130' INT TERM

scripts/install-deps
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j2

# The Debian package: built, unpacked and checked file by file.
echo "=== Debian package ==="
package_rc=0
scripts/check-package "$BUILD" 2>&1 | tee "$LOG/package.txt" || package_rc=$?

export QT_QPA_PLATFORM=offscreen

# A local CUPS queue that prints to PDF, for the printing tests; they skip
# with their reason when it cannot start.
scripts/cups-test-printer || echo "CUPS test printer not available; printing tests will skip."
# A raw queue writing to a file, for the cash drawer's pulse.
scripts/cups-drawer-queue || echo "CUPS drawer queue not available; the drawer test will skip."

echo "=== All tests (embedded database engine) ==="
all_rc=0
ctest --test-dir "$BUILD" --output-on-failure 2>&1 | tee "$LOG/all.txt" || all_rc=$?

echo "=== Tests labelled \"server\" (Firebird server on 127.0.0.1) ==="
server_rc=0
if port=$(scripts/fb-test-server start); then
  server_started=1
  NOLVAR_FB_SERVER="127.0.0.1/$port" \
    ctest --test-dir "$BUILD" --output-on-failure -L server 2>&1 | tee "$LOG/server.txt" ||
    server_rc=$?
  scripts/fb-test-server stop || true
  server_started=0
else
  echo "The Firebird test server did not start." | tee "$LOG/server.txt"
  server_rc=1
fi

# Every test once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a second folder: a memory fault or undefined behaviour fails the run.
# Leak reports are off: Qt, fontconfig and the database engine keep memory
# until exit on purpose. The embedded engine (libfbclient's plugin) is not
# built with the sanitizers; its own code is not checked.
echo "=== All tests, sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer) ==="
asan_rc=0
cmake -S . -B "$BUILD-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOLVAR_SANITIZE=ON
if cmake --build "$BUILD-asan" -j2; then
  ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$BUILD-asan" --output-on-failure -j2 2>&1 | tee "$LOG/asan.txt" ||
    asan_rc=$?
else
  echo "The sanitized build failed." | tee "$LOG/asan.txt"
  asan_rc=1
fi

# The readers of input from outside (barcodes, settings files, the rate page,
# report templates, workbooks) under libFuzzer with AddressSanitizer, each for
# a fixed time from its committed seeds (scripts/run-fuzz); a fault fails.
echo "=== Fuzzing (libFuzzer, AddressSanitizer) ==="
fuzz_rc=0
NOLVAR_FUZZ_SECONDS=${NOLVAR_FUZZ_SECONDS:-20} scripts/run-fuzz "$BUILD-fuzz" 2>&1 |
  tee "$LOG/fuzz.txt" || fuzz_rc=$?

# ctest's summaries of the runs again at the very end, where they are seen.
summary() {
  grep -E "tests passed|tests failed|No tests were found|\(Failed\)|\(Timeout\)|\(SEGFAULT\)|\
\(Subprocess aborted\)|\(Not Run\)|did not start|Total Test time" "$1" || echo "(no summary)"
}
echo
echo "=== Summary: Debian package (exit $package_rc) ==="
tail -n 1 "$LOG/package.txt"
echo "=== Summary: tests labelled \"server\" on the Firebird server (exit $server_rc) ==="
summary "$LOG/server.txt"
echo "=== Summary: all tests (exit $all_rc) ==="
summary "$LOG/all.txt"
echo "=== Summary: all tests, sanitized build (exit $asan_rc) ==="
summary "$LOG/asan.txt"
echo "=== Summary: fuzzing (exit $fuzz_rc) ==="
grep -E "executions in|targets that failed|without a fault" "$LOG/fuzz.txt" || echo "(no summary)"

[ "$fuzz_rc" -eq 0 ] || exit 1
[ "$package_rc" -eq 0 ] && [ "$all_rc" -eq 0 ] && [ "$server_rc" -eq 0 ] &&
  [ "$asan_rc" -eq 0 ]
