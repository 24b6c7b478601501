// Data-file access: the opener with its retries and local copies, the zipped-data mode on
// libzip, deletion with retries, the file error question and the jobs-file count check.
#include "store/datafile.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/permissions.h"

namespace store {
namespace {

using settings::gs;
const std::string crlf = "\r\n";

// The opener's own steps: 100 tries 0.01 s apart.
template <class step>
platform::fileresult retried(step s, int tries = 100, double pause = 0.01) {
  return retriedfilestep(s, pause, tries);
}

// The comparison is exact, so the name has to come from upname: upper case, trimmed and without
// its folder.
bool inzippedset(const std::string& upname) {
  static const char* const names[] = {"JOBMAS.TXT", "EJOBMAS.TXT", "MATERIAL.TXT", "CERTFILE",
                                      "PARMS.TXT"};
  for (const char* n : names)
    if (upname == n) return true;
  return core::right(upname, 4) == ".REL";
}

std::string upname(const std::string& path) {
  return core::ucase(core::trimvariant(platform::namepart(core::trimvariant(path))));
}

// Empties the slot without moving the ring's index, so the slot is filled again only when the
// index comes round to it.
void forgetseen(const std::string& name) {
  for (int i = 1; i <= 30; ++i)
    if (dfg.zippedfilesseen[i] == name) dfg.zippedfilesseen[i].clear();
}

struct ziperror {
  int code = 0;
  std::string text;
};

// zip_open hands back only a number when it fails, with no archive to ask, so the text is built
// from a temporary error object. The text is copied into the result before zip_error_fini releases
// it.
ziperror errorofcode(int code) {
  zip_error_t ze;
  zip_error_init_with_code(&ze, code);
  ziperror e{code, zip_error_strerror(&ze)};
  zip_error_fini(&ze);
  return e;
}

ziperror errorof(zip_error_t* ze) { return {zip_error_code_zip(ze), zip_error_strerror(ze)}; }

// Every entry read to its end: libzip checks each entry's CRC there.
bool testarchive(const std::string& hostarchive, ziperror& e) {
  int err = 0;
  zip_t* z = zip_open(hostarchive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) {
    e = errorofcode(err);
    return false;
  }
  bool ok = true;
  zip_int64_t n = zip_get_num_entries(z, 0);
  std::vector<char> buf(65536);
  for (zip_int64_t i = 0; i < n && ok; ++i) {
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    if (!f) {
      e = errorof(zip_get_error(z));
      ok = false;
      break;
    }
    zip_int64_t got;
    // The bytes themselves are not needed. Reading on to the end is what makes libzip compare the
    // CRC, and a mismatch comes back as a negative count.
    while ((got = zip_fread(f, buf.data(), buf.size())) > 0) {
    }
    if (got < 0) {
      e = errorof(zip_file_get_error(f));
      ok = false;
    }
    zip_fclose(f);
  }
  zip_discard(z);
  return ok;
}

// Packs the file into a new archive beside the old one (a copy of it unless fresh), tests it
// and only then replaces the old archive.
bool packfile(const std::string& file, const std::string& archive, bool fresh, ziperror& e) {
  // The new archive is built in the same folder as the old one, so the last step is a plain rename
  // and the old archive stays whole until then.
  const std::string tmp = archive + ".tmp";
  auto cleanup = [&] { return !platform::fileexists(tmp) || platform::deletefile(tmp).ok; };
  // A leftover that cannot be removed would be packed into as if it were the archive.
  if (!cleanup()) {
    e = errorofcode(ZIP_ER_REMOVE);
    return false;
  }
  if (!platform::fileexists(file)) {
    e = errorofcode(ZIP_ER_NOENT);
    return false;
  }
  if (!fresh && platform::fileexists(archive) && !platform::copyfile(archive, tmp)) {
    e = errorofcode(ZIP_ER_OPEN);
    return false;
  }
  const std::string hosttmp = platform::hostpath(tmp);
  int err = 0;
  // With the old archive copied to tmp, this opens the copy and keeps its other entries. When
  // fresh is set or there was no archive, tmp does not exist and ZIP_CREATE starts an empty one.
  zip_t* z = zip_open(hosttmp.c_str(), ZIP_CREATE, &err);
  if (!z) {
    e = errorofcode(err);
    cleanup();
    return false;
  }
  const std::string name = core::trimvariant(platform::namepart(file));
  zip_error_t ze;
  zip_error_init(&ze);
  // Only names the file, from its first byte to its end (-1). libzip reads it during zip_close, so
  // the file has to stay in place until then.
  zip_source_t* src = zip_source_file_create(platform::hostpath(file).c_str(), 0, -1, &ze);
  if (!src) {
    e = errorof(&ze);
    zip_error_fini(&ze);
    zip_discard(z);
    cleanup();
    return false;
  }
  zip_error_fini(&ze);
  // The search ignores case, so an entry stored as "Parms.txt" is replaced by PARMS.TXT instead of
  // standing beside it; the rename below then gives the entry the file's own spelling.
  zip_int64_t idx = zip_name_locate(z, name.c_str(), ZIP_FL_NOCASE);
  bool added;
  if (idx >= 0) {
    added = zip_file_replace(z, static_cast<zip_uint64_t>(idx), src, 0) == 0;
    if (added && std::strcmp(zip_get_name(z, static_cast<zip_uint64_t>(idx), 0), name.c_str()) != 0)
      zip_file_rename(z, static_cast<zip_uint64_t>(idx), name.c_str(), 0);
  } else {
    idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_GUESS);
    added = idx >= 0;
  }
  if (!added) {
    e = errorof(zip_get_error(z));
    // libzip takes over the source only when the add or replace succeeds. After a failure it still
    // belongs to this function and has to be freed here.
    zip_source_free(src);
    zip_discard(z);
    cleanup();
    return false;
  }
  zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 6);
  // The archive is written here, so a full disk or an unreadable source file shows up only now. A
  // failed zip_close leaves the handle open, which is why it is discarded afterwards.
  if (zip_close(z) != 0) {
    e = errorof(zip_get_error(z));
    zip_discard(z);
    cleanup();
    return false;
  }
  if (!testarchive(hosttmp, e)) {
    cleanup();
    return false;
  }
  if (!platform::renamefile(tmp, archive)) {
    e = errorofcode(ZIP_ER_RENAME);
    cleanup();
    return false;
  }
  return true;
}

