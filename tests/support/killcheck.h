#pragma once
// Kill-and-check runs for the moves: a command is run in a forked child that is ended at a
// chosen moment (before a step, after so many bytes written, while a failure is being put
// back, or by a power cut that loses what was not synced); the parent then starts as the next
// copy of the program starts and finds every file either as before the command or as the
// finished command leaves it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

using filesnapshot = std::map<std::string, std::string>;  // path under the folder -> bytes

// Every regular file under the host folder (links are not followed), by its relative path.
filesnapshot snapshotfiles(const std::string& hostfolder);
// Makes the folder hold exactly the snapshot's files (others removed, the rest rewritten).
void restorefiles(const std::string& hostfolder, const filesnapshot& s);
// The names whose bytes differ between two snapshots (a failure names them, not the bytes).
std::vector<std::string> differ(const filesnapshot& a, const filesnapshot& b);

// Runs fn in a forked child and answers its exit status: fn's answer, 9 when a kill point
// ended it, -1 when a signal did. The child never returns into the test.
int inchild(const std::function<int()>& fn);

constexpr std::size_t nostep = ~std::size_t{0};
constexpr std::uint64_t nobyte = ~std::uint64_t{0};

// Where a child running a move ends itself.
struct killpoint {
  std::size_t step = nostep;  // before this step (the commit is the step after the last)
  std::size_t inside = nostep;  // inside this step: holding its files' save locks, before it changes them
  std::uint64_t byte = nobyte;  // once the move has written this many bytes
  std::size_t failat = nostep;  // this step fails ("No space left on device") ...
  std::size_t undo = nostep;  // ... and the child ends before this put-back step
  bool powercut = false;  // at the end, every rename, removal and new file not synced is lost
  bool afterend = false;  // the power cut comes once the command has answered: all of it must stand
  std::string describe() const;
};
// Fills store::movetrial so this process ends at the point (call in the child only).
void armkill(const killpoint& p);

// A whole run in a child, counted: how many steps the move made (its commit counted as one
// more) and how many bytes it wrote. run answers 0 when it went as the test expects.
struct moveprofile {
  std::size_t steps = 0;
  std::uint64_t bytes = 0;
};
moveprofile profilemove(const std::function<int()>& run);

struct killplan {
  std::string name;
  std::function<void()> reset;  // the files as before the command
  std::function<int()> run;  // the command, in the child: 0 when its boxes and answer came as expected
  std::function<void()> start;  // the next start of the program (its repair), in the parent
  std::function<filesnapshot()> take;  // what is compared
  int kills = 110;  // at least this many runs
  unsigned seed = 102;
  bool putbacks = true;  // also kill while a failed step is being put back
  bool powercuts = false;  // also end by power cuts
};
struct killtally {
  int runs = 0, whole = 0, undone = 0;
  std::vector<std::string> split;  // the kill points that left neither state, with the names
};
// Kills the command before and inside every step, at random byte offsets, during put-backs and by power cuts
// (as the plan asks) until it has run plan.kills times; after each, plan.start() and a
// comparison. The tally says how each run came out; a test expects split empty and both
// whole and undone above zero.
killtally killeverywhere(const killplan& plan);

}  // namespace testsupport
