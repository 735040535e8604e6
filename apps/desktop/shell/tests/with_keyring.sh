#!/bin/sh
# Runs a test program against a Secret Service of its own: a private session bus with an unlocked
# gnome-keyring, in a throw-away HOME. Exits 77 (skipped) when the tools are not installed.
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (Debian packages dbus, gnome-keyring)"
    exit 77
  fi
done
home=$(mktemp -d /tmp/orvanne-keyring-XXXXXX) || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/config"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- sh -c 'echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
