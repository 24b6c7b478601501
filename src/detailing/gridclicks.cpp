// Mouse actions on the detailing grid.
#include "detailing/gridclicks.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/guidelines.h"
#include "detailing/menus/bulk.h"
#include "detailing/screenhooks.h"
#include "detailing/searches.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

namespace {

// Turns clicks on grid cells into list and drawing actions, chosen by the column clicked. The
// handlers map the grid row to a line index, and a double click that its own column does not
// finish goes on into the single-click handler. A callout range reaches cmdAutocadcall_Click
// through ag.calloutclickfirst and ag.calloutclicklast, so both must be set before that call.
// Actions that need points picked hide the screen first and show it again whether the picks
// succeed or not. Changed call numbers are shown by redrawing the page from its current top line.
const std::string crlf = "\r\n";
const std::string twolines = crlf + crlf;
std::string lead(double n) { return core::numstr(n); }
void redrawpage() { showgridpageofindex(dg.vsbCurrenttopindex.value); }

void cannotdraw(const std::string& first) {
  core::playerrorsound();
  platform::msgbox(first + twolines + "This particular Barline can not be drawn as a true callout!" + twolines +
                       "Instead, please try Right-clicking to draw this bar.",
                   platform::exclamation, "Barline can not be drawn");
}

// The bend-dimension text of a line, or "" after the refusal box.
std::string benddimsordrawable(store::barline& l) {
  // A path shorter than 6 characters means the bar cannot be drawn. The empty text returned then
  // tells both callers to stop, as the user has already been told.
  std::string dims = actionhooks.barlinebenddims(l);
  if (dims.size() < 6) {
    core::playerrorsound();
    platform::msgbox("Bend Type " + core::trimvariant(l.typ) + twolines + "This particular Bend type can not be drawn!",
                     platform::exclamation, "Bend type can not be drawn");
    return "";
  }
  return dims;
}

// Picks the insertion and the rotation point and draws; the screen is hidden meanwhile.
// True when the rotation point was picked.
bool drawbar(const std::string& dims, int index, bool ascallout, flag& busy) {
  // busy is the caller's own flag: ag.drawbarbusy for a double click, ag.rightclickbusy for a
  // right click. Each handler returns at once while its flag is set, so the same kind of click
  // cannot start a second drawing during the picks.
  busy = -1;
  actionhooks.hidescreen(true);
  point2d at, towards;
  bool picked = false;
  if (!actionhooks.cadpickpoint(at, "Draw Bar - Pick the (lower left) INSERTION POINT")) {
    core::playerrorsound();
  } else if (!actionhooks.cadpickpointfull(towards, "Draw Bar - Pick a ROTATION (alignment) POINT", at)) {
    core::playerrorsound();
  } else {
    picked = true;
    auto& l = dg.linearray[static_cast<std::size_t>(index)];
    if (ascallout) {
      // Reached only after both points were picked, so a cancelled pick leaves the existing
      // callout on the drawing.
      actionhooks.deletecalloutsfromdrawingforlines(index, index);
      // A callout needs a call number before it is drawn. A line without one takes the next free
      // number, 13 when the highest is 12.
      if (l.callno < 1) l.callno = static_cast<std::int16_t>(callnohigh() + 1);
    }
    actionhooks.caddrawbentbar(dims, l, at, towards, ascallout);
  }
  core::beepunlesssoundsoff();
  actionhooks.hidescreen(false);
  // busy is cleared only after this pause, so a click handled during it is still turned away.
  core::waitseconds(0.05f);
  busy = 0;
  return picked;
}

// Draws the line's bar as its own callout. The tests run from silent state checks to the bend
// type, so the user is asked for points only when the bar can be drawn. The line must be outside a
// function group, hold a rebar size and share its call number with no other line.
void drawbarascallout(int index) {
  if (dg.lenmodereversed || dg.calloutpickmode) return core::playerrorsound();
  auto* l = lineat(index);
  if (!l) return core::playerrorsound();
  if (l->functiongroup > 0)
    return cannotdraw("This barline is part of a function group, and therefore can not be drawn.");
  if (!materials::isrebarsize(*l)) return core::playerrorsound();
  // Differing first and last lines mean that several lines carry the number. One drawn bar would
  // then replace the callout that stands for all of them.
  if (l->callno > 0 && lastorfirstlineofcallout(l->callno, true) != lastorfirstlineofcallout(l->callno, false))
    return cannotdraw("This barline is already part of a multi-line callout, and therefore can not be drawn.");
  const std::string dims = benddimsordrawable(*l);
  if (dims.empty()) return;
  // Redrawn only after a completed pick, since only then can the line have received a new call
  // number.
  if (drawbar(dims, index, true, ag.drawbarbusy)) redrawpage();
}

void conversionutility(int row, int col) {
  std::string text = dg.zgrid.celltext(row, col);
  const auto& s = settings::gs;
  // The cell shows the job's own unit unless the length mode is reversed, so a metric job in
  // reversed mode holds imperial text.
  const bool imperialcell = (s.ismetriclengths && dg.lenmodereversed) || (s.isimperiallengths && !dg.lenmodereversed);
  const std::int32_t length = lengthcalcpick(text, imperialcell);
  if (length == 0) return;
  std::string message;
  if (imperialcell) {
    // Imperial lengths count quarter-inches: 12 inches is 48, and 48 * 25.4 / 4 = 304.8 rounds to
    // 305 mm.
    const auto mm = static_cast<std::int32_t>(core::roundhalfeven(length * 25.4 / 4));
    message = text + "  =  " + core::trimvariant(core::formatlengthinunit(mm, 0)) + "  mm";
  } else {
    // The way back gives quarter-inches: 305 * 4 * 0.03937 = 48.03 rounds to 48, which is 12
    // inches.
    const auto q = static_cast<std::int32_t>(core::roundhalfeven(length * 4 * 0.03937));
    message = text + " mm  =  " + core::trimvariant(core::formatlengthinunit(q, -1));
  }
  platform::msgbox(message, platform::okonly, "Conversion Utility");
}

}  // namespace

