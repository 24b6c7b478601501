#pragma once
// Bar list files: the production list (.DAT), the detailing list (.DET) and the estimate, each
// a header (product tag, the job record at 200, the release record at 2000) followed from 3000
// by 500-byte bar lines. Arrays of lines are 1-based (element 0 unused).
//
// Every write replaces the whole file atomically, so a file holds exactly what was last
// written (a shorter list leaves no old lines behind) and an interrupted write leaves the old
// file whole. Header and line rewrites read the file, change their part and write it back the
// same way.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/seam.h"
#include "store/records.h"

namespace store {

// After a bar list was written: the weights of its release and job follow the lines (the
// release record's pounds table, the release file, the job's roll-up). The jobs library fills
// it at start-up and tells the user of a step that fails; the record layer alone (its own
// tests) writes lists without it.
// weighed: the lines' pounds table when barlistweighs gave it for this write (null otherwise).
inline platform::seam<void(const std::string& path, const std::vector<barline>& lines, const poundstable* weighed)>
    barlistsaved{"store::barlistsaved"};
// The pounds table of a list's lines, as its release record keeps it. A list written under the
// header of its own release takes its weight totals from it before the header is written, so a
// header never holds the totals of the list's previous save. The jobs library fills it with
// barlistsaved; without it the header keeps the totals the release record holds.
inline platform::seam<poundstable(const std::vector<barline>& lines)> barlistweighs{"store::barlistweighs"};
// Before a bar list is written for its release: the note that the release's and the job's
// weights are due to follow the list, on the disk before the list is, so a copy ended anywhere
// between the list's write and barlistsaved's last step leaves it for the next start. headerweighed:
// the header written carries the lines' pounds table (barlistweighs gave it). The answer is held
// until barlistsaved is done (or the write failed); letting go of it ends the save's note.
inline platform::seam<std::shared_ptr<void>(const std::string& path, bool headerweighed)> barlistwriting{
    "store::barlistwriting"};

// --- numbers used in paths ---

// A job or release number typed by a user or read from an incoming file may only become one
// file-name component: no "\" "/" ":" (drive letters), no wildcard, no "..", no control
// character, not blank. False with a message saying why.
bool issafenumberforpath(const std::string& number, std::string& message);
// The longest job or release number a file name can hold with its extension (".DAT").
inline constexpr std::size_t maxnumberlength = 251;

// --- paths and names ---

// Full path of a bar list: a name holding ":" is a full path; otherwise the bar lists folder
// (the estimate folder in estimating mode, made when missing) and the name, ".DET" or ".DAT"
// added when the name has no extension. Upper case, trimmed. A name that is not a safe file
// name gives "".
std::string barlistfullpath(const std::string& name);
// The copy for the sibling program: ".DAT" replaced by ".ZUL".
std::string zulbarlistpath(const std::string& name);
// Text after the last ":" or "\"; the whole text when it has neither or ends with it.
std::string filenamefrompath(const std::string& path);
// The path up to and with its last ":" or "\", trimmed, upper case; "" when it has neither.
std::string folderfrompath(const std::string& path);
std::string filenamewithoutdat(const std::string& path);
// The database key of a list: the file name without ".DAT" and ".DET".
std::string releasenamefrompath(const std::string& path);
// The file name cut before its first "." (kept when the "." is first or missing).
std::string releasenamewithoutext(const std::string& path);
// Job-number and release-number parts of a release name, by the fixed-length settings
// (lines 243, 86, 304) or else by "-".
std::string jobnumberfromname(const std::string& name);
std::string releasenumberfromname(const std::string& name);

// --- whole files ---

// What is wrong with a bar list file's bytes as a list: "" when they are a whole list (a full
// header and whole lines), else one plain sentence naming the fault ("The file ends inside its
// header ..."). Open, import and copy check a file with it before its lines can replace a list.
std::string barlistbytesfault(std::string_view bytes);
// The same for a file on disk: "" when it is whole or missing, else the fault (a file that
// cannot be read says why).
std::string barlistfilefault(const std::string& path);

// Before a list file opens for editing: true when it is a whole list (or missing, or the
// database alone keeps the list). A file that is not whole is kept as it stands beside it
// ("<file>.CUT") and the user is told the file, what is wrong and how many lines can be read,
// and asked whether to open those lines, which the next save writes over the file; true only
// with that word.
bool mayopenbarlistfile(const std::string& path);

// --- readers ---
// A missing file is no error: the arrays and records are left as passed (the lines still get
// the size-name conversion). The result fails only when an existing file cannot be read.

platform::fileresult readbarlistlines(const std::string& name, std::vector<barline>& lines,
                                      bool fileonly = false);
// The list of a release opened for editing: mayopenbarlistfile's question, then
// readbarlistlines. A list the file alone keeps is read once for both. refused: the user kept
// a list cut short closed; the lines are then as passed.
// What this workstation last read or wrote of a list file, for a save to tell whether another
// workstation saved the list since: the file's stamp and the digest of its lines (the bytes
// after the header, which other steps rewrite without touching the lines).
struct barlistseen {
  bool known = false;    // filled by a read or write of the file (a list the database keeps is not)
  bool present = false;  // the file stood then
  platform::filestamp stamp{};
  std::uint64_t linesdigest = 0;
};
// seen (when given): what the open read of the file saw.
platform::fileresult openbarlistlines(const std::string& name, std::vector<barline>& lines, bool& refused,
                                      barlistseen* seen = nullptr);
platform::fileresult readbarlistheader(const std::string& name, jobrecord& job,
                                       releaserecord& rel, bool fileonly = false);
platform::fileresult readbarlistheaderfrompath(const std::string& path, jobrecord& job,
                                               releaserecord& rel);
// Header into stg.curjob and stg.currelease, lines into the array.
platform::fileresult readbarlistwithheader(const std::string& name, std::vector<barline>& lines);
std::string barlistjobnumber(const std::string& name);
std::string barlistjobname(const std::string& name);
std::string barlistmaterialusage(const std::string& path);
// (length - 3000) / 500 cut toward zero; 0 when the file is missing.
std::int16_t countbarlistlines(const std::string& name);
// Some line has "T" in its F field: bars of the list have been tagged.
bool barlisthastaggedlines(const std::string& name);

// --- a save over a list another workstation may have saved ---

// The digest of a list file's lines, from its bytes.
std::uint64_t barlistlinesdigest(std::string_view filebytes);
// What the file holds now (read whole); a missing file is seen as missing.
barlistseen seebarlistfile(const std::string& path);
// The list file still holds what seen says: the same stamp, or lines of the same digest (one
// read, only where the stamp differs); a list seen missing is still missing. True when seen
// is not known.
bool barlistunchangedsince(const std::string& path, const barlistseen& seen);
// Lines that were not saved over a list someone else changed: kept as a whole list file (tag,
// job, release, lines) in the backups folder DETBACK as <release>.K01 to .K99, the first name
// no file has (made exclusively, so nothing is written over). keptpath gets the name.
platform::fileresult keepunsavedbarlist(const std::string& listpath, const std::vector<barline>& lines,
                                        const jobrecord& job, releaserecord rel, std::string& keptpath);

// --- writers (nothing in view-only mode; the result is then ok) ---

// Tag, stg.curjob, stg.currelease (normalised) and every line 1..size()-1. written (when
// given): what was written to the file (not known when the database alone took the list).
platform::fileresult writebarlistfile(const std::string& path, const std::vector<barline>& lines,
                                      bool fileonly = false, barlistseen* written = nullptr);
// A copy of a list for elsewhere (a USB drive): the tag, the job and release given and the
// lines, into the file alone; neither the database, the weights nor the job tracker hear of it.
platform::fileresult writebarlistcopy(const std::string& path, const std::vector<barline>& lines, const jobrecord& job,
                                      releaserecord rel);
// The bytes writebarlistcopy writes (for a move that writes the copy whole).
std::string barlistcopybytes(const std::vector<barline>& lines, const jobrecord& job, releaserecord rel);
// Tag with the weight text, job and release; the lines stay. Never creates a file.
platform::fileresult writebarlistheader(const std::string& path, const jobrecord& job,
                                        releaserecord rel);
// A list file's bytes with the header writebarlistheader writes (for a move that writes the
// list whole).
std::string barlistbyteswithheader(std::string bytes, const jobrecord& job, releaserecord rel);
// The header of the release's list and of its twin (.DAT / .DET), where they exist. A failure
// names every file whose header was not rewritten.
platform::fileresult updatereleasebarlistheaders(const jobrecord& job, const releaserecord& rel);
// The lines from 3000 on; the header stays (zeros when the file is new).
platform::fileresult writebarlistlines(const std::string& path, const std::vector<barline>& lines);
// The .DAT twin copied over the .DET twin.
platform::fileresult copydatfiletodet(const std::string& path);

}  // namespace store
