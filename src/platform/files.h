#pragma once
// File operations on Windows-style paths (see paths.h). Every operation returns its failure to
// the caller; nothing is swallowed. Whole-file writes go to a temporary file in the same folder
// that then replaces the target, so a failed write leaves the old file whole.
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct [[nodiscard]] fileresult {
  bool ok = true;
  std::string error;  // what went wrong, with the path; empty when ok
  int errnum = 0;  // the system's error number where it gave one (EXDEV, ENOSPC, ...), else 0
  explicit operator bool() const { return ok; }
  static fileresult success() { return {}; }
  static fileresult failure(std::string why) { return {false, std::move(why)}; }
};

// A file or a folder exists at the path.
bool pathexists(const std::string& winpath);
bool fileexists(const std::string& winpath);    // a regular file
bool folderexists(const std::string& winpath);  // a folder
fileresult makefolders(const std::string& winpath);  // every missing level

std::optional<std::int64_t> filelength(const std::string& winpath);

// Local date and time of the last write.
struct filetime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::optional<filetime> filemodified(const std::string& winpath);
fileresult setfilemodified(const std::string& winpath, const filetime& t);
// What tells one write of a file from another without reading it: the file it is (a whole-file
// write puts a new file in place), its length and the moment of its last write. Equal stamps
// are the same bytes; a different stamp may still hold the same bytes (a copy put back).
struct filestamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modifiednanoseconds = 0;
  bool operator==(const filestamp&) const = default;
};
std::optional<filestamp> filestampof(const std::string& winpath);

fileresult copyfile(const std::string& from, const std::string& to, bool failifexists = false);
// The file as it stands kept under a second name, replacing what that name held: a second
// link to the very same bytes where the file system has links (nothing is copied or flushed:
// the bytes are on the disk as far as the file's own are, and a crash leaves the second name
// either as it was or holding them whole), else a copy. The second name keeps the file's time
// of last write either way. Only for files that are replaced whole (writeall) and never
// written in place, since both names hold one file until the first is replaced.
fileresult keepcopy(const std::string& from, const std::string& to);
fileresult renamefile(const std::string& from, const std::string& to);  // replaces the target
// A rename that never replaces: fails (errnum EEXIST) when something stands at the target, so
// a file another workstation made meanwhile is never written over.
fileresult renamefresh(const std::string& from, const std::string& to);
// A rename that failed because the two names lie on different file systems (the caller copies).
inline bool iscrossdevice(const fileresult& r);
fileresult deletefile(const std::string& winpath);  // a missing file is a failure
fileresult deletefolder(const std::string& winpath);  // an empty folder

// Names (not paths) in the folder of the pattern that match its last component, e.g.
// "C:\TRILK97\DATA\REL\*.REL". Sorted ignoring case. Files only unless folders is set.
std::vector<std::string> listfiles(const std::string& winpattern, bool folders = false);

// Free bytes on the drive of the path; nullopt when it cannot be had.
std::optional<std::uint64_t> freespace(const std::string& winpath);

// 8-bit text lines. Reading accepts CR LF, LF or CR; a last line without an end of line is
// still read. Writing ends every line with CR LF, atomically.
fileresult readlines(const std::string& winpath, std::vector<std::string>& lines);
fileresult writelines(const std::string& winpath, const std::vector<std::string>& lines);
fileresult appendline(const std::string& winpath, const std::string& line);

// Whole-file and positioned binary access. readall reads over what bytes holds: a buffer made one
// byte longer than the file beforehand is filled once, not cleared first.
fileresult readall(const std::string& winpath, std::string& bytes);
fileresult writeall(const std::string& winpath, const std::string& bytes);  // atomic
// A file's bytes handed over in parts, so a large file need not be held whole: each call sets
// part to the next bytes (valid until the next call) and returns true, or returns false after
// the last part. A retried write needs a new source.
using partsource = std::function<bool(std::string_view& part)>;
fileresult writeall(const std::string& winpath, const partsource& parts);  // atomic
// writeall for a file named by its host path (one a user picked in a file dialog), as atomic.
fileresult writehostfile(const std::string& hostpath, std::string_view bytes);
// A whole file's bytes in memory of their own, which a reader gives back to the system a
// stretch at a time once it has used them, so a long file unpacked into records is not held
// whole beside them.
class filebuffer {
 public:
  filebuffer() = default;
  ~filebuffer();
  filebuffer(const filebuffer&) = delete;
  filebuffer& operator=(const filebuffer&) = delete;
  std::string_view bytes() const { return {data_, size_}; }
  std::size_t size() const { return size_; }
  // The bytes before upto are not read again: the whole pages among them go back. Reading them
  // afterwards is a fault of the caller.
  void giveback(std::size_t upto);
  // Internal to readall: room for at least want bytes, the ones held kept.
  bool makeroom(std::size_t want);
  char* data() { return data_; }
  void setsize(std::size_t n) { size_ = n; }
  void clear();

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0, room_ = 0, givenback_ = 0;
};
// The file read whole into the buffer (emptied on every failure).
fileresult readall(const std::string& winpath, filebuffer& bytes);
fileresult readat(const std::string& winpath, std::int64_t offset, std::size_t count, std::string& bytes);