void zgrid_Click(int col, int row) {
  if (settings::gs.isviewonly || row < 1 || col < 1) return;
  const int index = indexofgridrow(row);
  // While a callout is being picked, a click only records lines: the first sets the start, and
  // each later one replaces the end. The current cell does not move.
  if (dg.calloutpickmode && !dg.lenmodereversed) {
    if (dg.calloutstartline == 0)
      dg.calloutstartline = index;
    else
      dg.calloutendline = index;
    return;
  }
  if (col == 5 && !dg.lenmodereversed) {
    core::beepunlesssoundsoff();
    const double now = actionhooks.timer();
    // The first click waits for its partner for less than 10 seconds. The clock restarts at
    // midnight, so a time earlier than the stored one also ends the wait, and this click then
    // counts as a first click.
    if (ag.calloutclickpending && (ag.calloutclicktime <= 0 || now - ag.calloutclicktime >= 10 || now < ag.calloutclicktime))
      ag.calloutclickpending = 0;
    const auto* l = lineat(index);
    if (!ag.calloutclickpending) {
      if (l) {
        if (l->callno == 0) {
          core::playerrorsound();
        } else {
          ag.calloutclickpending = -1;
          ag.calloutclicktime = now;
          ag.calloutclickfirst = lastorfirstlineofcallout(l->callno, true);
          ag.calloutclicklast = 0;
        }
      }
    } else {
      const int callno = l ? l->callno : 0;
      if (callno == 0) core::playerrorsound();
      // A range picked later callout first still runs from the smallest first line to the
      // largest last line of the two callouts.
      const int first = lastorfirstlineofcallout(ag.calloutclickfirst > 0 ? dg.linearray[static_cast<std::size_t>(ag.calloutclickfirst)].callno : 0, true);
      const int firstofsecond = lastorfirstlineofcallout(callno, true);
      const int lastofsecond = lastorfirstlineofcallout(callno, false);
      const int lastoffirst = lastorfirstlineofcallout(ag.calloutclickfirst > 0 ? dg.linearray[static_cast<std::size_t>(ag.calloutclickfirst)].callno : 0, false);
      int lo = first, hi = lastofsecond;
      if (callno != 0 && firstofsecond > 0 && firstofsecond < lo) lo = firstofsecond;
      if (lastoffirst > hi) hi = lastoffirst;
      ag.calloutclickfirst = lo;
      ag.calloutclicklast = hi;
      if (ag.calloutclickfirst > ag.calloutclicklast) std::swap(ag.calloutclickfirst, ag.calloutclicklast);
      actionhooks.cmdAutocadcall_Click();
    }
  }
  zactivaterowcol(row, col);
}