// Tells the user of each failed try itself, so a caller that repeats it shows a message for every
// failure.
bool zipdatafile(const std::string& file, const std::string& archive, bool fresh) {
  ziperror e;
  if (packfile(file, archive, fresh, e)) return true;
  platform::msgbox(file + " to " + archive + " Zip Unsuccessful. Error # " + core::numstr(e.code) +
                       " occurred. " + "Description: " + e.text,
                   platform::okonly, "");
  return false;
}

}  // namespace

// Callers append a file name directly to the result, so miscfolder has to carry its own trailing
// backslash, while zipworkfolder is kept without one.
std::string zipworkfolderpath() {
  return gs.zipworkfolder.empty() ? gs.miscfolder : gs.zipworkfolder + "\\";
}

// Asking also records: the first question about a name on the data drive puts it in the seen list,
// and later ones answer alreadyseen. When the answer is false, alreadyseen is left as the caller
// passed it.
bool iszippedfile(const std::string& datafilepath, bool& alreadyseen) {
  std::string name = upname(datafilepath);
  bool result = gs.iszipdatamode && inzippedset(name);
  if (!result) return false;
  alreadyseen = false;
  std::string path = core::trimvariant(datafilepath);
  // Compares the drive part, such as "C:", with the data drive. Files of the set on other drives
  // still count as zipped but are not remembered, since the list holds bare names without a
  // folder.
  if (core::sametextignorecase(core::left(path, 2), gs.datadrive)) {
    for (int i = 1; i <= 30; ++i)
      if (dfg.zippedfilesseen[i] == name) {
        alreadyseen = true;
        return true;
      }
    // The list is a ring of 30 slots: index 29 moves to 30 and 30 back to 1, where the older name
    // is overwritten. A name pushed out is simply looked up on disk again.
    dfg.zippedfilesseenindex = dfg.zippedfilesseenindex % 30 + 1;
    dfg.zippedfilesseen[dfg.zippedfilesseenindex] = name;
  }
  return true;
}

bool iszippedfile(const std::string& datafilepath) {
  bool seen = false;
  return iszippedfile(datafilepath, seen);
}

bool zipdatafile(const std::string& file, const std::string& archive) {
  return zipdatafile(file, archive, false);
}