// Removes the temporary files that writes of this workstation left in the folder when they were
// killed midway (a write removes those of its own file first). Returns how many went. The
// program calls it at start-up for its data folders.
int removestaletemporaryfiles(const std::string& winfolder);

// Creates the file only when it does not exist yet (exclusive creation), writing the bytes.
// The building block of lock files: two workstations can never both succeed.
fileresult createexclusive(const std::string& winpath, const std::string& bytes);

// Makes the folder's entries durable: names made in it, renamed into or out of it and removed
// from it stand after a power cut. A file's own bytes are flushed by the write that made them.
fileresult syncfolder(const std::string& winfolder);

// What a look at a lock file met (lookatlockfile).
enum class lockseen {
  nothing,    // no lock file, or one whose holder shows no sign of life here
  holder,     // a byte lock on it is seen: its holder lives
  waiter,     // the lock is free, and a take waiting its turn is next (store/filelock.h)
  beingmade,  // an empty file: its maker has not written its name yet
  older,      // a lock over the whole file, as an older build of the program takes it
};

// A file held by this copy: a lock file it made (makelockfile), or a file whose system lock
// it holds on its open description (lockfile, writeheldfile). The system lets go of a lock
// when the handle closes or the program ends, killed or not.
class heldfile {
 public:
  heldfile() = default;
  ~heldfile() { release(); }
  heldfile(const heldfile&) = delete;
  heldfile& operator=(const heldfile&) = delete;
  heldfile(heldfile&& o) noexcept : fd_(o.fd_), seen_(o.seen_) { o.fd_ = -1; }
  heldfile& operator=(heldfile&& o) noexcept {
    if (this != &o) release(), fd_ = o.fd_, seen_ = o.seen_, o.fd_ = -1;
    return *this;
  }
  bool held() const { return fd_ >= 0; }
  // What the last take through this handle met when it did not get the lock.
  lockseen seen() const { return seen_; }
  void release();
  // The file's bytes, read through the held handle.
  fileresult read(std::string& bytes) const;
  // The bytes as the whole of the held file, written in place through the held handle: written
  // over the old ones before the rest is cut, so the file is never empty on the way.
  fileresult replace(const std::string& bytes);
  int fd_ = -1;  // internal to the file layer
  lockseen seen_ = lockseen::nothing;
};
enum class lockstate { taken, held, cannotopen };
// Takes the lock on an existing file: taken, held by another handle, or the file cannot be
// opened (missing, a folder, no right to it); why says which file and what the system said.
lockstate lockfile(const std::string& winpath, heldfile& h, std::string* why = nullptr);
// Writes the file whole and flushed as writeall does, its lock taken on the temporary before
// the first byte, so from the instant the name stands it is held by h.
fileresult writeheldfile(const std::string& winpath, const std::string& bytes, heldfile& h);

// Lock files. One holder at a time rests on what every share keeps alike for all its
// clients: a lock file is made exclusively (its bytes written under a temporary name, then
// linked in, or renamed in without replacing, where the name is free; only where the share
// has neither is it created exclusively in place and written), so two copies never both make
// it, and from the instant its name stands it names its holder. A lock file that stands is
// never taken as it stands: it goes only by its holder's removal, or by a take-over of a
// claim judged stale, which renames it to a name of the taker's own (one rename of a name
// succeeds, however many try); when what it got is not the very file judged (same file, same
// bytes, same time of last write) it is removed all the same, never put back (a holder may have
// come and gone at the name meanwhile), and its holder finds so before it writes.
//
// Byte locks are a sign of life only: the maker locks a byte of its file, and a look that
// sees that lock knows the holder lives (a share that keeps locks frees it the moment the
// holder ends). A share may refuse byte locks, or grant them and keep none (each workstation
// then sees only its own): nothing depends on them keeping anybody out.
//
// A holder checks before each write that the path still names its lock files
// (platform::claimsstand, which every write of this layer calls first): one taken over from it
// (its holder stopped past its lease) fails the write, so nothing it reports saved is lost.
// The same check renews its claims (their time of last write) so a look sees them alive.
struct lockclaim {
  bool stands = false;  // a lock file stands at the path (a link counts as one held for good)
  bool link = false;
  std::uint64_t device = 0, inode = 0;
  std::int64_t modifiednanoseconds = 0;
  std::string bytes;                    // what it holds
  lockseen seen = lockseen::nothing;    // holder or older: a byte lock on it is seen
  // The same claim as judged: the same file, unchanged since.
  bool same(const lockclaim& o) const {
    return stands == o.stands && device == o.device && inode == o.inode &&
           modifiednanoseconds == o.modifiednanoseconds && bytes == o.bytes;
  }
};
// Looks at the lock file, changing nothing and locking nothing.
lockclaim lookatlockfile(const std::string& winpath);
// taken: h holds the lock file now; held: another stands there (h.seen() says what was seen);
// unsupported: the share refuses every way of making it; failed: why says what the system said.
enum class locktake { taken, held, unsupported, failed };
// Makes the lock file exclusively holding bytes (never empty), held by h. claim: a save's lock,
// byte-locked as a sign of life and checked by claimsstand; without it (a waiter's turn file)
// neither, so a waiter that stops is seen stale by its lease alone.
locktake makelockfile(const std::string& winpath, heldfile& h, const std::string& bytes, std::string* why = nullptr,
                      bool claim = true);
