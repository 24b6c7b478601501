#pragma once
// The release selection screen for reports (frmRelselect) without its widgets: the releases
// of one job in a locked two-column grid, the list of picked release numbers, and the four
// buttons. A report fills the request globals, calls showrelselect() and reads the answer.
// The Qt form (jobs/reports/ui/relselectform.h) shows this model; tests drive it directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/grid.h"
#include "platform/seam.h"
#include "store/records.h"
#include "platform/state.h"

namespace jobs::reports {

// The request and the answer. The caller sets the first four and relselectedreleases (one
// empty entry), the screen the rest.
struct relselectglobals {
  std::string relselectcaption;
  std::string relselectjob;       // trimmed job number whose releases are listed
  std::string relselectexcluded;  // a release number that may not be picked
  bool relselectcancelled = false;
  std::vector<std::string> relselectedreleases = std::vector<std::string>(2);  // 1..; element 0 unused
  std::int32_t relselectlistedcount = 0;  // releases with a number in the grid
};
inline relselectglobals rs;

// The caller's side in one call: sets the request (no release excluded), shows the screen
// modally and returns false when the user cancelled (the error sound played).
bool pickreleasesforreport(const std::string& caption, const std::string& jobnumber);
// The release number is one of the picked ones (any case, blanks around ignored).
bool isreleasepicked(const std::string& releasenumber);
// Number of picked entries (at least 1: an empty pick hands back one empty entry).
std::int32_t pickedcount();

class relselectscreen {
 public:
  // Caption, release array, grid.
  void Form_Load();
  void Publicvariablesget();
  void setupgrid();
  void arraytogrid1line(std::int32_t row);

  // A click or double click on a grid row (any column, or its heading) picks its release.
  void zgrid_Click(int col, std::int32_t row);
  void zgrid_DblClick(int col, std::int32_t row) { zgrid_Click(col, row); }
  // A click on a list entry (0-based) drops it; -1 (nothing selected) does nothing.
  void List1_Click(int index);
  void cmdSelectallmand1_Click();
  void cmdUnselectallCommand2_Click();
  void cmdOkay_Click();
  void cmdCancel_Click();
  // Every way out: hands the list back (the close box counts as Okay).
  void Form_Unload();
  void Publicvariablesset();

  std::string caption = "Releases Selection Screen";
  std::vector<store::releaserecord> releases;  // 1..; element 0 unused
  platform::gridmodel grid;
  std::vector<std::string> List1;  // picked numbers, trimmed, in the order added
  bool closed = false;
  // The form closes itself when a button unloads the screen.
  std::function<void()> closerequested;
  // The list changed (the form repaints it).
  std::function<void()> listchanged;

 private:
  void unload();
  bool unloaded_ = false;
};

// How the screen is shown: the Qt form fills it (installrelselectscreen); tests run a script
// on the model.
inline platform::seam<void(relselectscreen&)> showrelselecthook{"jobs::reports::showrelselecthook"};
inline void resetrelselect() {
  rs = relselectglobals{};
  showrelselecthook = nullptr;
}
inline const int relselectreset = platform::registerstatereset(&resetrelselect);
// Loads the screen from the globals, shows it modally and unloads it.
void showrelselect();

}  // namespace jobs::reports
