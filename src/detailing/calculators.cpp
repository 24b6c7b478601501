/*
 * Works out three detailing figures: pieces over a rectangular area, a bar length less clearances,
 * and the stock bars needed for lapped runs. The first two are window models on calcwindow, which
 * keeps named, tab-numbered controls as plain data; moving focus fires lostfocus on the box just
 * left, which tidies its text and recomputes the total. Callers run load, activate, then close,
 * and close hands the total to shared state in cq or lc. The stock calculation asks for its values
 * in one input box instead and writes to the same cq total as the piece count.
 */
#include "detailing/calculators.h"

#include <cmath>
#include <cstdlib>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "bending/lengths/hookshorthand.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/calcpopup.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/stocksplit.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

// Program-wide hooks; lengthcalculatoropen shows its window through them, so they can be replaced
// without touching the arithmetic.
calculatorhookset calculatorhooks;

namespace {
constexpr int keyup = 38, keydownarrow = 40, keyenter = 13;
const std::string crlf = "\r\n";

// A string shorter than the prefix compares unequal, so no length check is needed.
bool startswith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// A double to a 32-bit whole number, halves to even; false when it does not fit.
bool tolength(double x, std::int32_t& out) { return std::isfinite(x) && core::tryint32(x, out); }
// Sums are made in 64 bits and tested here before they are narrowed, so an overflow is caught
// instead of wrapping.
bool fits32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
}  // namespace

// --- calcwindow ---

void calcwindow::add(const std::string& name, int tab, const std::string& text) {
  calccontrol c;
  c.name = name;
  c.tabindex = tab;
  c.text = text;
  controls.push_back(c);
}

// First match by name, or null. The pointer goes into the controls vector, so a later add() may
// invalidate it; the two models add controls only in their constructors.
calccontrol* calcwindow::find(const std::string& name) {
  for (auto& c : controls)
    if (c.name == name) return &c;
  return nullptr;
}

calccontrol* calcwindow::bytab(int tab) {
  for (auto& c : controls)
    if (c.tabindex == tab) return &c;
  return nullptr;
}

// Gives a reference that callers both read and assign. An unknown name yields one shared dummy
// string, emptied at each miss, so a misspelt name reads as blank and loses what is written to it.
// Assigning through this reference does not call changed(); only type() does.
std::string& calcwindow::text(const std::string& name) {
  static std::string none;
  calccontrol* c = find(name);
  if (!c) {
    none.clear();
    return none;
  }
  return c->text;
}

// A missing, hidden or disabled target, or the box that already has focus, changes nothing and
// fires no event. Otherwise focus is updated before lostfocus runs, so the handler already sees
// the new position.
void calcwindow::setfocus(int tab) {
  calccontrol* target = bytab(tab);
  if (!target || !target->visible || !target->enabled || tab == focus) return;
  calccontrol* old = bytab(focus);
  focus = tab;
  if (old) lostfocus(old->name);
}

// Stands for an edit by the user: the text is stored first because changed() may recompute and
// overwrite it. Unchanged text raises no event.
void calcwindow::type(const std::string& name, const std::string& t) {
  calccontrol* c = find(name);
  if (!c || c->text == t) return;
  c->text = t;
  changed(name);
}

// Tries the one target tab only. If that control is hidden, has a skipped name prefix or lacks the
// required prefix, focus stays put; there is no search for the next usable tab.
void calcwindow::movefocusto(int target, const std::vector<std::string>& skipped, const std::string& required) {
  for (auto& c : controls) {
    if (c.tabindex != target || !c.visible) continue;
    bool skip = false;
    for (const auto& s : skipped) skip = skip || startswith(c.name, s);
    if (skip) continue;
    if (!required.empty() && !startswith(c.name, required)) continue;
    setfocus(c.tabindex);
    return;
  }
}

// Up works from tabs 1 to 8 and Down from 0 to 7, so the arrows neither wrap nor go below tab 0.
// The key counts as handled even when the target refuses focus.
bool calcwindow::keydown(int keycode) {
  static const std::vector<std::string> skipped{"Label", "Opt"};
  if (keycode == keyup && focus >= 1 && focus <= 8) {
    movefocusto(focus - 1, skipped);
    return true;
  }
  if (keycode == keydownarrow && focus >= 0 && focus <= 7) {
    movefocusto(focus + 1, skipped);
    return true;
  }
  return false;
}

