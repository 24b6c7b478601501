// Saving and closing the release's drawing, its copies in BACKDWG\ and the drawing settings
// file (.DES) beside the bar list.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "detailing/releasetools.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"

namespace cad {

namespace {

void wait(double seconds) { core::waitseconds(seconds); }

double now() { return core::monotonicseconds(); }

constexpr double saveretryseconds = 8;

// A single-precision setting as text, to its own precision ("0.9", not "0.899999976").
std::string singletext(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return core::numtext(std::strtod(buf, nullptr));
}

// The settings file could not be read: it is not written over with empty settings.
bool dwgsettingsunread = false;

// The drawing written through the checked write (a temporary file moved over the old one), tried
// again for a few seconds while another program holds the file.
platform::fileresult writedrawing(platform::cad::document& doc) {
  const double t0 = now();
  platform::fileresult r;
  for (;;) {
    r = platform::cad::savedxf(doc, doc.path);
    if (r.ok || doc.readonly || now() - t0 >= saveretryseconds) break;
    wait(0.1);
  }
  if (r.ok) doc.modified = false;
  return r;
}

}  // namespace

std::string backupdwgfolder() { return cg.caddrawingpath + "BACKDWG\\"; }

void ddsaveandmaybeclose(bool tfclose, bool tfdwxsaveconsider) {
  if (cn.cadconnectfailed) return;
  const bool viewonly = settings::gs.isviewonly != 0;
  const bool icad = cg.isintellicadhost != 0;
  wait(0.05);
  if (!viewonly) zcadcancelcmd();
  wait(0.02);
  platform::cad::application* a = cadcurrentapp();
  auto doc = cadcurrentdoc();
  const bool open = a && doc &&
                    std::find(a->documents.begin(), a->documents.end(), doc) != a->documents.end();
  bool saved = true;
  if (open && !viewonly) {
    const platform::fileresult r = writedrawing(*doc);
    if (!r.ok) {
      saved = false;
      // The drawing stays open, so what it holds is not lost with the close.
      platform::msgbox("The drawing was NOT saved: " + r.error + (tfclose ? "\r\n\r\nThe drawing stays open." : ""),
                       platform::critical + platform::unasked, doc->name);
    }
    if (icad) wait(0.05);
  }
  if (open && tfclose && saved) a->close(doc);
  if (a) a->notify();
  wait(0.05);
  if (!viewonly && tfdwxsaveconsider && tfclose) {
    wait(0.02);
    const std::string n =
        core::replaceall(core::ucase(store::filenamefrompath(detailing::dg.curbarlistpath)), ".DET", "");
    if (core::trimvariant(n).empty()) return;
    const std::string source = core::ucase(dwgfolderfor(n) + n + drawingextension);
    store::warnonce(core::makedirectorypath(backupdwgfolder()));
    const std::string target = backupdwgfolder() + n + ".DWG";
    if (platform::fileexists(source)) {
      store::warnonce(platform::copyfile(source, target));
      wait(0.02);
      const std::string dwx = backupdwgfolder() + n + ".DWX";
      const std::int64_t kept = platform::fileexists(dwx) ? core::filelenretry(dwx) : 0;
      const std::int64_t length = core::filelenretry(source);
      if (length >= 0 && kept >= 0 && length > kept + 200) store::warnonce(platform::copyfile(source, dwx));
    }
    wait(0.04);
  }
}

void zcopydwgfiletodwy(const std::string& relno, bool tonotfromtf) {
  if (settings::gs.isviewonly || core::isblanktext(relno)) return;
  const std::string n = core::ucase(core::trimvariant(relno));
  const std::string source = drawingfullpath(n);
  if (!platform::fileexists(source)) return;
  store::warnonce(core::makedirectorypath(backupdwgfolder()));
  wait(0.01);
  const std::string dwy = backupdwgfolder() + n + ".DWY";
  if (tonotfromtf)
    store::warnonce(platform::copyfile(source, dwy));
  else if (platform::fileexists(dwy))
    store::warnonce(platform::copyfile(dwy, source));
  wait(0.04);
}

std::string dwgsettingspath(const std::string& relno) {
  const std::string list = store::barlistfullpath(core::trimvariant(relno));
  const std::string des = core::replaceall(list, ".DET", ".DES");
  // Without ".DET" the path would be the bar list itself.
  return des == list ? std::string() : des;
}

void getdwgsettings(const std::string& relno) {
  detailing::dg.dwgsettings = {};
  dwgsettingsunread = false;
  const std::string path = dwgsettingspath(relno);
  if (path.empty() || !platform::fileexists(path)) return;
  std::vector<std::string> lines;
  if (auto r = platform::readlines(path, lines); !r) {
    dwgsettingsunread = true;
    store::warnonce(r);
    return;
  }
  for (std::size_t i = 0; i < lines.size() && i < 10; ++i) detailing::dg.dwgsettings[i + 1] = lines[i];
}

bool putdwgsettings(const std::string& relno) {
  const std::string path = dwgsettingspath(relno);
  if (path.empty() || dwgsettingsunread) return true;
  std::vector<std::string> lines(detailing::dg.dwgsettings.begin() + 1, detailing::dg.dwgsettings.end());
  if (auto r = platform::writelines(path, lines); !r) {
    platform::msgbox("The drawing settings were NOT saved: " + r.error, platform::exclamation + platform::unasked,
                     "Drawing Settings");
    return false;
  }
  return true;
}

bool savereleasefiles(const std::string& detpath) {
  const std::string dee = companionpath(detpath, ".DEE"), dec = companionpath(detpath, ".DEC");
  if (dee.empty() || dec.empty()) return true;
  const std::string relno = store::releasenamewithoutext(detpath);
  // The release's drawing first, so that the companion files never describe callouts the
  // drawing on disk lacks; an open drawing of another release is left alone.
  platform::cad::application* a = cadcurrentapp();
  auto doc = cadcurrentdoc();
  const bool open = a && doc && std::find(a->documents.begin(), a->documents.end(), doc) != a->documents.end();
  if (open && !settings::gs.isviewonly && !core::isblanktext(doc->path) && !core::trimvariant(relno).empty() &&
      core::sametextignorecase(doc->path, drawingfullpath(relno))) {
    if (const platform::fileresult r = writedrawing(*doc); !r.ok) {
      platform::msgbox("The drawing was NOT saved: " + r.error, platform::critical + platform::unasked, doc->name);
      return false;
    }
    if (a) a->notify();
  }
  const bool links = savedeefile(dee);
  const bool callouts = savedecfile(dec);
  const bool settings = core::trimvariant(relno).empty() || putdwgsettings(relno);
  return links && callouts && settings;
}

void openreleasedrawing(const std::string& detpath) {
  const std::string relno = store::releasenamewithoutext(detpath);
  if (core::trimvariant(relno).empty()) return;
  getdwgsettings(relno);
  auto& s = detailing::dg.dwgsettings;
  // A release whose settings file already holds a text height and a usable width factor opens
  // without the two questions; "Set Text Height" changes them when the detailer wants.
  const double width = core::val(s[2]);
  const bool settled = !core::isblanktext(s[1]) && core::val(s[1]) > 0 && !core::isblanktext(s[2]) &&
                       width >= 0.2 && width <= 4.0;
  if (settled) {
    cg.cadtextwidthfactor = static_cast<float>(width);
  } else if (!detailing::menuhooks.asktextheightwidth || !detailing::menuhooks.asktextheightwidth(0, 0)) {
    // Without the question the preference values stand in for settings not yet made.
    if (core::isblanktext(s[1]) || core::val(s[1]) <= 0) s[1] = singletext(defaulttextheight());
    if (core::isblanktext(s[2])) s[2] = singletext(cg.cadtextwidthfactor);
  }
  putdwgsettings(relno);
  cadconnectifneeded();
  if (cn.cadconnectfailed) return;
  zcopydwgfiletodwy(relno, true);
  setDDtoactivedocument(relno);
  if (cn.quitrequested) {
    detailing::unloadallforms();
    return;
  }
  thisdwgfinishsetup();
}

}  // namespace cad