void zgrid_DblClick(int col, int row) {
  if (settings::gs.isviewonly || ag.drawbarbusy || row < 1 || col < 1) return;
  zactivaterowcol(row, col);
  const int index = indexofgridrow(row);
  auto* l = lineat(index);
  // Takes the whole callout as the range in one step. While a first click is pending this is
  // skipped, and zgrid_Click at the end treats the double click as the second click; on the same
  // callout that gives the same range.
  if (col == 5 && !dg.lenmodereversed && !dg.calloutpickmode && !ag.calloutclickpending) {
    if (!l || l->callno == 0) return core::playerrorsound();
    ag.calloutclickfirst = lastorfirstlineofcallout(l->callno, true);
    ag.calloutclicklast = lastorfirstlineofcallout(l->callno, false);
    ag.calloutclickpending = -1;
    actionhooks.cmdAutocadcall_Click();
    return;
  }
  if (col == 9) {
    const std::string answer = platform::inputbox("Enter Line Number to Jump To (1 to" + lead(dg.n()) + ")",
                                                  "Go Directly to a Line Number", "");
    const int v = core::numtextint16(answer);
    // An empty or out-of-range answer does not jump; the double click then ends as a plain click
    // on the cell.
    if (v >= 1 && v <= dg.n()) {
      zactivateindex(v, Leftmostcolpermode());
      return;
    }
  }
  if (col == 11 && l && !core::isblanktext(l->code) && functions::linehasfunctioncode(*l) && !iscommentline(*l))
  {
    std::string code = l->code;
    functioncodeguidelines(code);
  }
  // Reads the grid's active cell, so it depends on zactivaterowcol having run at the top.
  if (col == 18 || col == 19 || (col >= 25 && col <= 36)) conversionutility(dg.zgrid.activerow(), dg.zgrid.activecol());
  if (col == 21) drawbarascallout(index);
  zgrid_Click(col, row);
}

