#pragma once
// The releases screen without its widgets: the list of one job's releases (`rellst`), the
// grid window over it, the column layout, the line editing and adding a release. The Qt form
// (jobs/ui/frmRelmaster.h) shows this state and forwards the user's keys, clicks and typing;
// tests drive it directly.
//
// Grid columns are numbered as on the screen: 0 the line numbers, 1 to 32 the data columns.
// The grid model has no column 0, so grid column g is model column g + 1. Grid rows are 1 to
// `linesperscreen`; row 0 is the title row (the model's column headings).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jobs/customcolumns.h"
#include "platform/grid.h"
#include "store/records.h"

namespace jobs {

// The release number a user typed over an offered job prefix ("1-"): whether the whole number
// was typed after the prefix ("1-" then "1-1"), only its end ("1"), or the typing replaced the
// prefix, the number holds the prefix once ("1-1"). A prefix without a separator is only put in
// front where the typing replaced it, since a doubled one cannot be told from the number itself.
std::string releasenumberoverprefix(const std::string& prefix, const std::string& text);

constexpr int relcolcount = 32;

// Key codes of the grid's key events.
enum relkey : int { keyenter = 13, keypageup = 33, keypagedown = 34, keyend = 35, keyhome = 36,
                    keyup = 38, keydown = 40, keyinsert = 45, keydelete = 46, keyf1 = 112 };

// Colours as the grid takes them (red + 256 green + 65536 blue).
constexpr std::int32_t relrgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr std::int32_t relnormalcolor = relrgb(0, 255, 255);

// Lines per screen from the setup preference: 25 when it is not 1 to 50.
int zzzsetvalueforxor25lines();  // defined with the jobs screen (jobscreen.cpp)

// Today as MM/DD/YY.
std::string todaymmddyy();

class releasescreen {
 public:
  releasescreen();
  releasescreen(const releasescreen&) = delete;
  releasescreen& operator=(const releasescreen&) = delete;

  // --- life of the screen ---
  // Reads the current job's releases and lays the grid out; the screen is then enabled.
  void formload();
  // Each time the screen becomes the active window: shows the remembered release.
  void formactivate();
  // Closing: false when refused (the screen is disabled). Carries edited releases into their
  // bar lists and, from the release-number dialog, offers the first detailing files.
  bool queryunload();
  // Writes a changed list and frees the job's in-use lock unless Goto List chose a list. A save
  // refused or failed asks whether to leave all the same: false (the screen stays) on No; on Yes
  // the typed releases are kept for the job's next opening of the screen in this run.
  bool formunload();
  // Closes the screen the whole way (what the close box does): false when refused.
  bool close();

  // --- the list ---
  std::vector<store::releaserecord> rellst;  // 1..n; element 0 unused
  int n() const { return static_cast<int>(rellst.size()) - 1; }
  std::vector<bool> releditedflags = std::vector<bool>(1);  // 1..; element 0 unused
  bool rellstchanged = false;
  bool gotolistchosen = false;
  bool skipnextactivate = false;
  // Opened for a new release: the first activation goes to the first empty line, where the
  // screen offers the new release.
  bool startonfirstemptyline = false;
  // The release file as this screen last read or wrote it: a release whose weights the screen
  // did not change keeps the weights its list's save wrote meanwhile.
  std::vector<store::releaserecord> relread;
  bool readfailed = false;  // the release file could not be read: the list is never written
  // False (after its box) when the file could not be saved; the list stays to be saved.
  bool saverellst();
  // The screen's releases saved over the file as it stands (now): see saverellst.
  std::vector<store::releaserecord> mergedwithfile(const std::vector<store::releaserecord>& now) const;
  void resetarraytotallines(int& last);
  void deletearraylines(int startline, int endline);
  std::string jobnumber() const;  // trimmed job number of the current job

  // --- the window ---
  platform::gridmodel grid;
  int linesperscreen = 25;
  int topindex = 1;  // the scroll bar's value
  int scrollmax = 1;
  bool gridvisible = true;
  // Moves the scroll bar as the user or code does; a new value raises the change handling.
  void setscrollvalue(int v);
  void vsbchange();
  int zrowforindex(int index) const;
  int zindexforrow(int row) const;
  int ztopindexfor(int index) const;
  bool samescreen(int a, int b) const { return ztopindexfor(a) == ztopindexfor(b); }
  void zshowscreen(int index);
  void zreleasetorow(int index);
  void zreleasetocell(int index, int gcol);
  void zcelltorelease(int index, int gcol);
  std::string zreleasefieldtext(int index, int gcol) const;
  void zsetreleasefield(int index, const std::string& text, int gcol);
  void zactivaterowcol(int row, int gcol);
  void zactivateindex(int index, int gcol);
  void zactivaterowcolsetbackgroundcolormayberelscreen(int row);
  std::string zcelltext(int row, int gcol) const;
  int activerow() const { return grid.activerow(); }
  int activecol() const { return grid.activecol() - 1; }
  int highlightedrow = 0;
  int lastkeycode = 0;

