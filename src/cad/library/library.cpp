#include "cad/library/library.h"

#include <cmath>
#include <optional>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "detailing/menus/winseek.h"
#include "detailing/releases.h"
#include "lines/compare.h"
#include "lines/conflicts.h"
#include "platform/cad.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "units/quantities.h"

namespace cad {

namespace {

using detailing::dg;
const std::string crlf = "\r\n";

void setbuttonenabled(bool on) { dg.controls["cmdLibrary"].enabled = on; }

void exportfailed() {
  core::playerrorsound();
  platform::msgbox("Library drawing NOT EXPORTED", platform::okonly + platform::exclamation,
                   "Library Drawing NOT EXPORTED");
}

void importfailed() {
  core::playerrorsound();
  platform::msgbox("Library drawing NOT IMPORTED", platform::okonly + platform::exclamation,
                   "Library Drawing NOT IMPORTED");
}

// Handle translation through the map of old to new handle numbers (first match).
struct handlemap {
  std::vector<std::int32_t> oldh, newh;
  void translate(std::string& handle, std::size_t width) const {
    if (core::isblanktext(handle)) return;
    const std::int32_t h = handlenumber(core::trimvariant(handle));
    for (std::size_t k = 0; k < oldh.size(); ++k)
      if (oldh[k] == h) {
        handle = width ? core::padright(core::left(handletext(newh[k]), static_cast<std::int64_t>(width)), width)
                       : handletext(newh[k]);
        return;
      }
  }
};

std::optional<std::string> chooselibraryfile() {
  const std::string folder = dwglibraryfolder();
  for (;;) {
    detailing::browse.browsetitle = "Browse for TrilkCAD Library Drawing";
    detailing::browse.browsepattern = "*.DXF";
    detailing::browse.browsedrive = core::left(folder, 2);
    detailing::browse.browsefolder = folder.size() > 2 ? folder.substr(2) : std::string();
    detailing::browse.browseresult1.clear();
    detailing::browse.browseresult2.clear();
    detailing::showwinseek();
    const std::string file = detailing::browse.browseresult1;
    std::string shown = detailing::browse.browseresult2;
    if (!shown.empty() && shown.back() == '\\') shown.pop_back();
    if (!core::sametextignorecase(shown + "\\", folder)) {
      core::playerrorsound();
      if (platform::msgbox("The file you choose must be from this folder: " + crlf + crlf + folder + crlf + crlf +
                               "Try again?",
                           platform::yesno + platform::exclamation, "Choose file from folder: " + folder) ==
          platform::resyes)
        continue;
      return std::nullopt;
    }
    const std::string chosen = shown + "\\" + file;
    if (core::isblanktext(file) || core::isblanktext(shown)) {
      core::playerrorsound();
      if (platform::msgbox("You did not click to choose a particular Library Drawing." + crlf + crlf + "Try again?",
                           platform::yesno, chosen) == platform::resyes)
        continue;
      return std::nullopt;
    }
    return chosen;
  }
}

}  // namespace

std::int32_t handlenumber(const std::string& handle) {
  const std::string h = core::trimvariant(handle);
  if (h.empty() || h.size() > 8) return 0;
  std::uint32_t v = 0;
  for (const char c : h) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return 0;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return static_cast<std::int32_t>(v);
}

std::string handletext(std::int32_t number) {
  static const char* digits = "0123456789ABCDEF";
  auto v = static_cast<std::uint32_t>(number);
  if (v == 0) return "0";
  std::string out;
  while (v) {
    out.insert(out.begin(), digits[v & 15u]);
    v >>= 4;
  }
  return out;
}

std::string libraryoldhandle(const std::string& mark, const std::string& libraryname) {
  const std::size_t at = mark.find("LIB =");
  if (at == std::string::npos || at < 11) return {};
  if (!core::sametextignorecase(mark.substr(at + 5), libraryname)) return {};
  return core::trimvariant(mark.substr(9, at - 11));
}

bool cadimportdxf(const std::string& path, double x, double y, std::vector<std::string>& added) {
  platform::cad::document* d = activedocument();
  if (!d) return false;
  platform::cad::document lib;
  if (!platform::cad::opendxf(path, lib).ok) return false;
  for (const auto& l : lib.layers)
    if (!d->findlayer(l.name)) d->addlayer(l.name).color = l.color;
  for (const auto& s : lib.textstyles)
    if (!d->style(s.name)) d->addstyle(s.name) = s;
  for (const auto& app : lib.registeredapps) d->registerapp(app);
  for (const auto& h : lib.order()) {
    const entity* e = lib.bykey(h);
    if (!e) continue;
    entity& n = d->add(*e);
    if (x != 0 || y != 0) d->move(n, {0, 0, 0}, {x, y, 0});
    added.push_back(n.handle);
  }
  d->modified = true;
  return true;
}

bool cmdLibraryExportSUB() {
  caddeleteselectionsets();
  zassigncallnumberinDarrayifzero();
  std::string suggested = core::replaceall(core::ucase(store::filenamefrompath(dg.curbarlistpath)), ".DET", "");
  const std::string answer = platform::inputbox(
      crlf + "Library drawing Export" + crlf + crlf + crlf + "EXPORT this drawing, saving it to the Library" + crlf +
          crlf + "Please enter the TITLE of this Library Drawing below" + crlf + crlf,
      "TrilkCAD Library Export", suggested);
  bool done = false;
  platform::cad::document* d = activedocument();
  std::vector<entity*> marked;
  const std::string name = core::isblanktext(answer) ? std::string() : core::cleanfilename(answer);
  if (!name.empty() && d) {
    cadstatuspleasewait();
    auto& sx = d->selectionset("SX");
    sx = d->withxdata(cadappname);
    for (const auto& h : sx) {
      entity* e = d->byhandle(h);
      std::string mark;
      if (e && Coval(e, mark) > 0) {
        cadentityxdata(e, "", 0, 0, 0, name);
        marked.push_back(e);
      }
    }
    const std::string base = core::ucase(dwglibraryfolder()) + name;
    auto& all = d->selectionset("SXALL");
    all = d->order();
    if (all.empty()) {
      core::playerrorsound();
      platform::msgbox("No Drawing Objects found!", platform::okonly + platform::exclamation,
                       "Drawing Empty! Library Drawing NOT EXPORTED");
    } else {
      // Each file step is checked: a library missing a file would import without its lines.
      std::string why;
      if (auto r = platform::cad::savedxf(*d, base + ".DXF"); !r.ok) why = r.error;
      else if (auto c = platform::copyfile(dg.curbarlistpath, base + ".DET"); !c.ok) why = c.error;
      else if (!savedeefile(base + ".DEE")) why = base + ".DEE could not be written";
      else if (!savedecfile(base + ".DEC")) why = base + ".DEC could not be written";
      if (!why.empty()) {
        core::playerrorsound();
        platform::msgbox(why, platform::okonly + platform::exclamation, "Library Drawing NOT EXPORTED");
      } else {
        core::playdonesound();
        done = true;
      }
    }
    // The marks come off in every case, so a failed export leaves the drawing as it was.
    for (entity* e : marked) cadentityxdata(e, "", 0, 0, -1, "");
    if (done) {
      core::playdonesound();
      platform::msgbox(base + crlf + crlf + "Library drawing successfully Exported", platform::okonly,
                       "Successful Library Export");
    }
  }
  if (!done) exportfailed();
  caddeleteselectionsets();
  if (d) {
    d->selectionsets.erase("SX");
    d->selectionsets.erase("SXALL");
  }
  return done;
}

bool cmdLibraryImportSUB() {
  caddeleteselectionsets();
  bool done = false;
  std::vector<store::barline> insertbuffer(2);
  std::size_t n = 0;
  std::string chosen;
  auto finish = [&] {
    detailing::actionhooks.hidescreen(false);
    if (done) {
      core::playdonesound();
      platform::msgbox(chosen + crlf + crlf + "Library drawing successfully imported" + " " + std::to_string(n) +
                           " Lines",
                       platform::okonly, "Successful Library Import");
    } else {
      importfailed();
    }
    caddeleteselectionsets();
    return done;
  };
  if (platform::msgbox("Browse for Library Drawing to Import?", platform::yesno,
                       "Browse for Library Drawing to Import?") != platform::resyes)
    return finish();
  const auto picked = chooselibraryfile();
  if (!picked) return finish();
  chosen = *picked;
  if (!platform::fileexists(chosen)) return finish();
  const std::string libname = core::replaceall(core::ucase(store::filenamefrompath(chosen)), ".DXF", "");
  if (platform::msgbox("Import Library Drawing File " + core::trimvariant(libname) + " ?", platform::yesno,
                       "Import File " + libname) != platform::resyes)
    return finish();

  zassigncallnumberinDarrayifzero();
  detailing::actionhooks.hidescreen(true);
  double x = 0, y = 0;
  flag ok = 0;
  cadpickpoint(x, y, ok, "Pick the Insertion POINT");
  detailing::actionhooks.hidescreen(false);
  if (!ok) {
    core::playerrorsound();
    return finish();
  }
  platform::ui().hourglass(true);
  core::waitseconds(0.4f);
  cadstatuspleasewait();
  core::waitseconds(0.2f);
  cadstatuspleasewait();
  std::vector<std::string> added;
  if (!cadimportdxf(chosen, x, y, added)) {
    platform::ui().hourglass(false);
    core::playerrorsound();
    return finish();
  }

  platform::cad::document* d = activedocument();
  handlemap map;
  {
    auto& sx = d->selectionset(workingselectionset);
    sx = d->withxdata(cadappname);
    const std::string mapname = store::releasenamewithoutext(chosen);
    for (const auto& h : sx) {
      entity* e = d->byhandle(h);
      std::string mark;
      if (!e || Coval(e, mark) <= 0 || core::isblanktext(mark)) continue;
      const std::string old = libraryoldhandle(mark, mapname);
      if (old.empty()) continue;
      map.oldh.push_back(handlenumber(old));
      map.newh.push_back(handlenumber(e->handle));
    }
    for (const auto& h : sx) {
      entity* e = d->byhandle(h);
      std::string mark;
      if (e && Coval(e, mark) > 0) cadentityxdata(e, "", 0, 0, -1, "");
    }
  }

  const std::string libdet = core::replaceall(core::ucase(chosen), ".DXF", ".DET");
  if (!store::readbarlistlines(libdet, insertbuffer).ok) {
    platform::ui().hourglass(false);
    return finish();
  }
  n = insertbuffer.size() - 1;
  if (n == 0 || (n == 1 && lines::islineblank(insertbuffer[1]))) {
    platform::ui().hourglass(false);
    n = 0;
    return finish();
  }
  std::int32_t m = 0;
  for (std::size_t i = 1; i <= n; ++i) m = std::max<std::int32_t>(m, insertbuffer[i].callno);
  for (std::size_t i = 1; i <= n; ++i)
    if (insertbuffer[i].callno <= 0) insertbuffer[i].callno = static_cast<std::int16_t>(++m);
  std::int32_t b = Callnohigh();
  auto& callouts = ca.callouts;
  const auto records = static_cast<std::int32_t>(callouts.size()) - 1;
  if (records > b) b = records;
  else if (records < b) callouts.resize(static_cast<std::size_t>(b) + 1);
  const std::int32_t g = core::highestfunctiongroupno(dg.linearray);
  for (std::size_t i = 1; i <= n; ++i) {
    auto& l = insertbuffer[i];
    map.translate(l.cadentityhandle, 8);
    if (l.callno != 0) l.callno = static_cast<std::int16_t>(l.callno + b);
    if (l.functiongroup > 0) l.functiongroup = static_cast<std::int16_t>(l.functiongroup + g);
  }
  // The list's own trailing blank line gives way to the library's lines.
  int last = dg.n();
  while (last > 1 && lines::islineblank(dg.linearray[static_cast<std::size_t>(last)])) --last;
  if (last == 1 && lines::islineblank(dg.linearray[1])) last = 0;
  dg.linearray.resize(static_cast<std::size_t>(last) + 1);
  const int s = last + 1;
  for (std::size_t i = 1; i <= n; ++i) dg.linearray.push_back(insertbuffer[i]);
  int count = dg.n() + 1;
  detailing::resetarraytotallines(count);
  detailing::renumberlines();
  detailing::runningtotalrefresh();
  detailing::showgridpageofindex(dg.n());
  detailing::showgridpageofindex(dg.n());
  detailing::zactivateindex(dg.n(), detailing::Leftmostcolpermode());
  core::waitseconds(0.05f);
  lines::markconflictscan(dg.linearray, s, dg.n(), true);

  if (!dg.curbarlistpath.empty()) {
    std::vector<calloutlinkrecord> links(2);
    readrecordarray(core::replaceall(libdet, ".DET", ".DEE"), links);
    for (std::size_t k = 1; k < links.size(); ++k) {
      auto& r = links[k];
      if (r.callno > 0) r.callno += b;
      map.translate(r.handle, 8);
    }
    ca.calloutlinks.insert(ca.calloutlinks.end(), links.begin() + 1, links.end());
    std::vector<calloutrecord> libcallouts(2);
    readrecordarray2(core::replaceall(libdet, ".DET", ".DEC"), libcallouts);
    for (std::size_t k = 1; k < libcallouts.size(); ++k) {
      auto& r = libcallouts[k];
      r.placex += x;
      r.pointx += x;
      r.placey += y;
      r.pointy += y;
      map.translate(r.handle1, 8);
      map.translate(r.handle2, 8);
    }
    callouts.insert(callouts.end(), libcallouts.begin() + 1, libcallouts.end());
  }
  platform::ui().hourglass(false);
  done = true;
  return finish();
}

void cmdLibrary_Click() {
  const int row = dg.zgrid.activerow(), col = dg.zgrid.activecol();
  int choice = 0;
  for (;;) {
    const std::string answer = platform::inputbox(
        crlf + "Library drawing: Import or Export" + crlf + crlf + crlf +
            "1) EXPORT this drawing, saving it to the Library" + crlf + crlf +
            "2) IMPORT from the Library into this drawing" + crlf + crlf + "3) Cancel" + crlf + crlf + crlf +
            "Please enter your choice below (1-3)" + crlf + crlf,
        "TrilkCAD Library: Export or Import", "");
    const double v = std::nearbyint(core::val(answer));  // halves to the even neighbour
    if (v < 0 || v > 3) continue;
    choice = static_cast<int>(v);
    break;
  }
  if (choice == 1 || choice == 2) {
    setbuttonenabled(false);
    const auto made = core::makedirectorypath(dwglibraryfolder());
    if (!made.ok) {
      core::playerrorsound();
      platform::msgbox("The library folder " + dwglibraryfolder() + " could not be made: " + made.error,
                       platform::okonly + platform::exclamation, "TrilkCAD Library");
    } else if (detailing::savebarlst(false, true)) {
      if (choice == 1) cmdLibraryExportSUB();
      else cmdLibraryImportSUB();
    }
    setbuttonenabled(true);
  }
  detailing::actionhooks.hidescreen(false);
  detailing::gridtakesfocus();
  if (choice == 1) detailing::zactivaterowcol(row, col);
}

void installlibrary() { detailing::actionhooks.cmdLibrary_Click = cmdLibrary_Click; }

}  // namespace cad
