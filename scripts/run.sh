#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the game from the build tree. Without a display
# it runs on a private Xvfb display with Mesa's software OpenGL (error boxes are skipped there),
# and Ctrl+C ends the game through its normal shutdown before that display is stopped
# (scripts/launch.sh). Unless VANTORELLE_PLATFORM names a platform service already, one is started
# on loopback beside the game (its data in the user folder) and stopped when the game ends; its web
# side serves the news feed of data/content/newsfeed/service/ to the game (VANTORELLE_WEB), unless
# VANTORELLE_WEB names a web service already.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ ! -x build/bin/vantorelle ]; then
  echo "build/bin/vantorelle is not built yet; the tools in build/bin/ are:" >&2
  ls build/bin >&2
  exit 0
fi

service_pid=""
stop_service() {
  if [ -n "$service_pid" ]; then
    kill -TERM "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
}
if [ -z "${VANTORELLE_PLATFORM:-}" ] && [ -x build/bin/platformd ]; then
  service_data="${XDG_DATA_HOME:-$HOME/.local/share}/Vantorelle/platformd"
  mkdir -p "$service_data"
  service_log="$service_data/platformd.log"
  : >"$service_log"
  trap stop_service EXIT
  # A free port of the system's choosing: a second copy of the game on this machine gets its own.
  # In a session of its own, so Ctrl+C in the terminal reaches the game, not the service.
  setsid build/bin/platformd --listen 127.0.0.1:0 --http 127.0.0.1:0 \
    --news "$PWD/data/content/newsfeed/service" --data "$service_data" >>"$service_log" 2>&1 &
  service_pid=$!
  address=""
  for _ in $(seq 1 100); do
    address="$(sed -n 's/^platformd: listening on //p' "$service_log" | head -n 1)"
    if [ -n "$address" ] || ! kill -0 "$service_pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  if [ -n "$address" ]; then
    export VANTORELLE_PLATFORM="$address"
    web="$(sed -n 's|^platformd: web side on \(http://[^/]*\)/v1$|\1|p' "$service_log" | head -n 1)"
    if [ -z "${VANTORELLE_WEB:-}" ] && [ -n "$web" ]; then
      export VANTORELLE_WEB="$web"
    fi
  else
    echo "run.sh: the platform service did not start (see $service_log); online play is off" >&2
  fi
fi

cd build/bin
if [ -z "$service_pid" ]; then
  exec bash ../../scripts/launch.sh ./vantorelle "$@"
fi
# Ctrl+C reaches the game through launch.sh (same process group, in the foreground); this script
# only waits for it, then stops the service.
trap 'true' INT TERM HUP
status=0
bash ../../scripts/launch.sh ./vantorelle "$@" || status=$?
exit "$status"
