#!/usr/bin/env bash
# Installs the dependencies, checks the formatting, builds, and runs every test. Tests that need
# OpenGL run on Xvfb with Mesa's software renderer; the others use SDL's dummy drivers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh
# The platform service's PostgreSQL tests run against a throw-away local server, stopped at exit.
root="$(pwd)"
pg="$(bash "$root/scripts/postgres-test-server.sh")"
pg_dir="$(printf '%s\n' "$pg" | sed -n 2p)"
trap 'bash "$root/scripts/postgres-test-server.sh" stop "$pg_dir"' EXIT
export VANTORELLE_TEST_POSTGRES="$(printf '%s\n' "$pg" | sed -n 1p)"
cd build
jobs="$(nproc)"
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure -j "$jobs" "$@" || status=$?
else
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" "$@" || status=$?
fi
exit "${status:-0}"
