#include "jobs/releaseweights.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/rollup.h"
#include "lines/state.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "cad/connect/connection.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/renumber.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"

namespace jobs {

namespace {

constexpr int meshrow = 16, accessoryrow = 17, totalrow = 20;

std::int32_t whole(double v) {
  const double r = core::roundhalfeven(v);
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// The table's row of material m; 0 for a material that is not weighed here (labour).
int rowofmaterial(std::int32_t m) {
  switch (materials::materialcategory(m)) {
    case 2: return meshrow;
    case 3: return accessoryrow;
    case 4: return 0;
    default: {
      const std::int16_t column =
          core::sizetotalscolumn(core::trimvariant(materials::mg.materials[static_cast<std::size_t>(m)].mat6));
      return column >= 1 && column <= 13 ? column : 13;
    }
  }
}

// The weights due after this copy writes a bar list: a mark in this workstation's own folder,
// on the disk before the list is written and removed once the list's release and its job hold
// the list's weights. A copy ended between the two (killed, the power gone, stopped while it
// waits for the release file's lock) would leave the release and the job behind the list, told
// nowhere; its mark lets the next start finish the work.
// Host path: the mark is this workstation's alone, so it is never kept on a drive the shop shares.
std::string rollupfolder() { return platform::workstationfolder() + "ROLLUP/"; }

void syncfolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Written whole under a temporary name, flushed, renamed into place and its folder flushed: a
// mark stands whole or not at all, and a power cut after the list's write still finds it.
bool writerollupmark(const std::string& hostpath, const std::string& text) {
  const std::string folder = rollupfolder();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    syncfolder(std::filesystem::path(folder).parent_path().parent_path().string());
  }
  const std::string tmp = hostpath + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool good = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  good = ::close(fd) == 0 && good;
  if (!good || ::rename(tmp.c_str(), hostpath.c_str()) != 0) {
    (void)::unlink(tmp.c_str());
    return false;
  }
  syncfolder(folder);
  return true;
}

void removerollupmark(const std::string& hostpath) {
  if (::unlink(hostpath.c_str()) == 0) syncfolder(rollupfolder());
}

std::string modeofrollup() { return settings::gs.isestimatingmode ? "estimating" : "releases"; }

class rollupdue;
// The mark of the list save under way in this copy (one at a time: a save writes one list).
rollupdue*& savingnow() {
  static rollupdue* now = nullptr;
  return now;
}

class rollupdue {
 public:
  // listname: the list's file name in the bar lists folder when its header carries the lines'
  // pounds table, so the next start can give the release the table; "" when it does not.
  rollupdue(const std::string& jobnumber, const std::string& listname) : job_(jobnumber), list_(listname) {
    static int made = 0;
    path_ = rollupfolder() + core::ucase(jobnumber) + "." + std::to_string(::getpid()) + "." + std::to_string(++made) +
            ".DUE";
  }
  ~rollupdue() {
    if (savingnow() == this) savingnow() = nullptr;
    if (made_ && !keep_) removerollupmark(path_);
  }
  rollupdue(const rollupdue&) = delete;
  rollupdue& operator=(const rollupdue&) = delete;
  // A mark that cannot be made keeps no save from going on: only a kill just after would miss it.
  void make() {
    if (made_) return;
    made_ = writerollupmark(path_, store::thiscopy() + "\r\n" + job_ + "\r\n" +
                                       core::ucase(core::trimvariant(settings::gs.datadrive)) + "\r\n" +
                                       modeofrollup() + "\r\n" + list_ + "\r\n");
  }
  // The release or the job could not take the weights: the mark stays for the next start.
  void keep() { keep_ = true; }
  const std::string& job() const { return job_; }
  void current() { savingnow() = this; }

