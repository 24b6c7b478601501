/*
 * Works out figures that depend on a finished panel line: where stiffeners stand beside its
 * openings, and its net area. The area is computed in square inches for either unit system and
 * turned into square feet at the end. The totals text runs each panel through that same
 * calculation, adds up the mesh areas beside it, and leaves out a total that is zero.
 */
#include "functions/panels/structurepanel.h"

#include "core/basic.h"
#include "core/mathconst.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/panels/panel.h"
#include "functions/inputs/structureinputs.h"
#include "lines/linekinds.h"
#include "units/quantities.h"

namespace functions {

namespace {

std::int32_t input(const store::barline& line, int k) { return line.dfinputs[static_cast<std::size_t>(k)]; }

// Dimension 9 set to 1 turns the panel's dimensions 1 to 8 into zones instead of openings #5
// and #6.
bool panelzones(const store::barline& line) { return line.dim[9] == 1; }

}  // namespace

// Places a stiffener on each side of the first two openings, input 3 clear of the opening. With a
// width of 40, c = 8 and an opening of 144 starting at 200, they stand at 152 and 352. The second
// opening is measured from the right edge, so its positions are subtracted from the panel width.
void stiffenersfrompanel(store::barline& stiffenerline, const store::barline& panelline, std::int32_t width) {
  const std::int64_t w = width, c = input(panelline, 3), panelwidth = input(panelline, 1);
  std::vector<std::int64_t> positions;
  if (input(panelline, 13) > 0 && input(panelline, 14) > 0) {
    const std::int64_t left = input(panelline, 15), opening = input(panelline, 13);
    // Without room for the stiffener and its clearance beside the opening, this side is left out.
    if (left >= w + c) positions.push_back(left - w - c);
    positions.push_back(left + opening + c);
  }
  if (input(panelline, 17) > 0 && input(panelline, 18) > 0) {
    const std::int64_t right = input(panelline, 19), opening = input(panelline, 17);
    // The stiffener right of the opening needs its room between the opening and the edge.
    if (right >= w + c) positions.push_back(panelwidth - right + c);
    positions.push_back(panelwidth - right - opening - w - c);
  }
  auto& in = stiffenerline.dfinputs;
  for (std::size_t k = 1; k <= positions.size() && k <= 4; ++k) {
    // Each stiffener fills four slots in a group of six: the first takes 2 to 5, the second 8 to
    // 11. Groups without a stiffener keep what they held.
    in[6 * k - 4] = width;
    in[6 * k - 3] = core::clng32(static_cast<double>(input(panelline, 2) - 2 * c));
    in[6 * k - 2] = core::clng32(static_cast<double>(positions[k - 1]));
    in[6 * k - 1] = core::clng32(static_cast<double>(c));
  }
}

// Changes the line it is given: the quantity becomes 1 and, outside estimating, the multipliers
// are reset before the pieces are counted. Imperial inputs are quarter inches, so 960 by 1440 is
// 240 by 360 inches, or 600 square feet per piece.
double panelsquarefeet(store::barline& line) {
  const double divisor = settings::gs.isimperiallengths ? 4.0 : 1.0;
  const double h = input(line, 2) / divisor, w = input(line, 1) / divisor, peak = input(line, 48) / divisor;
  double area = 0;
  if (h != 0) {
    area = w * h;
    if (peak > 0) area += 0.5 * w * peak;
    const bool zones = panelzones(line);
    const std::string knockout = panelknockouttext(line);
    for (int k = 1; k <= 6; ++k) {
      // In the zone form these slots hold zone sizes, which must not be subtracted as openings.
      if (k >= 5 && zones) continue;
      // A knockout opening still counts as panel area.
      if (knockout.find(static_cast<char>('0' + k)) != std::string::npos) continue;
      double ow = 0, oh = 0;
      switch (k) {
        case 1:
          ow = input(line, 13), oh = input(line, 14);
          break;
        case 2:
          ow = input(line, 17), oh = input(line, 18);
          break;
        case 3:
          ow = input(line, 38), oh = input(line, 39);
          break;
        case 4:
          // A value in input 46 makes opening 4 a circle with that radius, and its width and
          // height are then ignored.
          if (input(line, 46) >= 1) {
            const double r = input(line, 46) / divisor;
            area -= r * r * core::pi;
            continue;
          }
          ow = input(line, 42), oh = input(line, 43);
          break;
        case 5:
          ow = line.dim[1], oh = line.dim[2];
          break;
        default:
          ow = line.dim[5], oh = line.dim[6];
      }
      ow /= divisor;
      oh /= divisor;
      if (ow != 0 && oh != 0) area -= ow * oh;
    }
  } else if (peak > 0) {
    area = 0.5 * w * peak;
  }
  if (!settings::gs.isimperiallengths) area /= 25.4 * 25.4;
  line.qty = 1;
  if (!settings::gs.isestimatingmode) {
    line.estmult = 1;
    line.plusminus = store::barline{}.plusminus;
  }
  return core::linetotalpieces(line) * area / 144.0;
}

std::string panelgridsquarefeettotals(const std::vector<store::barline>& lines) {
  double panels = 0, grids = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& line = lines[i];
    if (core::sametextignorecase(line.code, "PANL")) {
      // Copied because panelsquarefeet alters its line and the list must stay as it is.
      store::barline copy = line;
      panels += panelsquarefeet(copy);
    } else if (core::sametextignorecase(line.code, "GRID") || core::sametextignorecase(line.code, "GRIX")) {
      grids += lines::mesharea(line);
    }
  }
  const std::string mask = "##,###,###";
  std::string text;
  // The fraction is cut only after adding up: two panels of 600.6 show as 1,201, not 1,200.
  if (panels != 0) text = "Panels Total Square Feet = " + core::formatmask(core::wholepart(panels), mask);
  if (grids != 0) {
    if (!text.empty()) text += "\r\n\r\n";
    text += "Grid/Grix Total Square Feet = " + core::formatmask(core::wholepart(grids), mask);
  }
  return text;
}

}  // namespace functions
