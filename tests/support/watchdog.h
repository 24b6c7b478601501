#pragma once
// A time limit on every test. A test that hangs (a box nobody answers, a lock never given back,
// a loop that never ends) ends its test program by name instead of stalling the run until the
// CI job's own limit, which names nothing: "TIMEOUT: <Suite>.<Test> ran past N s" goes to
// stderr and the program exits with timeoutexit, after ending every process it started: its
// children, theirs, and the orphans it adopted, for the program is the reaper of its descendants.
//
// The test programs' main installs it (testmain.cpp): the clock starts afresh at each test's
// start, and at each suite's set-up and tear-down and the program's end, so every stretch of a
// run is under one limit. A forked child takes no running watchdog along (threads do not cross
// a fork) while its parent's keeps counting the test that waits for it; a child that arms a
// watchdog of its own gets its own.
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// The limit of one test of this program, in seconds, set per test program where it is built
// (trilk_tests' LIMIT). TRILK_TEST_LIMIT in the environment takes its place (0: no limit), for
// a slower machine or a run under a debugger or a sanitizer.
extern const double testlimitseconds;

namespace watchdog {

constexpr int timeoutexit = 124;  // as coreutils' timeout, so a log tells a hang from a failure

// The limit in force, in seconds (0 for none).
double limit();
// Starts counting afresh for `what` (a test's "Suite.Test"); the stretch counted before ends.
void arm(const std::string& what);
// Arms the watchdog at each event of a run; main appends it to gtest's listeners.
testing::TestEventListener* listener();

}  // namespace watchdog
}  // namespace testsupport
