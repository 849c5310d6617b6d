#!/usr/bin/env bash
# Runs a command on a desktop of its own: a fresh Xvfb of the given screen size on a free display,
# managed by openbox with its stock settings, and stops both again however the command ends.
# Usage: desktop_session.sh <WxHxD> <command> [arguments...]
# The command gets DISPLAY; its exit status is the script's. Nothing is written to standard
# output but the command's own (CTest reads a test program's listing from there).
set -u

if [ "$#" -lt 2 ]; then
  echo "usage: $0 <WxHxD> <command> [arguments...]" >&2
  exit 2
fi
screen=$1
shift

# A test program's listing of its cases needs no desktop, and CTest gives it only a few seconds.
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done

# Long enough for a loaded machine; only a server or window manager that never comes up meets it.
START_LIMIT_S=30

work=$(mktemp -d "${TMPDIR:-/tmp}/desktop_session.XXXXXX") || exit 1
xvfb_pid=""
wm_pid=""
command_pid=""

stop() {
  for pid in "$command_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  rm -rf "$work"
}
trap 'stop' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# What failed to come up, with what it said.
give_up() {
  echo "desktop_session: $1" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

# CTest ends a test that runs too long with SIGKILL, which no trap sees: so the server and the
# window manager run in sessions of their own (out of reach of a kill of this process group) and
# get SIGTERM from the kernel when this script dies, which lets Xvfb remove its lock and socket.
detached() { exec setsid setpriv --pdeathsig TERM -- "$@"; }

# -displayfd: the server picks a free display and writes its number once it accepts clients.
exec 3>"$work/display"
detached Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
deadline=$((SECONDS + START_LIMIT_S))
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
  kill -0 "$xvfb_pid" 2>/dev/null || give_up "Xvfb ended before it took a display"
  [ "$SECONDS" -lt "$deadline" ] || give_up "Xvfb took no display within $START_LIMIT_S s"
  sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"

# openbox's stock settings (click to focus, Alt+Tab to the next window), not the user's: its
# own configuration folder is an empty one; its cache goes there too.
unset SESSION_MANAGER
mkdir -p "$work/config" "$work/cache"
# openbox claims the screen (and names itself on the root window) well before it has set up the
# rest: a window mapped in between may have its panel strut overlooked. It runs its start-up
# command once everything is up.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_DIRS=/etc/xdg \
  detached openbox --sm-disable --startup "touch $work/openbox-started" >"$work/openbox.log" 2>&1 &
wm_pid=$!
deadline=$((SECONDS + START_LIMIT_S))
until [ -e "$work/openbox-started" ]; do
  kill -0 "$wm_pid" 2>/dev/null || give_up "openbox ended while starting"
  [ "$SECONDS" -lt "$deadline" ] || give_up "openbox did not start within $START_LIMIT_S s"
  sleep 0.05
done

# The window manager manages the screen once the root window names its check window and that
# window names itself (how EWMH says a client tells a running manager from a stale property).
# Read through Xlib with ctypes: python3 is there already, an X utility might not be.
/usr/bin/python3 - "$START_LIMIT_S" "$wm_pid" <<'PYTHON' || give_up "openbox did not manage the screen $DISPLAY"
import ctypes, os, sys, time

limit, wm_pid = float(sys.argv[1]), int(sys.argv[2])
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                 ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
# A check window gone between the two reads is an X error, not a reason to end.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x.XSetErrorHandler(ctypes.cast(ERROR_HANDLER, ctypes.c_void_p))

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x.XDefaultRootWindow(display)
check = x.XInternAtom(display, b"_NET_SUPPORTING_WM_CHECK", 0)
XA_WINDOW = 33

def named_window(window):
    kind, fmt, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x.XGetWindowProperty(display, window, check, 0, 1, 0, XA_WINDOW, ctypes.byref(kind), ctypes.byref(fmt),
                            ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0:
        return None
    value = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if data and count.value == 1 else None
    if data:
        x.XFree(data)
    return value

deadline = time.monotonic() + limit
while True:
    wm = named_window(root)
    if wm is not None and named_window(wm) == wm:
        sys.exit(0)
    try:
        os.kill(wm_pid, 0)
    except OSError:
        sys.exit("openbox ended")
    if time.monotonic() > deadline:
        sys.exit("no _NET_SUPPORTING_WM_CHECK within %g s" % limit)
    time.sleep(0.02)
PYTHON

# In the background, so that a TERM reaches the trap at once rather than after the command.
setpriv --pdeathsig TERM -- "$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
exit "$status"
