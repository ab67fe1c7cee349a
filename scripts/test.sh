#!/usr/bin/env bash
# Installs the dependencies, checks the formatting, builds, and runs every test. Tests that need
# OpenGL run on Xvfb with Mesa's software renderer; the others use SDL's dummy drivers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh
cd build
jobs="$(nproc)"
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure -j "$jobs" "$@"
else
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" "$@"
fi
