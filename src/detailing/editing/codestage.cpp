// A function code typed into the Code column: the placement in a function group, the spiral
// quantity, the size prompt with its pick-and-draw suffix and the material check, the range
// outline and its openings, and the completion (input grid, structure in the drawing, bars
// generated and inserted).
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/comments.h"
#include "detailing/editing/codeqty.h"
#include "functions/engine/markgenerated.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "data/materialsstate.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "settings/prefscreens.h"
#include "units/sizes.h"

namespace detailing {

void structureelementinit(int index);  // structinit.cpp

namespace {

using editing::crlf;
using editing::lineat;

std::string tv(const std::string& t) { return core::trimvariant(t); }
std::string up(const std::string& t) { return core::ucase(core::trimvariant(t)); }
bool endswith(const std::string& t, const std::string& s) {
  return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// CAD preference line n is not "N" (on by default).
bool cadprefnotno(int n) {
  if (!settings::prefscreenhooks.cadparmslines) return true;
  auto& lines = settings::prefscreenhooks.cadparmslines();
  if (n < 1 || n >= static_cast<int>(lines.size())) return true;
  return !core::sametextignorecase(core::mid(lines[static_cast<std::size_t>(n)], 41), "N");
}

void waitrewrite(int index) {
  core::waitseconds(0.2f);
  arraylinetogridrow(index);
  core::waitseconds(0.2f);
}

// The size names a mesh sheet or roll.
bool ismeshsize(const std::string& size) {
  const std::int16_t m = materials::materialindexbysize(size);
  return m >= 1 && up(materials::mg.materials[static_cast<std::size_t>(m)].category).rfind('M', 0) == 0;
}

// A mesh line takes a sheet or roll size, every other function a bar size.
bool sizeofthekindcodetakes(const std::string& code, const std::string& size) {
  return ismeshsize(size) == (code == "MESH");
}

// The size hint and suffix rules of a code.
struct codegroup {
  std::string hint;
  std::vector<std::string> suffixes;
  std::vector<std::string> hintlines;
};

// The size an example of the size box shows for an imperial bar number: the number itself in
// an imperial job, else the job's metric size for it (the hard metric one for the next bar up
// where none stands for it), so that the example is a size the job takes.
std::string examplesize(std::int16_t bar) {
  const auto& g = settings::gs;
  if (g.issoftmetricsizes) return core::numtext(core::softmetricsizeforbar(bar));
  if (g.ishardmetricsizes)
    for (std::int16_t metric : {10, 15, 20, 25, 30, 35, 45, 55})
      if (core::sizenumberformode(metric, "H") >= bar) return core::numtext(metric);
  return core::numtext(bar);
}

codegroup groupofcode(const functions::codetraits& t) {
  const std::vector<std::string> four = {"Add P to Pick An Entity, example " + examplesize(5) + "P",
                                         "Add PD to Pick An Entity and Draw bars, example " + examplesize(11) + "PD",
                                         "Add D to Draw Structure, example " + examplesize(3) + "D",
                                         "Add DD to Draw Structure and Draw bars, example " + examplesize(4) + "DD"};
  switch (t.picks) {
    case functions::pickchoices::all:
      return {t.sizesuffix, {"P", "PD", "D", "DD"}, four};
    case functions::pickchoices::drawonly:
      return {t.sizesuffix, {"D", "DD"}, {four[2], four[3]}};
    case functions::pickchoices::mesh:
      return {t.sizesuffix, {"P"}, {"Add P to Pick a Polyline, example SW2.1P"}};
    case functions::pickchoices::range:
      return {t.sizesuffix,
              {"PD"},
              {"RANG: You will Pick a Polyline, bars will be Drawn", "",
               "Add PO to Pick Opgs to ignore (bars run thru), ex " + examplesize(4) + "PO"}};
    case functions::pickchoices::none:
      break;
  }
  return {};
}

std::string sizeprompt(const std::string& code, const codegroup& g) {
  std::string p = "Size/Grade needs to be entered now." + crlf + crlf + "Please Enter Bar Size Below:" + crlf + crlf;
  if (!g.hint.empty()) p += "For " + code + g.hint + crlf + crlf;
  for (const auto& h : g.hintlines) p += h + crlf;
  return p;
}

// An opening's handle as the signed 32-bit number of its hexadecimal text; false when the text
// is no hexadecimal number of at most 8 digits.
bool handlenumber(const std::string& handle, std::int32_t& value) {
  const std::string h = up(handle);
  if (h.empty() || h.size() > 8) return false;
  std::uint32_t v = 0;
  for (char ch : h) {
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  value = static_cast<std::int32_t>(v);
  return true;
}

// The range outline checks, the optional start from an earlier range line and the openings.
void rangpicked(const functions::codedline& at, std::string& sizetext) {
  const int index = at.index;
  auto& l = lineat(index);
  cadentity& e = cq.pickedentity;
  if (e.empty()) {
    core::playerrorsound();
    platform::msgbox("Range Function: you must pick a structure", platform::okonly, "");
    l.szgr = core::padright("", 12);
    return;
  }
  if (e.kind == entitykind::circle) {
  } else if (e.kind == entitykind::lwpolyline) {
    if (!e.closed) {
      if (codeqtyhooks.closepolyline(e)) {
        e.closed = true;
      } else {
        core::playerrorsound();
        platform::msgbox("Range Function: this polyline is NOT CLOSED." + crlf + crlf + "Either CLOSE IT, and try again," +
                             crlf + "--OR--" + crlf + "Pick a Different, valid structure," + crlf +
                             "namely either a circle or a Closed lightweight polyline",
                         platform::okonly, "");
        l.szgr = core::padright("", 12);
      }
    }
  } else {
    core::playerrorsound();
    platform::msgbox("Range Function: you must pick a valid structure (circle or lightweight polyline)", platform::okonly,
                     "");
    l.szgr = core::padright("", 12);
  }
  const double minimum = 8.0 * (settings::gs.isimperiallengths ? 1 : 25);
  const double w = e.hasbbox ? std::fabs(e.x2 - e.x1) : 0, h = e.hasbbox ? std::fabs(e.y2 - e.y1) : 0;
  if (w < minimum || h < minimum) {
    core::playerrorsound();
    platform::msgbox("Range Function: Polyline too small; please try again with a larger polyline",
                     platform::okonly + platform::critical, "Structure too small");
    l.szgr = core::padright("", 12);
  }
  if (!core::isblanktext(lineat(index).szgr) && cadprefnotno(116)) structureelementinit(index);
  if (cq.openingsrequested && !core::isblanktext(lineat(index).szgr)) {
    const cadentity outline = cq.pickedentity;
    core::beepunlesssoundsoff();
    for (int k = 1; k <= 12; ++k) {
      cq.pickedentity = cadentity{};
      codeqtyhooks.cadpickstructure(at, sizetext, true, false,
                                    "Opening" + core::numstr(k) + " Pick next Opening to ignore (bars run thru)");
      if (cq.pickedentity.empty()) break;
      std::int32_t v = 0;
      // A handle that is no 32-bit number leaves no stale opening behind in its slot.
      if (handlenumber(cq.pickedentity.handle, v)) {
        lineat(index).dim[static_cast<std::size_t>(k)] = v;
      } else {
        lineat(index).dim[static_cast<std::size_t>(k)] = 0;
        core::playerrorsound();
      }
      core::beepunlesssoundsoff();
    }
    cq.pickedentity = outline;
  }
}

// A size of another kind than the function takes, looked up as `size` and named to the user
// as `typed`: refused with a message, and true.
bool refusedsizeofotherkind(const std::string& code, const std::string& typed, const std::string& size) {
  // A mesh line's size is a sheet or roll: a bar size would leave it no mesh to count. Every
  // other function lays bars: a sheet size would give it bars no stock or weight fits.
  if (sizeofthekindcodetakes(code, size)) return false;
  core::playerrorsound();
  if (code == "MESH")
    platform::msgbox(typed + " is not a mesh size" + functions::traitsofcode(code).sizesuffix, platform::okonly,
                     "Detailing Function: MESH");
  else
    platform::msgbox(typed + " is a mesh size: the " + code + " function lays bars." + crlf + crlf +
                         "Please enter a bar size, example " + examplesize(5),
                     platform::okonly, "Detailing Function: " + code);
  return true;
}

// The size loop of a calculation function. False: the edit ends at the epilogue.
bool sizeentry(const functions::codedline& at, const std::string& code) {
  const int index = at.index;
  auto& l = lineat(index);
  if (!core::isblanktext(l.szgr)) return true;
  const codegroup g = groupofcode(at.traits());
  std::string keysize;
  for (;;) {
    // The line above's size is offered only when it is of the kind this function takes.
    std::string defaultsize = settings::gs.parmsline70 && index > 1 ? tv(lineat(index - 1).szgr) : "";
    if (!defaultsize.empty() && !sizeofthekindcodetakes(code, defaultsize)) defaultsize.clear();
    const std::string prompt = sizeprompt(code, g);
    std::string size;
    for (;;) {
      const std::string answer = platform::inputbox(prompt, "Detailing Function: " + code, defaultsize);
      lineat(index).szgr = core::padright(core::left(core::ucase(answer), 12), 12);
      if (code == "RANG" && endswith(up(lineat(index).szgr), "PO")) {
        cq.openingsrequested = true;
        const std::string t = up(lineat(index).szgr);
        lineat(index).szgr = core::padright(t.substr(0, t.size() - 2), 12);
      }
      if (core::isblanktext(lineat(index).szgr)) return false;
      cq.pickedfunctioncode.clear();
      size = up(lineat(index).szgr);
      if (code == "RANG" && !size.empty()) {
        if (size.find('P') == std::string::npos) size += "P";
        if (size.find('D') == std::string::npos) size += "D";
        lineat(index).szgr = core::padright(core::left(size, 12), 12);
      }
      const std::string t = up(lineat(index).szgr);
      std::string suffix;
      if (size.size() >= 3) {
        if (endswith(t, "PD")) suffix = "PD";
        else if (endswith(t, "DD")) suffix = "DD";
      }
      if (suffix.empty() && size.size() >= 2) {
        if (endswith(t, "P")) suffix = "P";
        else if (endswith(t, "D")) suffix = "D";
      }
      cq.pickedfunctioncode = suffix;
      bool accepted = suffix.empty();
      for (const auto& s : g.suffixes)
        if (s == suffix) accepted = true;
      if (accepted) break;
      platform::msgbox(suffix + ": this is Not Valid for code: " + code, platform::okonly, "");
      core::playerrorsound();
    }
    // The size is checked before the drawing is asked for a pick: a refused size costs no pick.
    std::string bare = size;
    if (!cq.pickedfunctioncode.empty() && endswith(bare, cq.pickedfunctioncode))
      bare = bare.substr(0, bare.size() - cq.pickedfunctioncode.size());
    bare = core::trimvariant(bare);
    keysize.clear();
    if (!materials::validatesizetext(bare, keysize)) {
      core::playerrorsound();
      platform::msgbox("Material Code " + core::padright(bare, 12) + " Not Found", platform::okonly, "");
      continue;
    }
    if (refusedsizeofotherkind(code, bare, core::isblanktext(keysize) ? bare : tv(keysize))) continue;
    codeqtyhooks.cadpickstructure(at, size, true, false, "");
    if (code == "RANG") rangpicked(at, size);
    std::string stored = tv(lineat(index).szgr);
    keysize.clear();
    if (materials::validatesizetext(stored, keysize)) break;
    core::playerrorsound();
    platform::msgbox("Material Code " + core::padright(lineat(index).szgr, 12) + " Not Found", platform::okonly, "");
  }
  if (!core::isblanktext(keysize)) lineat(index).szgr = core::padright(materials::sizealias(tv(keysize)), 12);
  return true;
}

void zoomto(int index) {
  editinghooks.zoomcallout(lineat(index).callno);
}

structureplacement& calloutof(std::int16_t callno) {
  if (static_cast<int>(cq.callouts.size()) <= callno) cq.callouts.resize(static_cast<std::size_t>(callno) + 1);
  return cq.callouts[static_cast<std::size_t>(callno)];
}

// Draws the outline of the line's structure at the callout's point; the picked entity gives
// way to it.
void drawoutline(const functions::codedline& at, structureplacement& co) {
  cadentity outline = codeqtyhooks.structureoutline(co.structurex, co.structurey, co.structureangle, at,
                                                    co.lengthsideflag);
  codeqtyhooks.deleteentity(cq.pickedentity);
  cq.pickedentity = outline;
}

// The end of the Code column stage: the cursor, the callout texts, no recompute.
bool endofstage(int index, bool zoom) {
  if (dg.zgrid.activecol() >= 13) zactivateindex(index, 12);
  if (up(lineat(index).code) == "RANG") zactivateindex(index, 12);
  zordertext(true);
  dg.leavecellbusy = 0;
  if (zoom) zoomto(index);
  return false;
}

// The completion of a function line after its code. True: the common epilogue follows.
bool completion(const functions::codedline& at, const std::string& code) {
  const int index = at.index;
  auto& l = lineat(index);
  l.code = core::padright(core::left(code, 4), 4);
  eds.fcnline = l;
  eds.fcnlineindex = index;
  mesharea(index);
  zgridfcnfunctioninputsgetmodifyandcompute(index, false);
  bool zoom = false;
  if (cq.pickedentity.empty()) return endofstage(index, zoom);
  const std::string pc = up(cq.pickedfunctioncode);
  const std::int16_t callno = lineat(index).callno;
  if ((pc == "P" || pc == "PD") && callno >= 1) {
    auto& co = calloutof(callno);
    co.structurepicked = -1;
    bool placed = false;
    double x = 0, y = 0, angle = 0;
    const std::string c = up(lineat(index).code);
    // A mesh's polyline and a range's outline are areas, not a structure placed at a point.
    using pick = functions::pickchoices;
    if (at.traits().picks == pick::mesh || at.traits().picks == pick::range) {
    } else if (c == "CIRC") {
      if (cq.pickedentity.kind == entitykind::circle) {
        x = cq.pickedentity.centerx;
        y = cq.pickedentity.centery;
        placed = true;
      }
    } else if (cq.pickedentity.kind == entitykind::lwpolyline) {
      codeqtyhooks.entityangle(cq.pickedentity, x, y, angle);
      placed = true;
    }
    if (placed) {
      co.structurex = x;
      co.structurey = y;
      co.structureangle = angle;
      co.lengthsideflag = cq.pickedlengthsideflag;
      co.structureplaced = -1;
      drawoutline(at, co);
    }
  }
  if (pc == "P") {
    cadentity outline = cq.pickedentity;
    cq.pickedentity = cadentity{};
    cq.pickedfunctioncode.clear();
    if (!outline.empty()) codeqtyhooks.updateentity(outline);
  }
  if (!pc.empty() && pc[0] == 'D') {
    if (callno == 0) return true;
    auto& co = calloutof(callno < 1 ? std::int16_t{0} : callno);
    co.structureplaced = -1;
    co.structurex = cq.pickedpointx;
    co.structurey = cq.pickedpointy;
    co.structureangle = cq.pickedstructureangle;
    co.lengthsideflag = -1;
    drawoutline(at, co);
    zoom = true;
    if (pc.rfind("DD", 0) != 0) cq.pickedentity = cadentity{};
  }
  if (cq.pickedentity.empty()) {
    cq.pickedfunctioncode.clear();
    return endofstage(index, zoom);
  }
  // The bars drawn in the structure and inserted below the function line.
  hidescreenwhilepicking(true);
  dg.dwork.assign(2, store::barline{});
  flag lengthside = cq.pickedlengthsideflag;
  if (callno >= 1 && callno < static_cast<int>(cq.callouts.size())) {
    auto& co = cq.callouts[static_cast<std::size_t>(callno)];
    co.entitylinked = -1;
    co.handle1 = core::padright(core::left(cq.pickedentity.handle, 8), 8);
    lengthside = co.lengthsideflag;
  }
  if (callno >= 1) codeqtyhooks.structuredispatch(cq.pickedentity, at, dg.dwork, lengthside);
  cq.pickedlengthsideflag = 0;
  zoom = true;
  bool inserted = false;
  if (dg.dwork.size() >= 2 &&
      (!core::isblanktext(dg.dwork[1].szgr) || functions::iscommentline(dg.dwork[1]))) {
    functions::markgeneratedlines(index, dg.dwork, dg.linearray);
    codeqtyhooks.rangbentlabelsdraw();
    codeqtyhooks.rangstocklengths(lineat(index), dg.dwork);
    const int made = static_cast<int>(dg.dwork.size()) - 1;
    insertarraylines(index + 1);
    dg.dwork.assign(1, store::barline{});
    // The status line says what the drawing made, in place of what an earlier pass said.
    fcg.notice = std::to_string(made) + (made == 1 ? " line" : " lines") + " generated for the " +
                 core::trimvariant(lineat(index).code) + " function on line " + std::to_string(index) + ".";
    // Pieces the drawing could not label are said where the detailer reads the count.
    if (!core::isblanktext(cq.structurenote)) fcg.notice += " " + cq.structurenote + ".";
    platform::ui().displaybox("All Done", 1);
    inserted = true;
  }
  hidescreenwhilepicking(false);
  zordertext(true);
  cq.pickedentity = cadentity{};
  cq.pickedfunctioncode.clear();
  cq.structurenote.clear();
  if (!core::isblanktext(cq.structurerunsreport)) {
    dg.zgrid.setfocus();
    core::playdonesound();
    platform::msgbox(cq.structurerunsreport, platform::okonly, "");
    cq.structurerunsreport.clear();
  }
  if (inserted) {
    showgridpageofindex(index);
    zoomto(index);
    return true;
  }
  return endofstage(index, zoom);
}

}  // namespace

bool codecolumnstage(int index, std::string& celltext, std::int16_t entry, const std::string& oldcode) {
  if (index < 1 || index > dg.n()) return true;
  if (entry <= functions::inputs::noneindex || entry == functions::inputs::commentindex) {
    const std::string t = up(celltext);
    if ((t == "'C" || t == "'M") && copymovelines(index, celltext)) return true;
    return endofstage(index, false);
  }
  cq.openingsrequested = false;
  auto& l = lineat(index);
  std::string code = up(l.code);
  // The line goes to the drawing with the slot its code was read as.
  const functions::codedline at{&dg.linearray, index, entry};
  // Generated lines of one function share a group number; no code goes between two of them.
  if (index > 1 && index < dg.n() && lineat(index - 1).functiongroup >= 1 &&
      lineat(index - 1).functiongroup == lineat(index + 1).functiongroup) {
    core::playerrorsound();
    platform::msgbox("Function code is not allowed in the middle of another function group!",
                     platform::okonly + platform::critical, "Function code not allowed here");
    celltext.clear();
    l.code = core::padright("", 4);
    waitrewrite(index);
    return true;
  }
  if (code == "RANG") rangkeepsitsownmultipliers(index);
  if (code == "SPRL" && l.qty == 0) {
    const std::string answer = platform::inputbox(code + " Enter quantity of bars", "Detailing Functions", "");
    lineat(index).qty = core::numtextint16(answer);
    if (lineat(index).qty == 0) return true;
  }
  if (functions::traitsofindex(entry).structureelement) {
    structureelementinit(index);
  } else if (!sizeentry(at, code)) {
    // The size box cancelled: the detailer backs out of the function, and the line is put back
    // as it was rather than left a function line without a size. An empty answer keeps the code.
    if (platform::inputboxcancelled()) {
      lineat(index).code = core::padright(core::left(oldcode, 4), 4);
      celltext = tv(oldcode);
      waitrewrite(index);
    }
    return true;
  }
  return completion(at, code);
}

}  // namespace detailing
