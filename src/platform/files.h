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

// What a take of a lock file met when it did not get the lock (takelockfile).
enum class lockseen {
  nothing,    // it got the lock, or met no lock
  holder,     // the lock is held
  waiter,     // the lock is free, and a take waiting its turn keeps the turnstile
  beingmade,  // an empty file nobody holds: a copy that makes the file before it locks it is at it
  older,      // a lock over the whole file, as an older build of the program takes it
};

// A file held with a write lock on its open description, not waited for: another copy of the
// program (or another handle in this one) cannot take it while it is held, and the system lets
// go when the handle closes or the program ends, killed or not. Reading the file again through
// another handle does not let go of it.
class heldfile {
 public:
  heldfile() = default;
  ~heldfile() { release(); }
  heldfile(const heldfile&) = delete;
  heldfile& operator=(const heldfile&) = delete;
  heldfile(heldfile&& o) noexcept
      : fd_(o.fd_), waiting_(o.waiting_), offered_(o.offered_), noteat_(o.noteat_), seen_(o.seen_) {
    o.fd_ = -1, o.waiting_ = false, o.offered_ = 0, o.noteat_ = -1;
  }
  heldfile& operator=(heldfile&& o) noexcept {
    if (this != &o)
      release(), fd_ = o.fd_, waiting_ = o.waiting_, offered_ = o.offered_, noteat_ = o.noteat_, seen_ = o.seen_,
                 o.fd_ = -1, o.waiting_ = false, o.offered_ = 0, o.noteat_ = -1;
    return *this;
  }
  bool held() const { return fd_ >= 0 && !waiting_; }
  // A take of a lock file that waits its turn (takelockfile with queue set), not yet holding.
  bool waiting() const { return fd_ >= 0 && waiting_; }
  // What the last take through this handle met when it did not get the lock.
  lockseen seen() const { return seen_; }
  // Lets go (a waiting take's note taken out of the file first).
  void release();
  // The file's bytes, read through the held handle.
  fileresult read(std::string& bytes) const;
  // The bytes as the whole of the held file, written in place through the held handle: written
  // over the old ones before the rest is cut, so the file is never empty on the way.
  fileresult replace(const std::string& bytes);
  // A lock file's holder text written at its head, a waiting take's note after it kept.
  fileresult name(const std::string& bytes);
  int fd_ = -1;  // internal to the file layer
  bool waiting_ = false;
  int offered_ = 0;  // internal: looks of one take that met the turn offered to a waiter
  long noteat_ = -1;  // internal: a waiting take's note stands from here to the end (the length before it)
  lockseen seen_ = lockseen::nothing;
};
enum class lockstate { taken, held, cannotopen };
// Takes the lock on an existing file: taken, held by another handle, or the file cannot be
// opened (missing, a folder, no right to it); why says which file and what the system said.
lockstate lockfile(const std::string& winpath, heldfile& h, std::string* why = nullptr);
// Writes the file whole and flushed as writeall does, its lock taken on the temporary before
// the first byte, so from the instant the name stands it is held by h.
fileresult writeheldfile(const std::string& winpath, const std::string& bytes, heldfile& h);

// The lock of a lock file, held by the open description as heldfile says and taken without
// waiting: the file made where it is missing (and create is set), its lock taken, then checked
// to be still the plain file at the path (same device and inode, no link). A file another copy
// removed while this one opened it is held by nobody who looks: the take lets it go and opens
// the path again. A take that does not get the lock removes nothing: the file it finds may be
// another copy's held lock.
//
// A file the take makes holds bytes (the holder's text) and is held from the instant its name
// stands: it is made under a temporary name, locked, and linked under the path (where the file
// system has no links, it is made in place and locked at once). An empty file that stands is
// one a copy made before it locked it (an older build does, and gives up its take by removing
// whatever the path names when its lock is refused): it is left alone (lockseen::beingmade),
// unless takeempty is set.
//
// Turns: each take passes a turnstile (a second lock of the same file) on its way in. A take
// with queue set that finds the lock held keeps the turnstile and waits in h (h.waiting()),
// its bytes written after the holder's (at lockwaiteroffset) so a refusal can name it; the next
// call with that h looks again. A holder who ends its step while a take waits leaves the file
// where it is for that take, and a copy that takes the lock again and again meets the turnstile
// closed, so a waiting take is next in. A waiter that does not take the turn offered (its
// program stopped or hung) keeps nobody out for long: a take that meets the lock free beside
// it lookstowaiter times in a row goes in past it.
//
// A lock over more than the two bytes of ours is an older build's (lockseen::older): it is
// reported as such, not waited for.
//
// unsupported: the folder's file system cannot lock (nothing is made for it); failed: why says
// what the system said.
enum class locktake { taken, held, unsupported, failed };
constexpr std::size_t lockwaiteroffset = 512;
constexpr int lookstowaiter = 8;
locktake takelockfile(const std::string& winpath, heldfile& h, bool create, std::string* why = nullptr,
                      bool queue = false, const std::string& bytes = {}, bool takeempty = false);
// Removes the held file while its lock is still held, and only while the path still names that
// very file (a link or another file put there since stays) and no take waits its turn for it
// (that take is the file's next holder), then lets go of it.
fileresult removeheldfile(const std::string& winpath, heldfile& h);
// For tests of a file system that cannot lock: while on, takelockfile meets every file as such a
// file system does (the lock refused with ENOLCK); simulatelockerror refuses it with the error
// given (0: none).
void simulatenolocks(bool on);
void simulatelockerror(int err);
int simulatedlockerror();
// For tests of the race with a copy that removes the lock file at its step's end: called each
// time takelockfile has opened the file, before it locks it (unset: nothing).
void setlockfileopened(std::function<void()> hook);
// For tests that step several copies through every order of their takes and removals: the
// hook is called at each point of a lock file's take and removal with the lock file's path.
enum class lockstep {
  made,      // the file made (exclusively) and open, nothing locked
  opened,    // the file that stood there open, nothing locked
  gated,     // the turnstile passed
  locked,    // the lock taken, the path not yet checked
  removing,  // the path checked to name the held file, before the remove
  looked,    // a sweep or a clearing has looked at the lock and not yet removed it
  lone,      // in a folder that cannot lock: the lock file made by its exclusive creation alone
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
