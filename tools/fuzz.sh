#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build/fuzz and runs each for N
# seconds (default 60), starting from the seed corpora in tests/fixtures/fuzz/<target>.
#   tools/fuzz.sh [SECONDS] [TARGET...]
# The working corpus grows in build/fuzz/corpus/<target>; inputs that fail are written to
# build/fuzz/crashes/<target>/. Exit status 1 when any target found a failing input.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-60}
shift || true
BUILD=${PELLUX_FUZZ_BUILD:-$ROOT/build/fuzz}
JOBS=${PELLUX_FUZZ_JOBS:-$(nproc)}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$ROOT"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
# PELLUX_FUZZ_SKIP_BUILD=1: run what is built (several runs of this script side by side).
if [ -z "${PELLUX_FUZZ_SKIP_BUILD:-}" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DPELLUX_FUZZ=ON -DPELLUX_SANITIZE=ON -DPELLUX_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for t in "${targets[@]}"; do
  corpus="$BUILD/corpus/$t"
  crashes="$BUILD/crashes/$t"
  seeds="$ROOT/tests/fixtures/fuzz/${t#fuzz_}"
  mkdir -p "$corpus" "$crashes"
  dict=()
  [ -f "$seeds.dict" ] && dict=(-dict="$seeds.dict")
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  echo "== $t: ${SECONDS_EACH}s" >&2
  # Fork mode goes on after a failing input, so one known fault does not hide the next.
  before=$(find "$crashes" -type f | wc -l)
  "$BUILD/$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$SECONDS_EACH" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$crashes/" "${dict[@]}" "${dirs[@]}" >"$BUILD/$t.log" 2>&1 || true
  after=$(find "$crashes" -type f | wc -l)
  grep -E "^#[0-9]+: cov" "$BUILD/$t.log" | tail -1 | sed "s/^/   /" >&2 || true
  if [ "$after" -gt "$before" ]; then
    failed+=("$t")
    echo "   $((after - before)) failing input(s): see $BUILD/$t.log and $crashes/" >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failing inputs found by: ${failed[*]}" >&2
  exit 1
fi
