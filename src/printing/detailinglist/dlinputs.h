#pragma once
// The "Detailing Printout Choices" dialog (frmzDLinputs) without the screen: its controls, what
// it copies from and to the detailing list choices (dlstate.h, settings::gs.parmsline32a to
// 32d), the list option handlers and the line range check on every close. The Qt dialog
// (ui/frmzDLinputs.h) and tests drive it.
#include <string>

#include "platform/seam.h"

namespace printing {

class dlinputsform {
 public:
  struct option {
    std::string caption;
    bool value = false;
    bool enabled = true;
  };
  // Check boxes: 0 unchecked, 1 checked, 2 greyed.
  using checkbox = int;

  // Form_Load: relabels the first two list options with setup line 302, then Publicvariablesget.
  dlinputsform();

  const std::string caption = "Detailing Printout Choices";
  option optLenimperial{"Print IMPERIAL Lengths"}, optLenmetric{"Print METRIC Lengths"};
  option optSzImperial{"Print IMPERIAL Sizes"}, optSzMetric{"Print METRIC Sizes"};
  option optWtlbs{"Print IMPERIAL LBS"}, optWtkg{"Print METRIC KG"};
  option optLandscape{"Landscape"}, optPortrait{"Portrait"};
  option optCutsheet{"Cut Sheet & Shipping List"};
  option OptLandscape11x17{"11x17 Landscape"}, optLandscape85x14{"8.5 x 14 Landscape"};
  option optBendingdetails{"Bending Details"}, optLabellist{"Label List"};
  option optVarystrbarslist{"Varying Straight Bars List"};
  checkbox chkTotalspageonly = 0, chkWeightssuppress = 0, chkPagenumberssupress = 0;
  checkbox chkTotalspageyes = 0, chkPrintbendtypes = 0;
  std::string txtLinenumberstart, txtLinenumberend = " ";

  void Publicvariablesget();
  void setenabledthese();

  // The list options (one group): the option is selected, the others cleared, and parmsline32d
  // kept current.
  void optLandscape85x14_Click();
  void optLandscape_Click();
  void optPortrait_Click();
  void optCutsheet_Click();
  void OptLandscape11x17_Click();
  void optBendingdetails_Click();
  void optLabellist_Click();
  void optVarystrbarslist_Click();
  // The unit pairs: the option is selected and its partner cleared.
  static void pick(option& chosen, option& other);

  // The three ways to close; each checks the line range and closes only when it is right.
  // Returns whether the form closed.
  bool cmdOkay_Click();
  bool cmdCancel_Click();
  bool closebox();  // the window's close box: prints as Okay would
  bool closed() const { return closed_; }

  // The range check of every close: true refuses it (with the messages and reset texts).
  bool Form_QueryUnload();
  // Copies the controls back; cancelpressed says whether the close came from Cancel.
  void Publicvariablesset(bool cancelpressed);

 private:
  bool tryclose(bool cancelpressed);
  void selectlist(option& chosen);
  bool closed_ = false;
};

// Shows the dialog modally through the dlinputshook seam (the Qt dialog). With no dialog filled
// in nothing was chosen, and the printout is cancelled.
void showdlinputs();
inline platform::seam<void(dlinputsform&)> dlinputshook{"printing::dlinputshook"};

}  // namespace printing