// The entry is read whole into memory, with its CRC checked at the end, before anything is
// written. A damaged entry therefore leaves a file already in the folder as it was.
bool unzipdatafile(const std::string& archive, const std::string& entry, const std::string& folder) {
  ziperror e;
  bool ok = false;
  int err = 0;
  zip_t* z = zip_open(platform::hostpath(archive).c_str(), ZIP_RDONLY, &err);
  if (!z) {
    e = errorofcode(err);
  } else {
    zip_int64_t idx = zip_name_locate(z, core::trimvariant(entry).c_str(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_file_t* f = nullptr;
    // The order of the tests matters: a missing entry gives index -1, which must not reach the
    // calls that cast it to unsigned.
    if (idx < 0 || zip_stat_index(z, static_cast<zip_uint64_t>(idx), 0, &st) != 0 ||
        !(f = zip_fopen_index(z, static_cast<zip_uint64_t>(idx), 0))) {
      e = idx < 0 ? errorofcode(ZIP_ER_NOENT) : errorof(zip_get_error(z));
    } else {
      std::string bytes;
      std::vector<char> buf(65536);
      zip_int64_t got;
      while ((got = zip_fread(f, buf.data(), buf.size())) > 0) bytes.append(buf.data(), static_cast<std::size_t>(got));
      if (got < 0) {
        e = errorof(zip_file_get_error(f));
      } else {
        platform::fileresult w = platform::makefolders(folder);
        if (w.ok) w = platform::writeall(platform::joinpath(folder, core::trimvariant(entry)), bytes);
        if (w.ok)
          ok = true;
        else
          e = {ZIP_ER_WRITE, w.error};
      }
      zip_fclose(f);
    }
    zip_discard(z);
  }
  if (!ok)
    platform::msgbox("Unzipping " + archive + " to " + entry + crlf + crlf + "Unzip Unsuccessful. Error # " +
                         core::numstr(e.code) + " occurred. " + "Description: " + e.text,
                     platform::okonly, "");
  return ok;
}

// Adds up the unpacked sizes recorded in the archive without unpacking anything. An archive that
// cannot be opened gives 0, the same answer as an empty one.
std::int32_t zipcontentsize(const std::string& archive) {
  int err = 0;
  zip_t* z = zip_open(platform::hostpath(archive).c_str(), ZIP_RDONLY, &err);
  if (!z) return 0;
  std::int64_t total = 0;
  zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
      total += static_cast<std::int64_t>(st.size);
  }
  zip_discard(z);
  // The sum is kept in 64 bits and capped, so 3,000,000,000 bytes are reported as 2147483647 and
  // not as a negative number.
  return total > 2147483647 ? 2147483647 : static_cast<std::int32_t>(total);
}

// Works on an archive held in memory. The source only points at archivebytes, which must stay
// unchanged until the archive is discarded. content is replaced only when the entry was read to
// its end.
bool zippedentry(const std::string& archivebytes, const std::string& entry, std::string& content) {
  zip_source_t* src = zip_source_buffer_create(archivebytes.data(), archivebytes.size(), 0, nullptr);
  if (!src) return false;
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
  if (!z) {
    zip_source_free(src);
    return false;
  }
  bool ok = false;
  const zip_int64_t idx = zip_name_locate(z, core::trimvariant(entry).c_str(), ZIP_FL_NOCASE);
  if (zip_file_t* f = idx < 0 ? nullptr : zip_fopen_index(z, static_cast<zip_uint64_t>(idx), 0)) {
    std::string bytes;
    std::vector<char> buf(65536);
    zip_int64_t got;
    while ((got = zip_fread(f, buf.data(), buf.size())) > 0) bytes.append(buf.data(), static_cast<std::size_t>(got));
    ok = got == 0;
    if (ok) content = std::move(bytes);
    zip_fclose(f);
  }
  zip_discard(z);  // frees the source
  return ok;
}

// Puts one entry into an archive held in memory, replacing it or adding it, and gives the new
// archive in out. archivebytes is not changed, and out is set only on success.
bool withzippedentry(const std::string& archivebytes, const std::string& entry, const std::string& content,
                     std::string& out) {
  zip_source_t* src = zip_source_buffer_create(archivebytes.data(), archivebytes.size(), 0, nullptr);
  if (!src) return false;
  // Kept past the archive's close, which writes the new archive into it.
  zip_source_keep(src);
  bool ok = false;
  if (zip_t* z = zip_open_from_source(src, ZIP_CHECKCONS, nullptr)) {
    const std::string name = core::trimvariant(entry);
    // Points at content without copying it; the bytes are read when zip_close packs them, so
    // content must live until then.
    zip_source_t* data = zip_source_buffer(z, content.data(), content.size(), 0);
    zip_int64_t idx = zip_name_locate(z, name.c_str(), ZIP_FL_NOCASE);
    bool added = false;
    if (data && idx >= 0) {
      added = zip_file_replace(z, static_cast<zip_uint64_t>(idx), data, 0) == 0;
    } else if (data) {
      idx = zip_file_add(z, name.c_str(), data, ZIP_FL_ENC_GUESS);
      added = idx >= 0;
    }
    if (!added && data) zip_source_free(data);
    if (added) zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 6);
    if (added && zip_close(z) == 0) {
      ok = true;
    } else {
      zip_discard(z);
    }
  }
  std::string bytes;
  // After zip_close the kept source holds the newly written archive, so opening it again reads the
  // new bytes and not those passed in.
  if (ok && zip_source_open(src) == 0) {
    std::vector<char> buf(65536);
    zip_int64_t got;
    while ((got = zip_source_read(src, buf.data(), buf.size())) > 0)
      bytes.append(buf.data(), static_cast<std::size_t>(got));
    ok = got == 0;
    zip_source_close(src);
  } else {
    ok = false;
  }
  zip_source_free(src);
  // Packed bytes are trusted only once they read back as the entry given.
  std::string back;
  if (!ok || !zippedentry(bytes, entry, back) || back != content) return false;
  out = std::move(bytes);
  return true;
}

