#pragma once
// The Sort Options dialog without widgets (its controls' states and events; the Qt form shows
// it) and the sort question asked before the bar list printout.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

class sortoptionsform {
 public:
  // The controls, by name: check boxes and option buttons, ticked or selected.
  std::map<std::string, bool> value;
  std::map<std::string, bool> enabled;
  bool closed = false;

  sortoptionsform();
  // The dialog opens: both answers off, the saved switches read over the current ones.
  void Form_Activate();
  // Only the DOT sort and "Do NOT Sort" stay enabled while the DOT sort is ticked.
  void zenable();
  // A check box ticked or unticked, or an option button selected (its group's others clear).
  void click(const std::string& control, bool on = true);
  void cmdOkay_Click();
  void cmdCancel_Click();
  // The window's close box acts like Okay.
  void closebox();

  static const std::vector<std::string>& checkboxes();
  static const std::vector<std::string>& frame2options();
  static const std::vector<std::string>& frame1options();

 private:
  void unload(bool cancelled);
  std::vector<std::int16_t> opened_;  // the switches as the dialog showed them at first
};

// The controls' captions, by name ("Sort Options" for the form).
const std::map<std::string, std::string>& sortoptionscaptions();

// Shows the dialog for one sort, modally; the Qt form fills it at start-up (tests stand in). A
// dialog left without a closing button closes with its close box.
extern platform::seam<void(sortoptionsform& form)> showsortoptionsform;
void frmSortoptions();
void resetsortoptionsdialog();

// Asks whether to sort the lines before the bar list printout (and warns before lines of zero
// quantity go), then sorts through the dialog; functions::sortcancelled tells a Cancel.
void Sortandaccumulatemaybe(std::vector<store::barline>& lines);

}  // namespace detailing
