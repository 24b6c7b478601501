#pragma once
// The plot-to-paper scale calculator: how much full-scale drawing fits a sheet or a viewport at
// a plot scale. A plain model of the form frmZZScalecalculator (boxes, options, the paper size
// list, the keyboard rules); the Qt form in detailing/ui is a view over it. The inputs are kept
// in parmscalecalc.TXT from one use to the next.
#include <string>
#include <vector>

#include "core/basic.h"
#include "detailing/calculators.h"

namespace detailing {

// The 19 rows of the paper size list (blank rows included).
std::vector<std::string> papersizeslistbuild();

class scalecalcmodel : public calcwindow {
 public:
  scalecalcmodel();
  // Options and the check box by name: optPortrait, optLandscape, optTitleblockrightleft,
  // optTitleblocktopbottom, chkViewportignoremargins.
  bool portrait = false, landscape = false, titleright = false, titletop = false, ignoremargins = false;
  std::vector<std::string> papersizes;
  double left = 0, top = 0, width = 0, height = 0;  // twips

  void load();
  void activate();
  // Every way of closing: the length unit back, the settings stored.
  void queryunload();
  void recalculate();
  void pickpapersize(int row);
  void nominaltofactor();
  void computetxtscalenominalfromtxtscalefactor();
  // The option buttons and the check box as the user clicks them.
  void clickoption(const std::string& name);
  void printthisscreen();

  bool keydown(int keycode) override;
  bool keypress(int charcode) override;
  void lostfocus(const std::string& name) override;
  void changed(const std::string& name) override;

 private:
  core::flag savedimperial_ = 0, savedmetric_ = 0;
  bool settingsread_ = false;
  bool loaded_ = false;
};

}  // namespace detailing
