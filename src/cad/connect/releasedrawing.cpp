// The release's drawing made the current document: taken when it is open already, opened from
// its file, copied from a prototype the user picks, or made new and saved under its name.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridclicks.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/menus/winseek.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"

namespace cad {

namespace {

void wait(double seconds) { core::waitseconds(seconds); }

// A file without any write permission counts as read-only, as the read-only attribute does,
// whoever runs the program.
bool writable(const std::string& winpath) {
  bool ok = true;
  const std::string host = platform::hostpath(winpath, &ok);
  struct stat st {};
  if (!ok || ::stat(host.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(host.c_str(), W_OK) == 0;
}

void sethidden(platform::cad::application& a, bool hidden) {
  a.visible = !hidden;
  a.notify();
}

// IntelliCAD's close of every open document, saving changes: a drawing whose save fails is
// kept open, so nothing typed into it is lost.
void closealldocuments(platform::cad::application& a) {
  const auto docs = a.documents;
  for (const auto& d : docs) {
    if (d->modified && !d->readonly && !d->path.empty()) {
      if (auto r = platform::cad::savedxf(*d, d->path); !r) {
        platform::msgbox(r.error + "\r\n\r\nThe drawing stays open.", platform::exclamation, d->name);
        continue;
      }
      d->modified = false;
    }
    a.close(d);
  }
}

// The drawing is not there: a prototype copied into its place when the user picks one.
// True when it was copied.
bool drawingnotfound(const std::string& relno, const std::string& drawingpath) {
  if (settings::gs.isviewonly) {
    core::playerrorsound();
    cn.quitrequested = -1;
    platform::msgbox("Read Only Mode: Drawing not found, Must now exit TrilkCAD", platform::okonly, "Must Exit TrilkCAD");
    return false;
  }
  bool copied = false;
  if (!cg.isintellicadhost) {
    if (detailing::actionhooks.hidescreen) detailing::actionhooks.hidescreen(false);
    detailing::zgrid_Click(1, 1);
  }
  detailing::arraylinetogridrow(1);
  // With no drawing in the prototype folder there is nothing to browse for: the release gets a
  // new empty drawing without the question.
  if (platform::listfiles(cg.caddrawingpath + "DWGPROTO\\*" + drawingextension).empty()) return false;
  if (platform::msgbox("Browse for Prototype Drawing?", platform::yesno, relno + ": TrilkCAD Drawing Not Found") !=
      platform::resyes)
    return false;
  std::string prototype;
  for (;;) {
    auto& b = detailing::browse;
    b.browsetitle = "Browse for TrilkCAD Prototype Drawing";
    b.browsepattern = std::string("*") + drawingextension;
    b.browsedrive = core::left(cg.caddrawingpath, 2);
    (void)core::makedirectorypath(cg.caddrawingpath + "DWGPROTO\\");
    b.browsefolder = core::mid(cg.caddrawingpath + "DWGPROTO", 3);
    b.browseresult1.clear();
    b.browseresult2.clear();
    detailing::showwinseek();
    prototype = b.browseresult2 + "\\" + b.browseresult1;
    if (core::isblanktext(b.browseresult1) || core::isblanktext(b.browseresult2)) {
      core::playerrorsound();
      if (platform::msgbox("You did not click to choose a particular Prototype Drawing.\r\n\r\nTry again?",
                           platform::yesno, prototype) == platform::resyes)
        continue;
      break;
    }
    if (core::fileexists(prototype) &&
        platform::msgbox("Copy Prototype Drawing to " + core::trimvariant(store::filenamefrompath(drawingpath)) + " ?",
                         platform::yesno, prototype) == platform::resyes) {
      const auto r = platform::copyfile(prototype, drawingpath);
      wait(0.25);
      if (r.ok) {
        core::playdonesound();
        copied = true;
      }
    }
    break;
  }
  if (copied) {
    platform::msgbox(prototype + ": Prototype drawing successfully copied", platform::okonly, "Successful Copy");
  } else {
    core::playerrorsound();
    platform::msgbox("Prototype drawing NOT COPIED", platform::exclamation, "Prototype Drawing NOT Copied");
  }
  return copied;
}

}  // namespace

std::string drawingfilename(const std::string& relno) {
  return core::ucase(core::trimvariant(relno)) + drawingextension;
}

std::string drawingfullpath(const std::string& relno) {
  const std::string n = core::ucase(core::trimvariant(relno));
  return core::ucase(dwgfolderfor(n)) + n + drawingextension;
}

void setDDtoactivedocument(const std::string& relno) {
  platform::cad::application* a = cadcurrentapp();
  if (!a) return;  // no drawing application: every drawing step does nothing
  const bool icad = cg.isintellicadhost != 0;
  const bool viewonly = settings::gs.isviewonly != 0;
  std::shared_ptr<platform::cad::document>& doc = icad ? cn.icaddoc : cn.acaddoc;
  doc = a->active;
  if (icad) closealldocuments(*a);
  wait(0.2);
  const std::string name = core::trimvariant(relno) + drawingextension;
  const std::string path = drawingfullpath(relno);
  bool found = false;
  for (int pass = 0; pass < drawinglookuppasses; ++pass) {
    if (auto d = a->byname(name)) {
      doc = d;
      found = true;
      break;
    }
    wait(0.2);
    if (platform::fileexists(path)) {
      platform::fileresult r;
      auto d = a->open(path, r);
      wait(0.2);
      if (d) {
        d->readonly = viewonly || !writable(path);
        doc = icad ? a->documents.back() : a->active;
        continue;
      }
      // A drawing that is there but cannot be read is never replaced by a new one.
      platform::msgbox(r.error + "\r\n\r\nThe drawing is left as it is; no new drawing is made in its place.",
                       platform::exclamation, core::trimvariant(relno));
      doc = nullptr;
      return;
    }
    wait(icad ? 0.2 : 0.25);
    sethidden(*a, true);
    const bool copied = drawingnotfound(core::trimvariant(relno), path);
    if (cn.quitrequested) return;  // the program ends; the drawing application stays hidden
    sethidden(*a, false);
    if (copied) continue;
    auto d = a->add(name);
    d->path = path;
    doc = d;  // the collection's last document, activated
    a->active = doc;
    (void)core::makedirectorypath(dwgfolderfor(core::ucase(core::trimvariant(relno))));
    if (auto r = platform::cad::savedxf(*d, path); !r)
      platform::msgbox(r.error, platform::exclamation, core::trimvariant(relno));
    else
      d->modified = false;
    wait(0.2);
    wait(icad ? 0.2 : 0.25);
  }
  if (!found || !doc) {
    platform::msgbox("The drawing " + path + " could not be opened or made.", platform::exclamation,
                     core::trimvariant(relno));
    doc = nullptr;
    return;
  }
  if (a->active != doc) a->active = doc;
  doc->registerapp(registeredappname);
  if (!viewonly && doc->readonly) {
    core::playerrorsound();
    platform::msgbox("WARNING! This Drawing is Read-Only. Consider Exiting NOW!!", platform::critical,
                     core::trimvariant(relno));
  }
  if (icad) doc->setvariable("PELLIPSE", std::int32_t{1});
  doc->setvariable("PLINETYPE", std::int32_t{2});
  doc->setvariable("PLINEGEN", std::int32_t{1});
  a->notify();
}

void thisdwgfinishsetup() {
  platform::ui().hourglass(true);
  const bool icad = cg.isintellicadhost != 0;
  auto doc = cadcurrentdoc();
  (icad ? cn.icadmodelspace : cn.acadmodelspace) = doc.get();
  if (doc && settings::gs.isimperiallengths) doc->setvariable("LUNITS", std::int32_t{4});
  double width = 750;
  if (detailing::dg.narrowscreenlayout && detailing::dg.formscreenratio > 0) width = 750 / detailing::dg.formscreenratio;
  if (cg.cadprefline99 != 0) width += std::floor(100 * cg.cadprefline99);
  if (platform::cad::application* a = cadcurrentapp()) {
    if (!icad) a->windowstate = 1;
    a->windowtop = 0;
    a->windowleft = 0;
    a->windowwidth = static_cast<int>(std::floor(width));
    a->notify();
    // The window shows itself at once here; the wait is bounded all the same.
    for (int i = 0; i < 500 && !a->visible; ++i) wait(0.01);
  }
  // The drawing settings' text height on the active style, the preference style made active.
  cadapplytextheightwrap();
  cadensuretextstyle();
  wait(0.5);
  platform::ui().hourglass(false);
}

}  // namespace cad
