#pragma once
// The jobs screen without its widgets: the job list, the grid window over it, the column
// layout, the states of the screen's controls, and everything the screen does on its events.
// The Qt form frmJobmaster (jobs/ui/frmJobmaster.h, which also maps the names other parts use
// for these things) shows this model; tests drive it directly.
//
// Grid coordinates are the screen's own: rows 1..linesperscreen (row 0 the titles), columns
// 0..39 (column 0 the line numbers). The platform grid counts from 1, so grid column c is
// platform column c + 1; only cell() and the grid callbacks translate.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "jobs/jobcolumns.h"
#include "jobs/joblist.h"
#include "platform/grid.h"
#include "platform/seam.h"
#include "platform/state.h"

namespace jobs {

class jobscreen;

// Screen places and choices kept for the rest of the run (never written to a file).
struct jobsglobals {
  double jobscreenwidth = 0, jobscreenheight = 0, jobscreentop = 0, jobscreenleft = 0;  // twips
  std::int32_t lastjobsort = 0;  // 0 none, 1 job number, 2 job name, 31/32 contractor, 41/42 date
  bool hasjobfilelock = false;   // this workstation may add, modify or delete jobs
  bool jobsfromreleasedialog = false;  // opened from the release-number dialog
  std::int32_t currentjobline = 0;     // line of the jobs file holding the job whose releases are open
  std::string gotolistrelease;         // the release the releases screen chose with "Goto List"
};
inline jobsglobals jg;
inline void resetjobsglobals() { jg = jobsglobals{}; }
inline const int jobsglobalsreset = platform::registerstatereset(&resetjobsglobals);

// The services of higher libraries the screen reaches: the job tracker link fills the first
// three, the jobs screens' own forms and the text viewer the rest (installall). The tracker's
// are asked only while its link is on (preference line 480).
struct jobscreenhookset {
  platform::seam<void(const store::jobrecord&)> jobtrackerputjob{"jobs::jobscreenhooks.jobtrackerputjob"};
  // Each load of the screen: the job tracker's periodic sync and its pending jobs update.
  platform::seam<void()> jobtrackerscreenload{"jobs::jobscreenhooks.jobtrackerscreenload"};
  platform::seam<void(const std::string& releasenumber, const std::string& jobnumber, bool wholejob)>
      jobtrackerdelete{"jobs::jobscreenhooks.jobtrackerdelete"};
  // The releases screen of store::stg.curjob, shown modally; returns the release chosen with
  // "Goto List", "" when it closed without one.
  platform::seam<std::string(jobscreen&)> showreleasesscreen{"jobs::jobscreenhooks.showreleasesscreen"};
  // The small text viewer over a text file, modal, with the caption and the text locked.
  platform::seam<void(const std::string& path, const std::string& caption)> showtextviewer{
      "jobs::jobscreenhooks.showtextviewer"};
};
inline jobscreenhookset jobscreenhooks;
inline void resetjobscreenhooks() { jobscreenhooks = jobscreenhookset{}; }
inline const int jobscreenhooksreset = platform::registerstatereset(&resetjobscreenhooks);

// A button, text box or label of the screen as the model sets it.
struct jobcontrol {
  std::string caption;
  bool visible = true;
  bool enabled = true;
};

// VB key codes the grid handlers look at.
enum jobkey : std::int16_t {
  key_enter = 13, key_pageup = 33, key_pagedown = 34, key_end = 35, key_home = 36,
  key_up = 38, key_down = 40, key_insert = 45, key_delete = 46, key_f1 = 112,
};

constexpr std::int32_t rgbwhite = 0xFFFFFF;
constexpr std::int32_t rgbred = 0x0000FF;    // red + 256 green + 65536 blue
constexpr std::int32_t rgbblack = 0;
constexpr std::int32_t rgblockedtext = 0xFF0000;  // RGB(0, 0, 255)

class jobscreen {
 public:
  jobscreen();
  jobscreen(const jobscreen&) = delete;
  jobscreen& operator=(const jobscreen&) = delete;

  // --- loading and leaving ---
  void Form_Load();
  // True keeps the screen open. Saves (single-user) or gives up the jobs lock (multi-user); a
  // save refused asks whether to leave all the same, the typed list kept for the next opening.
  bool Form_QueryUnload();
  // False when the screen's changes were neither written nor queued (the jobs file's save
  // refused by another workstation's save, or not read or written): they stay on the screen.
  bool savejoblst();
  // The save of a screen whose jobs lock another workstation took meanwhile (Clear All File
  // Locks): nothing is written over the jobs file; the changes are queued for the holder, and
  // what no queue carries is kept with the screen's list beside the jobs file, the box naming
  // both. The screen is locked again.
  void keepeditsofalostpermission();
  void setnewmasmode();
  void setupgrid();
  void Locunlocjobmasterscreen();
  void Locunloczgrid(bool lock);
  bool Lineswithbadszorlencancel();
  // Saves and, with the jobs lock this workstation holds, gives it up; false (the lock kept)
  // when the save did not go.
  bool Locsavethenunlocjobmasmaybe();
  // The jobs permission given up with the screen; ours: this copy's lock file stands for it.
  void givebackjobfilelock(bool ours);
  // Reads the jobs file into joblst (and filelist); false when a file that exists could not be
  // read whole, and then nothing may be written from the list.
  bool readjoblst();