 private:
  std::string path_, job_, list_;
  bool made_ = false, keep_ = false;
};

// The mark of a list about to be written for the current job; none for a list of no job.
std::shared_ptr<void> marklistsave(const std::string& path, bool headerweighed) {
  if (settings::gs.isviewonly) return nullptr;
  const std::string jobnumber = core::trimvariant(store::stg.curjob.jobnumber);
  const std::string release = store::releasenamewithoutext(path);
  std::string why;
  if (jobnumber.empty() || core::isblanktext(release) || !store::issafenumberforpath(jobnumber, why)) return nullptr;
  // The start finds the list again by its name in the bar lists folder only: a list written
  // elsewhere gets its job rolled up, its release's weights wait for its next save.
  const std::string name = store::filenamefrompath(core::trimvariant(path));
  const bool found = headerweighed && store::issafenumberforpath(name, why) &&
                     core::sametextignorecase(store::barlistfullpath(name), core::trimvariant(path));
  auto due = std::make_shared<rollupdue>(jobnumber, found ? core::ucase(name) : "");
  due->make();
  due->current();
  return due;
}

}  // namespace

store::poundstable releasepoundstable(const std::vector<store::barline>& lines) {
  store::poundstable table{};
  // The totals engine writes the normalised function code back into the lines it counts: the
  // saved lines stay as they are.
  lines::weighttotals totals;
  lines::totalunchangedlines(lines, totals, false);
  // The engine weighs in kilograms for a metric-length job; the table keeps pounds.
  const double topounds = settings::gs.isimperiallengths ? 1.0 : 1.0 / 0.4536;
  std::array<std::array<double, 5>, 21> sums{};
  const std::int32_t count = materials::mg.materialcount;
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const int row = rowofmaterial(m);
    if (row == 0) continue;
    // Accessories are counted in pieces; everything else in pounds.
    const bool pieces = row == accessoryrow;
    const std::int32_t measure = pieces ? lines::qtypieces : lines::qtyweight;
    const double factor = pieces ? 1.0 : topounds;
    for (std::int32_t k = lines::groupstraight; k <= lines::groupstock; ++k) {
      // Stock bars are straight bars.
      const bool bent = k == lines::groupheavy || k == lines::grouplight;
      const double all = totals(m, k, measure, lines::portionall, 1) * factor;
      const double shipped = totals(m, k, measure, lines::portionshipped, 1) * factor;
      sums[static_cast<std::size_t>(row)][bent ? 2 : 1] += shipped;
      sums[static_cast<std::size_t>(row)][bent ? 4 : 3] += all - shipped;
    }
  }
  for (int r = 1; r <= 19; ++r)
    for (int c = 1; c <= 4; ++c) table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = whole(sums[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  for (int c = 1; c <= 4; ++c) {
    std::int64_t total = 0;
    for (int r = 1; r <= meshrow; ++r) total += table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    table[totalrow][static_cast<std::size_t>(c)] = whole(static_cast<double>(total));
  }
  return table;
}

namespace {
// The first sentence of a failure's text, without the lock file's name, for a status line.
std::string shortreason(const std::string& error) {
  std::string text = error.substr(0, error.find_first_of("\r\n"));
  if (const std::size_t end = text.find(". "); end != std::string::npos) text.resize(end + 1);
  if (const std::size_t at = text.find(" (its lock "); at != std::string::npos) {
    const std::size_t end = text.find(')', at);
    text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  return text;
}
}  // namespace

platform::fileresult storereleaseweights(const std::string& path, const std::vector<store::barline>& lines,
                                         const store::poundstable* weighed) {
  if (settings::gs.isviewonly) return platform::fileresult::success();
  const std::string jobnumber = core::trimvariant(store::stg.curjob.jobnumber);
  const std::string release = store::releasenamewithoutext(path);
  std::string why;
  if (jobnumber.empty() || core::isblanktext(release) || !store::issafenumberforpath(jobnumber, why))
    return platform::fileresult::success();
  // The read, the change of this release's record and the write are one step under the release
  // file's save lock, so a list of another release of the job saved on another workstation in the
  // same moment keeps its weights.
  std::vector<store::releaserecord> rels(2);
  bool found = false;
  std::string failed;
  // The mark the list's save made before the list's write; a caller that made none gets one
  // before the release file is written.
  std::optional<rollupdue> own;
  rollupdue* due = savingnow();
  if (!due || !core::sametextignorecase(due->job(), jobnumber)) due = &own.emplace(jobnumber, "");
  const platform::fileresult r = store::withsharedfile(store::releasefilepath(jobnumber), [&] {
    if (platform::fileresult rd = store::readreleasefile(jobnumber, rels); !rd) {
      failed = "The weights of release " + release + " could not be stored: the release file of job " + jobnumber +
               " could not be read.\r\n" + rd.error;
      return rd;
    }
    std::size_t index = 0;
    for (std::size_t i = 1; i < rels.size() && index == 0; ++i)
      if (core::sametextignorecase(rels[i].releasenumber, release)) index = i;
    if (index == 0) return platform::fileresult::success();
    found = true;
    const store::poundstable table = weighed ? *weighed : releasepoundstable(lines);
    rels[index].lbstable = table;
    if (core::sametextignorecase(store::stg.currelease.releasenumber, release)) store::stg.currelease.lbstable = table;
    due->make();
    platform::fileresult w = store::writereleasefile(jobnumber, rels);
    if (!w)
      failed = "The weights of release " + release + " could not be stored in the release file of job " + jobnumber +
               ".\r\n" + w.error;
    return w;
  });
  if (!r) {
    due->keep();
    platform::notstored("its release weights were NOT stored: " + shortreason(r.error));
    // The job is summed from its releases: without this release's weights it is not summed
    // again, and the box says so rather than leave the save to read as complete.
    platform::msgbox((failed.empty() ? "The weights of release " + release + " could not be stored.\r\n" + r.error
                                     : failed) +
                         "\r\nThe job's weights were not summed again either; the next save of the list stores both.",
                     platform::okonly + platform::exclamation + platform::unasked, "Release Weights");
    return r;
  }
  if (!found) return platform::fileresult::success();
  platform::fileresult rolled = lines::updateallreleaseweights(&rels);
  if (!rolled) due->keep();
  return rolled;
}

namespace {
// The weights a list's header carries given to its release in the release file as it stands,
// under the file's save lock; the header is read under that lock too, so a save of the list on
// another workstation meanwhile (list first, then the release) is never undone.
platform::fileresult givereleaseitslistweights(const std::string& jobnumber, const std::string& listname) {
  const std::string path = store::barlistfullpath(listname);
  if (path.empty() || !platform::fileexists(path)) return platform::fileresult::success();
  const std::string release = store::releasenamewithoutext(path);
  std::string failed;
  const platform::fileresult r = store::withsharedfile(store::releasefilepath(jobnumber), [&] {
    store::jobrecord job;
    store::releaserecord header;
    // A list gone or unreadable now was moved or rewritten since: its next save weighs it.
    if (!store::readbarlistheaderfrompath(path, job, header) ||
        !core::sametextignorecase(core::trimvariant(header.releasenumber), release) ||
        !core::sametextignorecase(core::trimvariant(job.jobnumber), jobnumber))
      return platform::fileresult::success();
    std::vector<store::releaserecord> rels(2);
    if (platform::fileresult rd = store::readreleasefile(jobnumber, rels); !rd) {
      failed = "the release file of job " + jobnumber + " could not be read.\r\n" + rd.error;
      return rd;
    }
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::sametextignorecase(core::trimvariant(rels[i].releasenumber), release)) {
        if (rels[i].lbstable == header.lbstable) return platform::fileresult::success();
        rels[i].lbstable = header.lbstable;
        platform::fileresult w = store::writereleasefile(jobnumber, rels);
        if (!w) failed = "the release file of job " + jobnumber + " could not be written.\r\n" + w.error;
        return w;
      }
    return platform::fileresult::success();
  });
  if (!r)
    platform::msgbox("A bar list save of release " + release + " was cut short when TrilkCAD ended, and its weights could "
                         "not be stored now: " + (failed.empty() ? r.error : failed) +
                         "\r\nThey are stored at the next start, or the next save of the list.",
                     platform::okonly + platform::exclamation + platform::unasked, "Release Weights");
  return r;
}
}  // namespace

void finishinterruptedrollups() {
  auto& gs = settings::gs;
  if (gs.isviewonly) return;
  std::vector<std::string> due;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(rollupfolder(), ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".DUE") due.push_back(e.path().string());
  std::sort(due.begin(), due.end());
  for (const std::string& path : due) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(core::trimvariant(l));
    }
    if (!in.eof()) continue;
    // A running copy's save is still under way; a mark of another setup waits for a start in it.
    if (lines.size() < 4 || store::judgeholder(lines[0]) != store::lockstate::deadcopy) continue;
    if (!core::sametextignorecase(lines[2], core::trimvariant(gs.datadrive)) || lines[3] != modeofrollup()) continue;
    const std::string& jobnumber = lines[1];
    const std::string listname = lines.size() > 4 ? lines[4] : "";
    std::string why;
    if (!store::issafenumberforpath(jobnumber, why)) continue;
    // A list name is one name in the bar lists folder, never a path.
    if (!listname.empty() && (!store::issafenumberforpath(listname, why) ||
                              store::filenamefrompath(listname) != listname))
      continue;
    if (!listname.empty() && !givereleaseitslistweights(jobnumber, listname)) continue;
    std::vector<store::jobrecord> jobs(2);
    if (!store::readjobfile(jobs)) continue;
    std::size_t at = 0;
    for (std::size_t i = 1; i < jobs.size() && at == 0; ++i)
      if (core::sametextignorecase(core::trimvariant(jobs[i].jobnumber), jobnumber)) at = i;
    platform::fileresult rolled = platform::fileresult::success();
    if (at != 0) {
      // The roll-up of the current job, on this job's record as the jobs file holds it: the
      // table alone is written, from the release file as it stands.
      const store::jobrecord kept = store::stg.curjob;
      const std::int32_t keptline = lines::lg.curjobline;
      store::stg.curjob = jobs[at];
      lines::lg.curjobline = 0;
      rolled = lines::updateallreleaseweights();
      store::stg.curjob = kept;
      lines::lg.curjobline = keptline;
    }
    // One that failed was told, and stays for the next start.
    if (rolled) removerollupmark(path);
  }
}

