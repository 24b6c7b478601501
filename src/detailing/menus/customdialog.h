#pragma once
// The multipurpose line and file dialog (CADfrmCustomdialog1) without widgets: its controls in
// their design state, the layout of each function, the size and place, the Enter key, Okay,
// Cancel and the field handlers of the file functions. A form shows it; tests drive it.
#include <cstdint>
#include <string>
#include <vector>

#include "detailing/gridstate.h"

namespace detailing {

struct dlgcontrol {
  std::string name;
  std::string kind;  // "label", "text", "option", "check", "button"
  std::string text;  // caption or text
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  int tab = 0;
  bool value = false;  // option selected, check ticked
  int selstart = 0, sellength = 0;
};

class customdialog {
 public:
  customdialog();
  // Lays the dialog out for the function, sizes and places it, shows it modally through
  // menuhooks.showcustomdialog and returns when it has closed.
  void main(std::int16_t functionnumber);
  // The layout steps of main without the show (tests, the form).
  void layout(std::int16_t functionnumber);

  dlgcontrol& c(const std::string& name);
  const std::vector<dlgcontrol>& controls() const { return controls_; }
  std::int16_t functionnumber() const { return function_; }
  std::string caption;
  double left = 0, top = 0, width = 5310, height = 5760;
  bool closed = false;

  // The focus: moving it runs the lost- and got-focus handlers (which may move it again).
  const std::string& focused() const { return focused_; }
  void setfocus(const std::string& name);
  void settext(const std::string& name, const std::string& text);  // typing into a box
  void select(const std::string& option);  // Option1 or Option2
  // Enter (character 13) on the focused control.
  void enterkey();
  void cmdOkay_Click();
  void cmdCancel_Click();
  void Command1_Click();

  // The name of the control at a tab position ("" when none).
  std::string attab(int position) const;
  void settabindex(const std::string& name, int position);

 private:
  void gotfocus(const std::string& name);
  bool lostfocus(const std::string& name);  // false when it sent the focus back
  void configureforinsertfile();
  void configurefordeletelines();
  void configureformultdivide();
  void configureformarkprefix();
  void configureforcopytofromfloppy();
  void configureforSorT();
  void configurefordetailingselectivetakeoff();
  void hide(const std::vector<std::string>& names);
  void taborder(const std::vector<std::string>& names);
  void settextselected(const std::string& name, const std::string& text);
  bool linerange(std::int16_t& start, std::int16_t& end);
  std::vector<dlgcontrol> controls_;
  std::int16_t function_ = 0;
  std::string focused_;
};

// A line number as the dialog reads it: blanks ignored, the leading number, above 32000 gives
// 0, otherwise rounded halves to even. False when it does not fit 16 bits.
bool readlinenumber(const std::string& text, std::int16_t& out);

}  // namespace detailing
