// Release files of the jobs: readers, the writer and the daily backup.
#include "store/releasefiles.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"

namespace store {
namespace {

settings::settingsglobals& sg = settings::gs;



std::string relfolder(const std::string& drive) { return drive + "\\TRILK97\\DATA\\REL\\"; }

// Every release file name is built by this one rule (upper case by the program's table), so a
// job number with letters outside ASCII names the same file when written and when looked for.
std::string relpath(const std::string& drive, const std::string& jobnumber) {
  return core::ucase(relfolder(drive) + core::trimvariant(jobnumber) + ".REL");
}

// In zipped-data mode a release file is its archive; one still kept plain (written before the
// mode was switched on) counts too, and the opener packs it on this first read. Otherwise its
// releases would look missing and the next write would start a new archive without them.
bool present(const std::string& path) {
  return (sg.iszipdatamode && platform::fileexists(path + ".zip")) || platform::fileexists(path);
}

platform::fileresult refused(const std::string& jobnumber) {
  std::string why;
  issafenumberforpath(jobnumber, why);
  return platform::fileresult::failure(why);
}

// Reads the opened file into the array and normalises it.
platform::fileresult readinto(const std::string& path, std::vector<releaserecord>& rels) {
  std::string bytes;
  platform::fileresult r = readdatafile(path, bytes);  // retried once, inside the opener
  if (!r.ok) return r;
  std::size_t count = bytes.size() / releaserecordsize;
  rels.assign((count < 1 ? 1 : count) + 1, releaserecord{});
  for (std::size_t i = 1; i <= count; ++i) rels[i] = unpackreleaserecord(bytes, (i - 1) * releaserecordsize);
  normalisereleasearray(rels);
  return r;
}

}  // namespace

std::string releasefilepath(const std::string& jobnumber) {
  if (jobnumber.find(':') != std::string::npos) return jobnumber;
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return "";
  return relpath(sg.datadrive, jobnumber);
}

platform::fileresult readreleasefile(const std::string& jobnumber, std::vector<releaserecord>& rels) {
  if (storehooks.edbgetreleases && storehooks.isedbon() && !sg.isedbreadfromflatfiles) {
    // A database that gave no list (it has said why) is no empty list: with dual write the
    // file is read, otherwise the read fails.
    if (storehooks.edbgetreleases(jobnumber, rels)) return platform::fileresult::success();
    if (!sg.isedbdualwrite)
      return platform::fileresult::failure("The releases of job " + core::trimvariant(jobnumber) +
                                           " could not be read from the database.");
  }
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return refused(jobnumber);
  const std::string folder = relfolder(sg.datadrive);
  // Made for the writers; a folder that cannot be made holds no release file to read.
  if (!core::directoryexists(folder)) (void)core::makedirectorypath(folder);
  const std::string path = relpath(sg.datadrive, jobnumber);
  if (!present(path)) return platform::fileresult::success();
  if (!sg.iszipdatamode && daysfromfilewrite(path) > 0)
    warnonce(platform::copyfile(path, core::replaceall(path, ".REL", ".BAK")));
  return readinto(path, rels);
}

platform::fileresult readreleasefilefromdrive(const std::string& jobnumber, std::vector<releaserecord>& rels,
                                              bool& ok, const std::string& drive) {
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return refused(jobnumber);
  std::string d = core::trimvariant(drive);
  if (d.size() == 1) d += ":";
  const std::string folder = relfolder(d);
  // Made for the writers; a folder that cannot be made holds no release file to read.
  if (!core::directoryexists(folder)) (void)core::makedirectorypath(folder);
  const std::string path = relpath(d, jobnumber);
  if (!present(path)) {
    if (!core::sametextignorecase(d, core::trimvariant(sg.datadrive))) ok = true;
    return platform::fileresult::success();
  }
  platform::fileresult r = readinto(path, rels);
  if (r.ok) ok = true;
  return r;
}

platform::fileresult writereleasefile(const std::string& jobnumber, std::vector<releaserecord>& rels) {
  if (sg.isviewonly) return platform::fileresult::success();
  if (storehooks.edbputreleases && storehooks.isedbon()) {
    const bool stored = storehooks.edbputreleases(jobnumber, rels);
    if (!sg.isedbdualwrite)
      return stored ? platform::fileresult::success()
                    : platform::fileresult::failure("The releases of job " + core::trimvariant(jobnumber) +
                                                    " were not saved: the database did not take them.");
  }
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return refused(jobnumber);
  const std::string folder = relfolder(sg.datadrive);
  if (!core::directoryexists(folder))
    if (platform::fileresult m = core::makedirectorypath(folder); !m) return m;
  const std::string path = relpath(sg.datadrive, jobnumber);
  if (rels.empty()) rels.resize(1);
  if (!sg.iszipdatamode && platform::fileexists(path)) {
    std::int64_t len = core::filelenretry(path);
    std::size_t held = len < 0 ? 0 : static_cast<std::size_t>(len) / releaserecordsize;
    if (held > rels.size() - 1) rels.resize(held + 1);
  }
  // The zipped set keeps the records as they are; a plain file gets them normalised.
  if (!(sg.iszipdatamode && iszippedfile(path))) normalisereleasearray(rels);
  std::string bytes;
  for (std::size_t i = 1; i < rels.size(); ++i) bytes += packreleaserecord(rels[i]);
  platform::fileresult r = putdatafile(path, bytes);  // retried once, inside the opener
  filesteppause(0.01);
  return r;
}

}  // namespace store

namespace store {

bool releasefilebytes(const std::string& jobnumber, std::vector<releaserecord> rels, std::string& path,
                      std::string& bytes) {
  std::string why;
  if (sg.iszipdatamode || sg.isviewonly || !issafenumberforpath(jobnumber, why)) return false;
  if (storehooks.isedbon() && !sg.isedbdualwrite) return false;
  path = relpath(sg.datadrive, jobnumber);
  if (rels.empty()) rels.resize(1);
  if (platform::fileexists(path)) {
    const std::int64_t len = core::filelenretry(path);
    const std::size_t held = len < 0 ? 0 : static_cast<std::size_t>(len) / releaserecordsize;
    if (held > rels.size() - 1) rels.resize(held + 1);
  }
  normalisereleasearray(rels);
  bytes.clear();
  for (std::size_t i = 1; i < rels.size(); ++i) bytes += packreleaserecord(rels[i]);
  return true;
}

}  // namespace store
