#pragma once
// The connection to the drawing application and the release's drawing: attaching to
// platform::cad::app() (the drawing window of this program), making the release's drawing the
// current document (opened, copied from a prototype or made new), saving and closing it with
// its backups in BACKDWG\, and the release's drawing settings file (.DES).
//
// Drawings are DXF files: a release's drawing is the release number with ".DXF" in its drawing
// folder; the backups in BACKDWG\ keep the names N.DWG, N.DWX and N.DWY (DXF inside).
#include <cstdint>
#include <memory>
#include <string>

#include "core/basic.h"
#include "platform/cad.h"
#include "platform/state.h"

namespace cad {

using core::flag;

inline const char* const drawingextension = ".DXF";
inline const char* const registeredappname = "TrilkCAD";

// The connection state every drawing operation works on. The two hosts differ only in a few
// steps (closing all documents first, the ellipse variable, the waits); both objects point at
// the same application here, the host flag choosing which one the steps use.
struct connectionstate {
  platform::cad::application* icadapp = nullptr;
  platform::cad::application* acadapp = nullptr;
  std::shared_ptr<platform::cad::document> icaddoc, acaddoc;
  platform::cad::document* icadmodelspace = nullptr;  // the document's model space
  platform::cad::document* acadmodelspace = nullptr;
  flag cadconnected = 0;      // set once connected; never set back
  flag cadconnectfailed = 0;  // the connection failed for good: the program is ending
  flag quitrequested = 0;     // a view-only run found no drawing
  // The class name the last connection asked for (the AutoCAD one carries line 50's suffix).
  std::string classname;
};
inline connectionstate cn;
void resetconnection();
inline const int connectionreset = platform::registerstatereset(&resetconnection);
// The drawing host is this program's own drawing window (platform::cad::app()), not an outside
// CAD application.
bool cadhostisown();

// What a lookup of the application by class name gives (platform/cad.h).
using platform::cad::applicationlookup;

// The current host's document and model space (nullptr when none).
std::shared_ptr<platform::cad::document> cadcurrentdoc();
platform::cad::application* cadcurrentapp();

// --- the connection ---
void Cadconnect(const std::string& formcaption);
void cadconnectifneeded();
bool zcadsetfocus();
void cmdCadscr_Click();
void cmdCadsetfocus_Click();
void zcadcancelcmd();
void Ddappactivate();

// --- the release drawing ---
// The drawing's file name (release number upper-cased, ".DXF") and its full path.
std::string drawingfilename(const std::string& relno);
std::string drawingfullpath(const std::string& relno);
void setDDtoactivedocument(const std::string& relno);
void thisdwgfinishsetup();
// How many passes the lookup of the release's drawing makes before it gives up.
constexpr int drawinglookuppasses = 6;

// --- saving, closing, backups, settings ---
std::string backupdwgfolder();
void ddsaveandmaybeclose(bool tfclose, bool tfdwxsaveconsider);
void zcopydwgfiletodwy(const std::string& relno, bool tonotfromtf);
std::string dwgsettingspath(const std::string& relno);
void getdwgsettings(const std::string& relno);
bool putdwgsettings(const std::string& relno);
// One save of a release: its open drawing, then the .DEE, .DEC and .DES beside the bar list,
// each through the checked write; false (the drawing's failure said) when any was not written.
bool savereleasefiles(const std::string& detpath);

// Opening a release on the detailing screen: the drawing settings, the text height question,
// the connection, the .DWY copy, the drawing made current and set up.
void openreleasedrawing(const std::string& detpath);

// Fills the detailing screen's drawing hooks: opening, saving, closing of the release
// drawing, the drawing settings and the "CAD Screen" button.
void installcadconnection();
// Fills the detailing screen's and menus' drawing commands whose work the drawing library does:
// the comment texts' fraction codes, picking a point, moving a callout, counting a selection's
// entities and asking the drawing's text height and width factor.
void installdrawingcommands();

}  // namespace cad
