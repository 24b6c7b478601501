#pragma once
// The moves engine's parts shared by its files (store/moves*.cpp): what a move reads and writes
// on the drives, the journal a move keeps, and what the repair found. Nothing outside the
// engine includes this.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/moves/moves.h"

namespace store::moveparts {

inline const std::string crlf = "\r\n";
// The journal's first line. Journals of the formats before it are still read: the one before
// the workstation's key (its marks bare, no seal), and the two before the drives' marks (the
// oldest without its fields escaped).
inline const char* const journalmark = "TRILKMOVE\t5";
inline const char* const journalmarkv4 = "TRILKMOVE\t4";
inline const char* const journalmarkv3 = "TRILKMOVE\t3";
inline const char* const journalmarkraw = "TRILKMOVE\t2";
// The first line of this workstation's record of a move's drives (sealed; the one before the key
// was not), and of the record the former version kept on the program drive (each drive known
// by its device and folder number).
inline const char* const recordmark = "TRILKMOVEDRIVES\t4";
inline const char* const recordmarkv3 = "TRILKMOVEDRIVES\t3";
inline const char* const recordmarkv2 = "TRILKMOVEDRIVES\t2";
inline const char* const datarole = "DATA";
// The only roles a drive of a move has besides the data drive: a name outside them, or spelled
// otherwise, is no drive of a move.
inline bool isdriverole(const std::string& role) { return role == "ARCHIVE" || role == "STICK"; }
inline const char* const nothing = "-";  // the digest of a name that held no file

inline std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

inline std::string steppath(const std::string& folder, std::size_t k, const char* ext) {
  return folder + std::to_string(k) + ext;
}

// What a file holds, to tell later whether a name still holds what the move put there: its
// length and two independent 64-bit hashes of its bytes.
std::string digestof(const std::string& bytes);
// What stands at a name, looked at without following a link: a put-back and a move read, move
// and remove plain files only, so a link planted on the shared drive never takes them elsewhere.
enum class standing { nothing, file, link, other };
standing standsat(const std::string& path);
// The bytes of a plain file, opened without following a link at its name.
bool readplain(const std::string& path, std::string& bytes);
// The first folder on the way to the name, or the name itself, that is a link ("" when none):
// what a move does at a name it does there, on the drive, or not at all.
std::string linkontheway(const std::string& path);
// The digest of the file at the name, or "-" when nothing stands there; false when something
// stands there that is no plain file (a link, a folder) or cannot be read.
bool digestat(const std::string& path, std::string& d);
bool holds(const std::string& path, const std::string& digest);

std::string letterof(const std::string& path);
std::string dataletter();
// A path without its letter: "C:\A\B" gives "\A\B".
std::string drivefree(const std::string& path);
std::string hostname();

// Bytes written whole and flushed, counted for the trial hooks.
extern std::uint64_t writtensofar;
platform::fileresult writecounted(const std::string& path, const std::string& bytes);
// The folder with every missing level, each level's entry flushed in its parent, so a file
// placed in it after stands after a power cut. The drive's own folder is never made; with a
// floor (a put-back's), the floor must stand and only levels below it are made.
platform::fileresult makefoldersdurable(const std::string& folder, const std::string& floor = "");
// Whether the drive's own folder is there (a drive not connected has none, or an empty place).
bool driveconnected(const std::string& letter);
// The device and number of the drive's own folder, by which the former version knew a drive.
std::string formeridentity(const std::string& letter);
// The mark a move writes on each drive it names before its first step there, and the file it
// lies in: the drive is believed at a put-back only while it carries that very mark, which no
// other disk of its kind does.
std::string freshmark();
std::string markpath(const std::string& role, const std::string& letter, const std::string& id);
// What only this workstation writes: a folder of its own on this machine (host path, with its
// trailing slash), never on a drive the shop shares.
std::string workstationfolder();
// This workstation's key: random, made once in its own folder (readable by its user alone) and
// never written anywhere else. Empty where there is none (and none may be made here).
std::string workstationkey(bool make);
// The keyed digest of the bytes, what they are (a journal, a record, a mark) said first, under
// this workstation's key: "" without a key. A journal, record or mark this workstation wrote
// carries it; nobody without the key can make it for other bytes.
std::string sealof(const std::string& what, const std::string& bytes);
// Whether the bytes end in the seal line ("SEAL\t<digest>" then "END" for a journal, the last
// line for a record) this workstation's key makes of everything before it.
bool sealproves(const std::string& what, const std::string& bytes, const std::string& tail);
std::string sealed(const std::string& what, const std::string& body);
bool readlocal(const std::string& hostpath, std::string& bytes);
platform::fileresult writelocal(const std::string& hostpath, const std::string& bytes);
void removelocal(const std::string& hostpath);
// A name for the box: a control byte a name holds shows as "%XX" and never cuts the text
// (store::shownbytes, its line ends kept).
std::string shown(const std::string& s);
// A file to a name where nothing stands: one rename on one file system; across file systems a
// whole copy under the new name, then the old one goes. replacing renames over the target
// (only where the target holds what this move put there).
platform::fileresult shiftfile(const std::string& from, const std::string& to, bool replacing = false,
                               const std::string& floor = "");

// Bytes a put-back keeps without writing over a newer file all go into one folder on the data
// drive, under the place they came from, where a person finds them and clears them.
std::string keptfolder();
std::string keptname(const std::string& path, int n);

std::vector<std::string> tabfields(const std::string& line);
std::string untabbed(std::string s);
// A journal's field as written (any byte a name holds, tab and line ends too, reads back) and read.
std::string escapedfield(const std::string& s);
bool unescapedfield(const std::string& s, std::string& out);

// The files whose save locks a step on the file takes, as the saves of those files take them.
std::vector<std::string> savelockfilesof(const std::string& path);
// The stems a path names for the hold: "4711-1" for 4711-1.DET, "4711" for REL\4711.REL.
std::string stemof(const std::string& path);
// This workstation's record of the drives a move of its own names (host path), and where the
// former version kept it (on the program drive).
std::string ownrecordpath(const std::string& id);
std::string formerrecordpath(const std::string& id);
// The first time this version starts here it notes which journals written without this
// workstation's key stand in MOVES (their names and bytes): those of the version before, and
// this workstation's own written before its key (each with its record here), and then makes the
// key. Only those listed are ever believed, and only while the list stands: a workstation's
// folder made afresh (or found without its list) lists none.
void notefirstrun();

bool stoodbeforefirstrun(const std::string& id, const std::string& journalbytes);

struct journal {
  std::string id, path, folder, title, host;
  std::uint64_t seq = 0;
  std::vector<std::pair<std::string, std::string>> drives;  // role, letter as the journal states it (never trusted)
  std::map<std::string, std::string> marks;  // role, the mark the journal says its drive carries
  std::map<std::string, std::string> own;  // role, letter as this workstation recorded it for the move
  std::map<std::string, std::string> ownmarks;  // role, the mark this workstation recorded for its drive
  std::map<std::string, std::string> formerids;  // role, the drive's device and folder number in a former record
  int format = 5;  // the journal's format as read: 4 is this version's before the key; 2 and 3 the former version's, without marks
  std::string seal;  // a journal's seal line as read (format 5)
  bool formerrecord = false;  // this workstation's record is the former version's
  bool recorded = false;  // this workstation's record of these very bytes was read (of either version)
  // A record of the former version on the program drive that is not read for this journal (it is
  // of this version's format, or stood in MOVES only after this version first ran here).
  std::string refusedrecord;
  std::vector<move::step> steps;
  platform::heldfile held;
  std::set<std::string> touched;  // folders the steps renamed into or out of
  // What a put-back did, step by step, and what it did beside putting back, for its box.
  std::vector<std::string> done, kept, removed;