void installreleaseweights() {
  // A release's files are moved and deleted where the drawing library keeps its drawing.
  store::releasedrawingplace = [](const std::string& releasenumber) {
    return store::drawingplace{cad::drawingfullpath(releasenumber), cad::backupdwgfolder()};
  };
  store::barlistwriting = [](const std::string& path, bool headerweighed) { return marklistsave(path, headerweighed); };
  store::barlistsaved = [](const std::string& path, const std::vector<store::barline>& lines,
                           const store::poundstable* weighed) { (void)storereleaseweights(path, lines, weighed); };
  store::barlistweighs = [](const std::vector<store::barline>& lines) {
    // The list's release takes the lines' table, and the job the sum it will be rolled up to,
    // so the header written now holds both.
    const store::poundstable table = releasepoundstable(lines);
    const std::string jobnumber = core::trimvariant(store::stg.curjob.jobnumber);
    std::string why;
    std::vector<store::releaserecord> rels(2);
    if (!jobnumber.empty() && store::issafenumberforpath(jobnumber, why) && store::readreleasefile(jobnumber, rels)) {
      bool found = false;
      for (std::size_t i = 1; i < rels.size(); ++i)
        if (core::sametextignorecase(core::trimvariant(rels[i].releasenumber),
                                     core::trimvariant(store::stg.currelease.releasenumber))) {
          rels[i].lbstable = table;
          found = true;
        }
      if (found) lines::sumreleaseweightsintojob(rels);
    }
    return table;
  };
}

}  // namespace jobs
