#include "jobs/releaseweights.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <array>
#include <cstdint>
#include <limits>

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

// The job's roll-up due after this copy stored a release's weights: a mark in this
// workstation's own folder, made before the release file is written and removed once the save
// is over. A copy ended between the two (killed, the power gone) leaves the job's total behind
// its releases, told nowhere; its mark lets the next start roll the job up.
// Host path: the mark is this workstation's alone, so it is never kept on a drive the shop shares.
std::string rollupfolder() { return platform::workstationfolder() + "ROLLUP/"; }

bool writerollupmark(const std::string& hostpath, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(rollupfolder(), ec);
  std::ofstream out(hostpath, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

void removerollupmark(const std::string& hostpath) {
  std::error_code ec;
  std::filesystem::remove(hostpath, ec);
}

std::string modeofrollup() { return settings::gs.isestimatingmode ? "estimating" : "releases"; }

class rollupdue {
 public:
  explicit rollupdue(const std::string& jobnumber)
      : path_(rollupfolder() + core::ucase(jobnumber) + "." + std::to_string(::getpid()) + ".DUE"), job_(jobnumber) {}
  ~rollupdue() {
    if (made_) removerollupmark(path_);
  }
  rollupdue(const rollupdue&) = delete;
  rollupdue& operator=(const rollupdue&) = delete;
  // A mark that cannot be made keeps no save from going on: only a kill just after would miss it.
  void make() {
    if (made_) return;
    made_ = writerollupmark(path_, store::thiscopy() + "\r\n" + job_ + "\r\n" +
                                       core::ucase(core::trimvariant(settings::gs.datadrive)) + "\r\n" +
                                       modeofrollup() + "\r\n");
  }

 private:
  std::string path_, job_;
  bool made_ = false;
};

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
  rollupdue due(jobnumber);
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
    due.make();
    platform::fileresult w = store::writereleasefile(jobnumber, rels);
    if (!w)
      failed = "The weights of release " + release + " could not be stored in the release file of job " + jobnumber +
               ".\r\n" + w.error;
    return w;
  });
  if (!r) {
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
  return lines::updateallreleaseweights(&rels);
}

void finishinterruptedrollups() {
  auto& gs = settings::gs;
  if (gs.isviewonly) return;
  std::vector<std::string> due;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(rollupfolder(), ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".DUE") due.push_back(e.path().string());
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
    std::string why;
    std::vector<store::jobrecord> jobs(2);
    if (!store::issafenumberforpath(jobnumber, why) || !store::readjobfile(jobs)) continue;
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