  // Grid cells by screen column.
  const std::string& cell(int row, int gcol) const { return grid.celltext(row, gcol + 1); }
  void setcell(int row, int gcol, const std::string& text) { grid.setcelltext(row, gcol + 1, text); }
  // The user types into a cell (as the widget does): the change handling follows.
  bool type(int row, int gcol, const std::string& text) { return grid.usertyped(row, gcol + 1, text); }

  // --- grid events ---
  void zgridchange(int gcol, int row);
  void zgridclick(int gcol, int row);
  void zgriddblclick(int gcol, int row);
  void zgridkeydown(int& key);
  void zgridkeypress(int& key);
  void zgridleavecell(int col, int row, int newcol, int newrow);
  void formkeydown(int& key);  // F1: Goto List

  // --- columns and layout ---
  int colcount = relcolcount;
  std::vector<int> ntocolno = std::vector<int>(relcolcount + 1);
  customcolumntable customcoltable{relcolcount};
  bool iscustomcols = false;
  std::vector<std::string> fieldprompts = std::vector<std::string>(51);
  std::vector<bool> hiddencols = std::vector<bool>(relcolcount + 1);  // by grid column
  void setnewmasmode(bool formloading);
  void setupgrid();
  void setmodevisible();
  void rmNTOcolnoset();
  int rmOTNcolno(int code) const;
  void zpromptit(int gcol);
  void Locunloczgrid(bool lock);
  static int Leftmostcolpermode() { return 1; }
  static int Rightmostcolpermode() { return relcolcount; }
  void leftmostcolpermodeset() { ++leftmostrequests; }
  std::string Jobrelinfoline() const;
  int leftmostrequests = 0;  // the view scrolls data column 1 into sight

  // --- line editing and adding a release ---
  void aroweditedperformallchanges(int index, int gcol);
  void addrelsubnew();
  void updaterelinfo();

  // --- sorting (for the sort buttons and the reports) ---
  // Puts rellst(1 .. m) in the order of the keys (1..m, element 0 unused; left sorted), m
  // being the keys' upper bound; nothing for fewer than two. Marks the list changed; with
  // redisplay shows it from line 1.
  void finishsort(std::vector<std::string>& keys, bool ascending, bool blankslast, bool redisplay);
  // By the first note, upper-cased and trimmed, ascending with blank notes last.
  void sortnotenumber1sub(bool redisplay);
  // Scrolls so that the line is the top line and repaints the window.
  void zshowfromindex(int index);

  // --- commands ---
  // Goto List: hands the release of the active row on in store::stg.currelease and closes
  // the screen; false when nothing was chosen.
  bool cmdgotolist();
  // Print All Barlists: the bar list of every release in the job's release file, as last
  // written, in one printout. Nothing in detailing mode (the button is disabled there).
  void cmdprintbarlistforeveryrelease();
  // Go To Rel #: asks for a release number and moves the grid to the first release of that
  // number (any case, blanks around ignored); "Release Not Found" otherwise.
  void cmdgotorelno();
  // Release Wt: the weight-by-size table of the release on the active row, written to the
  // scratch file. True when the file is ready to be shown in the totals viewer.
  bool cmdtotalweight();

  // --- what the form shows ---
  std::string caption = " RELEASES SCREEN";
  std::string fieldprompt = "Field Prompt";
  std::string txtjobrelinfo = "Release Info";
  std::string txtwhichline = "total lines";
  std::string gotolistcaption = "Goto List";
  bool gotolistvisible = true;
  bool printallenabled = true;
  bool sortbuttonsenabled = true;
  bool enabled = false;
  // The form closes itself when the screen asks (Goto List).
  std::function<void()> closerequested;
  // Called after the screen changed the texts or layout the form shows.
  std::function<void()> refreshed;

 private:
  std::int32_t currentrowcolor() const;
  void changed() {
    if (refreshed) refreshed();
  }
  void releasenumberfollowup(int index, int gcol);
  // The prefix an accepted "Add New Release" put in front of the user's typing, and its line;
  // the first number stored there is read with it (releasenumberoverprefix).
  std::string offeredprefix;
  int offeredindex = 0;
  // A typed-over release number renames the release with its files, a cleared one deletes it.
  // False when the row edit ends here (refused, declined or deleted).
  bool zrenameordeleterelease(int index, int gcol, std::string t);
  bool zrefusetaggedrelease(int index, int gcol, const std::string& t);
  void zcopyreleaseinfo(int index, const std::string& t);
  void askdefault(int index, int newcol, int code);
};

}  // namespace jobs
