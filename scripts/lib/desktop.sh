# shellcheck shell=bash
# Pieces of a private desktop session, shared by scripts/test-session and
# scripts/run (headless). Source this file; every function starts its service in
# a session of its own (Ctrl+C at a terminal does not reach it) and adds its pid
# to the caller's `pids` array, which the caller stops at its end.

# Waits up to 10 s for a service to write FILE; else says WHAT did not start and shows LOG.
await_output() {
  local file=$1 log=$2 what=$3
  for _ in $(seq 200); do [[ -s "$file" ]] && return 0; sleep 0.05; done
  echo "$what did not start" >&2
  cat "$log" >&2
  return 1
}

# An Xvfb display in DIR (its log, the number it picked itself); exports DISPLAY.
start_xvfb() {
  local dir=$1
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  pids+=("$!")
  await_output "$dir/display" "$dir/xvfb.log" Xvfb || return 1
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
}

# openbox on DISPLAY, its log in DIR.
start_openbox() {
  setsid openbox --sm-disable >"$1/openbox.log" 2>&1 &
  pids+=("$!")
}

# A D-Bus session bus, its log in DIR; exports DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  local dir=$1
  setsid dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/bus-address" >"$dir/bus.log" 2>&1 &
  pids+=("$!")
  await_output "$dir/bus-address" "$dir/bus.log" "the D-Bus session bus" || return 1
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

# An unlocked gnome-keyring serving the Secret Service on the session bus, with its
# keyring files and control socket in DIR. The keyring is a new one, under a random
# password nobody needs again.
start_keyring() {
  local dir=$1 output pid=""
  mkdir -p "$dir/data" "$dir/run"
  chmod 700 "$dir" "$dir/run"
  # The daemon forks and stays in the background; the bus name tells its pid.
  output=$(head -c 24 /dev/urandom | base64 |
    XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/run" setsid gnome-keyring-daemon --unlock --components=secrets) || {
    echo "gnome-keyring did not start" >&2
    return 1
  }
  eval "$output"
  export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
  # The name may come a moment later; meanwhile a client would start another, locked keyring.
  for _ in $(seq 100); do
    pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null | awk '{ print $2 }') &&
      [[ -n "$pid" ]] && break
    sleep 0.05
  done
  [[ -n "$pid" ]] || { echo "gnome-keyring is not on the session bus" >&2; return 1; }
  pids+=("$pid")
}

# A headless Weston with Xwayland in DIR (its log and settings): a Wayland session
# with an X display, the screen as large as start_xvfb's. Exports WAYLAND_DISPLAY (a
# full path: programs that live in homes of their own still find it), DISPLAY (the
# Xwayland display Weston picked itself) and XDG_SESSION_TYPE.
start_weston() {
  local dir=$1 display=""
  # No panel, and the plain colour the widgets' gallery is painted over.
  cat >"$dir/weston.ini" <<'INI'
[shell]
panel-position=none
background-color=0xff4a7fb0
locking=false
INI
  # --debug lets a client take screenshots (weston-screenshooter).
  setsid weston --config="$dir/weston.ini" --backend=headless-backend.so --use-pixman --xwayland \
    --width=1920 --height=1080 --idle-time=0 --debug --socket=weston --log="$dir/weston.log" \
    >"$dir/weston.out" 2>&1 &
  pids+=("$!")
  for _ in $(seq 200); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$dir/weston.log" 2>/dev/null)
    [[ -n "$display" && -S "$XDG_RUNTIME_DIR/weston" ]] && break
    sleep 0.05
  done
  [[ -n "$display" ]] || { echo "Weston did not start" >&2; cat "$dir/weston.out" "$dir/weston.log" >&2; return 1; }
  WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/weston" DISPLAY=$display XDG_SESSION_TYPE=wayland
  export WAYLAND_DISPLAY DISPLAY XDG_SESSION_TYPE
}
