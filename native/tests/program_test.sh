#!/usr/bin/env bash
# The program binary itself: a failed start-up exits with 1 and logs by the filter; a running
# program ends with 0 on a quit request. Run under xvfb-run; $1 is the binary.
set -u
bin="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0
check() { if eval "$1"; then echo "ok: $2"; else echo "FAILED: $2"; fail=1; fi; }

# No X display for SDL's X11 driver: SDL's video start fails, the box cannot be shown either.
env -u DISPLAY -u MAQUETTERY_LOG SDL_VIDEODRIVER=x11 timeout 60 "$bin" 2>"$out/err1"
status=$?
check '[ $status -eq 1 ]' "failed start-up exits with 1 (got $status)"
check 'grep -q "\[maquettery\] \[error\] ." "$out/err1"' "the failure is logged at error level: $(cat "$out/err1")"
check '[ $(wc -l <"$out/err1") -eq 1 ]' "one line on standard error"

env -u DISPLAY SDL_VIDEODRIVER=x11 MAQUETTERY_LOG=off timeout 60 "$bin" 2>"$out/err2"
status=$?
check '[ $status -eq 1 ]' "with logging off it still exits with 1 (got $status)"
check '[ ! -s "$out/err2" ]' "with logging off nothing is written: $(cat "$out/err2")"

# On the display: wait for the first frame, then ask SDL to quit (SDL turns SIGTERM into a quit
# request, as it does a closed window).
MAQUETTERY_LOG=info "$bin" --debug 2>"$out/err3" &
pid=$!
for _ in $(seq 1 600); do
  grep -q "first frame presented" "$out/err3" && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
check 'grep -q "first frame presented" "$out/err3"' "a first frame is presented"
kill -TERM $pid 2>/dev/null
for _ in $(seq 1 600); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
kill -KILL $pid 2>/dev/null
wait $pid
status=$?
check '[ $status -eq 0 ]' "a quit request ends the program with 0 (got $status)"
check '! grep -q "\[error\]" "$out/err3"' "no error logged while running"
[ $fail -eq 0 ] || { echo "--- log of the running program"; cat "$out/err3"; }
exit $fail