  std::string ownrecord(const std::string& journalbytes) const;
  // This workstation's record of the move's drives, where it is the record of these very bytes.
  void readownrecord(const std::string& journalbytes);

  static journal named(const std::string& id);

  // The role of a path's drive, or empty when the move names no role for it.
  std::string roleof(const std::string& path) const;
  std::string encodepath(const std::string& path) const { return roleof(path) + ":" + drivefree(path); }

  std::string encode(const move::step& s) const;

  std::string text() const;

  // The folders, without their drive, that the program keeps on the data and archive drives:
  // its own tree, the detailers' archives and the drawing folder the preferences name.
  mutable std::vector<std::string> dataownfolders_, archiveownfolders_;
  const std::vector<std::string>& ownfolders(const std::string& role) const;
  // The program's folder a path lies in on its drive (the drive's own folder for a drive of
  // no such folders): a put-back makes folders only below it, and only while it stands.
  std::string floorof(const std::string& path) const;
  // Whether every drive the first count steps name is connected, and is the drive the move
  // was made on (it carries the move's mark; for a journal of the former version, which wrote
  // none, its files hold what the steps say): a put-back runs only then.
  platform::fileresult drivesthere(std::size_t count) const;
  // For a journal of the former version: whether the drive at the letter holds what the steps
  // the data drive shows made put on it (false where one of them is not on it, or none is).
  bool formertold(const std::string& letter, std::size_t count) const;
  // What the mark file of the role holds: the mark and its seal (bare for a journal before the key).
  std::string markbytes(const std::string& role, const std::string& mark) const;
  // Writes the mark on every drive the move names, flushed, before its journal: never through a
  // link, never over a file that stands at its name.
  platform::fileresult writemarks();
  // Removes every mark this move laid that its drive still carries, the data drive's last and
  // only once every other drive's is gone: false while one may stand on a drive not connected.
  bool removemarks() const;
  // Whether this workstation's key proves the journal's bytes its own (and its record here),
  // or the journal stood in the first start's list.
  bool believed(const std::string& bytes) const;
  // For a journal that is not believed: what it is and every file it would touch, for the box.
  std::string notbelievedwords() const;