bool calcwindow::keypress(int charcode) {
  if (charcode != keyenter) return false;
  const int count = static_cast<int>(controls.size());
  // Enter steps to the next tab and wraps to 0 from the last one. This relies on tab numbers
  // running from 0 without gaps, as both constructors assign them.
  movefocusto(focus == count - 1 ? 0 : focus + 1, {"Label", "Opt"});
  return true;
}

// Parsing and formatting again gives typed lengths one standard form, so a box shows the value the
// arithmetic will read from it.
std::string normalisedlength(const std::string& text) {
  return core::trimvariant(core::formatlength(core::parselength(text)));
}

// --- the quantity calculator ---

double qtycalcfractionofspacingfcn() {
  // Share of the spacing at which the first item sits past the clearance. The customer switch
  // fixes it at a quarter; otherwise the setting decides. At 0.25 a spacing of 48 units gives a
  // first offset of 12.
  return settings::gs.iscustomerfenwisto ? 0.25 : settings::gs.parmsline442;
}

// The names are the keys that lostfocus and the recompute look up, so renaming a box here means
// renaming it there. Labels take tabs 11 to 19, after the instructions box at 10, which is
// disabled so that it cannot take focus.
qtycalcmodel::qtycalcmodel() {
  add("txtLength", 0);
  add("txtWidth", 1);
  add("txtLenspacing", 2);
  add("txtWidspacing", 3);
  add("txtClrlengthwise", 4);
  add("txtClrwidthwise", 5);
  add("txtClrfirstlengthwise", 6);
  add("txtClrfirstwidthwise", 7);
  add("txtTotalquantity", 8);
  add("cmdClose", 9, "Close");
  add("txtInstructions", 10, "Instructions");
  static const char* const labels[] = {"<< Enter Length of a Rectangular Area Here",
                                       "<< Enter Width of a Rectangular Area Here",
                                       "<< Enter Spacing (Lengthwise) Here",
                                       "<< Enter Spacing (Widthwise) Here",
                                       "<< Enter Clearance (Lengthwise) Here",
                                       "<< Enter Clearance (Widthwise) Here",
                                       "<< Place 1st item at Clearance + ? (Lengthwise)",
                                       "<< Place 1st item at Clearance + ? (Widthwise)",
                                       "Total Quantity >>"};
  for (int k = 1; k <= 9; ++k) add("Label" + std::to_string(k), 10 + k, labels[k - 1]);
  find("txtInstructions")->enabled = false;
}

void qtycalcmodel::load() {
  top = cq.qtycalcformtop;
  left = cq.qtycalcformleft;
  height = dg.screenheight - top - 720;
  instructions = "Notes about the Quantity Calculator follow:" + crlf +
                 "This calculates the piece count of items such as chairs, supports, standees." + crlf + crlf +
                 "Lengthwise Quantity is based on Lengthwise spacing, Length - clr - 1st item placment." + crlf +
                 "Widthwise Quantity is based on Widthwise spacing, Width - clr - 1st item placment." + crlf + crlf +
                 "TrilkCAD only: you can pick a polyline, possibly with enclosed openings, to give you Length and "
                 "Width automatically." +
                 crlf;
  text("txtInstructions") = instructions;
}

// Starts from the total kept in cq, so opening and closing without an entry or a pick hands the
// same number back. A picked area fills length and width, and focus goes straight to the first
// spacing box.
void qtycalcmodel::activate() {
  text("txtTotalquantity") = std::to_string(cq.qtycalctotalquantity);
  if (cq.qtycalcpickedlength > 0) {
    text("txtLength") = core::trimvariant(core::formatlength(cq.qtycalcpickedlength));
    text("txtWidth") = core::trimvariant(core::formatlength(cq.qtycalcpickedwidth));
    setfocus(2);
  }
}

// Empty when the scaled spacing does not fit 32 bits. The const_cast is needed because text()
// returns a writable reference; the spacing box is only read.
std::string qtycalcmodel::defaultfirstitem(const std::string& spacingbox) const {
  const std::int32_t spacing = core::parselength(const_cast<qtycalcmodel*>(this)->text(spacingbox));
  std::int32_t d = 0;
  if (!tolength(spacing * qtycalcfractionofspacingfcn(), d)) return "";
  return core::trimvariant(core::formatlength(d));
}

