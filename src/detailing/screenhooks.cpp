#include "detailing/screenhooks.h"

#include "core/files.h"
#include "units/lengths.h"
#include "core/text.h"
#include "detailing/gridscreen.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "store/records.h"

namespace detailing {

screenhookset screenhooks;

void notbuiltyet(const std::string& name) {
  platform::msgbox(name + " is not built yet.", platform::information, "TrilkCAD");
}

namespace {

void defaultrowedit(int index, int col) {
  if (dg.lenmodereversed || dg.formunloading) return;
  dg.copiedfromsamemark = 0;
  if (index == dg.n() + 1) {
    int count = index;
    resetarraytotallines(count);
  }
  if (col < 1 || col > slotcount) return;
  gridcelltoarray(index, col);
  arraycelltogrid(index, col);
}

void defaultfieldsabove(int index) {
  if (index <= 1 || index > dg.n()) return;
  for (int k = index - 1; k >= 1; --k) {
    const auto& above = dg.linearray[static_cast<std::size_t>(k)];
    if (iscommentline(above) || store::islineblank(above)) continue;
    auto& l = dg.linearray[static_cast<std::size_t>(index)];
    l.fab = above.fab;
    l.relindex = above.relindex;
    l.ep = above.ep;
    return;
  }
}

}  // namespace

void resetscreenhooks() {
  screenhooks = screenhookset{};
  screenhooks.aroweditedperformallchanges = defaultrowedit;
  screenhooks.leavingline = [](int) {};
  screenhooks.setsomefieldssameaslineabove = defaultfieldsabove;
  screenhooks.shorthandmaybe = [](const std::string& t) { return t; };
  screenhooks.settxtcomment = [](int row) {
    if (row >= 1 && row < static_cast<int>(dg.txtComment.size())) dg.txtComment[static_cast<std::size_t>(row)].row = row;
  };
  screenhooks.colorcellifholdthisdimension = [](int, int, int, int, int) {};
  screenhooks.functioncodefromabbreviation = [](const std::string& t) {
    return core::ucase(core::trimvariant(t)) == "C" ? 1 : 0;
  };
  screenhooks.lengthcalcwrap = [](std::string& t) -> std::int32_t {
    const std::string u = core::ucase(t);
    if (u.find('E') != std::string::npos || u.find('D') != std::string::npos) {
      core::playerrorsound();
      return 0;
    }
    return core::parselength(t);
  };
  screenhooks.barsizeunitstext = [](const std::string& s) { return s; };
  screenhooks.savecadcompanionfiles = [](const std::string&) { return true; };
  screenhooks.loadcadcompanionfiles = [](const std::string&) {};
  screenhooks.openreleasedrawing = [](const std::string&) {};
  screenhooks.savedrawing = [] {};
  screenhooks.closereleasedrawing = [] {};
  screenhooks.leavingreleasechart = [] {};
  screenhooks.cadfeaturenotices = [] {};
}

namespace {
const bool installed = (resetscreenhooks(), true);
}

bool iscommentline(const store::barline& line) {
  const std::string code = core::ucase(core::trimvariant(line.code));
  if (code == "PANL" || code == "DRPR" || code == "COLM" || code == "FCON" || code == "STIF") return false;
  return code == "C" || !core::isblanktext(line.commentexpanded);
}

bool isgeneratedline(store::barline& line) {
  const bool calcfunction = materials::linehasfunctioncode(line) && !iscommentline(line);
  return !calcfunction && line.functiongroup != 0;
}

}  // namespace detailing
