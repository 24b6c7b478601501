#pragma once
// A move of a release's or a job's things (files, backups, drawings, companions, the release
// and jobs lists, the database rows) that finishes whole or is put back whole.
//
// A move is planned first, every step named; run() checks the plan, stages the new contents of
// the files it replaces beside the data, writes the plan as a journal (flushed before any step:
// \TRILK97\DATA\MOVES\<id>.JNL on the data drive), carries the steps out in order and removes
// the journal, which is the commit. A step that fails puts back every step already made, the
// last first, and run() answers what failed. A program killed midway leaves the journal: the
// next start of any copy (finishinterruptedmoves) puts every step of it back before the jobs
// screen opens. Every step can be put back from the journal and the files alone, and putting
// back a step that was never made does nothing, so a move killed anywhere, even while being
// put back, comes back whole under its old names.
//
// The database rows of a move are one step: one transaction that gives the rows of the old
// release and job numbers the new ones (store::storehooks.edbmoverows, filled by the mirror);
// putting it back is the same transaction the other way.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "store/hooks.h"

namespace store {

class move {
 public:
  explicit move(std::string title);
  // The file gets a new name (another folder or drive too). The new name must be free, or
  // named free by an earlier step of this move.
  void shift(const std::string& from, const std::string& to);
  // The file gets these bytes whole (it may be new); put back, it has its old bytes again.
  void replace(const std::string& path, std::string bytes);
  // The file goes; its bytes are kept until the move is over.
  void remove(const std::string& path);
  // The database rows change numbers, in one transaction (asked only while the mirror is on).
  void rows(const rowmove& r);
  // A drive other than the data drive that the steps name, by its role ("ARCHIVE", "STICK"),
  // so that any workstation can put the move back whatever letter it maps that drive under.
  void drive(const std::string& letter, const std::string& role);

  bool empty() const { return steps_.empty(); }
  std::size_t size() const { return steps_.size(); }
  const std::string& title() const { return title_; }
  // Whether a step of the plan takes or gives the name (earlier steps included).
  bool plans(const std::string& path) const;
  // The plan as text lines (what the journal holds), for tests and messages.
  std::vector<std::string> describe() const;

  // Checks, journals and carries out the plan: success only when every step was made and the
  // journal removed. A failure names the step and says whether everything was put back.
  platform::fileresult run();

  struct step {
    char kind = 0;  // 'F' shift, 'W' replace, 'R' remove, 'D' database rows
    std::string a, b;  // from/to, or the path
    std::string bytes;  // a replace's new bytes (staged before the journal)
    rowmove r;
  };

 private:
  std::string title_;
  std::vector<step> steps_;
  std::vector<std::pair<std::string, std::string>> drives_;  // letter, role
};

// Puts back every move a killed program left on the data drive (journals no live copy holds),
// then clears what finished moves left. Says in one box what was put back or what could not
// be; the journal of a move that could not be put back whole stays for the next start.
// Answers false when a journal stays.
bool recovermoves();
// The program's start: reads the setup preferences (the data drive, the mirror's switches)
// and recovers the moves, before any screen opens.
bool finishinterruptedmoves();

// The folder of the journals (with its trailing backslash).
std::string movesfolder();

// For tests: what a move does before each step and after each stretch of bytes it writes
// (staged files and the journal). beforestep answers a failure to make the step fail as the
// system would; a test that kills the program does so inside them.
struct movetrialset {
  std::function<platform::fileresult(std::size_t step, const move::step& s)> beforestep;
  std::function<void(std::uint64_t written)> afterbytes;
  // Before each step is put back (a failed move's or a repair's), counted from 0 over the run.
  std::function<void(std::size_t undone)> beforeundo;
};
inline movetrialset movetrial;
inline void resetmovetrial() { movetrial = movetrialset{}; }
inline const int movetrialreset = platform::registerstatereset(&resetmovetrial);

}  // namespace store