  // The letter this workstation maps the role under: the data drive and the archive drive
  // from its own settings, any other drive only from its own record of this move. A letter
  // the journal states is never taken: a journal that claims to be this workstation's and
  // names a drive it recorded nothing of is refused; one of another workstation waits for it.
  enum class pathis { good, unmapped, refused };
  pathis mapped(const std::string& role, std::string& letter, std::string& why) const;

  // A path read from the journal, as this workstation names it; refused when it leaves the
  // drives the move names or passes through a link.
  pathis decodepath(const std::string& text, std::string& path, std::string& why) const;

  // Reads the journal's text; false when it is not a whole journal of this kind.
  bool parse(const std::string& bytes, std::string& why);
  // Whether the bytes, read as a journal, are this one's plan step for step.
  bool readsback(const std::string& bytes, std::string& why) const;

  // The journal's paths as this workstation names them.
  pathis resolvepaths(std::string& why);

  // The move's own files in its folder (what it staged and kept) are plain files, or absent.
  bool ownfilesareplain(std::string& why) const;
  // The rows steps put back only what their move moved: each carries its move's mark, and none
  // would take rows out when put back.
  bool rowsareitsown(std::string& why) const;
  // For a journal of the version before whose rows step carries no mark: what it names and where
  // its files stand, for the box that says it is held ("" when every rows step is marked).
  std::string unmarkedrows() const;

  // Whether the move touches one of the stems (releases, jobs); a move of the jobs list
  // touches every job.
  bool touches(const std::set<std::string>& stems) const;

  void touch(const std::string& path) { touched.insert(upper(platform::folderpart(path))); }
  platform::fileresult synctouched();
  // The folder of the database a rows step committed in is flushed with the steps' folders.
  void touchdatabase();

  // The save locks of the files a step names (none for the rows).
  std::vector<std::string> savelocks(const move::step& s) const;

