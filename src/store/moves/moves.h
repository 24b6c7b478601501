#pragma once
// A move of a release's or a job's things (files, backups, drawings, companions, the release
// and jobs lists, the database rows) that finishes whole or is put back whole.
//
// A move is planned first, every step named; run() checks the plan, writes it as a journal
// (\TRILK97\DATA\MOVES\<id>.JNL on the data drive, held with a lock taken before its first
// byte, flushed with its folder), stages the new contents of the files it replaces, carries the
// steps out in order, flushes every folder they touched and removes the journal, which is the
// commit. A step that fails puts back at once every step already made, the last first. Each file
// step checks its file and changes it while holding the save locks its file's saves take
// (store/filelock.h), and is put back under them; those a killed copy leaves are cleared once
// the move is put back.
//
// Each step's journal line keeps the digest of what stood at the name and of what the move
// put there, and a put-back acts on a name only while it still holds what the move put there:
// a step never made is put back by doing nothing, and where another workstation saved since,
// its file stays and the move's old bytes are kept beside it under a name the box gives. Paths
// are kept by drive role (the data drive, "ARCHIVE", "STICK") without their letter, so any
// workstation puts the move back whatever letter it maps the share under; a drive besides the
// data drive is reached only through this workstation's own record of the move (kept in its own
// folder on this machine) or its archive setting, never by a letter or host the journal states.
// Each drive the move names carries a mark the move wrote on it before its first step there,
// and a put-back believes a drive only while it carries that mark: another disk of its kind at
// the letter is a drive not connected. The repair refuses paths outside those drives, the
// program's own files and links, moves only plain files, and a journal it cannot read or
// refuses is set aside (MOVES\SETASIDE), said again at every start; what waits is said once on
// each workstation. Where a put-back cannot finish now, its journal stays and the releases and
// jobs it touches are held: heldbymove, called before a release or a job is opened or changed,
// puts back what no live copy holds and refuses the rest with a box that offers to try again.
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
  // The same for bytes the caller made from the file as it read it (asread: digest() of the
  // bytes it read, or nofile() when none stood there): refused when the file holds anything
  // else when the move runs, so a save made meanwhile is never written over.
  void replace(const std::string& path, std::string bytes, std::string asread);
  static std::string digest(const std::string& bytes);
  static std::string nofile();
  // The file goes; its bytes are kept until the move is over.
  void remove(const std::string& path);
  // The same for a file the caller read (asread as for replace): refused when it holds
  // anything else when the move runs.
  void remove(const std::string& path, std::string asread);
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
    std::string bytes;  // a replace's new bytes (staged after the journal)
    rowmove r;
    std::string had, put;  // digests of what stood at the name before and what the move puts there
    std::string asread;  // a replace's or remove's digest of the file as its caller read it ("" when not given)
  };

 private:
  std::string title_;
  std::vector<step> steps_;
  std::vector<std::pair<std::string, std::string>> drives_;  // letter, role
};

// Puts back every move a killed program left (journals no live copy holds), newest first,
// then clears what finished moves left. Says in one box what was put back, what was kept
// beside a newer file, what was removed, refused or set aside, and what could not be put back
// yet; the journal of a move that could not be put back whole stays, holding its releases.
// Answers false when a journal stays.
bool recovermoves();
// The program's start (and --quit): reads the setup preferences (the data drive, the archive
// drive, the mirror's switches) and recovers the moves, before any screen opens.
bool finishinterruptedmoves();

// Before a copy opens or changes a release or a job: puts back every journal that touches
// them (the release's files, the job's release file, the jobs list, their database rows) and
// that no live copy holds. Where one still holds them, a box names the hold and offers to try
// again; answers true when they stay held (the caller does not go on). A blank release asks
// for the job as a whole; a blank job and release for the jobs list.
bool heldbymove(const std::string& job, const std::string& release);

// The folder of the journals (with its trailing backslash).
std::string movesfolder();

// The one rule by which a name is shown (a box, a message) and written into a journal: a byte
// that would break or hide the text, a control byte or DEL, as "%XX" (two upper-case hex
// digits). With lines, a CR LF pair stays (the text's own line ends), a lone CR or LF does not.
bool isoddbyte(unsigned char c);
std::string shownbytes(const std::string& s, bool lines = false);

// For tests: what a move does before each step and after each stretch of bytes it writes
// (staged files and the journal). beforestep answers a failure to make the step fail as the
// system would; a test that kills the program does so inside them.
struct movetrialset {
  std::function<platform::fileresult(std::size_t step, const move::step& s)> beforestep;
  std::function<void(std::uint64_t written)> afterbytes;
  // Before each step is put back (a failed move's or a repair's), counted from 0 in each
  // put-back; a failure stops the put-back there as the system's would.
  std::function<platform::fileresult(std::size_t undone)> beforeundo;
  // Once a file step holds its files' save locks and has found them as the plan did, just
  // before it changes anything.
  std::function<void(std::size_t step, const move::step& s)> aftercheck;
  // Each folder the move flushes once its steps are made (or put back), as it is flushed.
  std::function<void(const std::string& folder)> flushed;
  // Before the move writes or removes what it keeps besides its journal and steps (this
  // workstation's record of it, the mark on each drive): the path, and whether it is written.
  std::function<void(const std::string& path, bool writing)> beforeown;
};
inline movetrialset movetrial;
inline void resetmovetrial() { movetrial = movetrialset{}; }
inline const int movetrialreset = platform::registerstatereset(&resetmovetrial);

}  // namespace store
