/*
 * Lets the user pick releases of one job for a report. The request and the answer both travel
 * through the shared rs globals: the caller's side fills them, the screen model loads the job's
 * releases into a grid, and clicks build List1. Whichever way the screen is left, List1 is copied
 * back to rs once, and the caller then reads the cancel flag before the picks.
 */
#include "jobs/reports/relselect.h"

#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "store/releasefiles.h"

namespace jobs::reports {

namespace {
constexpr std::int32_t blue = 0xFF0000;  // red + 256 green + 65536 blue
constexpr std::int32_t white = 0xFFFFFF;
constexpr std::int32_t cyan = 0xFFFF00;
}  // namespace

bool pickreleasesforreport(const std::string& caption, const std::string& jobnumber) {
  rs.relselectexcluded.clear();
  rs.relselectcaption = caption;
  rs.relselectjob = core::trimvariant(jobnumber);
  rs.relselectcancelled = false;
  // Drops the picks of an earlier report. The single empty entry is also what remains when nothing
  // is picked.
  rs.relselectedreleases.assign(2, std::string());
  showrelselect();
  if (rs.relselectcancelled) {
    core::playerrorsound();
    return false;
  }
  return true;
}

bool isreleasepicked(const std::string& releasenumber) {
  for (std::size_t k = 1; k < rs.relselectedreleases.size(); ++k)
    if (core::sametextignorecase(rs.relselectedreleases[k], releasenumber)) return true;
  return false;
}

std::int32_t pickedcount() { return static_cast<std::int32_t>(rs.relselectedreleases.size()) - 1; }

void relselectscreen::Form_Load() {
  caption = rs.relselectcaption;
  // The releases must be read first, because setupgrid takes its row count from them.
  Publicvariablesget();
  setupgrid();
}

void relselectscreen::Publicvariablesget() {
  releases.assign(2, store::releaserecord{});
  // Reading goes into a copy, so a failed read leaves the blank list in place.
  std::vector<store::releaserecord> read = releases;
  // An existing release file that cannot be read is told; the grid then lists nothing.
  const platform::fileresult r = store::readreleasefile(rs.relselectjob, read);
  if (r.ok)
    releases = std::move(read);
  else
    platform::msgbox(r.error, platform::okonly + platform::exclamation, "Release File");
  // Keeps at least one row after the unused element 0, so the grid never gets zero rows.
  if (releases.size() < 2) releases.assign(2, store::releaserecord{});
}

void relselectscreen::setupgrid() {
  const int rows = static_cast<int>(releases.size()) - 1;
  grid.setfont("courier", 12, false);
  grid.setmaxcols(2);
  grid.setmaxrows(rows);
  grid.setblocklocked(1, 1, rows, 2, true);
  grid.setblockcolors(1, 1, rows, 2, blue, white);
  grid.setlockedforecolor(cyan);
  grid.setcolumnwidth(1, 15);
  grid.setcolumnheader(1, "Release");
  grid.setcolumnwidth(2, 34);
  grid.setcolumnheader(2, "Material Usage");
  rs.relselectlistedcount = 0;
  for (int i = 1; i <= rows; ++i) {
    // A blank release keeps its empty row, so that grid row i stays releases[i]; it is just not
    // counted as listed.
    if (core::isblanktext(releases[static_cast<std::size_t>(i)].releasenumber)) continue;
    arraytogrid1line(i);
    ++rs.relselectlistedcount;
  }
}

void relselectscreen::arraytogrid1line(std::int32_t row) {
  const store::releaserecord& r = releases[static_cast<std::size_t>(row)];
  grid.setcelltext(row, 1, r.releasenumber);
  grid.setcelltext(row, 2, core::sametextignorecase(r.releasenumber, rs.relselectexcluded)
                               ? "Current File: Can't pick this"
                               : core::trimrightnulsandblanks(r.materialusage));
}

void relselectscreen::zgrid_Click(int, std::int32_t row) {
  // Clicks outside the data rows, such as on the heading, are ignored.
  if (row < 1 || row > grid.maxrows()) return;
  const std::string number = core::trimvariant(grid.celltext(row, 1));
  if (core::sametextignorecase(number, rs.relselectexcluded)) {
    core::playerrorsound();
    return;
  }
  // A release can be picked by click only once; a second click just sounds the error.
  for (const std::string& e : List1)
    if (core::sametextignorecase(e, number)) {
      core::playerrorsound();
      return;
    }
  List1.push_back(number);
  if (listchanged) listchanged();
}

void relselectscreen::List1_Click(int index) {
  if (index < 0 || index >= static_cast<int>(List1.size())) return;
  List1.erase(List1.begin() + index);
  if (listchanged) listchanged();
}

void relselectscreen::cmdSelectallmand1_Click() {
  platform::ui().hourglass(true);
  // Starting from an empty list keeps earlier picks from appearing twice and puts the list in file
  // order.
  List1.clear();
  for (std::size_t i = 1; i < releases.size(); ++i) {
    const std::string number = core::trimvariant(releases[i].releasenumber);
    if (!core::sametextignorecase(number, rs.relselectexcluded)) List1.push_back(number);
  }
  platform::ui().hourglass(false);
  if (listchanged) listchanged();
}

void relselectscreen::cmdUnselectallCommand2_Click() {
  List1.clear();
  if (listchanged) listchanged();
}

void relselectscreen::cmdOkay_Click() {
  platform::ui().hourglass(true);
  unload();
  platform::ui().hourglass(false);
}

void relselectscreen::cmdCancel_Click() {
  // Set before unloading, since the picks are handed back on cancel too and only this flag tells
  // the two cases apart.
  rs.relselectcancelled = true;
  unload();
}

void relselectscreen::unload() {
  // The answer is stored before the form is asked to close.
  Form_Unload();
  if (closerequested) closerequested();
}

void relselectscreen::Form_Unload() {
  // A button unloads the screen and showrelselect does so again afterwards; the second call must
  // not copy the list twice.
  if (unloaded_) return;
  unloaded_ = true;
  closed = true;
  Publicvariablesset();
}

void relselectscreen::Publicvariablesset() {
  for (std::size_t k = 0; k < List1.size(); ++k) {
    // Pick k goes to element k + 1, so three picks give size 4. The first pick does not shrink a
    // longer old answer, which is why the caller resets it beforehand.
    if (k != 0 || rs.relselectedreleases.size() < 2) rs.relselectedreleases.resize(k + 2);
    rs.relselectedreleases[k + 1] = List1[k];
  }
}

void showrelselect() {
  relselectscreen screen;
  screen.Form_Load();
  showrelselecthook(screen);
  // Covers the close box, where no button has unloaded the screen yet.
  screen.Form_Unload();
}

}  // namespace jobs::reports