void qtycalcmodel::lostfocus(const std::string& name) {
  if (name == "txtLength" || name == "txtWidth" || name == "txtClrlengthwise" || name == "txtClrwidthwise") {
    text(name) = normalisedlength(text(name));
  } else if (name == "txtLenspacing" || name == "txtWidspacing") {
    text(name) = normalisedlength(text(name));
    // A new spacing also refreshes the matching first-item offset, but only until the user has
    // typed a digit there, so a chosen offset is not overwritten.
    const bool lengthwise = name == "txtLenspacing";
    if (!(lengthwise ? qtycalcflags.firstlengthwisetyped : qtycalcflags.firstwidthwisetyped))
      text(lengthwise ? "txtClrfirstlengthwise" : "txtClrfirstwidthwise") = defaultfirstitem(name);
  } else if (name == "txtClrfirstlengthwise" || name == "txtClrfirstwidthwise") {
    // A lone "-" asks for the default offset again. It leaves the typed flag set, so later spacing
    // changes still do not touch this box.
    if (text(name) == "-")
      text(name) = defaultfirstitem(name == "txtClrfirstlengthwise" ? "txtLenspacing" : "txtWidspacing");
    else
      text(name) = normalisedlength(text(name));
  } else {
    return;
  }
  totalqtyrecompute();
}

// Only digit keys mark a first-item box as typed; passing through it with Enter or the arrows
// keeps it following the spacing. The base class still gets the key for its Enter handling.
bool qtycalcmodel::keypress(int charcode) {
  if (charcode >= '0' && charcode <= '9') {
    const calccontrol* c = bytab(focus);
    if (c && c->name == "txtClrfirstlengthwise") qtycalcflags.firstlengthwisetyped = -1;
    if (c && c->name == "txtClrfirstwidthwise") qtycalcflags.firstwidthwisetyped = -1;
  }
  return calcwindow::keypress(charcode);
}

void qtycalcmodel::totalqtyrecompute() {
  auto v = [this](const char* n) { return static_cast<std::int64_t>(core::parselength(text(n))); };
  const std::int64_t L = v("txtLength"), W = v("txtWidth"), SL = v("txtLenspacing"), SW = v("txtWidspacing");
  const std::int64_t CL = v("txtClrlengthwise"), CW = v("txtClrwidthwise");
  const std::int64_t FL = v("txtClrfirstlengthwise"), FW = v("txtClrfirstwidthwise");
  // Until both sides and both spacings are positive, the total already shown stays as it is.
  if (L <= 0 || W <= 0 || SL <= 0 || SW <= 0) return;
  // Clearance and first-item offset are taken off at both ends. A length of 960 with clearance 12
  // and offset 24 leaves 960 - 2 * 36 = 888 to be filled at the spacing.
  const std::int64_t rl = L - 2 * (CL + FL), rw = W - 2 * (CW + FW);
  if (!fits32(CL + FL) || !fits32(2 * (CL + FL)) || !fits32(rl) || !fits32(CW + FW) || !fits32(2 * (CW + FW)) ||
      !fits32(rw))
    return;
  std::int64_t nl = functions::barsinspan(static_cast<std::int32_t>(rl), static_cast<std::int32_t>(SL));
  std::int64_t nw = functions::barsinspan(static_cast<std::int32_t>(rw), static_cast<std::int32_t>(SW));
  // Each direction counts at least one row, so clearances that use up the whole side do not bring
  // the product to zero or below.
  if (nl < 1) nl = 1;
  if (nw < 1) nw = 1;
  if (!fits32(nl * nw)) return;
  text("txtTotalquantity") = std::to_string(nl * nw);
}

// Reads the box and not a stored result, so a total typed over by the user is what gets handed
// back. Text whose value does not fit 32 bits gives 0.
void qtycalcmodel::close() {
  std::int32_t q = 0;
  if (!core::tryint32(core::val(text("txtTotalquantity")), q)) q = 0;
  cq.qtycalctotalquantity = q;
}

// --- the length calculator ---

