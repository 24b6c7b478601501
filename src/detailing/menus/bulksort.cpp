/*
 * Holds the state and events of the sort options dialog and asks the sort question before a bar
 * list printout. Opening loads the saved switches into gs, keeps a copy of them and turns them
 * into ticks and selections. Clicks change those, and some clicks write to gs at once. Closing
 * either writes every tabled switch from the controls and saves them, or puts the copy back.
 * Answers that are not settings leave through functions::sortnotchosen and
 * functions::sortcancelled. Form_Activate has to run before a click or a close, since it fills
 * both the controls and the copy.
 */
#include "detailing/menus/bulksort.h"

#include <utility>

#include "core/basic.h"
#include "data/settingsstate.h"
#include "functions/engine/sort.h"
#include "lines/linekinds.h"
#include "platform/dialogs.h"
#include "settings/remembered.h"

namespace detailing {

namespace {

using settings::gs;

// Each control that stands for a switch, with its switch.
const std::vector<std::pair<std::string, std::int16_t*>>& controlswitches() {
  // The table holds addresses, not values, so building it once is enough: each use reads or writes
  // the switch as it stands then. The order counts too, because opened_ is matched to this table
  // by position alone.
  static const std::vector<std::pair<std::string, std::int16_t*>> t = {
      {"optSortbymark", &gs.issortbymark},
      {"optSortallbentfirst", &gs.issortallbentfirst},
      {"optSortallstrfirst", &gs.issortallstrfirst},
      {"optSortbysizestrfirst", &gs.issortbysizestrfirst},
      {"optSortbylengthwithinsizemixingbentandstr", &gs.issortbylengthwithinsize},
      {"chkVarygroupsort", &gs.isvarygroupmessages},
      {"chkSortallnonemptyepfieldlinesfirst", &gs.issortepoxyfirst},
      {"chkDotsort", &gs.isdotsort},
      {"chkSortallmarkedbeforeallnonmarked", &gs.issortmarkedfirst},
      {"chkSortbycutlengthnottaglength", &gs.issortbycutlength},
      {"chkSortallmeshandaccessoriesfirst", &gs.issortmeshfirst},
  };
  return t;
}

std::int16_t* switchof(const std::string& control) {
  for (const auto& [name, sw] : controlswitches())
    if (name == control) return sw;
  // Null is a normal answer: chkSortnot, optSortbylength and optSortbysize have no switch of their
  // own, so callers test the pointer before using it.
  return nullptr;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& x : v)
    if (x == s) return true;
  return false;
}

}  // namespace

platform::seam<void(sortoptionsform& form)> showsortoptionsform{"detailing::showsortoptionsform"};

const std::vector<std::string>& sortoptionsform::checkboxes() {
  static const std::vector<std::string> v = {
      "chkSortnot",          "chkVarygroupsort", "chkSortallnonemptyepfieldlinesfirst", "chkDotsort",
      "chkSortallmarkedbeforeallnonmarked", "chkSortbycutlengthnottaglength", "chkSortallmeshandaccessoriesfirst"};
  return v;
}
const std::vector<std::string>& sortoptionsform::frame1options() {
  static const std::vector<std::string> v = {"optSortbylength", "optSortbymark"};
  return v;
}
const std::vector<std::string>& sortoptionsform::frame2options() {
  static const std::vector<std::string> v = {"optSortallbentfirst", "optSortallstrfirst", "optSortbysize",
                                             "optSortbysizestrfirst", "optSortbylengthwithinsizemixingbentandstr"};
  return v;
}

const std::map<std::string, std::string>& sortoptionscaptions() {
  static const std::map<std::string, std::string> m = {
      {"frmSortoptions", "Sort Options"},
      {"chkSortnot", "Do NOT Sort"},
      {"cmdCancel", "Cancel"},
      {"cmdOkay", "Okay"},
      {"optSortbylength", "Sort By Length"},
      {"optSortbymark", "Sort By Mark"},
      {"optSortallbentfirst", "Sort by placing all bent bars first, then all straight bars"},
      {"optSortallstrfirst", "Sort by placing all straight bars first, then all bent bars"},
      {"optSortbysize", "Sort by size; bent 8, str 8, bent 7, str 7, bent 6, str 6, etc."},
      {"optSortbysizestrfirst", "Sort by size; str 8, bent 8, str 7, bent 7, str 6, bent 6, etc."},
      {"optSortbylengthwithinsizemixingbentandstr", "Sort by Length within Size, Mixing Bent and Straight together"},
      {"chkVarygroupsort", "Keep all varying bars grouped together"},
      {"chkSortallnonemptyepfieldlinesfirst", "Group together all lines with the EP field not empty (Epoxy bars) "},
      {"chkDotsort", "DOT Sort - sorts by mark (ignoring size prefix within the mark)"},
      {"chkSortallmarkedbeforeallnonmarked", "All Bars are Straight: Sort all Marked bars before all Unmarked bars"},
      {"chkSortbycutlengthnottaglength", "Sort by CUT length instead of Tag length"},
      {"chkSortallmeshandaccessoriesfirst", "Sort all Mesh and Accessories items first, followed by rebar items"},
  };
  return m;
}

sortoptionsform::sortoptionsform() {
  // These three lists fix the names that enabled knows. A control left out of them would be
  // refused by click and passed over by zenable.
  for (const auto& v : {checkboxes(), frame1options(), frame2options()})
    for (const auto& c : v) {
      value[c] = false;
      enabled[c] = true;
    }
}

