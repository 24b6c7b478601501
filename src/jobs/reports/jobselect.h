#pragma once
// The jobs selection screen (form frmProductionreport) without its widgets: the jobs offered
// in a grid, the sorted list of chosen job numbers, the range boxes and, in its production
// report face, the report's own choices. It keeps nothing of its own between showings: load
// fills the controls from the globals (store::stg and jobs::jsg), and every way out (Okay,
// Cancel, the close box) writes them back. The Qt form (jobs/reports/ui/frmJobselect.h) shows
// this model; tests drive it directly.
//
// Names: store::stg.jobselectionlist is the table of offered jobs (job number, name,
// contractor), store::stg.isjoblistcancelled the cancelled flag, reportlengthbreaks,
// reportdaterange, isjobanddaterange, reportquantitykind and reportdatekind the production
// report's choices.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/grid.h"
#include "platform/state.h"

namespace jobs {

// The choices of the screen kept for the rest of the run besides those in store::stg.
struct jobselectglobals {
  std::int32_t jobsellinestart = 0, jobsellineend = 0;  // 0: the box was empty
  std::string jobseljobnostart, jobseljobnoend;        // as typed
  std::string prodrepfablocation;                      // "All" for every location
};
inline jobselectglobals jsg;
inline void resetjobselectglobals() { jsg = jobselectglobals{}; }
inline const int jobselectglobalsreset = platform::registerstatereset(&resetjobselectglobals);

// A control's place in twips from the top left of the client area.
struct selectcontrol {
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
};

class jobselectscreen {
 public:
  // Creation: the caption by store::stg.isjobselectionmode; in the jobs selection face every
  // control whose top lies more than 3900 twips down is hidden.
  jobselectscreen();
  // The load: the form fills the screen (twips), grid and list heights, the wide layout, the
  // globals into the controls, the grid, the list.
  void load(double screenwidth, double screenheight);

  void publicvariablesget();
  void publicvariablesset();
  void setupgrid();
  void arraytogrid1line(std::int32_t k);
  bool listalreadyhasitem(const std::string& jobnumber) const;

  // --- the user's actions ---
  void zgrid_Click(std::int32_t row);        // adds the job of that row
  void List1_Click(std::int32_t index);      // removes entry index (0-based)
  void cmdSelectall_Click();
  void cmdUnselectall_Click();
  void cmdJoblineapply_Click();
  void txtJoblineend_Change();
  void cmdJobnorangeapply_Click();
  // Leaving a date box: a blank text or a date stays; anything else is told and emptied.
  void datebox_Validate(std::string& box);
  void cmdOkay_Click();
  void cmdCancel_Click();
  // The close box and every other way out: the controls into the globals.
  void unload();

  // --- the controls ---
  std::string caption;
  bool jobselectionface = false;
  bool widelayout = false;
  bool unloaded = false;
  double formwidth = 9210, formheight = 7125;
  std::map<std::string, selectcontrol> controls;
  platform::gridmodel zgrid;
  std::vector<std::string> List1;  // always in ascending text order
  std::string txtJoblinestart, txtJoblineend, txtJobnostart, txtJobnoend;
  std::string txtDatestart, txtDateend;
  std::string txtLengthbreak1 = "10-0", txtLengthbreak2 = "20-0";
  std::string txtOnlythisfablocation = "All";
  bool optAnd = false, optOr = false;
  std::int16_t unitoption = 0;      // 1 tons, 2 pieces, 3 linear feet; 0 none selected
  std::int16_t datekindoption = 0;  // 1 delivery, 2 tagged, 3 ordered, 4 fabbed; 0 none

 private:
  void addtolist(const std::string& jobnumber);
  std::int32_t picks() const;
};

// The captions of the option groups, by number from 1.
extern const char* const unitcaptions[4];
extern const char* const datekindcaptions[5];

}  // namespace jobs