lencalcmodel::lencalcmodel() {
  add("txtLength", 0);
  add("txtElevation1", 1);
  add("txtElevation2", 2);
  add("txtClr1", 3);
  add("txtClr2", 4);
  add("txtFactor", 5);
  add("txtTotallength", 6);
  add("cmdClose", 7, "Close");
  add("txtInstructions", 8, "Instructions");
  static const char* const names[] = {"Label1", "Label2", "Label3", "Label5", "Label6", "Label7", "Label9"};
  static const char* const labels[] = {"<< Enter Length Here",
                                       "<< (Optional) Enter one Elevation Here, example 1234.85 or 6789-6",
                                       "<< (Optional) Enter the other Elevation Here",
                                       "<< Enter one Clearance Here",
                                       "<< Enter second Clearance Here",
                                       "<< Multiply by Factor, example 1.33",
                                       "Total Length >>"};
  for (int k = 0; k < 7; ++k) add(names[k], 9 + k, labels[k]);
  find("txtInstructions")->enabled = false;
}

// Sets the open flag that close() clears, so the two must be paired. The position comes from lc,
// which the opener fills before showing the window.
void lencalcmodel::load() {
  lc.lencalcisopen = -1;
  top = lc.lencalctop;
  left = lc.lencalcleft;
  height = dg.screenheight - top - 720;
  static const char* const lines[] = {
      "Notes about the length Calculator follow:",
      "This calculates the Length of a bar or bend dimension for you.",
      "Imperial elevations such as 1234.85 and 1232.75 are valid.",
      "Enter projections (negative clearances) such as [4-6] which will add to length.",
      "The Total length is the (optional Factor) * (Length minus clearances).",
      "You can pick a polyline, arc, line, or 2  points for your initial length."};
  instructions.clear();
  for (int k = 0; k < 6; ++k) instructions += std::string(lines[k]) + crlf + (k < 5 ? crlf : "");
  text("txtInstructions") = instructions;
}

// With a picked length, focus skips the elevations and lands on the first clearance. The recompute
// then runs in either case, so the total matches the boxes from the start.
void lencalcmodel::activate() {
  if (lc.lencalcinitiallength > 0) {
    text("txtLength") = core::trimvariant(core::formatlength(lc.lencalcinitiallength));
    setfocus(3);
  }
  totallenrecompute();
}

namespace {
bool bracketed(const std::string& t) {
  return t.size() >= 2 && core::sametextignorecase(t.substr(0, 1), "[") && core::sametextignorecase(t.substr(t.size() - 1), "]");
}
// Brackets turn a clearance into a projection by negating it: [4-6] in feet and inches is 216
// quarter inches, returned as -216, and subtracting that lengthens the bar.
std::int64_t clearance(const std::string& box) {
  const std::string t = core::trimvariant(box);
  if (bracketed(t)) return -static_cast<std::int64_t>(core::parselength(t.substr(1, t.size() - 2)));
  return core::parselength(t);
}
}  // namespace

// When both elevations are filled in, their difference replaces the length box on each pass, so a
// length typed there does not last. The flag stops a nested call from starting a second pass.
void lencalcmodel::totallenrecompute() {
  if (recomputing_) return;
  recomputing_ = true;
  const std::string e1 = text("txtElevation1"), e2 = text("txtElevation2");
  if (!core::isblanktext(e1) && !core::isblanktext(e2)) {
    std::int32_t length = 0;
    if (settings::gs.isimperiallengths && (e1.find('.') != std::string::npos || e2.find('.') != std::string::npos)) {
      // A decimal point in either box makes both count as decimal feet, and 48 turns feet into
      // quarter inches: 1234.85 and 1232.75 differ by 2.1 feet, 100.8, rounded to 101. The
      // absolute value lets the elevations come in either order.
      if (!tolength(std::fabs(core::val(e1) - core::val(e2)) * 48, length)) length = 0;
    } else {
      length = static_cast<std::int32_t>(
          std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(core::parselength(e1)) - core::parselength(e2)), INT32_MAX));
    }
    text("txtLength") = core::formatlength(length);
  }
  const std::int64_t L = core::parselength(text("txtLength"));
  // For 10-0 with clearances 0-3 and [4-6], the quarter inches are 480 - 12 + 216 = 684; a factor
  // of 1.33 then gives 909.72, rounded to 910.
  std::int64_t total = L - clearance(text("txtClr1")) - clearance(text("txtClr2"));
  const double factor = core::val(text("txtFactor"));
  bool ok = fits32(total);
  // A blank, zero or negative factor means no scaling. If the sum or the scaled value does not
  // fit, the previous total and its text stay.
  if (ok && factor > 0) {
    std::int32_t scaled = 0;
    ok = tolength(static_cast<double>(total) * factor, scaled);
    total = scaled;
  }
  if (ok) {
    total_ = static_cast<std::int32_t>(total);
    // The length field has no form for a negative length; the minus sign goes before it.
    text("txtTotallength") =
        total_ < 0 ? "-" + core::trimvariant(core::formatlength(-total_)) : core::formatlength(total_);
  }
  recomputing_ = false;
}