void endprogram() {
  if (datafilehooks.endprogram) {
    datafilehooks.endprogram();
    return;
  }
  // Without the program's shutdown nothing else frees the locks of this workstation.
  (void)releasethisworkstationlocks();
  std::exit(0);
}

// True tells the caller to give up, false to try again; the retry loops here end on this answer
// when their tries keep failing.
bool fileerrorquitask(const std::string& message) {
  // Under a save lock nobody may be kept waiting for the answer: every other workstation's save
  // of that file would wait with it. The step gives up here, its caller is told it failed, and
  // the message comes once the locks are given back.
  if (platform::savelocksheld() > 0) {
    platform::msgbox(message + crlf + crlf + "Nothing more was written. It is suggested you quit TRILK 97 and investigate.",
                     platform::okonly + platform::critical, message);
    return true;
  }
  platform::msgboxresult r = platform::msgbox(
      message + crlf + crlf + crlf + "It is suggested you now quit TRILK 97 and investigate." + crlf + crlf +
          "Quit TRILK 97?" + crlf + crlf,
      platform::yesno + platform::critical, message);
  if (r != platform::resyes) return false;
  endprogram();
  // Reached when the shutdown hook returns instead of ending the process. The caller still has to
  // stop its loop, so the answer is true.
  return true;
}

// Tries up to five times, 0.2 s apart, and then gives up without a word, so a caller that depends
// on the file being gone has to check.
void deletefileretry(const std::string& path) {
  std::string p = core::trimvariant(path);
  bool pattern = p.find_first_of("*?") != std::string::npos;
  for (int i = 0; i < 5; ++i) {
    // Built anew on every pass, so a pattern's files that are already deleted drop out and only
    // those still there are tried again. An empty list means nothing is left to do.
    std::vector<std::string> targets;
    if (pattern) {
      for (const auto& name : platform::listfiles(p))
        targets.push_back(platform::joinpath(platform::folderpart(p), name));
    } else if (platform::fileexists(p)) {
      targets.push_back(p);
    }
    if (targets.empty()) return;
    bool ok = true;
    for (const auto& t : targets)
      if (!platform::deletefile(t)) ok = false;
    if (ok) return;
    filesteppause(0.2);
  }
}