void sortoptionsform::Form_Activate() {
  functions::sortnotchosen = 0;
  functions::sortcancelled = 0;
  value["chkSortnot"] = false;
  // The saved options are read before the copy is taken, so a Cancel returns to the saved options
  // and not to what gs held before the dialog opened.
  settings::readsortoptions();
  opened_.clear();
  for (const auto& [name, sw] : controlswitches()) opened_.push_back(*sw);
  for (const auto& o : frame2options()) value[o] = false;
  // Several of these switches may be on at once, and the first in this chain wins. With
  // issortbysizestrfirst and issortallbentfirst both -1, optSortbysizestrfirst is selected, and
  // Okay then writes 0 to the other one. With all four off, optSortbysize is what remains.
  const char* chosen = gs.issortbylengthwithinsize ? "optSortbylengthwithinsizemixingbentandstr"
                       : gs.issortbysizestrfirst   ? "optSortbysizestrfirst"
                       : gs.issortallbentfirst     ? "optSortallbentfirst"
                       : gs.issortallstrfirst      ? "optSortallstrfirst"
                                                   : "optSortbysize";
  value[chosen] = true;
  // One switch drives both buttons of this group, so exactly one of them is selected whatever
  // number the switch holds.
  value["optSortbymark"] = gs.issortbymark != 0;
  value["optSortbylength"] = gs.issortbymark == 0;
  for (const auto& c : checkboxes())
    if (auto* sw = switchof(c)) value[c] = *sw != 0;
  zenable();
}

void sortoptionsform::zenable() {
  // Changes only what can be clicked. Ticks that become disabled keep their value, and Okay still
  // writes them to their switches.
  const bool free = gs.isdotsort == 0;
  for (auto& [name, on] : enabled) on = name == "chkSortnot" || name == "chkDotsort" || free;
}

void sortoptionsform::click(const std::string& control, bool on) {
  // The count comes first because enabled[control] would add an unknown name to the map.
  if (!enabled.count(control) || !enabled[control]) return;
  for (const auto* group : {&frame1options(), &frame2options()}) {
    if (!contains(*group, control)) continue;
    if (!on) return;  // an option button is cleared only by selecting another
    // An option button changes only the shown selection. Its switch in gs follows in unload, so gs
    // is not up to date for these while the dialog is open.
    for (const auto& o : *group) value[o] = o == control;
    return;
  }
  value[control] = on;
  // On is stored as -1 and off as 0; readers here test for nonzero.
  const std::int16_t f = on ? -1 : 0;
  if (control == "chkSortnot") functions::sortnotchosen = f;
  else if (control == "chkDotsort") {
    gs.isdotsort = f;
    zenable();
  } else if (control != "chkVarygroupsort") {
    // These boxes write their switch at once, and a Cancel undoes that from opened_.
    // chkVarygroupsort is held back: its tick reaches gs only when unload writes all switches.
    if (auto* sw = switchof(control)) *sw = f;
  }
}

void sortoptionsform::cmdOkay_Click() { unload(false); }

void sortoptionsform::cmdCancel_Click() {
  functions::sortcancelled = -1;
  unload(true);
}

void sortoptionsform::closebox() { unload(false); }

void sortoptionsform::unload(bool cancelled) {
  // Only the first close counts. A close box event that follows Cancel must not save the choices
  // that were just dropped.
  if (closed) return;
  closed = true;
  if (cancelled) {
    // A cancelled dialog keeps neither the shown choices nor the file: the switches go back to
    // what it opened with.
    std::size_t i = 0;
    // Walks the table in the same order as Form_Activate did when it filled opened_. The size test
    // covers a form that was never activated, where there is nothing to put back.
    for (const auto& [name, sw] : controlswitches())
      if (i < opened_.size()) *sw = opened_[i++];
    return;
  }
  // Writing the whole table clears the switches of buttons not selected. With optSortbysize
  // selected, the other four of its group are all stored as 0.
  for (const auto& [name, sw] : controlswitches()) *sw = value[name] ? -1 : 0;
  settings::writesortoptions();
}

void frmSortoptions() {
  sortoptionsform form;
  form.Form_Activate();
  showsortoptionsform(form);
  if (!form.closed) form.closebox();
}

void resetsortoptionsdialog() { showsortoptionsform = nullptr; }

void Sortandaccumulatemaybe(std::vector<store::barline>& lines) {
  // Cleared first, so that a Cancel left over from an earlier sort is not taken for an answer to
  // this question.
  functions::sortcancelled = 0;
  const std::string title = "Sort & Accumulate";
  const bool cad = gs.cadproductmode != 0;
  const std::string first = cad ? "Sorting is strongly recommended before Bar List Printing"
                                : "Sorting will permanently change this barlist file; Sorting is strongly recommended "
                                  "before Tag Printing, and Load List Printing";
  const auto answer = platform::msgbox(first + "\r\n" + "Do you want to Sort this Barlist?",
                                       platform::yesnocancel + platform::question, title);
  // No and Cancel both leave the lines unsorted; only Cancel raises the flag, which lets the
  // caller tell them apart.
  if (answer == platform::rescancel) functions::sortcancelled = -1;
  if (answer != platform::resyes) return;
  // The warning about zero quantity lines is skipped in cadproductmode. Elsewhere the second
  // button, No, is the default, so pressing Enter without reading does not erase lines.
  if (!cad) {
    const std::int16_t zero = lines::countzeroquantitylines(lines);
    if (zero != 0 &&
        platform::msgbox("There are" + core::numstr(zero) +
                             " lines with zero quantity. Sorting will ERASE these lines! Sort Anyway?",
                         platform::yesnocancel + platform::exclamation + platform::defaultbutton2,
                         title) != platform::resyes)
      return;
  }
  functions::sortaccumulatelines(lines, 1);
}

}  // namespace detailing