void lencalcmodel::lostfocus(const std::string& name) {
  std::string& t = text(name);
  if (name == "txtLength") {
    t = normalisedlength(t);
  } else if (name == "txtElevation1" || name == "txtElevation2") {
    // Elevations are only trimmed: reformatting them as lengths would lose the decimal point that
    // the recompute tests for.
    t = core::trimvariant(t);
  } else if (name == "txtClr1" || name == "txtClr2") {
    t = core::trimvariant(t);
    // Only the inside is normalised and the brackets are put back, since they carry the sign.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
      t = "[" + normalisedlength(t.substr(1, t.size() - 2)) + "]";
    else
      t = normalisedlength(t);
  } else if (name == "txtFactor") {
    const double f = core::val(t);
    t = f > 0 ? core::trimvariant(core::numtext(f)) : std::string();
  } else {
    return;
  }
  totallenrecompute();
}

// Other boxes wait for lostfocus, but an edit of the total recomputes at once from the inputs.
void lencalcmodel::changed(const std::string& name) {
  if (name == "txtTotallength") totallenrecompute();
}

void lencalcmodel::close() {
  // The box shows the computed total (typing over it is undone at once); a negative total does
  // not read back from its text, so the computed value is handed back.
  const std::string shown = text("txtTotallength");
  lc.lencalcresult = total_ < 0 ? total_ : core::parselength(shown);
  lc.lencalcisopen = 0;
}

// --- the stock quantity calculator ---

void stockqtycalc(const store::barline& line) {
  // The line's bar size only selects the stock and lap offered as defaults; a blank size falls
  // back to one that suits the size system in use.
  const auto& s = settings::gs;
  std::string size = core::trimvariant(line.szgr);
  if (core::isblanktext(size)) size = s.ishardmetricsizes ? "15" : s.issoftmetricsizes ? "13" : "4";
  std::int16_t sizenumber = 0;
  if (!core::tryint16(core::val(size), sizenumber)) return core::playerrorsound();
  const std::int16_t row = core::stocklaprow(sizenumber);
  std::int32_t stock = 0, lap = 0;
  // Without a table row for the size, both defaults stay 0 and the user has to enter them.
  if (row > 0) {
    const auto& table = store::stg.stocklaptable;
    double st = table[static_cast<std::size_t>(row)][1], lp = table[static_cast<std::size_t>(row)][2];
    // The table holds metric sizes in millimetres and imperial ones in quarter inches, so mixed
    // settings need converting. 12000 mm becomes 1889.76, rounded to 1890 quarter inches; 1920
    // quarter inches (40-0) become 12192 mm.
    if (s.ishardmetricsizes && s.isimperiallengths) {
      st = st * 4 * 0.03937;
      lp = lp * 4 * 0.03937;
    } else if (!s.ishardmetricsizes && s.ismetriclengths) {
      st = st / 4 * 25.4;
      lp = lp / 4 * 25.4;
    }
    if (!tolength(st, stock)) stock = 0;
    if (!tolength(lp, lap)) lap = 0;
  }
  const std::string fallback = core::trimvariant(core::formatlength(stock)) + " , " +
                               core::trimvariant(core::formatlength(lap)) + " , 1 , 9000-0 ";
  const std::string prompt =
      "This will compute the total quantity of stock bars required given the following 4 values:" + crlf + crlf +
      "The Stock length (example 40-0)" + crlf + crlf + "The Lap length (example 2-6)" + crlf + crlf +
      "The Total quantity of bar runs (example 10)" + crlf + crlf + "The Length of one bar run (example 9000-0)" +
      crlf + crlf + crlf + "First, click to the Right in the box below" + crlf +
      "so that you do not erase the defaults, " + crlf + "then enter/modify your 4 values (separate with commas):";
  const std::string answer = platform::inputbox(prompt, "Stock Quantity: Enter your 4 values", fallback);
  // The values are read from element 1 on. Any count other than four sounds the error and leaves
  // the stored total alone, as do the later checks.
  std::vector<std::string> pieces(21);
  std::int16_t count = 0;
  core::splittextintoarray(",", answer, pieces, count);
  if (count != 4) return core::playerrorsound();
  const std::int32_t stocklen = core::parselength(pieces[1]);
  // Unlike the other lengths, the lap first goes through the hook shorthand, which is given the
  // current bar line.
  const std::int32_t laplen = core::parselength(bending::lengthshorthand(core::trimvariant(pieces[2]), line, 0));
  std::int32_t runs = 0;
  if (!core::tryint32(core::val(pieces[3]), runs)) return core::playerrorsound();
  const std::int32_t run = core::parselength(pieces[4]);
  if (!(stocklen > 0 && runs >= 1 && run > 0)) return core::playerrorsound();
  std::int32_t full = 0, shorts = 0, shortlength = 0, extra = 0;
  double feet = 0;
  functions::splitrunintostockbars(run, stocklen, laplen, full, shorts, shortlength, feet, 0, 0, extra);
  if (full == 0 && shorts == 0) return core::playerrorsound();
  std::int64_t quantity = static_cast<std::int64_t>(runs) * full;
  // Short pieces of the runs are pooled by total length and rounded up to whole stock bars: 10
  // runs with a short of 480 from stock of 1920 need 4800, which is 2 bars and a remainder, so 3
  // are added.
  if (shortlength > 0) {
    const std::int64_t cut = static_cast<std::int64_t>(runs) * shortlength;
    quantity += cut / stocklen + (cut % stocklen != 0 ? 1 : 0);
  }
  if (!fits32(quantity) || quantity < 0) return core::playerrorsound();
  cq.qtycalctotalquantity = static_cast<std::int32_t>(quantity);
}

