#!/usr/bin/env bash
# The tests in which two or more copies save the same files at once, round after round with a
# busy loop on every core beside them: a save lock that holds only while the machine is idle
# fails here. The programs run side by side, each its rounds one after another (a failed round
# is printed, the rounds go on). What passes or fails is only what the rounds find: a slower
# machine runs fewer rounds, never a failed step. Each program runs at least BUSY_MIN_ROUNDS
# rounds (three) and at most BUSY_REPEAT (twenty), and starts no new round once BUSY_SECONDS
# (five minutes) have gone by. A round is bounded by each test's own limit inside the program;
# BUSY_ROUND_SECONDS (fifteen minutes) is only the last guard against a program that hangs
# outside its tests. The busy loops end however the step ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
repeat=${BUSY_REPEAT:-20}
minrounds=${BUSY_MIN_ROUNDS:-3}
seconds=${BUSY_SECONDS:-300}
roundseconds=${BUSY_ROUND_SECONDS:-900}
loops=${BUSY_LOOPS:-$(nproc)}

# Program, then the one filter of its two-copy tests.
runs=(
  test_materials 'sharedmaterials.twoCopiesSavingAtOnceKeepEveryRow'
  test_detailing 'sharedsave.twosavesatoncenevergoovereachother'
  test_store 'filelock.twoCopiesSavingAtOnceLoseNothing:filelock.aPreviousBuildOnAnotherWorkstationIsToldAndLosesNothing:filelock.jobChangesQueuedAtOnceAreAllKept:moves.SavesWhileAMoveRunsAreNeverLost'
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
  # A round still running hears it through its timeout, which passes the signal on.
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

export QT_QPA_PLATFORM=offscreen
export GTEST_SHUFFLE=1
started=$SECONDS

# One program's rounds; its last line in the log says how many ran and how many failed.
rounds() {
  local program=$1 filter=$2 log=$3 round=0 failed=0 status child=
  # Ended from outside, the round running ends too (through its timeout).
  trap 'if [[ -n $child ]]; then kill "$child" 2>/dev/null; wait "$child"; fi; exit 143' TERM
  while ((round < repeat)) && { ((round < minrounds)) || ((SECONDS - started < seconds)); }; do
    round=$((round + 1))
    status=0
    timeout --kill-after=20 "$roundseconds" "$build/tests/$program" --gtest_filter="$filter" \
      --gtest_brief=1 >>"$log" 2>&1 </dev/null &
    child=$!
    wait "$child" || status=$?
    child=
    if ((status != 0)); then
      failed=$((failed + 1))
      if ((status == 124 || status == 137)); then
        echo "busytests: $program round $round was past its last guard of $roundseconds s" >>"$log"
      else
        echo "busytests: $program round $round failed with status $status" >>"$log"
      fi
    fi
  done
  echo "busytests: $program: $round rounds, $failed failed" >>"$log"
  ((failed == 0))
}

for ((i = 0; i < ${#runs[@]}; i += 2)); do
  echo "busytests: ${runs[i]} --gtest_filter=${runs[i + 1]}, $minrounds to $repeat rounds beside $loops busy loops"
  rounds "${runs[i]}" "${runs[i + 1]}" "$logs/$i.log" &
  tests+=("$!")
done
failed=()
for ((i = 0; i < ${#runs[@]}; i += 2)); do
  status=0
  wait "${tests[i / 2]}" || status=$?
  echo "busytests: ${runs[i]} ended with status $status after $((SECONDS - started)) s"
  cat "$logs/$i.log"
  ((status == 0)) || failed+=("${runs[i]}")
done

if ((${#failed[@]} > 0)); then
  echo "busytests: a round failed in: ${failed[*]}" >&2
  exit 1
fi
echo "busytests: every round passed"
