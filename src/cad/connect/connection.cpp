/*
 * Attaches the program to its drawing application and keeps the result in the shared state cn,
 * where the host flag cg.isintellicadhost picks the IntelliCAD or the AutoCAD pointers. Callers go
 * through cadconnectifneeded, which runs Cadconnect until one connection has succeeded; the focus
 * and cancel steps then work on whatever cn holds and do nothing when it holds no application or
 * document.
 */
#include "cad/connect/connection.h"

#include "cad/drawing/cadstyle.h"

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadprefs.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/gridstate.h"
#include "detailing/releasetools.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

void wait(double seconds) { core::waitseconds(seconds); }

// The hourglass for the length of a step; a step may leave it on (the program is ending).
void hourglass(bool on) { platform::ui().hourglass(on); }

}  // namespace

void resetconnection() { cn = connectionstate{}; }

// Before a connection there is no pointer to compare, so the application is looked up by
// cn.classname, which stays empty until Cadconnect fills it.
bool cadhostisown() {
  if (platform::cad::application* connected = cadcurrentapp()) return connected == &platform::cad::app();
  return platform::cad::findapplication(cn.classname, false).application == &platform::cad::app();
}

platform::cad::application* cadcurrentapp() { return cg.isintellicadhost ? cn.icadapp : cn.acadapp; }

std::shared_ptr<platform::cad::document> cadcurrentdoc() { return cg.isintellicadhost ? cn.icaddoc : cn.acaddoc; }

// --- the connection ---

void Cadconnect(const std::string&) {
  hourglass(true);
  std::string message;
  // After either loop -1 means carry on, while zero or more means the connection failed for good.
  int i = 0;
  if (cg.isintellicadhost) {
    cn.classname = "ICAD.application";
    for (;;) {
      applicationlookup got = platform::cad::findapplication(cn.classname, false);
      if (!got.application && got.error != 13) {
        message = got.description;
        got = platform::cad::findapplication(cn.classname, true);
        if (!got.application && got.error != 13) {
          message = got.description;
          platform::msgbox(message, platform::okonly, "");
        }
      }
      if (got.error == 13) {
        // An object of another interface: no use trying again.
        message = "Invalid CAD Version Identifier";
        i = 7;
        break;
      }
      // Nothing to be had: the program goes on without a drawing application.
      cn.icadapp = got.application;
      i = -1;
      break;
    }
  } else {
    cn.classname = "AutoCAD.Application" + core::trimvariant(cg.acadclasssuffix);
    for (;;) {
      applicationlookup got = platform::cad::findapplication(cn.classname, false);
      if (!got.application) got = platform::cad::findapplication(cn.classname, true);
      if (got.application) {
        cn.acadapp = got.application;
        i = -1;
        break;
      }
      message = got.description;
      if (got.error == 13) {
        message = "Invalid CAD Version Identifier";
        i = 6;
      }
      // The sixth failed pass ends the loop, as i goes from 5 to 6. Error 13 has set i to 6, so it
      // becomes 7 and leaves at once.
      if (++i > 5) break;
    }
  }
  if (i >= 0) {
    platform::msgbox(message, platform::okonly, "");
    platform::msgbox(
        "Must Terminate TrilkCAD.\r\nIf you repeatedly get this error,\r\nplease call Zelbrook Software Inc. for assistance.",
        platform::okonly, "");
    // Set before the forms unload, because ddsaveandmaybeclose returns at once when it sees this
    // flag.
    cn.cadconnectfailed = -1;
    detailing::unloadallforms();
    return;
  }
  if (platform::cad::application* a = cadcurrentapp()) {
    a->visible = true;
    a->notify();
    a->activate(a->caption);
  }
  // Also reached when the IntelliCAD lookup found nothing, so this flag does not promise that
  // cadcurrentapp() is non-null.
  cn.cadconnected = -1;
  hourglass(false);
}

// A failed connection leaves cadconnected at 0, so callers must check cadconnectfailed before
// going on.
void cadconnectifneeded() {
  if (cn.cadconnected) return;
  core::playdonesound();
  core::showdisplaybox(cg.isintellicadhost ? "Starting ICAD" : "Starting ACAD", 0.4f);
  Cadconnect(detailing::dg.caption);
}

// Makes at most four attempts with three waits of 0.05 seconds between them, and fetches the
// application afresh each time.
bool zcadsetfocus() {
  for (int tries = 0;;) {
    platform::cad::application* a = cadcurrentapp();
    if (a && a->activate(a->caption)) return true;
    if (++tries > 3) return false;
    wait(0.05);
  }
}

void cmdCadscr_Click() { (void)zcadsetfocus(); }
void cmdCadsetfocus_Click() {
  // The drawing comes to the front; when there is none to bring, the user is told so.
  if (zcadsetfocus()) return;
  core::playerrorsound();
  platform::msgbox("There is no drawing window to bring to the front: open a release to show its drawing.",
                   platform::okonly + platform::exclamation, "CAD Screen");
}

// Acts for the IntelliCAD host only, and sends the three escapes only while CMDACTIVE is non-zero.
void zcadcancelcmd() {
  const std::string esc(3, '\x1b');
  if (!cg.isintellicadhost) return;
  auto doc = cn.icaddoc;
  if (!doc) return;
  const auto v = doc->getvariable("CMDACTIVE");
  if (!v) return;
  // The variable may arrive as an integer, a double or text, so each form is brought to one number
  // before the test.
  double active = 0;
  if (const auto* n = std::get_if<std::int32_t>(&*v)) active = *n;
  else if (const auto* d = std::get_if<double>(&*v)) active = *d;
  else active = core::val(std::get<std::string>(*v));
  if (active == 0) return;
  cadcancelcommand(esc);
}

// Looks at icadapp whatever the host flag says, unlike zcadsetfocus.
void Ddappactivate() {
  if (!cn.icadapp) return;
  cn.icadapp->visible = true;
  cn.icadapp->notify();
  cn.icadapp->activate(cn.icadapp->caption);
}

}  // namespace cad