// Dimensions sit in elements 1 to 12. The result is a flag, -1 for yes, and zero or negative
// dimensions do not count.
core::flag anydimensionpresent(const store::barline& line) {
  for (std::size_t k = 1; k <= 12; ++k)
    if (line.dim[k] > 0) return -1;
  return 0;
}

// --- the openers ---

std::int32_t lengthcalculatoropen(std::string& text) {
  text.clear();
  // Clearing the initial length keeps an earlier pick from showing up when the user declines or
  // the pick fails.
  lc.lencalcinitiallength = 0;
  if (platform::msgbox("Pick Length from CAD Drawing?", platform::yesno, "Length Calculator") == platform::resyes) {
    // The pick must not disturb a structure pick in progress.
    const std::string suffix = cq.pickedfunctioncode;
    const cadentity entity = cq.pickedentity;
    // Both fields are emptied for the pick and restored whether or not it succeeds.
    cq.pickedfunctioncode.clear();
    cq.pickedentity = cadentity{};
    std::int32_t length = 0;
    if (editinghooks.cadpicktwopoints(length)) lc.lencalcinitiallength = length;
    cq.pickedfunctioncode = suffix;
    cq.pickedentity = entity;
  }
  lc.lencalctop = dg.form.top + 0.7 * 1440;
  lc.lencalcleft = dg.form.left + 3.45 * 1440;
  // Position and initial length must be set before this, as load() and activate() read them. The
  // result is read right after, so the hook has to return only once the window has closed.
  calculatorhooks.showlencalc();
  // Callers get no negative length; a total below zero comes back as 0.
  return lc.lencalcresult < 0 ? 0 : lc.lencalcresult;
}

// Runs the same steps as the window but without a screen, so the stored total passes through the
// boxes and back to cq.
void runqtycalcheadless() {
  qtycalcmodel m;
  m.load();
  m.activate();
  m.close();
}

// With no entries made, the result is the initial length, if one was picked, after a round trip
// through its text.
void runlencalcheadless() {
  lencalcmodel m;
  m.load();
  m.activate();
  m.close();
}

// Puts the default hooks back, dropping any that were installed.
void resetcalculatorhooks() { calculatorhooks = calculatorhookset{}; }


}  // namespace detailing
