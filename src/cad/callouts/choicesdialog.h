#pragma once
// The callout choices dialog "TrilkCAD Callout Choices": where one callout is settled before it
// is written and placed (format, line range, length unit, heading, which lines and fields take
// part, boxes, sorting, documentation only, the drawing's text height and width). It exchanges
// everything with the callout choices cad::cs. This is the dialog's model: every control under
// its name with its value and enabled state, the events, and the checks on closing; the Qt
// dialog (callouts/ui) shows it and hands its events here, tests drive it directly.
#include <array>
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "platform/seam.h"
#include "platform/state.h"

namespace cad {

using core::flag;

struct choicecontrol {
  bool value = false;  // check boxes: checked; option buttons: chosen
  bool enabled = true;
};
struct choicetextbox {
  std::string text;
  bool enabled = true;
};

// The format buttons' captions, by format (element 0 unused), top to bottom as the dialog
// shows them: formats 2, 1, 5, 3, 4, 6, 7, 8, 9.
extern const std::array<const char*, 10> calloutformatcaptions;
inline constexpr std::array<int, 9> calloutformatorder = {2, 1, 5, 3, 4, 6, 7, 8, 9};

class choicesdialog {
 public:
  // --- the controls ---
  choicecontrol chkDocumentationonly, chkDrawboxes, chkSort, chkIncludenotes, chkIncludecommentlines, chkBentbars,
      chkStrbars, chkMarkbars, chkIncludeweight, chkIncludetimesfield, chkIncludetimesinqty,
      chkSelectbendschedlinesondwg;
  choicecontrol optLenimperial, optLenmetric;
  std::array<choicecontrol, 10> optFormat{};  // 1..9; element 8 is OptFormat8
  choicetextbox txtTextheight, txtTextwidthscalefactor, txtALheading{"Bar Schedule"}, txtLinenumberstart,
      txtLinenumberend, txtFabvalue;
  std::string Label6 = "Skip All lines except F =", Label7 = "* = no F";
  std::string focus;  // the control that has the focus after a check
  bool loaded = false;
  bool visible = false;
  // The dialog's place as a share of the screen (height 5/8, centred; left 1/64, width 31/32).
  double top = 0, left = 0, width = 0, height = 0;

  static constexpr const char* caption = "TrilkCAD Callout Choices";

  // --- methods other parts call ---
  void Publicvariablesget();
  void Publicvariablesset();
  void leavingform();
  void optformat6clicksub();
  void optformat9clicksub();
  void setforcadalcformat8();
  void setenableddisabled();

  // --- the form's events ---
  // Load (only when not loaded): the place on a screen of that size and a blank F value.
  void Form_Load(double screenwidth = 1, double screenheight = 1);
  void Form_Activate();
  // The checks on closing; false keeps the dialog open. closebox: the window's close box
  // (the values are taken after the checks).
  bool Form_QueryUnload();
  void Form_Unload();

  // --- the controls' events ---
  void optFormat_Click(int format);  // a format button chosen by the user
  void cmdOkay_Click();
  void cmdCancel_Click();
  // The window's close box: the checks as on Okay, then the values are taken.
  void closebox();
  void chkDocumentationonly_Click();
  void chkIncludetimesfield_Click();
  void chkIncludetimesinqty_Click();
  void chkSort_Click();
  void txtLinenumberstart_LostFocus();
  void txtLinenumberend_LostFocus();
  void txtALheading_GotFocus();
  void txtALheading_LostFocus();

  // The chosen format button; 0 when none.
  int chosenformat() const;

 private:
  void chooseformat(int format);
  void setcheck(choicecontrol& c, flag v) { c.value = v != 0; }
  bool close();
};

inline choicesdialog CADfrmzALinputs;
inline void resetchoicesdialog() { CADfrmzALinputs = choicesdialog{}; }
inline const int choicesdialogreset = platform::registerstatereset(&resetchoicesdialog);

// Shows the dialog modally (loaded and activated first) and returns when it is closed.
void showchoicesdialog();

struct choicesdialoghookset {
  // Runs the loaded dialog modally until it unloads. The screen fills it; tests fill it with a
  // script that works the controls and presses a button.
  platform::seam<void()> showmodal{"cad::choicesdialoghooks.showmodal"};
};
inline choicesdialoghookset choicesdialoghooks;
inline void resetchoicesdialoghooks() { choicesdialoghooks = choicesdialoghookset{}; }
inline const int choicesdialoghooksreset = platform::registerstatereset(&resetchoicesdialoghooks);

}  // namespace cad