// Gives the path to read in out.path: the unpacked work copy of a zipped file, the local copy when
// parmsline378 is set, or the file itself. Nothing is held open; a failure is told in out.error.
openeddatafile opendatafile(std::string& actualpath, const std::string& datafilepath, bool textmode) {
  (void)textmode;  // every file is handed back whole; text or binary is the reader's choice
  openeddatafile out;
  const std::string path = core::trimvariant(datafilepath);
  actualpath = core::trimvariant(actualpath);
  bool seen = false;
  if (gs.iszipdatamode && iszippedfile(path, seen)) {
    const std::string archive = path + ".zip";
    actualpath = archive;
    // A name already seen is taken to have its archive, which saves the look at the disk on each
    // later access.
    bool unpack = seen || platform::fileexists(archive);
    // A file still kept plain is packed on its first access. A missing plain file is left
    // alone (nothing to pack), and its name is not remembered, so the next access looks again.
    if (!unpack && platform::fileexists(path)) unpack = zipdatafile(path, archive) && platform::fileexists(archive);
    if (!unpack) forgetseen(upname(path));
    if (unpack) {
      const std::string folder = zipworkfolderpath();
      const std::string name = core::trimvariant(platform::namepart(path));
      // A round is five tries with 0.5 s after each, then the question. Answering no starts
      // another round, so the loop ends only with an unpacked file or with the user giving up.
      for (;;) {
        for (int t = 0; t < 5; ++t) {
          if (unzipdatafile(archive, name, folder)) {
            actualpath = folder + name;
            out.ok = true;
            out.path = actualpath;
            return out;
          }
          filesteppause(0.5);
        }
        if (fileerrorquitask("File error " + archive)) {
          out.error = "File error " + archive;
          return out;
        }
        filesteppause(0.1);
      }
    }
  }
  std::string readfrom = path;
  // Reading from a local copy is only a preference: when five tries bring no copy, readfrom still
  // names the original and that is read instead.
  if (gs.parmsline378) {
    actualpath = gs.miscfolder + upname(path);
    for (int t = 0; t < 5; ++t) {
      if (platform::fileexists(path) && platform::copyfile(path, actualpath).ok && platform::fileexists(actualpath)) {
        readfrom = actualpath;
        break;
      }
      if (!platform::fileexists(path)) break;  // nothing to copy: no point in waiting
      filesteppause(0.5);
    }
  }
  if (!platform::fileexists(readfrom)) {
    out.error = "File not found: " + readfrom;
    return out;
  }
  out.ok = true;
  out.path = readfrom;
  return out;
}

// Returns where the new content is to be written before zipspeedupsubjustafterput packs it; it
// makes the folder but not the file. The path is returned even after giving up, and the caller's
// write then reports the failure.
std::string zipspeedupsubjustbeforeput(const std::string& datafilepath) {
  const std::string work = zipworkfolderpath() + upname(datafilepath);
  int failures = 0;
  for (int rounds = 0;;) {
    if (platform::makefolders(zipworkfolderpath()).ok) return work;
    filesteppause(0.01);
    // Every sixth failure shows the message and every third message is followed by the question,
    // so the user is first asked at failure 18. Under a save lock the sixth failure already ends
    // the loop.
    if (++failures % 6 == 0) {
      if (platform::savelocksheld() > 0 && fileerrorquitask("File error " + work)) return work;
      platform::msgbox("error in sub zipspeedupsubjustbeforeput. press enter to continue:", platform::okonly, "");
      if (++rounds % 3 == 0 && fileerrorquitask("File error " + work)) return work;
    }
  }
}

// Second half of a zipped save: packs the work copy into the archive beside the data file. False
// means the archive still holds the earlier content. The entry takes the work copy's name, so that
// name must match the data file's.
bool zipspeedupsubjustafterput(const std::string& datafilepath, const std::string& workpath) {
  const std::string archive = core::trimvariant(datafilepath) + ".zip";
  for (;;) {
    for (int t = 1; t <= 5; ++t) {
      filesteppause(0.05);
      // The last try of a round builds the archive afresh rather than from the old one, in
      // case the old one is damaged; the old one stays until the new one has been tested.
      bool ok = zipdatafile(workpath, archive, t == 5);
      filesteppause(0.02);
      if (ok) {
        // Only a work folder of its own is tidied. Without one the copy was written to miscfolder
        // and stays there.
        if (!gs.zipworkfolder.empty()) deletefileretry(workpath);
        return true;
      }
      if (t == 4) filesteppause(0.3);
    }
    if (fileerrorquitask("File error " + workpath)) return false;
    filesteppause(0.1);
  }
}

