#!/usr/bin/env bash
# The program binary itself: a failed start-up exits with 1 and logs by the filter (without a
# display it names the cause and nothing else reaches standard error); a running
# program ends with 0 on a quit request. Run under xvfb-run; $1 is the binary.
set -u
bin="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0
check() { if eval "$1"; then echo "ok: $2"; else echo "FAILED: $2"; fail=1; fi; }

# No display at all: start-up stops at the video step and says why, and no library gets to write
# (SDL would otherwise try Wayland, whose library complains, and fall back to its offscreen driver).
nodisplay="env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR"
$nodisplay -u MAQUETTERY_LOG timeout 60 "$bin" 2>"$out/err0"
status=$?
check '[ $status -eq 1 ]' "without a display start-up exits with 1 (got $status)"
check 'grep -q "\[maquettery\] \[error\] no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset$" "$out/err0"' \
  "the missing display is named: $(cat "$out/err0")"
check '[ $(wc -l <"$out/err0") -eq 1 ]' "one line on standard error"

$nodisplay MAQUETTERY_LOG=off timeout 60 "$bin" 2>"$out/err0off"
status=$?
check '[ $status -eq 1 ]' "without a display and with logging off it exits with 1 (got $status)"
check '[ ! -s "$out/err0off" ]' "without a display and with logging off nothing is written: $(cat "$out/err0off")"

# A display named but not there: only SDL's X11 driver is tried, and its text is the message.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:987 MAQUETTERY_LOG=off timeout 60 "$bin" \
  2>"$out/err0gone"
status=$?
check '[ $status -eq 1 ]' "with an unreachable display it exits with 1 (got $status)"
check '[ ! -s "$out/err0gone" ]' "with an unreachable display nothing else is written: $(cat "$out/err0gone")"

# SDL_VIDEODRIVER is used as asked: SDL's X11 driver without an X display fails with SDL's text.
env -u DISPLAY -u MAQUETTERY_LOG SDL_VIDEODRIVER=x11 timeout 60 "$bin" 2>"$out/err1"
status=$?
check '[ $status -eq 1 ]' "failed start-up exits with 1 (got $status)"
check 'grep -q "\[maquettery\] \[error\] ." "$out/err1"' "the failure is logged at error level: $(cat "$out/err1")"
check '! grep -q "no X11 or Wayland display" "$out/err1"' "the asked driver was tried: $(cat "$out/err1")"
check '[ $(wc -l <"$out/err1") -eq 1 ]' "one line on standard error"

env -u DISPLAY SDL_VIDEODRIVER=x11 MAQUETTERY_LOG=off timeout 60 "$bin" 2>"$out/err2"
status=$?
check '[ $status -eq 1 ]' "with logging off it still exits with 1 (got $status)"
check '[ ! -s "$out/err2" ]' "with logging off nothing is written: $(cat "$out/err2")"

# Asking for the offscreen driver is honoured too: the window then has no native handle.
env -u DISPLAY -u WAYLAND_DISPLAY -u MAQUETTERY_LOG SDL_VIDEODRIVER=offscreen timeout 60 "$bin" 2>"$out/err1off"
status=$?
check '[ $status -eq 1 ]' "the offscreen driver as asked ends at the surface with 1 (got $status)"
check 'grep -q "\[error\] the window has no native handle: " "$out/err1off"' \
  "the offscreen driver was used: $(cat "$out/err1off")"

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
