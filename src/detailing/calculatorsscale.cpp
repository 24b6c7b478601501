#include "detailing/calculatorsscale.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/calculatorskeys.h"
#include "detailing/gridstate.h"
#include "platform/os.h"
#include "settings/remembered.h"
#include "units/lengths.h"

namespace detailing {

namespace {
constexpr int keyup = 38, keydownarrow = 40, keyenter = 13;
const char* const inchmark = "\"";

struct papersize {
  const char* name;
  const char* width;
  const char* length;
  const char* mmwidth;
  const char* mmlength;
};
constexpr std::array<papersize, 19> sizes{{
    {"", "", "", "", ""},
    {"ARCH A", "9", "12", "229", "305"},
    {"ARCH B", "12", "18", "305", "457"},
    {"ARCH C", "18", "24", "457", "610"},
    {"ARCH D", "24", "36", "610", "914"},
    {"ARCH E", "36", "48", "914", "1219"},
    {"ARCH E1", "30", "42", "762", "1067"},
    {"ARCH E2", "26", "38", "660", "965"},
    {"ARCH E3", "27", "39", "686", "991"},
    {"", "", "", "", ""},
    {"LETTER", "8.5", "11", "216", "279"},
    {"LEGAL", "8.5", "14", "216", "356"},
    {"TABLOID", "11", "17", "279", "432"},
    {"", "", "", "", ""},
    {"ISO A0", "33.1", "46.8", "841", "1189"},
    {"ISO A1", "23.4", "33.1", "594", "841"},
    {"ISO A2", "16.5", "23.4", "420", "594"},
    {"ISO A3", "11.7", "16.5", "297", "420"},
    {"ISO A4", "8.3", "11.7", "210", "297"},
}};

// The extent as feet and inches with their marks; from 1000 feet on written out in full (the
// length field would cut its last inch digit).
std::string extenttext(std::int32_t qi) {
  if (qi < 1000 * 48) return core::feetinchmarktext(core::formatlength(qi));
  const std::int32_t feet = qi / 48, rest = qi % 48, inches = rest / 4, quarter = rest % 4;
  std::string field = std::to_string(feet) + "-" + (inches < 10 ? "0" : "") + std::to_string(inches) +
                      (quarter ? std::to_string(quarter) : std::string(" "));
  return core::feetinchmarktext(field);
}

bool whole(double x) { return std::fabs(x - std::round(x)) < 1e-9; }
}  // namespace

std::vector<std::string> papersizeslistbuild() {
  std::vector<std::string> rows;
  for (const auto& p : sizes) {
    if (*p.name == '\0') {
      rows.emplace_back();
      continue;
    }
    std::string row = core::padright(p.name, 8) + "(" + p.width + "x" + p.length + ")";
    const std::size_t run = row.size() + 2 < 22 ? 22 - row.size() - 2 : 1;
    row += " " + std::string(run, '_') + " ";
    row += std::string("[") + p.mmwidth + "x" + p.mmlength + (std::string(p.mmlength).size() >= 4 ? "" : " ") + "mm]";
    rows.push_back(row);
  }
  return rows;
}

scalecalcmodel::scalecalcmodel() {
  add("txtPaperwidth", 0, "Paper Width Inches");
  add("txtPaperlength", 1, "Paper Length");
  add("txtMarginleftandright", 2, "Example .5");
  add("txtMargintopandbottom", 3, "Example .5 ");
  add("txtTitleblockwidthinches", 4, "Example 2.5");
  add("txtScalenominal", 5, "");
  add("txtScalefactor", 6, "Scale Factor");
  add("cmdPrintthisscreen", 7, "Print Screen");
  add("lstPapersizes", 8);
  add("cmdRecalculate", 9, "Re-Calculate");
  add("Label1", 10, "Paper (or viewport) Width Inches");
  add("txtFullscaledrawingdimensions", 11, "Full Scale Drawing Dimensions");
  add("Label2", 12, "Full Scale Drawing Dimensions which will fit this size paper at this particular scale");
  add("Frame1", 13);
  add("optPortrait", 14, "Portrait");
  add("optLandscape", 15, "Landscape");
  add("Label3", 16, "Paper (or viewport) Length");
  add("Label4", 17, "Margin Left, Right, Inches");
  add("Label5", 18, "Margin Top, Bottom");
  add("Label6", 19, "Title Block Width, Inches");
  add("Frame2", 20);
  add("optTitleblockrightleft", 21, "Title Block Right/Left");
  add("optTitleblocktopbottom", 22, "Title Block Top/Bottom");
  add("Label7", 23, std::string("Scale Nominal, example: 1/8") + inchmark);
  add("Label8", 24, "Scale Factor numeric, example: 96");
  add("chkViewportignoremargins", 25, "Ignore Margins (Viewport only)");
}

void scalecalcmodel::load() {
  auto& s = settings::gs;
  savedimperial_ = s.isimperiallengths;
  savedmetric_ = s.ismetriclengths;
  s.isimperiallengths = -1;
  s.ismetriclengths = 0;
  loaded_ = true;
  left = 0;
  top = 0;
  width = dg.screenwidth * 0.875;
  height = dg.screenheight * 0.6;
  portrait = false;
  landscape = true;
  titletop = false;
  titleright = true;
  papersizes = papersizeslistbuild();
}

void scalecalcmodel::activate() {
  setfocus(0);
  if (settingsread_) return;
  settingsread_ = true;
  std::array<std::string, 7> texts{};
  std::array<core::flag, 5> flags{};
  settings::readscalecalcparms(texts, flags);
  if (core::isblanktext(texts[0]) && core::isblanktext(texts[6])) return;
  static const char* const boxes[] = {"txtPaperwidth",         "txtPaperlength",           "txtMarginleftandright",
                                      "txtMargintopandbottom", "txtTitleblockwidthinches", "txtScalenominal",
                                      "txtScalefactor"};
  for (int k = 0; k < 7; ++k) type(boxes[k], texts[static_cast<std::size_t>(k)]);
  // As the option buttons take a value: a selected one clears its sibling, a cleared one only
  // itself.
  auto setoption = [this](bool& self, bool& sibling, bool value) {
    if (value) {
      self = true;
      sibling = false;
      text("txtFullscaledrawingdimensions").clear();
    } else {
      self = false;
    }
  };
  setoption(portrait, landscape, flags[0] != 0);
  setoption(landscape, portrait, flags[1] != 0);
  if (flags[2]) {
    ignoremargins = true;
    text("txtFullscaledrawingdimensions").clear();
  }
  setoption(titleright, titletop, flags[3] != 0);
  setoption(titletop, titleright, flags[4] != 0);
}

void scalecalcmodel::queryunload() {
  if (loaded_) {
    settings::gs.isimperiallengths = savedimperial_;
    settings::gs.ismetriclengths = savedmetric_;
    loaded_ = false;
  }
  const std::array<std::string, 7> texts{text("txtPaperwidth"),         text("txtPaperlength"),
                                         text("txtMarginleftandright"), text("txtMargintopandbottom"),
                                         text("txtTitleblockwidthinches"), text("txtScalenominal"),
                                         text("txtScalefactor")};
  const std::array<core::flag, 5> flags{core::toflag(portrait), core::toflag(landscape), core::toflag(ignoremargins),
                                        core::toflag(titleright), core::toflag(titletop)};
  // The untouched placeholder (in any case) is no paper width worth keeping.
  if (core::lcase(texts[0]).find("paper") == std::string::npos) settings::writescalecalcparms(texts, flags);
  settingsread_ = false;
}

void scalecalcmodel::recalculate() {
  double W = core::val(text("txtPaperwidth")) * 4, L = core::val(text("txtPaperlength")) * 4;
  const double F = core::val(text("txtScalefactor"));
  const double ML = core::val(text("txtMarginleftandright")) * 4, MT = core::val(text("txtMargintopandbottom")) * 4;
  const double T = core::val(text("txtTitleblockwidthinches")) * 4;
  if (W <= 0 || L <= 0 || F <= 0) return core::playerrorsound();
  if (landscape) std::swap(W, L);
  double H = core::roundhalfeven(W * F), V = core::roundhalfeven(L * F);
  if (!ignoremargins) {
    H = core::roundhalfeven(H - 2 * ML * F);
    V = core::roundhalfeven(V - 2 * MT * F);
    if (titleright) H = core::roundhalfeven(H - T * F);
    else V = core::roundhalfeven(V - T * F);
  }
  std::int32_t h = 0, v = 0;
  const double mmh = core::wholepart(W * F * 25.4 / 4 + 0.5), mmv = core::wholepart(L * F * 25.4 / 4 + 0.5);
  // Extents a 32-bit length cannot hold are refused as the other bad inputs are.
  if (!core::tryint32(H, h) || !core::tryint32(V, v) || !std::isfinite(mmh) || !std::isfinite(mmv))
    return core::playerrorsound();
  std::string result = extenttext(h) + " Horizontal x " + extenttext(v) + " Vertical" + "  (" + core::numtext(mmh) +
                       " x " + core::numtext(mmv) + " mm)";
  if (ignoremargins) result += "   Margins Ignored";
  text("txtFullscaledrawingdimensions") = result;
  core::playdonesound();
}

void scalecalcmodel::pickpapersize(int row) {
  if (row < 0 || row >= static_cast<int>(papersizes.size())) return;
  const std::string r = papersizes[static_cast<std::size_t>(row)];
  if (core::isblanktext(r)) return;
  std::string width, length;
  const auto open = r.find('(');
  if (open != std::string::npos && open >= 1) {
    const std::string after = r.substr(open + 1);
    const auto x = after.find('x');
    if (x != std::string::npos && x >= 1) {
      width = after.substr(0, x);
      const std::string rest = after.substr(x + 1);
      const auto close = rest.find(')');
      if (close != std::string::npos && close >= 1) length = rest.substr(0, close);
    }
  }
  if (core::val(width) > 0) type("txtPaperwidth", width);
  if (core::val(length) > 0) {
    type("txtPaperlength", length);
    core::playdonesound();
  }
  text("txtFullscaledrawingdimensions").clear();
}

void scalecalcmodel::nominaltofactor() {
  const std::string t = text("txtScalenominal");
  const auto slash = t.find('/');
  if (slash == std::string::npos || slash == 0) return;
  const double numerator = core::val(t.substr(0, slash)), denominator = core::val(t.substr(slash + 1));
  if (numerator > 0 && denominator > 0) type("txtScalefactor", core::numtext(12 / (numerator / denominator)));
}

void scalecalcmodel::computetxtscalenominalfromtxtscalefactor() {
  const double f = core::val(text("txtScalefactor"));
  if (f < 12) {
    type("txtScalenominal", "");
    return;
  }
  const double q = 12 / f;
  for (int k = 0, d = 1; k <= 5; ++k, d *= 2) {
    if (!whole(q * d)) continue;
    type("txtScalenominal",
         k == 0 ? std::string("1") + inchmark : core::numtext(std::round(q * d)) + "/" + std::to_string(d) + inchmark);
    return;
  }
}

void scalecalcmodel::clickoption(const std::string& name) {
  if (name == "optPortrait") portrait = true, landscape = false;
  else if (name == "optLandscape") landscape = true, portrait = false;
  else if (name == "optTitleblockrightleft") titleright = true, titletop = false;
  else if (name == "optTitleblocktopbottom") titletop = true, titleright = false;
  else if (name == "chkViewportignoremargins") ignoremargins = !ignoremargins;
  else return;
  text("txtFullscaledrawingdimensions").clear();
}

void scalecalcmodel::printthisscreen() {
  core::flag active = -1;
  pressprintscreenkey(active);
  for (int k = 0; k < 100; ++k) platform::processevents();
  calculatorhooks.printclipboardpicture();
}

bool scalecalcmodel::keydown(int keycode) {
  static const std::vector<std::string> skipped{"Label", "Opt", "cHK"};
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

bool scalecalcmodel::keypress(int charcode) {
  if (charcode != keyenter) return false;
  movefocusto(focus == 6 ? 0 : focus + 1, {}, "txt");
  return true;
}

void scalecalcmodel::lostfocus(const std::string& name) {
  if (name == "txtScalenominal") nominaltofactor();
  if (name == "txtScalefactor") computetxtscalenominalfromtxtscalefactor();
}

void scalecalcmodel::changed(const std::string& name) {
  if (name == "txtScalefactor") {
    text("txtFullscaledrawingdimensions").clear();
    computetxtscalenominalfromtxtscalefactor();
  } else if (name == "txtPaperwidth" || name == "txtPaperlength" || name == "txtMarginleftandright" ||
             name == "txtMargintopandbottom" || name == "txtTitleblockwidthinches" || name == "txtScalenominal") {
    text("txtFullscaledrawingdimensions").clear();
  }
}

}  // namespace detailing