  // A file step's check that its file holds what the plan found and its change are one step
  // under the save locks every save of those files takes (in the same order), so no save lands
  // between the two; a lock it cannot get fails the step, naming its holder.
  platform::fileresult dostep(std::size_t k);

  platform::fileresult dofilestep(std::size_t k);

  platform::fileresult dorows(std::size_t k);

  // Keeps bytes the put-back cannot put at their name without writing over a newer file.
  platform::fileresult keepbeside(const std::string& kept, const std::string& name, const std::string& newer);

  // What a step put back did, for the box, when it did it.
  platform::fileresult said(platform::fileresult r, const std::string& what);

  // Puts the step back where its names still hold what the move put there; a step never made
  // (or put back already) is left as it is, with no write. A file step that may have been made
  // is put back under its files' save locks, as it was made.
  platform::fileresult undostep(std::size_t k);

  // Whether the file step may have been made (whole or in part): the names hold what it puts
  // there or what it kept. Otherwise its put-back writes nothing.
  bool maybemade(std::size_t k) const;

  platform::fileresult undofilestep(std::size_t k);

  // The first count steps, the last first, each flushed with its folders; stops at one that
  // cannot be put back (the journal stays, and the next repair goes on from there).
  platform::fileresult undofirst(std::size_t count);

  // What the move itself left in its folder (its staged, kept and marker files), then the
  // folder when nothing else is in it; the journal goes first and its removal is flushed.
  void finish();
  // A write killed midway leaves its temporary beside the name it was writing, and a step
  // need not have been put back for that: each folder a step names is swept of this
  // workstation's dead temporaries once the move is over; so are the save locks a copy killed
  // inside a step left there (every lock file nobody holds any more), in the folders of the
  // steps' files and of their locks and nowhere else.
  void sweepnamedfolders() const;
  static void clearownfiles(const std::string& folder, std::size_t count);
};

// This workstation's record of a move read for the marks it names, to clear them (not bound to
// a journal: the record is this workstation's own, and a mark goes only where it is the very one).
journal recordedmarks(const std::string& id);
// The start's clearing of records (and their marks) whose journal is gone, and of the
// temporaries a write killed midway left in this workstation's own folder.
void clearleftrecords();

// The move's name: unique across workstations sharing the drive.
std::string freshid();
// Each journal's sequence rises with the time it was written, so journals are put back newest first.
std::uint64_t freshseq();

// What repairs found, for one box.
struct repairs {
  std::vector<std::string> putback, kept, removed, setaside;
  // Records of the version before that were not read for the journal they name.
  std::vector<std::string> notread;
  // Moves set aside before whose journals still stand in SETASIDE: said at every start, since
  // what they had changed may stand split until a person sees to it.
  std::vector<std::string> asidestill;
  std::set<std::string> asidenow;  // the journals set aside by this repair, said once above
  // What waits, and what of it this workstation has not said yet.
  std::vector<std::string> stayed, unsaid;
  void stay(const std::string& text);
  // Each wait said is noted on this workstation, to be said again only when it changes.
  void said() const;
  bool any() const {
    return !putback.empty() || !kept.empty() || !setaside.empty() || !unsaid.empty() || !asidestill.empty() ||
           !notread.empty();
  }
  // The moves set aside before that still stand (a journal that reads as a move's, with its title).
  void remindsetaside();
  std::string text() const;
};

// Where the repair sets aside what it cannot read or refuses (with its trailing backslash).
std::string setasidefolder();
// A link on the way to MOVES ("" when none), and the words that say so.
std::string movesfolderlink();
std::string movesfolderlinkwords(const std::string& l);
// Puts back what touches the stems (every journal without them); answers what holds them still.
std::vector<std::string> repairall(const std::set<std::string>* stems, repairs& rep);
// The stems a plan's steps name, for the hold.
std::set<std::string> stemsof(const std::vector<move::step>& steps);
// The hold's loop: repairs what touches the stems, and while something still holds them asks
// whether to try again. True when they stay held.
bool held(const std::set<std::string>& stems, const std::string& what);

}  // namespace store::moveparts
