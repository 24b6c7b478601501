#!/usr/bin/env bash
# Builds the fuzz targets under fuzz/ with clang 16 (C++20), libFuzzer and the address and
# undefined-behaviour sanitizers, and runs each for a short budget. Fails on the first crash,
# leak or sanitizer report; the input that did it is left in the build folder.
#   FUZZ_SECONDS   seconds per target (default 15)
#   FUZZ_BUILD_DIR build folder (default build-fuzz)
#   FUZZ_SEED      libFuzzer seed (default 1: every run walks the same inputs, so a red run
#                  can be repeated; set another to explore further)
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
for pkg in clang-16 libclang-rt-16-dev; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if ((${#need[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi
cxx=$(command -v clang++-16)

build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-15}
seed=${FUZZ_SEED:-1}
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRILK_FUZZ=ON >/dev/null
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $targets >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log"; exit 1; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
for t in $targets; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$build/crashes"
  # Seeds: files the program writes, kept under fuzz/seeds/<target>/.
  if [[ -d "fuzz/seeds/$t" ]]; then cp -n fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true; fi
  echo "== $t (${seconds}s)"
  if ! (cd "$build/crashes" && "../$t" -max_total_time="$seconds" -seed="$seed" -max_len=65536 -rss_limit_mb=2048 \
          -timeout=10 -print_final_stats=0 "../corpus/$t" >"../$t.log" 2>&1); then
    echo "$t FAILED:"
    tail -n 40 "$build/$t.log"
    status=1
  fi
done
exit $status
