#pragma once
// The small calculators a detailer reaches while typing: the quantity calculator ("Q" in a
// quantity cell), the stock quantity calculator ("QS"), the length calculator ("--" in a length
// cell), the test for bend dimensions, and the other-unit view ("Convert", "Length Mode").
//
// The calculator windows are plain models here (their boxes as texts, the focus as a tab index,
// the key and focus rules); the Qt forms in detailing/ui are views over them. Without the Qt
// forms installed, showing a calculator opens and closes its model at once (a batch run keeps
// the line's quantity and the length that was there).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

// --- the calculator windows' shared machinery ---

struct calccontrol {
  std::string name;
  int tabindex = 0;
  std::string text;
  bool visible = true;
  bool enabled = true;
};

// A window of boxes with the calculators' Enter and arrow rules. The focus is a tab index;
// moving it away from a box runs that box's processing (lostfocus).
class calcwindow {
 public:
  virtual ~calcwindow() = default;
  std::vector<calccontrol> controls;  // in the window's collection order
  int focus = 0;

  calccontrol* find(const std::string& name);
  calccontrol* bytab(int tab);
  std::string& text(const std::string& name);
  // The focus to the control with that tab index: the box left runs its processing; a control
  // that cannot take the focus (disabled, hidden, missing) leaves it where it is.
  void setfocus(int tab);
  // The user typed a box's whole new text (its change handler runs).
  void type(const std::string& name, const std::string& text);
  // A key before the focused control sees it: true when the window consumed it.
  virtual bool keydown(int keycode);
  virtual bool keypress(int charcode);
  virtual void lostfocus(const std::string& name) {}
  virtual void changed(const std::string& name) {}

 protected:
  void add(const std::string& name, int tab, const std::string& text = "");
  // The first visible control with the tab index whose name is not skipped; the focus moves
  // there when it can take it.
  void movefocusto(int target, const std::vector<std::string>& skipped, const std::string& required = "");
};

// Length-box normalising: parsed, formatted back and trimmed (0 gives the empty text).
std::string normalisedlength(const std::string& text);

// --- the quantity calculator ---

// Kept from the first opening to the end of the run: a digit typed into a first-item box
// stops later spacing changes from refilling it.
struct qtycalcpersistent {
  core::flag firstlengthwisetyped = 0;
  core::flag firstwidthwisetyped = 0;
};
inline qtycalcpersistent qtycalcflags;

// 0.25 for the FENWISTO firm, otherwise the fraction of setup line 442.
double qtycalcfractionofspacingfcn();

class qtycalcmodel : public calcwindow {
 public:
  qtycalcmodel();
  double top = 0, left = 0, height = 0;  // twips
  std::string instructions;
  void load();
  void activate();
  void totalqtyrecompute();
  // Hands the total box back through the quantity global (every way of closing).
  void close();
  bool keypress(int charcode) override;
  void lostfocus(const std::string& name) override;

 private:
  std::string defaultfirstitem(const std::string& spacingbox) const;
};

// --- the length calculator ---

struct lencalcglobals {
  std::int32_t lencalcinitiallength = 0;
  double lencalctop = 0, lencalcleft = 0;
  std::int32_t lencalcresult = 0;
  core::flag lencalcisopen = 0;
};
inline lencalcglobals lc;

class lencalcmodel : public calcwindow {
 public:
  lencalcmodel();
  double top = 0, left = 0, height = 0;
  std::string instructions;
  void load();
  void activate();
  void totallenrecompute();
  void close();
  void lostfocus(const std::string& name) override;
  void changed(const std::string& name) override;

 private:
  bool recomputing_ = false;
  std::int32_t total_ = 0;  // the total as last computed
};

// --- services of the calculators ---

// "QS": the stock bars a number of lapped runs take; the result into the quantity global,
// unchanged (with the error sound) when the answer does not make a calculation.
void stockqtycalc(const store::barline& line);
// True when one of the dimensions 1 to 12 is above 0.
core::flag anydimensionpresent(const store::barline& line);
// The length calculator opened for a text holding "--" (the text is emptied): the result, a
// negative one counting as 0.
std::int32_t lengthcalculatoropen(std::string& text);

// The headless calculator windows: the model opened and closed at once, so a run without a
// screen keeps the line's quantity and the length that was there.
void runqtycalcheadless();
void runlencalcheadless();

// The screens and the drawing services the calculators use, filled at start-up by the Qt forms
// and the drawing library.
struct calculatorhookset {
  platform::seam<void()> showqtycalc{"detailing::calculatorhooks.showqtycalc", runqtycalcheadless};  // frmQtycalc, modal
  platform::seam<void()> showlencalc{"detailing::calculatorhooks.showlencalc", runlencalcheadless};  // frmLencalc, modal
  // Every callout of the release redrawn in the units the flags now ask for.
  platform::seam<void()> switchcallsimperialtofrommetric{"detailing::calculatorhooks.switchcallsimperialtofrommetric"};
  // The drawing's "Please Wait" and "All Done" notes around a redraw of its callouts.
  platform::seam<void()> cadstatuspleasewait{"detailing::calculatorhooks.cadstatuspleasewait"};
  platform::seam<void()> cadstatusalldone{"detailing::calculatorhooks.cadstatusalldone"};
  // The clipboard's picture printed (the print layer fills it).
  platform::seam<void()> printclipboardpicture{"detailing::calculatorhooks.printclipboardpicture"};
};
extern calculatorhookset calculatorhooks;
void resetcalculatorhooks();

// The other-unit view: "Convert" and "Length Mode" of the top buttons.
void cmdConvertIM_Click();
void cmdLenmode_Click();
// The chart text of "Convert" for an answer (empty when there is no item).
std::string conversionchart(const std::string& answer);


}  // namespace detailing
