#!/usr/bin/env bash
# Builds the rendering library's unit tests under ThreadSanitizer into build-tsan/ and runs them:
# the image workers decode hundreds of pictures there, and any data race they report fails the
# run. GL tests are left out (the GL driver's own threads are not instrumented).
#   bash scripts/tsan.sh [gtest arguments]     e.g. bash scripts/tsan.sh --gtest_filter='Atlas*'
# TSAN_JOBS sets the build's parallelism (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

flags="-fsanitize=thread -fno-omit-frame-pointer -g"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTORELLE_TESTS=ON -DVANTORELLE_BENCH=OFF -DVANTORELLE_FUZZ=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j "${TSAN_JOBS:-5}" --target render_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cd build-tsan
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./bin/render_tests "$@"
