#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the game from the build tree. Without a display
# it runs in Xvfb with Mesa's software OpenGL (error boxes are skipped there). Extra arguments go
# to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ ! -x build/bin/vantorelle ]; then
  echo "build/bin/vantorelle is not built yet; the tools in build/bin/ are:" >&2
  ls build/bin >&2
  exit 0
fi
cd build/bin
if [ -n "${DISPLAY:-}" ]; then
  exec ./vantorelle "$@"
else
  # Nobody sees this virtual display: a fatal error writes its message and ends at once
  # instead of waiting for a click on its box.
  VANTORELLE_HEADLESS=1 exec xvfb-run -a -s "-screen 0 1280x720x24" ./vantorelle "$@"
fi
