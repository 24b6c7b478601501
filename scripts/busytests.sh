#!/usr/bin/env bash
# The tests in which two or more copies save the same files at once, twenty times in a row with
# a busy loop on every core beside them: a save lock that holds only while the machine is idle
# fails here. Each test program starts once and repeats its tests (a failed round is printed, the
# rounds go on). The whole step is bounded in time (BUSY_SECONDS, nine minutes): a program still
# running at the end is ended and counts as failed. The busy loops end however the step ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
repeat=${BUSY_REPEAT:-20}
seconds=${BUSY_SECONDS:-540}
loops=${BUSY_LOOPS:-$(nproc)}

# Program, then the one filter of its two-copy tests.
runs=(
  test_materials 'sharedmaterials.twoCopiesSavingAtOnceKeepEveryRow'
  test_detailing 'sharedsave.twosavesatoncenevergoovereachother'
  test_store 'filelock.twoCopiesSavingAtOnceLoseNothing:filelock.jobChangesQueuedAtOnceAreAllKept:moves.SavesWhileAMoveRunsAreNeverLost'
  test_jobs 'savelocks.twolistssavingatoncekeepeveryreleasesweights'
)
for ((i = 0; i < ${#runs[@]}; i += 2)); do
  if [[ ! -x "$build/tests/${runs[i]}" ]]; then
    echo "busytests: $build/tests/${runs[i]} is not built" >&2
    exit 2
  fi
done

busy=()
stopbusy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
trap stopbusy EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < loops; i++)); do
  (while :; do :; done) &
  busy+=("$!")
done

export QT_QPA_PLATFORM=offscreen
export GTEST_SHUFFLE=1
deadline=$((SECONDS + seconds))
failed=()
for ((i = 0; i < ${#runs[@]}; i += 2)); do
  program=${runs[i]} filter=${runs[i + 1]}
  left=$((deadline - SECONDS))
  if ((left <= 0)); then
    failed+=("$program (no time left)")
    continue
  fi
  started=$SECONDS
  echo "busytests: $program --gtest_filter=$filter, $repeat rounds beside $loops busy loops"
  status=0
  timeout --kill-after=20 "$left" "$build/tests/$program" --gtest_filter="$filter" \
    --gtest_repeat="$repeat" --gtest_brief=1 || status=$?
  echo "busytests: $program ended with status $status after $((SECONDS - started)) s"
  if ((status != 0)); then failed+=("$program (status $status)"); fi
done

if ((${#failed[@]} > 0)); then
  echo "busytests: failed: ${failed[*]}" >&2
  exit 1
fi
echo "busytests: every round passed"
