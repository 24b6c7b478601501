#!/usr/bin/env bash
# Installs what is missing, configures, builds with all cores and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The library graph stays a DAG: no file includes a header of a library above its own.
python3 scripts/check-includes.py
# The map of the code and the README name only files and routines that are in the tree.
python3 scripts/check-docs.py
build=${BUILD_DIR:-build}
# Optimised as RelWithDebInfo but without debug information: with it the objects and test
# programs take about 15 GB, more than a fresh CI machine may have free; a failure is read
# from the test's own message, and a debugger run builds by hand with -g.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Every suite runs in a new random order each time (the seed is printed with the results), so
# a test that leans on what another left behind fails here rather than by chance later.
export GTEST_SHUFFLE=1
cd "$build"
ctest --output-on-failure -j"$(nproc)"
