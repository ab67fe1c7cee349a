#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/<area>/<name>.cpp) with clang, ASan and UBSan into
# build-fuzz/ and runs each for the given number of seconds (default 30) on its seed corpus,
# written fresh by build-fuzz/bin/fuzz_seeds, and on the committed one in fuzz/corpus/<target>/.
# Targets run side by side, at most FUZZ_JOBS at once (default 6); FUZZ_BUILD_JOBS sets the
# build's parallelism (default: all processors). Inputs that grow coverage are kept in
# build-fuzz/corpus/<target>/ for the next run; a crashing input lands in
# build-fuzz/findings/<target>/ and the script fails.
#   bash scripts/fuzz.sh [seconds] [target ...]     e.g. bash scripts/fuzz.sh 300 gfs_package
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
if [ "$#" -gt 0 ]; then shift; fi
jobs="${FUZZ_JOBS:-6}"
# FUZZ_SEED fixes libFuzzer's generator, so a run from an empty corpus tries the same inputs
# in the same order on every machine (CI uses it: a smoke run must not pass or fail by chance).
seed_args=()
if [ -n "${FUZZ_SEED:-}" ]; then seed_args=(-seed="$FUZZ_SEED"); fi

# Fuzzing needs clang and its sanitizer and libFuzzer runtimes; the normal build does not.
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

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*/*.cpp; do
    name="$(basename "$source" .cpp)"
    targets+=("$name")
  done
fi

# Line tables are enough for a finding's stack; full debug information would triple the size.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVANTORELLE_FUZZ=ON \
  -DVANTORELLE_TESTS=OFF -DVANTORELLE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" >/dev/null
build_targets=(fuzz_seeds)
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${build_targets[@]}"

out=build-fuzz
rm -rf "$out/seeds" "$out/logs"
mkdir -p "$out/logs"
"$out/bin/fuzz_seeds" "$out/seeds"

run_target() {
  local t="$1"
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  local rc=0
  # 8 KiB covers the largest session message (4135 bytes) and a package with a few entries.
  # The targets' standard output (the readers' own trace lines) is closed to keep the runs fast.
  # No reader needs one allocation of more than a few megabytes for an input of 8 KiB: a single
  # malloc above FUZZ_MALLOC_LIMIT_MB (default 64) is a finding, an input that multiplies memory.
  "$out/bin/fuzz_$t" "${seed_args[@]}" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb="${FUZZ_MALLOC_LIMIT_MB:-64}" \
    -close_fd_mask=1 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
    "$out/corpus/$t" "$out/seeds/$t" $(ls -d "fuzz/corpus/$t" 2>/dev/null) \
    >"$out/logs/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$out/logs/$t.rc"
}

echo "fuzzing ${targets[*]} for ${seconds} s each, ${jobs} at a time"
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$t" &
  running=$((running + 1))
done
wait

failed=0
for t in "${targets[@]}"; do
  rc="$(cat "$out/logs/$t.rc")"
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$' || true)"
  if [ "$rc" -eq 0 ]; then
    echo "fuzz_$t: ok, ${runs:-?} runs"
  else
    echo "fuzz_$t: FAILED (exit $rc), see $out/logs/$t.log and $out/findings/$t/"
    # The report and the input (libFuzzer prints small ones in base64) go to the run's own
    # output too: on CI the log files are gone once the run ends.
    awk '/ERROR|runtime error|fuzz check failed|deadly signal/ { show = 1 }
         show && shown < 80 { print "  " $0; shown++; next }
         /^Base64: / { print "  " $0 }' "$out/logs/$t.log"
    failed=1
  fi
done
exit "$failed"
