#!/usr/bin/env bash
# Builds the whole test suite with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs it there (on Xvfb when there is no display). Any sanitizer report
# fails its test; the known leaks inside system libraries (D-Bus, reached through SDL, and Mesa's
# GLX) are suppressed by name in scripts/sanitize-leaks.supp; OpenGL tests run without the leak
# check (see below). Extra arguments go to ctest.
#   bash scripts/sanitize.sh [ctest arguments]     e.g. bash scripts/sanitize.sh -R SaveData
# SANITIZE_JOBS sets the build's parallelism (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."

# The sanitizer build needs clang and its sanitizer runtimes; the normal build does not.
packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# The build runs its own tools (packing and signing the data), so they run sanitized as well.
# Full stacks at every allocation: system libraries built without frame pointers would otherwise
# cut a stack short before the library a suppression names.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Line tables are all a sanitizer report needs to name files and lines; full debug information
# would triple the build's size on disk.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTORELLE_TESTS=ON -DVANTORELLE_BENCH=OFF -DVANTORELLE_FUZZ=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-sanitize -j "${SANITIZE_JOBS:-$(nproc)}"

cd build-sanitize
jobs="$(nproc)"
run_ctest() {
  if [ -n "${DISPLAY:-}" ]; then
    ctest --output-on-failure -j "$jobs" "$@"
  else
    xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" "$@"
  fi
}
# OpenGL tests run without the leak check and with fast unwinding: a full unwind at every
# allocation deadlocks inside the code Mesa's software renderer compiles at run time, and with
# fast unwinding Mesa's own leaks cannot be told apart by library. Address and
# undefined-behaviour checks stay.
# The launch-script test starts the whole game on its own display, so it goes with them.
gl_game='^LaunchScript\.'
status=0
run_ctest -LE gl -E "$gl_game" "$@" || status=$?
ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0:fast_unwind_on_malloc=1" run_ctest -L gl "$@" || status=$?
ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0:fast_unwind_on_malloc=1" run_ctest -R "$gl_game" "$@" || status=$?
exit "$status"
