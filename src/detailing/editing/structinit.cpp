// The start of a structure-element or range line from an earlier line of the same code, a panel
// outline of the drawing or, for stiffeners, a panel line; and the mesh area of a picked outline.
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "functions/engine/functioncodes.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/quantities.h"

namespace detailing {

namespace {

using editing::crlf;
using editing::lineat;

std::string up(const std::string& t) { return core::ucase(core::trimvariant(t)); }

// Takes out every P, so "12P" leaves "12" to be read as a line number.
std::string withoutp(const std::string& t) { return core::replaceall(t, "P", ""); }

}  // namespace

// Fills a line only while it has no function parameters yet, so inputs already entered are not
// overwritten. It finds a source line, asks the user to confirm or change it, then copies inputs
// and dimensions as the code's traits direct.
void structureelementinit(int index) {
  if (index < 1 || index > dg.n()) return;
  if (!core::nofunctionparameters(lineat(index))) return;
  const std::string code = up(lineat(index).code);
  const functions::codetraits& traits = functions::traitsofcode(code);
  // Another code whose line may start this one (a stiffener from its panel).
  auto startsthis = [&](const std::string& other) {
    // An initfrom of 0 means that no other code can start this one.
    return traits.initfrom > 0 && functions::traitsofcode(other).index == traits.initfrom;
  };
  bool panelfromdrawing = false;
  if (code == "PANL") {
    // True only for a PANL with no other PANL above it: there is nothing to copy, so only a
    // drawing outline can start it.
    panelfromdrawing = true;
    for (int k = index - 1; k >= 1; --k)
      if (up(lineat(k).code) == "PANL") {
        panelfromdrawing = false;
        break;
      }
  }
  int source = 0;
  for (int k = index; k >= 1; --k) {
    // The edited line is skipped as its own source, except for a first panel. There the search
    // stops at once with source equal to index, which lets the prompt below run without an earlier
    // line.
    if (k == index && !panelfromdrawing) continue;
    const std::string c = up(lineat(k).code);
    if (panelfromdrawing || c == code || startsthis(c)) {
      source = k;
      break;
    }
  }
  bool confirmed = false, panelpicked = false;
  cadentity pickedpanel;
  if (source > 0) {
    // Source has the same code, or is the line itself for a first panel. A stiffener whose nearest
    // match is a panel skips this and is asked for a width further down.
    if (up(lineat(source).code) == code) {
      std::string prompt;
      const std::string pickline =
          "To initialize the Panel width, length, and openings from a pre-drawn panel, ";
      if (panelfromdrawing) {
        prompt = crlf + crlf + pickline + "type the letter P below";
      } else {
        prompt = "To Initialize this from the " + code + " on line #" + core::numstr(source) + ", then" + crlf + crlf +
                 "Press Enter" + crlf + crlf + "(or change line # below to a different line # with " + code + ")";
        if (code == "PANL")
          prompt += crlf + crlf + pickline + "add the letter P to the right, example" + core::numstr(source) + "P";
      }
      const std::string defaulttext = panelfromdrawing ? "" : core::trimvariant(core::numstr(source));
      const std::string title = code + " Initialization";
      std::string answer = up(platform::inputbox(prompt, title, defaulttext));
      std::int32_t number = 0;
      // Repeats until the answer names another line with this code or holds no number. An empty
      // box, or P alone, leaves without confirming, so no inputs are copied. A first panel leaves
      // at once, since it has no line number to check.
      for (;;) {
        if (panelfromdrawing || core::isblanktext(withoutp(answer))) break;
        const std::string digits = core::trimvariant(withoutp(answer));
        if (core::isnumeric(digits)) number = static_cast<std::int32_t>(std::floor(core::val(digits)));
        // The line itself is refused as a source, and the range test must come before the list is
        // read at that number.
        if (number != index && number >= 1 && number <= dg.n()) {
          if (up(lineat(number).code) == code) {
            source = number;
            confirmed = true;
            break;
          }
          core::playerrorsound();
          platform::msgbox("Line" + core::numstr(number) + " does not contain a " + code +
                               " function! Please try again . . .",
                           platform::okonly, "Line" + core::numstr(number) + " is Not a " + code);
        } else {
          core::playerrorsound();
          platform::msgbox("Line" + core::numstr(number) + " is invalid. Please try again . . .", platform::okonly,
                           "Line" + core::numstr(number) + " is Invalid");
        }
        answer = up(platform::inputbox(prompt, title, defaulttext));
      }
      if (code == "PANL" && !answer.empty() && answer.back() == 'P') {
        std::string none;
        codeqtyhooks.cadpickstructure(functions::codedlineat(dg.linearray, index), none, true, true, "");
        // The pick reports through the shared cq fields, not through a return value. Only a
        // lightweight polyline counts as a panel; another kind of entity leaves panelpicked false.
        if (!cq.pickedentity.empty()) {
          pickedpanel = cq.pickedentity;
          panelpicked = pickedpanel.kind == entitykind::lwpolyline;
        }
        // Emptied after use because mesharea and other users of cq would otherwise find this panel
        // outline as their own pick.
        cq.pickedentity = cadentity{};
        cq.pickedfunctioncode.clear();
      }
    }
    if (code == "STIF" && startsthis(up(lineat(source).code))) {
      const std::string answer = platform::inputbox("To Initialize this Stiffener from the panel on line #" +
                                                        core::numstr(source) + crlf + "Enter the Stiffener width below, ex 2-0",
                                                    "Stiffener Initialization", "");
      // A cancelled or zero width stays below 1, so the line is left without a start from the
      // panel.
      const std::int32_t width = core::parselength(answer);
      if (width >= 1) {
        confirmed = true;
        if (confirmed) stiffenersfrompanel(lineat(index), lineat(source), width);
      }
    }
    if (confirmed || panelpicked) {
      auto& l = lineat(index);
      const store::barline& s = lineat(source);
      // Inputs are copied slot by slot only between lines of the same code, since the slots of
      // another code need not mean the same. A stiffener started from a panel already got its
      // values from stiffenersfrompanel.
      if (up(s.code) == code) {
        if (confirmed)
          for (std::size_t k = 1; k <= 49; ++k) l.dfinputs[k] = s.dfinputs[k];
        if (panelpicked) {
          // Must follow the copy above, or the copied inputs would replace those taken from the
          // outline.
          codeqtyhooks.cadpanelinit(l, pickedpanel);
          pickedpanel = cadentity{};
        }
      }
      if (traits.initdims == functions::initdimensions::clear) l.dim.fill(0);
      // The copy is no drawn structure yet (its draw choice asks again) and takes the text
      // answers kept beside the inputs.
      if (const std::int16_t q = traits.drawchoice; q > 0) {
        l.dfinputs[static_cast<std::size_t>(q)] = 0;
        l.commentexpanded = s.commentexpanded;
      }
      // After a pick the line keeps its own dimensions instead of taking the source's.
      if (traits.initdims == functions::initdimensions::copy && !panelpicked) l.dim = s.dim;
    }
  }
  // Reached even when the user cancelled or no source was found; only the two guards at the top
  // skip it.
  copypanelid(lineat(index));
}

// Gives the side of a square with the outline's net area, openings deducted. On false, side is 0,
// so a caller cannot pick up an old value.
bool netareapicked(const cadentity& e, const std::string& title, std::int32_t& side) {
  side = 0;
  if (e.empty()) return false;
  double outer = 0, enclosed = 0;
  std::int32_t count = 0;
  if (e.hasbbox) {
    outer = e.area;
    for (const auto& o : codeqtyhooks.selectoutlinesinarea(e.x1, e.y1, e.x2, e.y2)) {
      // The search box is the outline's own, so the outline itself can be among the results;
      // counting it would deduct its whole area.
      if (o.handle == e.handle) continue;
      ++count;
      enclosed += o.area;
    }
  }
  // Without a bounding box outer is still 0 and the pick is refused here. Requiring outer above
  // enclosed also keeps net positive for the square roots below.
  if (!(outer > 0 && outer > enclosed)) return false;
  const bool imperial = settings::gs.isimperiallengths != 0;
  // Square inches to the square foot, or square millimetres to the square metre; used for the
  // report and not for the metric side.
  const double factor = imperial ? 144.0 : 1000000.0;
  const std::string unit = imperial ? "sq ft" : "sq meters";
  auto fmt = [](double v, const std::string& mask) { return core::replaceall(core::formatmask(v, mask), " ", ""); };
  std::string report = "Outer Polyline Total " + unit + " = " + fmt(outer / factor, "########.##") + crlf;
  report += std::to_string(count) + " Enclosed Polylines, Total " + unit + " = " + fmt(enclosed / factor, "#######0.00") +
            crlf + crlf;
  const double net = outer - enclosed;
  report += "Net Total " + unit + " = " + fmt(net / factor, "########.##") + crlf + crlf;
  std::int32_t suggested = 0;
  // The side in feet times 48 units to the foot gives the stored length: 14400 square inches are
  // 100 sq ft, a 10 ft side, stored as 480. Metric takes the root directly, so 4000000 gives 2000.
  if (imperial)
    suggested = core::roundtowholeinchifset(static_cast<std::int32_t>(core::roundhalfeven(std::sqrt(net / 144.0) * 48)));
  else suggested = static_cast<std::int32_t>(core::roundhalfeven(std::sqrt(net)));
  const std::string sidetext = core::replaceall(core::formatlength(suggested), " ", "");
  platform::msgbox(report + "Suggested Length and Width Inputs are:" + sidetext, platform::okonly, title);
  if (core::isblanktext(sidetext)) return false;
  // The length the user was shown, after the inch rounding and the text format.
  std::string t = sidetext;
  side = lengthcalcwrap(t);
  return true;
}

void mesharea(int index) {
  if (index < 1 || index > dg.n()) return;
  // Relies on the outline a previous pick left in cq, and does nothing for a line of another code.
  if (cq.pickedentity.empty() || up(lineat(index).code) != "MESH") return;
  std::int32_t side = 0;
  if (netareapicked(cq.pickedentity, "MESH Polyline was Picked", side)) {
    // Length and width get the same value, as the suggestion is a square.
    lineat(index).dfinputs[1] = side;
    lineat(index).dfinputs[2] = side;
  }
}

}  // namespace detailing