// Reads the count from the first record and, when asked, from record n. A count is changed only
// when its marker reads 2468, so the caller's starting value shows through when a record is
// unmarked or cannot be read.
void readjobfilecounts(const std::string& path, std::int32_t n, std::int16_t& firstcount,
                       std::int16_t& lastcount, bool checklast) {
  // A record's marks in one read: the write marker, then the count it vouches for.
  auto readmarks = [&](std::int64_t offset, std::int16_t& count) {
    std::string bytes;
    platform::fileresult r = retried([&] { return platform::readat(path, offset, 4, bytes); }, 50, 0);
    // Joins two bytes, low byte first: A4 09 gives 09A4 hex, which is 2468. The casts to unsigned
    // char keep a byte such as A4 from turning negative and spoiling the high half.
    const auto at = [&bytes](std::size_t i) {
      return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    if (r.ok && bytes.size() >= 4 && at(0) == 2468) count = at(2);
  };
  filesteppause(0.01);
  readmarks(937, firstcount);
  // Records are 1000 bytes long, so for n = 3 the marks are read at 2937. The test on n keeps an
  // empty file from giving a negative offset.
  if (checklast && n >= 1) readmarks(static_cast<std::int64_t>(n - 1) * 1000 + 937, lastcount);
  filesteppause(0.01);
}

namespace {
// A data file read through the opener (which unpacks a zipped one into a work copy, removed
// after), the read retried inside.
template <class readfn>
platform::fileresult readdatafilewith(const std::string& datafilepath, bool textmode, readfn&& read) {
  std::string actual = datafilepath;
  // The opener does its own waiting and asking; once it has given a path, only the read is
  // repeated, not the unpacking.
  openeddatafile o = opendatafile(actual, datafilepath, textmode);
  if (!o.ok) return platform::fileresult::failure(o.error);
  platform::fileresult r = retried([&] { return read(o.path); });
  if (!core::sametextignorecase(o.path, datafilepath)) deletefileretry(o.path);
  return r;
}
}  // namespace

platform::fileresult readdatafile(const std::string& datafilepath, std::string& bytes) {
  return readdatafilewith(datafilepath, false, [&](const std::string& p) { return platform::readall(p, bytes); });
}

platform::fileresult readdatafile(const std::string& datafilepath, platform::filebuffer& bytes) {
  return readdatafilewith(datafilepath, false, [&](const std::string& p) { return platform::readall(p, bytes); });
}

platform::fileresult readdatafilelines(const std::string& datafilepath, std::vector<std::string>& lines) {
  return readdatafilewith(datafilepath, true, [&](const std::string& p) { return platform::readlines(p, lines); });
}

// A plain file is written in place. A zipped one goes through a work copy, and success is reported
// only when that copy has also been packed into the archive.
platform::fileresult putdatafile(const std::string& datafilepath, const std::string& bytes) {
  if (!iszippedfile(datafilepath)) return retried([&] { return platform::writeall(datafilepath, bytes); });
  std::string work = zipspeedupsubjustbeforeput(datafilepath);
  platform::fileresult r = retried([&] { return platform::writeall(work, bytes); });
  // A work copy that could not be packed leaves the archive as it was: the save did not land.
  if (r.ok && !zipspeedupsubjustafterput(datafilepath, work))
    return platform::fileresult::failure("File error " + work + ": it could not be packed into " +
                                         core::trimvariant(datafilepath) + ".zip, so the file was not saved.");
  return r;
}

// Every line gets its line end, the last one too, and an empty list writes an empty file.
platform::fileresult putdatafilelines(const std::string& datafilepath, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return putdatafile(datafilepath, bytes);
}

// Connects the settings code to the archive routines here. packworkcopy passes no result back, so
// its caller cannot tell from it whether the packing succeeded.
void installsettingshooks() {
  auto& h = settings::parmshooks;
  h.iszippedfile = [](const std::string& p) { return iszippedfile(p); };
  h.readzippedlines = [](const std::string& p, std::vector<std::string>& lines) {
    return readdatafilelines(p, lines).ok;
  };
  h.packworkcopy = [](const std::string& p, const std::string& w) { (void)zipspeedupsubjustafterput(p, w); };
  h.deletefileretry = [](const std::string& p) { deletefileretry(p); };
}

void warnonce(const platform::fileresult& r) {
  // Lasts for the whole run and is compared by full text, so a repeated failure is shown once
  // while one with a different message still appears.
  static std::vector<std::string> said;
  if (r.ok) return;
  for (const auto& s : said)
    if (s == r.error) return;
  said.push_back(r.error);
  platform::msgbox(r.error, platform::okonly + platform::exclamation, "File Not Copied");
}

void filesteppause(double seconds) {
  if (datafilehooks.waitseconds)
    datafilehooks.waitseconds(seconds);
  else
    core::waitseconds(static_cast<float>(seconds));  // a test emptied the pause
}

}  // namespace store
