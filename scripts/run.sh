#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the game from the build tree. Without a display
# it runs on a private Xvfb display with Mesa's software OpenGL (error boxes are skipped there),
# and Ctrl+C ends the game through its normal shutdown before that display is stopped
# (scripts/launch.sh). Extra arguments go to the game.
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
exec bash ../../scripts/launch.sh ./vantorelle "$@"
