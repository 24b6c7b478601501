#!/usr/bin/env bash
# The tests in which two or more copies save the same files at once, twenty times in a row with
# a busy loop on every core beside them: a save lock that holds only while the machine is idle
# fails here. Each test program starts once and repeats its tests (a failed round is printed, the
# rounds go on). The whole step is bounded in time (BUSY_SECONDS, eight minutes): a program still
# running then is ended and counts as failed. The busy loops end however the step ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
repeat=${BUSY_REPEAT:-20}
seconds=${BUSY_SECONDS:-480}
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

logs=$(mktemp -d)
busy=() tests=()
stopall() {
  local pid
  # A test program still running hears it through its timeout, which passes the signal on.
  for pid in "${tests[@]}" "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${tests[@]}" "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  tests=() busy=()
  rm -rf "$logs"
}
trap stopall EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < loops; i++)); do
  (while :; do :; done) &
  busy+=("$!")
done

# The programs run side by side, each its rounds in a row, so the step stays well inside its
# bound; each one's output is shown once it is over, in this order.
export QT_QPA_PLATFORM=offscreen
export GTEST_SHUFFLE=1
started=$SECONDS
for ((i = 0; i < ${#runs[@]}; i += 2)); do
  echo "busytests: ${runs[i]} --gtest_filter=${runs[i + 1]}, $repeat rounds beside $loops busy loops"
  timeout --kill-after=20 "$seconds" "$build/tests/${runs[i]}" --gtest_filter="${runs[i + 1]}" \
    --gtest_repeat="$repeat" --gtest_brief=1 >"$logs/$i.log" 2>&1 &
  tests+=("$!")
done
failed=()
for ((i = 0; i < ${#runs[@]}; i += 2)); do
  status=0
  wait "${tests[i / 2]}" || status=$?
  echo "busytests: ${runs[i]} ended with status $status after $((SECONDS - started)) s"
  cat "$logs/$i.log"
  if ((status == 124 || status == 137)); then
    failed+=("${runs[i]} (status $status: past a time limit)")
  elif ((status != 0)); then
    failed+=("${runs[i]} (status $status)")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "busytests: failed: ${failed[*]}" >&2
  exit 1
fi
echo "busytests: every round passed"
