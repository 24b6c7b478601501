#pragma once
// The data-file opener every record file goes through: retries on passing errors, the local
// copy of a data file on a network drive, and the zipped-data mode in which a fixed set of data
// files is kept on the data drive only as ZIP archives (the file's path followed by ".zip",
// one entry under the bare file name). Readers get the file unpacked into a work folder;
// writers write the work copy and pack it back.
//
// Packing always builds a new archive beside the old one and replaces the old one only once
// the new one has been tested, so a failed pack never loses the data file.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "platform/state.h"

namespace store {

struct datafileglobals {
  // Upper-case names of zipped files on the data drive already checked in this run (slots
  // 1 to 30, a ring: the 31st name overwrites slot 1).
  std::array<std::string, 31> zippedfilesseen{};
  int zippedfilesseenindex = 0;
};
inline datafileglobals dfg;

struct datafilehookset {
  // Pause that keeps the screens alive: core::waitseconds, which tests replace to record.
  platform::seam<void(double seconds)> waitseconds{"store::datafilehooks.waitseconds",
                                                   [](double seconds) { core::waitseconds(static_cast<float>(seconds)); }};
  // Ends the program after the user chose to quit on a file error. The program installs its
  // own orderly shutdown, which frees this workstation's locks (releasethisworkstationlocks)
  // and closes the screens; it may return, and the file step then fails. Unset, the locks are
  // freed and the process exits.
  platform::seam<void()> endprogram{"store::datafilehooks.endprogram"};
};
inline datafilehookset datafilehooks;
inline void resetdatafile() {
  dfg = datafileglobals{};
  datafilehooks = datafilehookset{};
}
inline const int datafilereset = platform::registerstatereset(&resetdatafile);

// The result of opendatafile: the file to read now (work copy, local copy or the data file).
struct openeddatafile {
  bool ok = false;
  std::string path;
  std::string error;
};

// Makes the data file readable and says where. actualpath (in and out) becomes the work copy
// when the file was unpacked, the archive path when a zipped-set file is read plain because its
// archive is missing and could not be made, the local copy in local-copy mode; otherwise it
// keeps the caller's value. Callers use actualpath only to delete the temporary copy.
openeddatafile opendatafile(std::string& actualpath, const std::string& datafilepath,
                            bool textmode = false);
// The file belongs to the zipped set (zipped-data mode on and one of the kept names); seen is
// true when the name was checked before in this run (data drive only).
bool iszippedfile(const std::string& datafilepath, bool& alreadyseen);
bool iszippedfile(const std::string& datafilepath);
// The work copy a writer writes to (work folder + upper-case file name), ready for writing.
std::string zipspeedupsubjustbeforeput(const std::string& datafilepath);
// Packs the written work copy into the data file's archive (retries, then the file error
// question; under a save lock no question, the step gives up); false when it was not packed.
bool zipspeedupsubjustafterput(const std::string& datafilepath, const std::string& workpath);
// Deletes the file, or the files matching a wildcard pattern, with up to 5 tries 0.2 s apart.
// A missing file is no error; after the last try the file may remain.
void deletefileretry(const std::string& path);
// The one ending of the program after "Quit TRILK 97?" was answered Yes: datafilehooks.endprogram.
void endprogram();
// "File error" question; Yes ends the program (through endprogram) and returns true.
bool fileerrorquitask(const std::string& message);
// The count fields of record 1 and, when asked, of record n of the jobs file. A count whose
// marker is not 2468 keeps the caller's value.
void readjobfilecounts(const std::string& path, std::int32_t n, std::int16_t& firstcount,
                       std::int16_t& lastcount, bool checklast);
// Packs one file into the archive (an entry of the same name replaced) and tests the archive.
// A failure shows the error number and its description and returns false.
bool zipdatafile(const std::string& file, const std::string& archive);
// Unpacks one entry (name matched ignoring case) into the folder, replacing a file there.
bool unzipdatafile(const std::string& archive, const std::string& entry, const std::string& folder);
// Total uncompressed size of the archive's entries; 0 when it cannot be read.
std::int32_t zipcontentsize(const std::string& archive);
// The same two in memory, for a move that writes a zipped file among its other steps. The entry
// (name matched ignoring case) of an archive's bytes; false when they are no archive or hold no
// such entry.
bool zippedentry(const std::string& archivebytes, const std::string& entry, std::string& content);
// The archive's bytes with the entry replaced (or added) as packing does, every other entry
// kept; false, leaving out as it was, when the bytes are no archive.
bool withzippedentry(const std::string& archivebytes, const std::string& entry, const std::string& content,
                     std::string& out);

// Where readers get the file from: the work folder of zipped-data mode.
std::string zipworkfolderpath();

// Put helpers for whole-file readers and writers: open, read whole, remove the temporary
// copy; and write through the zipped-data mode when the file belongs to the zipped set.
platform::fileresult readdatafile(const std::string& datafilepath, std::string& bytes);
// The same into a buffer that the reader gives back as it goes (platform::filebuffer).
platform::fileresult readdatafile(const std::string& datafilepath, platform::filebuffer& bytes);
platform::fileresult readdatafilelines(const std::string& datafilepath, std::vector<std::string>& lines);
platform::fileresult putdatafile(const std::string& datafilepath, const std::string& bytes);
platform::fileresult putdatafilelines(const std::string& datafilepath, const std::vector<std::string>& lines);

// Says a failure that loses nothing (a backup copy not made) once per run and file, so the
// user learns of it without being asked at every read. Nothing when r is ok.
void warnonce(const platform::fileresult& r);

// The pause between two tries of a file step: datafilehooks.waitseconds when installed, else the
// wait that keeps the screens alive.
void filesteppause(double seconds);

// A file step that fails on a passing error (a file held open by another workstation) is
// tried again after a short pause; a lasting failure is returned after the last try (about a
// second with the defaults), so no file holds the program for ever. One loop per file step:
// readdatafile and putdatafile retry inside, so callers never wrap them in another.
template <class step>
platform::fileresult retriedfilestep(step s, double pausetime = 0.001, int tries = 200) {
  platform::fileresult r = s();
  for (int i = 1; i < tries && !r.ok; ++i) {
    filesteppause(pausetime);
    r = s();
  }
  return r;
}

// Lets the setup preferences read and write PARMS.TXT through this opener (zipped-data mode).
// The program's install calls it once at start-up (detailing::installprogramhooks).
void installsettingshooks();

}  // namespace store