// Removes a claim judged stale by the rename aside: true when it was the very claim judged (or
// none stood), false when another's was met (removed too: its holder writes nothing).
bool removestaleclaim(const std::string& winpath, const lockclaim& judged);
// The compatible form of a take, for the tests that hold a lock as another copy does: with
// create, makelockfile (bytes "\r\n" when none are given); without, a look (held when a file
// stands, failed when none does). A file that stands is never taken.
locktake takelockfile(const std::string& winpath, heldfile& h, bool create, std::string* why = nullptr,
                      const std::string& bytes = {});
// Whether the path still names the very file h holds (a plain file, not a link).
bool stillholds(const std::string& winpath, const heldfile& h);
// Gives back the lock file h holds: marked given back, then, while the path still names it,
// renamed aside and removed (a link or another file put there since stays), then let go.
fileresult removeheldfile(const std::string& winpath, heldfile& h);
// Renews the held lock file's time of last write, so a look sees its holder alive.
void renewheldfile(heldfile& h);
// Checks that every lock file this copy made and still holds is at its path (and renews those
// not renewed for a while); the failure names the lock that is no longer this copy's. Every
// write of this layer calls it first. winpath names the write in the failure.
fileresult claimsstand(const std::string& winpath);
// What a holder writes into its lock file as it gives it back: a file holding this is nobody's,
// taken over at once wherever it is met.
inline const std::string lockgivenback = "given back\r\n";
// Where an older build's waiting take writes its note in a lock file it waits for; a holder's
// text is read from the bytes before it.
constexpr std::size_t lockwaiteroffset = 512;

// For tests of the kinds of share a workstation may have: how its lock calls answer.
// lockerror: every byte lock refused with it (0: none); keepsnolocks: byte locks granted and
// kept by nobody (a share mounted without locks: each workstation sees only its own, and this
// one not even those); nolinks: links and renames that do not replace refused.
struct sharekind {
  int lockerror = 0;
  bool keepsnolocks = false;
  bool nolinks = false;
};
void simulateshare(const sharekind& k);
sharekind simulatedshare();
// The same for the lock error alone (simulatenolocks: ENOLCK).
void simulatenolocks(bool on);
void simulatelockerror(int err);
int simulatedlockerror();
// For tests that step several copies through every order of their takes and removals: the
// hook is called at each point of a lock file's take and removal with the lock file's path.
enum class lockstep {
  made,        // the lock file made (its name stands, holding its bytes) and held
  empty,       // on a share without links: the lock file created in place, its bytes not yet written
  opened,      // a look opened the file that stood there, nothing seen yet
  renamed,     // a take-over renamed the stale claim aside, not yet checked
  removing,    // the path checked to name the held file, before the remove
  looked,      // a sweep or a clearing has looked at the lock and not yet removed it
  folderbusy,  // the folder's own lock (store::underfolderlock) is another copy's: looked at again
};
void setlocksteps(std::function<void(lockstep, const std::string&)> hook);
void atlockstep(lockstep step, const std::string& winpath);

// Whether the path is a symbolic link (of a file or a folder), not followed.
bool islink(const std::string& winpath);

// For tests of power cuts: from now on this process remembers each rename, removal and file
// it makes until a sync of its folder makes it durable. powercut() then loses every one not
// yet made durable, newest first, as the disk would after a cut; the process ends after it.
void powercuttrial(bool on);
void powercut();
// For tests that run a move thousands of times: the disk's own flushes are left out while
// off (the power-cut trial still keeps what each would make durable). On in the program.
void diskflushes(bool on);

inline bool iscrossdevice(const fileresult& r) { return !r.ok && r.errnum == EXDEV; }

}  // namespace platform
