/*
 * Shows up to sixteen one-time messages about new features and remembers each by a marker file.
 * cadfeaturenotices walks the numbers in order, skips those whose marker exists, writes the marker
 * and then shows the text. The number ties together the marker's name, the text in cadnoticetext
 * and the kind of box. Notice 1 is different: it asks two questions, and the answers can change a
 * preference line and copy drawings into job folders.
 */
#include "cad/drawing/notices.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/cad.h"
#include "platform/dialogs.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"

namespace cad {

namespace {

const std::string crlf = "\r\n";
// Opens the texts of notices 6 and 9 to 16. "Only once" holds because of the marker files, which
// are kept in folders and not in memory.
const char* const imp =
    "Important: Please take a minute now to carefully STUDY this message; it will be shown only once on this computer!";

// A sentence and the number of line breaks after it (2 unless marked).
using sentence = std::pair<std::string, int>;

// The breaks follow their sentence, the last one included: {"A", 2}, {"B", 1} gives A, two line
// breaks, B and one line break. A count of 0 would join two sentences directly.
std::string join(std::initializer_list<sentence> sentences) {
  std::string text;
  for (const sentence& s : sentences) {
    text += s.first;
    for (int i = 0; i < s.second; ++i) text += crlf;
  }
  return text;
}

// Made at the first call and kept, so that the returned reference stays valid.
const std::string& alerttitle() {
  static const std::string t = "TrilkCAD Message Alert";
  return t;
}

// Serves both as the question asked by noticeone and as the text cadnoticetext gives for notice 1.
// It is built at each call because it names the current drawing folder.
std::string folderquestion1() {
  const std::string& f = cg.caddrawingpath;
  return join({{"New Feature: See <<<LINE 36>>> of TrilkCAD Preferences", 2},
               {"Save each dwg file in its job# subfolder", 2},
               {"This will create a folder for each job", 2},
               {"The job folder will be underneath folder: " + f, 3},
               {"Please carefully consider before answering the following question:", 2},
               {"Would you like to implement this feature now (Y/N) ?", 2}});
}

// Asked only after the first question was answered with yes, when the preference is already set.
// It concerns the drawings that exist now; the preference alone decides the folder of later ones.
std::string folderquestion2() {
  const std::string& f = cg.caddrawingpath;
  return join({{"Would you like TrilkCAD to automatically create job folders and", 2},
               {"Save each dwg file in its job# subfolder now", 2},
               {"Note: Each dwg file must have a dash (-), for example 6789-02", 2},
               {"This will create a folder for each job", 2},
               {"Each job folder will be underneath folder: " + f, 3},
               {"Would you like to create job folders and move dwg files now (Y/N) ?", 2}});
}

void copydrawingsintojobfolders() {
  const std::string f = cg.caddrawingpath;
  std::vector<std::string> names;
  core::listfiles(f + "*.dwg", names);
  // The list of names is read from element 1, like the other 1-based lists here.
  for (std::size_t i = 1; i < names.size(); ++i) {
    const std::string name = core::ucase(core::trimvariant(names[i]));
    // A name without a dash gets no job folder from dwgfolderfor, so there is nowhere to copy it.
    // The blank job number in the next test is skipped for the same reason.
    if (name.empty() || name.find('-') == std::string::npos) continue;
    if (core::isblanktext(store::jobnumberfromname(name))) continue;
    // A drawing that cannot be copied stays where it is; the next one is tried.
    core::copyfileapi(f + name, dwgfolderfor(name) + name, core::flagfalse);
  }
}

// An answer other than yes to the first question ends the notice with nothing changed. The marker
// is written before this runs, so the question does not come back at the next start.
void noticeone() {
  if (platform::msgbox(folderquestion1(), platform::yesno, alerttitle()) != platform::resyes) return;
  std::string& line = cg.cadparmslines[36];
  // A short line is filled with blanks to the full width first, so that the character written next
  // lies inside the text.
  if (line.size() < cadparmslinewidth) line.resize(cadparmslinewidth, ' ');
  // Index 40 counts from 0, so the Y goes into the 41st character of the line. The text before and
  // after it is kept.
  line[40] = 'Y';
  // dwgfolderfor tests the flag cadprefline36, not this line of text. Saving and loading again
  // brings the flag in step with the line, which has to happen before the drawings are copied.
  savecadprefs();
  loadcadprefs();
  platform::msgbox("TrilkCAD Setup Preference on Line 36 has been set to Y for you", platform::okonly,
                   "TrilkCAD Message");
  // A no here keeps the preference that was just set and only leaves the existing drawings where
  // they are.
  if (platform::msgbox(folderquestion2(), platform::yesno, "TrilkCAD Message") != platform::resyes) return;
  copydrawingsintojobfolders();
}

// Where the user clicks a drawing: the program's own drawing window by its name, or the screen of
// the outside CAD host the program is connected to.
std::string drawingscreen() {
  if (cadhostisown()) return "in the " + platform::cad::app().caption + " window";
  return "on the AutoCAD/IntelliCAD drawing screen";
}

}  // namespace

// Notice 3 has the marker "mx3" in the CAD folder; only notice 6 keeps its marker in the
// miscellaneous folder. The name is joined without a separator, so both folder settings have to
// end in one. Changing a notice's number or folder makes it appear again for users who have seen
// it.
std::string cadnoticemarker(int k) {
  const std::string folder = k == 6 ? settings::gs.miscfolder : settings::gs.acadfolder;
  return folder + "mx" + std::to_string(k);
}

// The numbers are fixed by the marker files on users' drives: a new text needs a new number, since
// a reused one stays hidden wherever its marker exists. The preference lines named in the texts
// have to follow the preference file when its lines move.
std::string cadnoticetext(int k) {
  switch (k) {
    case 1: return folderquestion1();
    // Describes the single right click; notice 8 describes the double left click on the same
    // field, whose drawn bar also becomes the line's callout.
    case 2:
      return join({{"New TrilkCAD Feature: You can draw any (standard or non-standard) bent bar,", 2},
                   {"Kurvator bent bar, or straight bar.", 2},
                   {"Single Right click on the bend type (even though it is empty for a straight bar).", 2},
                   {"You will be asked to click an insertion point and, for alignment, a second point.", 2},
                   {"Then, the bar will be drawn to scale for you.", 2}});
    // The values add up: 1 turns the vertical runs, 2 turns the horizontal ones, and 3 = 1 + 2
    // turns both.
    case 3:
      return join({{"New TrilkCAD Feature: For the RANG function, the bar runs normally start on the left, then go towards the right.", 2},
                   {"After that, the bar runs are calculated starting at the bottom, then go towards the top.", 3},
                   {"Now, there is a new input on the toolbar named 'R-L/T-B', just to the left of 'ACT Y/N'.", 2},
                   {"If you enter 1 or 3 in this new input field, then the vertical runs will start on the Right and go towards the Left.", 2},
                   {"If you enter 2 or 3 in this new input field, then the horizontals will start at the Top and go towards the Bottom.", 2}});
    // The square brackets in the examples are part of what the user types, so they must stay in
    // the text.
    case 4:
      return join({{"New TrilkCAD Feature: For the RANG function, you can set any of the 5 clearances to be negative.", 2},
                   {"These RANG fields are: clearance, clearance left, clearance right, clearance bottom, clearance top.", 2},
                   {"Enclose a negative clearance in square brackets: examples are [0-2], [0-3], etc.", 2}});
    case 5:
      return join({{"New TrilkCAD Feature: You can set Colors of your choice for: Concrete outlines, Rebar, and Text.", 2},
                   {"You can set these on TrilkCAD Preferences, lines 79, 80, and 81.", 2},
                   {"To help you select color numbers, in your CAD screen click on: Settings - Colors - Select Color", 2}});
    // The only notice shown with the information icon and a title of its own, and the only one
    // whose marker lies in the other folder.
    case 6:
      return join({{imp, 3},
                   {"New TRILK 97 and TrilkCAD Feature: FPad Spread Footing (footing pad) function code.", 4},
                   {"You enter footing dimensions, along with the sizes for top and bottom bars,", 2},
                   {"and either the quantity of top & bottom bars or the spacing.", 2},
                   {"All bars (top & bottom bars, and Standees) are computed for you.", 3},
                   {"In TrilkCAD, the Footing Pad is also drawn for you.", 3}});
    // Three preference lines work together here: 14 and 15 set to 1, and 84 set to Y.
    case 7:
      return join({{"New TrilkCAD Feature: Now for the RANG and PANL functions, the quantity of bars", 2},
                   {"can be shown on the label which is displayed over the bar, when each bar is drawn for you.", 3},
                   {"To implement this feature, make sure you have the TrilkCAD (not TRILK 97) Preferences", 2},
                   {"on lines 14 and 15 set to 1", 2},
                   {"Also, set the preference on line 84 to Y", 2}});
    // Starts with the same sentences as notice 2, and its last two lines tell the user how the two
    // clicks differ. A change to one text usually concerns the other.
    case 8:
      return join({{"New TrilkCAD Feature: You can draw any (standard or non-standard) bent bar,", 2},
                   {"Kurvator bent bar, or straight bar.", 2},
                   {"Double Left click on the bend type (even though it is empty for a straight bar).", 2},
                   {"You will be asked to click an insertion point and, for alignment, a second point.", 2},
                   {"Then, the bar will be drawn to scale for you.", 2},
                   {"The bar line must be a valid rebar line, and must not be derived from a function code.", 3},
                   {"Please Note: How this is different from right-clicking on the type to draw a bar is that this", 2},
                   {"drawn bar with text will serve as the new cad CALLOUT for this bar line.", 2}});
    case 9:
      return join({{imp, 2},
                   {"New TrilkCAD Feature: Available with this upgrade, there is an optional expanded Selective Takeoff column.", 2},
                   {"You can choose this feature by setting line 94 of the TrilkCAD Preferences (not TRILK 97 preference) to: Y", 3},
                   {"If you use this feature, you will see a column named REL in place of the old column named F.", 2},
                   {"For Selective Takeoff, this allows you to use 4 characters (instead of 2) to show which barlist Release a line was sent to.", 3},
                   {"Right after you change this particular setup on line 94, you must immediately exit TrilkCAD completely, then restart TrilkCAD. ", 2}});
    // Builds on the drawn bar callout introduced by notice 8. The numbers are walked upwards, so a
    // user who has seen neither reads notice 8 first.
    case 10:
      return join({{imp, 2},
                   {"New TrilkCAD Feature: The STRETCH command button now applies to a 'drawn bar callout'.", 3},
                   {"A 'drawn bar callout' is a bar that was drawn to scale by double Left clicking on the bend type (even though it is empty for a straight bar).", 3},
                   {"To stretch a 'drawn bar callout', first click on the Stretch button at the bottom of the dark-blue TrilkCAD screen.", 2},
                   {"Next, in the drawing, you will single click on the particular bar leg with you want to increase (or decrease).", 2},
                   {"Finally, you click a base point and displacement point, and automatically the appropriate dimension will be increased (or decreased) in length.", 3}});
    case 11:
      return join({{imp, 3},
                   {"New TrilkCAD Feature: You can now expand the TrilkCAD dark blue entry screen lines to BETWEEN 30 AND 50 LINES.", 2},
                   {"You set this feature on line 104 of the TrilkCAD Preferences; for example, enter: 40", 3},
                   {"Another new TrilkCAD Feature: You can now expand the TrilkCAD dark blue entry screen to be FULL WIDTH.", 2},
                   {"This is done by setting line 102 of the TrilkCAD Preferences to: Y", 3}});
    case 12:
      return join({{imp, 3},
                   {"New TrilkCAD Feature: You will now be able to enter one or more jobs and/or one or more releases,", 2},
                   {"by clicking on a button to access the Jobmaster and Releases screens directly from within TrilkCAD.", 3},
                   {"For the new releases you add, as you exit the Releases screen,", 2},
                   {"you will be given the option to create the Detailing (.det) file, ", 2},
                   {"which is required prior to working on a new release in TrilkCAD Detailing.", 2}});
    case 13:
      return join({{imp, 3},
                   {"New TrilkCAD Feature: Now you are able to have pre-set layers to contain drawing objects (entities) which TrilkCAD generates.", 3},
                   {"You can have separate drawing layers for: Concrete Outlines, Text callouts, and Rebar.", 2},
                   {"You choose these layer names and enter them on the TrilkCAD preferences on lines 123, 124, and 125.", 2},
                   {"Example layer names follow (you can choose your own names): REBAR-OUTLINES  REBAR-TEXT  REBAR-BAR", 2},
                   {"If a named layer does not pre-exist in a particular drawing, then that layer name will automatically be added to the drawing for you. ", 2}});
    case 14:
      return join({{imp, 3},
                   {"New TrilkCAD Feature: Whenever you click to draw a Bend Schedule, you also can have a Lap Schedule drawn next to it.", 3},
                   {"Please see the TrilkCAD preference on line 126.", 2},
                   {"If the TrilkCAD preference on line 126 is set to N, then a Lap Schedule will never be drawn.", 2},
                   {"If the TrilkCAD preference on line 126 is set to Y, then a Lap Schedule will always be drawn without asking you.", 2},
                   {"If the TrilkCAD preference on line 126 is set to A (or empty), then you will be asked each time if you want a Lap Schedule.", 2}});
    // The words for the drawing screen depend on which CAD host is in use, so this text is put
    // together when it is shown and cannot be a constant.
    case 15:
      return join({{imp, 3},
                   {"New TrilkCAD Feature: When you add a new PANL function, you will have the option", 2},
                   {"to click on the outline of a representative drawing of the panel " + drawingscreen() + ".", 2},
                   {"Then, the screen inputs for the PANL function automatically will be initialized from the panel you just clicked.", 3},
                   {"These PANL inputs include: Panel width, height, peak height, peak distance from the left, as well as", 2},
                   {"the dimensions and placement of the circular opening and rectangular openings (up to 6 total openings).", 2}});
    // The single breaks keep the first three pieces together as one paragraph; the other sentences
    // are set apart by a blank line.
    case 16:
      return join({{imp, 3},
                   {"New TrilkCAD Feature: When you Draw a bar by either double-clicking", 1},
                   {"or single right clicking on the bend type field, you now have the", 1},
                   {"option (for most types), to draw the bar in Plan view instead of Section view.", 2},
                   {"If you choose Plan View, you can designate that the first hook be drawn with either a plus (+) or a minus (-).", 3},
                   {"This feature is now turned off. To use this new feature, please change the TrilkCAD Preference on line 136 to: Y", 2}});
    // An unknown number gives an empty text, which cadfeaturenotices would show as an empty box;
    // the loop there must not run past the last case.
    default: return "";
  }
}

void cadfeaturenotices() {
  // The notices tell an existing user what changed; on a drive this start made new there is
  // nothing the user knew before, so each is recorded as shown without being shown.
  const bool newuser = settings::ps.drivemadenew != 0;
  // The upper bound has to grow with each notice added to cadnoticetext, or the new text is not
  // reached.
  for (int k = 1; k <= 16; ++k) {
    const std::string marker = cadnoticemarker(k);
    // The existence of the file is all that counts, not its content. Deleting "mx5" brings notice
    // 5 back at the next run.
    if (core::fileexists(marker)) continue;
    // The marker goes first: a notice that fails halfway is not shown again and again.
    core::writetextplaceholderfile(marker);
    // The test stands after the marker is written: a new user gets all the markers in one pass and
    // later sees only notices added afterwards.
    if (newuser) continue;
    // Notice 1 goes its own way because its answer has to be acted on; the other boxes have only
    // an OK button and their result is not used.
    if (k == 1) {
      noticeone();
    } else if (k == 6) {
      platform::msgbox(cadnoticetext(k), platform::okonly + platform::information,
                       "BEFORE you click okay, first READ this CAREFULLY!");
    } else {
      platform::msgbox(cadnoticetext(k), platform::okonly, alerttitle());
    }
  }
}

}  // namespace cad
