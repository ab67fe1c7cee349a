#!/usr/bin/env bash
# Starts the game: launch.sh <game executable> [game arguments...]
# With a display (DISPLAY or WAYLAND_DISPLAY set), or with SDL_VIDEODRIVER chosen, the game simply
# takes this script's place. Without one it runs on a private Xvfb display (Mesa's software
# OpenGL) that nobody sees, with a private runtime folder (XDG_RUNTIME_DIR, for the sound
# server's client and the like) when none is set. Ctrl+C or SIGTERM then reaches the game through this script only, so
# the game ends through its normal shutdown (as when its window closes, exit code 0) while its
# display still exists; then the display is stopped and its files and the runtime folder removed. The script exits with
# the game's exit code.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: launch.sh <game executable> [game arguments...]" >&2
  exit 1
fi
game="$1"
shift

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
  exec "$game" "$@"
fi
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
  echo "launch.sh: there is no display, and Xvfb or xauth is missing (bash scripts/install-deps.sh installs them)" >&2
  exit 1
fi

work=""
xvfb_pid=""
game_pid=""

cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "$work" ]; then
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# The first INT or TERM goes on to the game, which then shuts down normally; it may arrive twice
# (a signal to the script and one to its group), and a second one to the game could cut its
# shutdown short. Before the game starts there is nothing to save, so the script just ends; one
# that arrives while the game is being started is passed on as soon as its process id is known.
starting=""
signalled=""
forwarded=""
forward() {
  if [ -n "$signalled" ] && [ -n "$game_pid" ] && [ -z "$forwarded" ]; then
    forwarded=1
    kill -s "$signalled" "$game_pid" 2>/dev/null || true
  fi
}
on_signal() {
  if [ -z "$starting" ]; then
    exit 130
  fi
  if [ -z "$signalled" ]; then
    signalled="$1"
  fi
  forward
}
trap 'on_signal INT' INT
trap 'on_signal TERM' TERM
trap 'on_signal TERM' HUP

work="$(mktemp -d "${TMPDIR:-/tmp}/vantorelle-display.XXXXXX")"

# Only clients holding this cookie may use the display; the wildcard entry matches whichever
# display number the server picks.
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
: >"$work/Xauthority"
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" |
  xauth -q -f "$work/Xauthority" nmerge -

# Background jobs get process groups of their own, so a Ctrl+C or a signal to this script's group
# reaches neither the display (it would vanish under the game) nor the game (it gets one signal,
# from the trap above). Set only once the traps are, as it changes how the shell takes SIGINT.
set -m

# Xvfb writes the number of the display it took to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -auth "$work/Xauthority" \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r display <"$work/display" || true
if [ -z "$display" ]; then
  echo "launch.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
echo "launch.sh: no display found; the game runs on the virtual display :$display (Xvfb)" >&2

# Without a runtime folder, clients of the sound server make folders of their own in /tmp that
# nobody removes, and libraries warn that XDG_RUNTIME_DIR is invalid.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ] || [ ! -O "${XDG_RUNTIME_DIR}" ]; then
  mkdir -m 0700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
fi

starting=1
# Nobody sees this display: a fatal error writes its message and ends at once instead of waiting
# for a click on its box.
DISPLAY=":$display" XAUTHORITY="$work/Xauthority" VANTORELLE_HEADLESS=1 "$game" "$@" &
game_pid=$!
# Both jobs have their groups; without job control the shell also prints no job notices.
set +m
forward
# wait returns early, without naming the game, when a trapped signal arrives.
status=0
while :; do
  ended=""
  status=0
  wait -n -p ended "$game_pid" || status=$?
  if [ -n "${ended:-}" ] || [ "$status" -eq 127 ]; then
    break
  fi
done
game_pid=""
exit "$status"