  // --- the list ---
  joblist joblst;
  std::int32_t n() const { return linecount(joblst); }
  void resetarraytotallines(std::int32_t& count);
  void resetarraytotallines(std::int32_t&& count) { resetarraytotallines(count); }
  void deletearraylines(std::int32_t first, std::int32_t last) { deletejoblines(joblst, first, last), resettotals(); }

  // --- the window ---
  std::int32_t top() const { return top_; }
  int linesperscreen() const { return linesperscreen_; }
  std::int32_t zindexforrow(std::int32_t row) const;
  std::int32_t zrowforindex(std::int32_t index) const;
  std::int32_t ztopindexfor(std::int32_t index) const;
  bool samescreen(std::int32_t a, std::int32_t b) const { return ztopindexfor(a) == ztopindexfor(b); }
  void zshowscreen(std::int32_t index);
  void zjobtorow(std::int32_t index);
  void zjobtocell(std::int32_t index, int col);
  void zcelltojob(std::int32_t index, int col);
  std::string zjobfieldtext(std::int32_t index, int col) const;
  void zsetjobfield(std::int32_t index, const std::string& text, int col);
  // The scroll bar moved (by the user or by code): shows the page from that line.
  void vsbCurrenttopindex_Change(std::int32_t value);
  void zactivaterowcol(std::int32_t row, int col);
  void zactivateindex(std::int32_t index, int col);
  void zpromptit(int col);
  int scrollmin() const { return 1; }
  std::int32_t scrollmax() const { return scrollmax_; }

  // --- grid events ---
  void zgrid_Change(int col, std::int32_t row);
  void zgrid_Click(int col, std::int32_t row);
  void zgrid_DblClick(int col, std::int32_t row);
  void zgrid_KeyDown(std::int16_t& keycode);
  void zgrid_KeyPress(std::int16_t& keyascii);
  void saywhylocked();
  void zgrid_LeaveCell(int col, std::int32_t row, int newcol, std::int32_t newrow);
  void Form_KeyDown(std::int16_t& keycode);
  void aroweditedperformallchanges(std::int32_t index, int col);

  // --- buttons ---
  void cmdmenubutton_Click();
  void buttonclicked(const std::string& control);

  // --- what the view shows ---
  platform::gridmodel& grid() { return grid_; }
  const platform::gridmodel& grid() const { return grid_; }
  const std::string& cell(std::int32_t row, int col) const { return grid_.celltext(row, col + 1); }
  void setcell(std::int32_t row, int col, const std::string& text) { grid_.setcelltext(row, col + 1, text); }
  std::int32_t activerow() const { return grid_.activerow(); }
  int activecol() const { return grid_.activecol() - 1; }
  const jobcolumnlayout& layout() const { return layout_; }
  const std::vector<int>& hiddencolumns() const { return hidden_; }
  colalign alignment(int col) const;
  std::int32_t highlightedrow() const { return highlightedrow_; }
  std::int16_t lastkeycode() const { return lastkeycode_; }
  std::map<std::string, jobcontrol> controls;  // by control name, with "Form" the caption
  jobcontrol& control(const std::string& name) { return controls[name]; }
  bool enabled = true;  // false while an operation of the screen runs
  bool isgoingtoreleases = false;
  bool isgoingtoestimatelist = false;
  // The jobs list as last read from or written to the jobs file: what this workstation's edits
  // are measured against when they are queued for the holder of the jobs lock.
  joblistimage filelist;
  bool isjobslayout = true;
  // The view: repaint from the model (scroll bar, controls, hidden columns), scroll back to
  // column 1.
  std::function<void()> refreshview;
  std::function<void()> scrolltoleft;
  // Closes the screen as the user would (the form's close, with its checks); unset: nothing.
  std::function<void()> closeview;

 private:
  void resettotals();
  void shade(std::int32_t row);
  using rowtexts = std::array<std::string, colcount + 1>;
  void colorctons(std::int32_t row, int col, std::int32_t index, const rowtexts& texts);
  void setscroll(std::int32_t value);
  void renamejob(std::int32_t index, std::int32_t row, const std::string& celltext);
  void deletejob(std::int32_t index, std::int32_t row);
  void storecell(std::int32_t index, std::int32_t row, int col);
  void refresh() {
    if (refreshview) refreshview();
  }

  platform::gridmodel grid_;
  jobcolumnlayout layout_;
  std::vector<std::string> fieldprompts_;
  std::vector<int> hidden_;
  std::int32_t top_ = 1;
  std::int32_t scrollmax_ = 1;
  int linesperscreen_ = 25;
  std::int32_t highlightedrow_ = 0;
  std::int16_t lastkeycode_ = 0;
  bool isformloading_ = false;
  bool listreadok_ = true;
  bool inreleases_ = false;
  bool refused_ = false;  // the last save was refused or not written (the list stays to be saved)
};

// Lines per screen from the setting: 25 unless it lies within 1 to 50.
int zzzsetvalueforxor25lines();

}  // namespace jobs