namespace {

void movecallout(int index) {
  auto* l = lineat(index);
  if (!l || l->callno == 0 || !l->calloutondrawing) return;
  if (refusedreadonly()) return;
  const std::string prompt = "This will move either the structure or the text callout (or both) in the drawing" +
                             twolines + "1) Move ALL callout drawing objects" + twolines +
                             "2) Move Just the Text callout" + twolines +
                             "3) Move all drawing objects, Except For the text callout" + crlf + twolines +
                             "Please enter your choice below (1-3)" + twolines;
  const std::string title = "Move " + l->code + " (Callout #" + lead(l->callno) + " starting on Line" + lead(index) + ")";
  int choice = 0;
  for (;;) {
    const std::string a = platform::inputbox(prompt, title, "1");
    if (core::isblanktext(a)) return;  // Cancel ends the question
    // Text that is no number leaves choice as it was: a first answer of "abc" keeps 0 and ends the
    // action, while 5 is out of range and brings the question back.
    if (core::isnumeric(a)) choice = core::clng32(core::val(a));
    if (choice >= 0 && choice <= 3) break;
  }
  if (choice == 0) return;
  actionhooks.hidescreen(true);
  point2d base, disp;
  if (actionhooks.cadpickpoint(base, "Move Callout - Pick a BASE POINT") &&
      actionhooks.cadpickpointfull(disp, "Move Callout - Pick a DISPLACEMENT POINT", base)) {
    const bool rang = core::sametextignorecase(l->code, "RANG") != 0;
    // The move is passed as a difference: base (10, 4) and displacement point (13, 9) give 3 and
    // 5.
    actionhooks.cadmovecallouttext(l->callno, disp.x - base.x, disp.y - base.y, choice, rang);
  } else {
    core::playerrorsound();
  }
  actionhooks.hidescreen(false);
}

void colourcallouts(int index) {
  const auto* l = lineat(index);
  if (!l) return;
  const std::string value = core::ucase(core::trimvariant(relorftext(*l)));
  if (value.empty()) return;
  if (refusedreadonly()) return;
  const int colour = actionhooks.zcolorask(ftorelfieldtext("Color the drawing objects for all lines with F field = ") + value,
                                           ftorelfieldtext("Color F Field value ") + value);
  // Indexed by call number and grown as needed, with new entries 0. Call numbers 3 and 7 give 8
  // entries, of which 3 and 7 are 1; several lines of one callout mark the same entry.
  std::vector<std::int32_t> marked(1);
  for (int i = 1; i <= dg.n(); ++i) {
    const auto& x = dg.linearray[static_cast<std::size_t>(i)];
    if (x.callno <= 0 || !core::sametextignorecase(relorftext(x), value)) continue;
    if (static_cast<int>(marked.size()) <= x.callno) marked.resize(static_cast<std::size_t>(x.callno) + 1);
    marked[static_cast<std::size_t>(x.callno)] = 1;
  }
  actionhooks.zcolororjustupdatecallouts(marked, colour);
  core::playdonesound();
}

void erasetextcallout(int index) {
  auto* l = lineat(index);
  if (!l) return;
  if (l->callno <= 0 || !l->calloutondrawing) return core::playerrorsound();
  if (refusedreadonly()) return;
  // Kept apart because the loop below may give this line a new number, while the last message must
  // name the erased one.
  const int callno = l->callno;
  if (platform::msgbox("TEXT Callout #" + lead(callno) + twolines + "ERASE from the drawing?" + twolines,
                       platform::okcancel + platform::defaultbutton2, "Erase text Callout") != platform::resok)
    return;
  const int first = lastorfirstlineofcallout(callno, true), last = lastorfirstlineofcallout(callno, false);
  actionhooks.deletecalloutsfromdrawingforlines(first, last);
  for (int i = first; i <= last && i >= 1; ++i) dg.linearray[static_cast<std::size_t>(i)].calloutondrawing = 0;
  if (last > first) {
    for (int i = first; i <= last; ++i) {
      auto& x = dg.linearray[static_cast<std::size_t>(i)];
      if (x.functiongroup <= 0) x.callno = static_cast<std::int16_t>(callnohigh() + 1);
    }
  }
  redrawpage();
  platform::msgbox("TEXT Callout #" + lead(callno) + " has just been ERASED from the drawing.", platform::okonly,
                   "Text Callout Erased");
}

}  // namespace

void zgrid_RightClick(int col, int row) {
  // View-only mode is not tested here; moving, colouring and erasing callouts each ask
  // refusedreadonly themselves.
  if (ag.rightclickbusy || row < 1 || col < 1) return;
  const int index = indexofgridrow(row);
  if (!dg.lenmodereversed && !dg.calloutpickmode) {
    switch (col) {
      case 21: {
        auto* l = lineat(index);
        if (!l) {
          core::playerrorsound();
          break;
        }
        const std::string dims = benddimsordrawable(*l);
        if (!dims.empty()) drawbar(dims, index, false, ag.rightclickbusy);
        break;
      }
      case 23: Findtextinnoteorcommentmaybereplace(); break;
      case 18:
      case 20:
        // Returning here skips the zactivaterowcol at the end, which would move the current cell
        // from the match back to the clicked row.
        if (!matchinglinesearch(row, col)) return;  // stopped at a match: that line stays current
        break;
      case 11: movecallout(index); break;
      case 5: {
        const auto* l = lineat(index);
        // A line of a function group blinks its callout even when it is not marked as drawn
        // itself.
        if (l && (l->calloutondrawing || l->functiongroup != 0) && l->callno > 0) {
          ag.rightclickbusy = -1;
          actionhooks.blinkcalloutsfromdrawingforlines(lastorfirstlineofcallout(l->callno, true),
                                                       lastorfirstlineofcallout(l->callno, false), false);
          ag.rightclickbusy = 0;
        }
        break;
      }
      case 1: colourcallouts(index); break;
      case 6: erasetextcallout(index); break;
      default: break;
    }
  }
  zactivaterowcol(row, col);
}

}  // namespace detailing
