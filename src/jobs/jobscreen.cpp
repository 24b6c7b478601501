#include "jobs/jobscreen.h"

#include <algorithm>
#include <utility>

#include "lines/heldnotices.h"
#include "lines/rollup.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/state.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "jobs/jobpermission.h"
#include "jobs/jobutility.h"
#include "store/archive.h"
#include "store/filelock.h"
#include "store/leftedits.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/moves/moves.h"
#include "store/mirror.h"

namespace jobs {

using settings::gs;

namespace {

const char* const crlf = "\r\n";

// The list of a jobs screen left while its save was refused, with the list it was measured
// against: the screen opened again in this run takes it up, so what was typed is neither lost
// nor in the way of the Setup Menu's Clear All File Locks meanwhile.
struct leftjobscreen {
  bool kept = false;
  joblist list;
  joblistimage image;
};
leftjobscreen& leftscreen() {
  static leftjobscreen left;
  return left;
}
const int leftscreenreset = platform::registerstatereset([] { leftscreen() = leftjobscreen{}; });
constexpr const char* lefteditkey = "jobs screen";

std::string packedjobs(const joblist& list) {
  std::vector<std::string> records;
  for (const store::jobrecord& r : list) records.push_back(store::packjobrecord(r));
  return store::joinedparts(records);
}

bool unpackedjobs(const std::string& part, joblist& list) {
  std::vector<std::string> records;
  if (!store::splitparts(part, records) || records.empty()) return false;
  list.clear();
  for (const std::string& r : records) {
    if (r.size() != store::jobrecordsize) return false;
    list.push_back(store::unpackjobrecord(r));
  }
  return true;
}

// The closing's keeping of the list the screen left: saved as the screen's next opening would
// save it, or written for the next start (the typed list and the list it was measured against).
void keepjobsforclose() {
  store::keepleftedit(lefteditkey, {"the jobs typed on the jobs screen",
                                    [] {
                                      if (!leftscreen().kept) return true;
                                      jobscreen kept;
                                      kept.joblst = leftscreen().list;
                                      kept.filelist = leftscreen().image;
                                      if (!kept.savejoblst()) return false;
                                      leftscreen() = leftjobscreen{};
                                      return true;
                                    },
                                    "jobs",
                                    [] {
                                      if (!leftscreen().kept) return std::vector<std::string>{};
                                      return std::vector<std::string>{packedjobs(leftscreen().list),
                                                                      packedjobs(leftscreen().image.list())};
                                    }});
}

const int jobsreader = store::registerleftkind("jobs", [](const std::string&, const std::vector<std::string>& parts) {
  leftjobscreen left{true, {}, {}};
  joblist image;
  if (parts.size() != 2 || !unpackedjobs(parts[0], left.list) || !unpackedjobs(parts[1], image)) return false;
  left.image.keep(image);
  leftscreen() = std::move(left);
  keepjobsforclose();
  return true;
});

}  // namespace

int zzzsetvalueforxor25lines() {
  const std::int32_t v = gs.jobscreenlines;
  return v <= 0 || v > 50 ? 25 : static_cast<int>(v);
}

jobscreen::jobscreen() {
  joblst.resize(2);
  // The form's controls with their design captions; Form_Load sets them by mode.
  const char* const names[][2] = {
      {"cmdExit", "ESC to Exit"}, {"cmdEntrytips", "Entry Tips"},
      {"Label1", "Double-Click on any line number to proceed to the next screen for that job"},
      {"cmdEzentry", "EZ Entry for Job-Release"}, {"FieldPrompt", "Field Prompt"},
      {"cmdMenubutton", "Releases"}, {"cmdJobweight", "Job Weight"}, {"txtJobRelInfo", "Release Info"},
      {"cmdReport", "Report"}, {"Command1", "Sort by Job #"}, {"Command2", "Sort Jobname"},
      {"Command3", "Sort Cust."}, {"txtWhichline", "total lines"},
      {"Label2", "Right-Click on any job to view the Job Information in a Vertical Format"},
      {"cmdSavejobs", "Save Jobs "}, {"cmdDeletejobs", "Delete Jobs"}, {"Command4", "Sort Date"},
      {"cmdGotojobnumber", "Go/Find Job"}, {"cmdModify", "Modify Jobs"}, {"cmdJobbysizereport", "Job size Rep"},
      {"cmdOrderreport", "Order Report"}, {"cmdImportmergedatdetfiles", "Import/Merge"},
      {"cmdZULprogram", "ZUL Program"}, {"cmdTruncatejobmasemptylinesatend", "Del Empty Ln"},
      {"cmdProdversusestcomparisonreport", "Fab vs. Est"}, {"cmdJobselectedrelstotalchart", "Rep Sz/Bend"},
      {"cmdJobandrelstofromfloppyorzip", "Copy Job to"}, {"cmdProductionreport", "Prod. Report"},
      {"cmdArchivejobstoorfromdatadrive", "Archive Jobs"}, {"Form", "Jobmaster"},
  };
  for (const auto& nc : names) controls[nc[0]].caption = nc[1];
  controls["txtWhichline"].enabled = false;
  grid_.edited = [this](int row, int col) { zgrid_Change(col - 1, row); };
}

// --- loading and leaving ---

void jobscreen::Form_Load() {
  linesperscreen_ = zzzsetvalueforxor25lines();
  isformloading_ = true;
  const bool est = gs.isestimatingmode != 0;
  control("cmdEzentry").visible = false;
  control("cmdProductionreport").visible = gs.isbarlistingmode != 0;
  control("cmdZULprogram").visible = est && gs.isvariant101;
  control("cmdImportmergedatdetfiles").visible =
      gs.isdetailingmode || gs.isbarlistingmode || est || jg.jobsfromreleasedialog;
  isjobslayout = !est;
  if (est) {
    for (const char* c : {"cmdEzentry", "cmdJobselectedrelstotalchart", "cmdJobandrelstofromfloppyorzip",
                          "cmdOrderreport"})
      control(c).visible = false;
    control("cmdDeletejobs").caption = "Delete Jobs";
    control("cmdProdversusestcomparisonreport").caption = "Sort Phone#";
  } else {
    control("cmdSavejobs").caption = "Rel Report";
    control("cmdDeletejobs").caption = "Unit Pricing";
    control("cmdProdversusestcomparisonreport").caption = "Fab vs.Est";
  }
  control("cmdArchivejobstoorfromdatadrive").enabled = core::isblanktext(gs.sessiondatadrive) != 0;

  readjoblst();
  if (leftscreen().kept) {
    // Left with a refused save: the typed list comes back, measured against the list it was
    // typed over, and is saved with the screen as it would have been.
    leftjobscreen left = std::exchange(leftscreen(), leftjobscreen{});
    store::takeleftedit(lefteditkey);
    joblst = std::move(left.list);
    filelist = std::move(left.image);
  }
  if (gs.iseraseduplicates) store::removeduplicatejobs(joblst);
  if (joblst.size() < 2) joblst.resize(2);
  if (gs.isvalidfilescopy) store::copyvalidbarlists();
  resetarraytotallines(static_cast<std::int32_t>(store::lastusedjobline(joblst)));
  setnewmasmode();
  zactivateindex(Zlastjobline(joblst, ""), 1);
  core::waitseconds(0.03f);
  store::clearallfilelocks();
  Locunlocjobmasterscreen();
  if (gs.isviewonly) {
    control("cmdEzentry").visible = false;
    if (est) control("cmdSavejobs").visible = false;
    control("cmdDeletejobs").visible = false;
    control("cmdTruncatejobmasemptylinesatend").enabled = false;
    control("cmdImportmergedatdetfiles").enabled = false;
    control("cmdJobandrelstofromfloppyorzip").enabled = false;
    Locunloczgrid(true);
  }
  if (core::fileexists(gs.systemfolder + "t97modlk.txt")) control("cmdModify").enabled = false;
  if (gs.parmsline508) {
    for (const char* c : {"Command1", "Command2", "Command3", "Command4"}) control(c).enabled = false;
  } else if (jg.lastjobsort > 0) {
    const std::string current = joblst[static_cast<std::size_t>(Zlastjobline(joblst, ""))].jobnumber;
    jobscreencommand(*this, "sort");
    zactivateindex(Zlastjobline(joblst, current), 1);
  }
  refresh();
  if (gs.isjobtrackerusing) jobscreenhooks.jobtrackerscreenload();
}

bool jobscreen::Form_QueryUnload() {
  if (!enabled) return true;
  // Back to the job to complete it: the list is neither saved nor the permission given up,
  // so the edits still to come can be saved.
  if (Lineswithbadszorlencancel()) {
    refresh();
    return true;
  }
  // A save refused or failed keeps the screen open with what was typed, unless the user leaves
  // it with the typed list kept for the screen's next opening.
  const bool saved = gs.ismultiuser ? Locsavethenunlocjobmasmaybe() : savejoblst();
  refresh();
  if (saved) return false;
  if (!refused_) return true;
  if (!store::leavescreenanyway("jobs", "Jobmaster"))
    return true;
  leftscreen() = leftjobscreen{true, joblst, filelist};
  // Not lost when the program ends before the screen opens again: saved as the next opening
  // would save it.
  keepjobsforclose();
  // The permission goes with the screen, as at any leave, so no other workstation waits on it.
  if (gs.ismultiuser && jg.hasjobfilelock) {
    givebackjobfilelock(holdsjobfilelock());
  }
  return false;
}

// A data drive just laid down has its data folder but has never held a jobs file (nor a backup
// of one): the first job goes into a new, empty file instead of the warning about a drive
// that cannot be reached, which stays for a jobs file that was there and is gone.
static void startjobsfileonnewdrive() {
  if (gs.iszipdatamode || store::storehooks.isedbon()) return;
  const std::string path = store::jobfilepath(gs.datadrive);
  if (platform::fileexists(path) || !core::directoryexists(gs.datadrive + "\\TRILK97\\DATA\\")) return;
  for (const char* ext : {".BAK", ".bac"})
    if (platform::fileexists(core::replaceall(path, ".TXT", ext))) return;
  // Another workstation starting the same file at the same moment is as good.
  (void)platform::createexclusive(path, "");
}

bool jobscreen::readjoblst() {
  startjobsfileonnewdrive();
  joblst.assign(2, store::jobrecord{});
  const bool existed = platform::fileexists(store::jobfilepath(gs.datadrive));
  std::string filebytes;
  bool ok = store::readjobfile(joblst, filebytes);
  // Jobs the record files hold that the database lacks are offered for a copy, once.
  if (ok && store::storehooks.isedbon() && store::offerrecordfilejobsonce(joblst)) {
    joblst.assign(2, store::jobrecord{});
    ok = store::readjobfile(joblst, filebytes);
  }
  // A file that was there but could not be read whole must not be overwritten from this list,
  // nor a database list that was not read (the database says why).
  listreadok_ = ok || (!existed && !store::storehooks.isedbon());
  if (joblst.size() < 2) joblst.resize(2);
  filelist.keep(joblst, std::move(filebytes));
  resetarraytotallines(static_cast<std::int32_t>(store::lastusedjobline(joblst)));
  return listreadok_;
}

namespace {

// The screen's whole list beside the jobs file as JOBMAS.K01 (EJOBMAS.K01 ...), the first name
// free, in the jobs file's own layout; "" when it could not be kept (why says so).
std::string keepjoblistaside(const joblist& list, std::string& why) {
  std::string bytes;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (!core::isblanktext(list[i].jobnumber)) bytes += store::packjobrecord(list[i]);
  const std::string jobs = store::jobfilepath(gs.datadrive);
  const std::string stem = jobs.substr(0, jobs.rfind('.'));
  for (int k = 1; k <= 99; ++k) {
    const std::string path = stem + (k < 10 ? ".K0" : ".K") + std::to_string(k);
    if (platform::pathexists(path)) continue;
    const platform::fileresult r = platform::createexclusive(path, bytes);
    if (r.ok) return path;
    if (!platform::pathexists(path)) {
      why = r.error;
      return "";
    }
  }
  why = "every name from " + stem + ".K01 to .K99 is taken";
  return "";
}

}  // namespace

bool jobscreen::savejoblst() {
  refused_ = false;
  if (gs.ismultiuser && !jg.hasjobfilelock) {
    // Without the permission the edits go to the holder through the update queue.
    const platform::fileresult q = queuejobedits(joblst, filelist);
    if (!q.ok) {
      platform::msgbox("The job changes could not be queued for the jobs file." + std::string(crlf) + crlf + q.error,
                       platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
      return false;
    }
    return true;
  }
  if (gs.ismultiuser && !holdsjobfilelock()) {
    keepeditsofalostpermission();
    return true;
  }
  std::int32_t last = static_cast<std::int32_t>(store::lastusedjobline(joblst));
  resetarraytotallines(last);
  if (last < 2 && core::isblanktext(joblst[1].jobnumber)) return true;
  if (!listreadok_) {
    platform::msgbox(std::string("The jobs file could not be read completely when this screen opened, so the job "
                                 "list was not saved over it.") + crlf + crlf + store::jobfilepath(gs.datadrive),
                     platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
    return true;
  }
  // A move not put back yet that touches the jobs list (a renumber or a delete killed before
  // its end) is put back first, so this save starts from the list it leaves; one another copy
  // still holds keeps the save back, and the screen's list is kept aside.
  if (store::heldbymove("", "")) {
    std::string why;
    const std::string kept = keepjoblistaside(joblst, why);
    platform::msgbox("The job list was not saved: a move of another workstation that touches the jobs list is not "
                     "finished." + std::string(crlf) + crlf +
                         (kept.empty() ? "The list on this screen could not be kept either: " + why + "."
                                       : "The list as this screen holds it is kept in " + kept + "."),
                     platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
    return true;  // kept aside, the box says where
  }
  // The queued changes, the jobs file as it stands and this screen's changes meet in one held
  // step: no other workstation saves the jobs file or queues a change between the read and the
  // write (locks on or off).
  const std::string jobspath = store::jobfilepath(gs.datadrive);
  std::string consumed;
  bool pendingchanged = false, fileread = true;
  std::vector<std::string> notwritten;
  joblist merged;
  platform::fileresult r = platform::fileresult::success();
  {
    lines::noticesafterlocks after;  // what the database tells on the way, after the locks
    r = store::withsharedfiles({jobspath, store::jobupdatefilepath(!gs.isestimatingmode)}, [&] {
      // Changes other workstations queued while we held the permission join the list first.
      if (gs.ismultiuser) pendingchanged = mergependingupdates(joblst, consumed);
      // Only what this screen changed goes over the jobs file as it stands now: another
      // workstation (with the locks off, or a weight roll-up) may have saved since the list
      // was read.
      joblist file(2);
      fileread = (!store::storehooks.isedbon() && !platform::fileexists(jobspath)) || store::readjobfile(file);
      if (!fileread) return platform::fileresult::failure("not read");
      merged = mergejoblistintofile(joblst, filelist, file, notwritten);
      // The writer pads the array to the file's old length; the screen keeps its own lines.
      joblist copy = merged;
      platform::fileresult w = store::writejobfile(copy);
      if (w.ok) removeconsumedupdates(consumed);
      return w;
    });
  }
  if (pendingchanged) zshowscreen(top_);
  if (!fileread) {
    refused_ = true;
    platform::msgbox(std::string("The jobs file could not be read just now, so the job list was not saved over it.") +
                         crlf + crlf + jobspath,
                     platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
    return false;
  }
  if (!r.ok) {
    // Refused (another workstation saving the jobs file) or not written: the screen keeps what
    // was typed for a save once the file is free.
    refused_ = true;
    platform::msgbox("The job list could not be saved." + std::string(crlf) + crlf + r.error,
                     platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
    return false;
  }
  const bool fromfile = merged.size() != joblst.size() || !notwritten.empty() ||
                        !std::equal(merged.begin() + 1, merged.end(), joblst.begin() + 1,
                                    [](const store::jobrecord& a, const store::jobrecord& b) {
                                      return store::packjobrecord(a) == store::packjobrecord(b);
                                    });
  if (fromfile) {
    joblst = std::move(merged);
    std::int32_t count = static_cast<std::int32_t>(store::lastusedjobline(joblst));
    resetarraytotallines(count);
    zshowscreen(top_);
  }
  filelist.keep(joblst);
  if (!notwritten.empty()) {
    std::string text = "Another workstation saved the jobs file after this screen read it. Its changes are kept, and "
                       "these of this screen were not written:" + std::string(crlf) + crlf;
    for (const std::string& n : notwritten) text += n + crlf;
    platform::msgbox(text, platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
  }
  return true;
}

void jobscreen::keepeditsofalostpermission() {
  std::string holder, since;
  const bool locked = store::jobfilelocked(holder, since);
  std::string text = "The job list was not saved: this workstation no longer holds the permission to modify the "
                     "Job Master file.";
  if (locked && !holder.empty()) text += std::string(crlf) + crlf + holder + " locked this file on " + since;
  // The edits go to whoever holds the permission now, as a workstation without it queues them;
  // what a queue cannot carry (jobs added or removed here) is kept with the whole list.
  std::vector<std::string> queued, notqueued;
  const platform::fileresult q = queuejobedits(joblst, filelist, &queued, &notqueued);
  if (!q.ok) notqueued.insert(notqueued.begin(), "The changes could not be queued: " + q.error);
  if (!queued.empty()) {
    std::string jobs;
    for (const std::string& j : queued) jobs += (jobs.empty() ? "" : ", ") + j;
    text += std::string(crlf) + crlf + "The changes of job" + (queued.size() > 1 ? "s " : " ") + jobs +
            " were queued: they go into the jobs file when the holder saves or gives up the permission.";
  }
  if (!notqueued.empty()) {
    std::string why;
    const std::string kept = keepjoblistaside(joblst, why);
    text += std::string(crlf) + crlf + "Not queued:" + crlf;
    for (const std::string& n : notqueued) text += n + crlf;
    text += kept.empty() ? "The list on this screen could not be kept either: " + why +
                               ". Note these changes before leaving the screen."
                         : "The list as this screen holds it is kept in " + kept + ".";
    // Kept or named, the screen's list stays as typed until it is read again.
  }
  platform::msgbox(text, platform::okonly + platform::critical, "Job Master File Modify - Permission Denied");
  jg.hasjobfilelock = false;
  control("cmdModify").caption = "Modify Jobs";
  Locunlocjobmasterscreen();
}

void jobscreen::setnewmasmode() {
  if (!isformloading_) savejoblst();
  control("txtJobRelInfo").caption = gs.isestimatingmode
                                         ? "The Estimating Joblist file contains all job info relevant to an ESTIMATE."
                                         : "The JOBMASTER file contains all information relevant to each job.";
  if (!isformloading_) readjoblst();
  isformloading_ = false;
  layout_ = loadjobcolumnlayout();
  setupgrid();
  top_ = 1;
  zshowscreen(1);
  zactivaterowcol(1, 1);
}

void jobscreen::setupgrid() {
  if (gs.isestimatingmode) {
    control("Form").caption = "TRILK 97 ESTIMATING Job Screen";
    control("cmdMenubutton").caption = "Estimate List";
  } else {
    control("Form").caption = "TRILK 97 JOBMASTER Screen - (" +
                              (jg.jobsfromreleasedialog ? std::string("TrilkCAD") : settings::programmodename()) + ")";
    control("cmdMenubutton").caption = "Releases";
  }
  grid_.setfont("courier", 9.75, false);
  fieldprompts_ = jobfieldprompts();
  linesperscreen_ = zzzsetvalueforxor25lines();
  grid_.setmaxcols(colcount + 1);
  grid_.setmaxrows(linesperscreen_);
  grid_.clearcells();
  // The line numbers: platform column 1.
  grid_.setcolumnwidth(1, 6);
  grid_.setmaxeditlength(1, 5);
  grid_.setcolumnlocked(1, true);
  grid_.setcolumnheader(1, "");
  for (int code = 1; code <= colcount; ++code) {
    const jobcolumn c = standardjobcolumn(code);
    const int col = code == 1 ? 1 : layout_.rmOTNcolno(code);
    if (col < 1 || col > colcount) continue;
    grid_.setcolumnwidth(col + 1, c.width);
    grid_.setmaxeditlength(col + 1, c.maxchars);
    grid_.setcolumnlocked(col + 1, c.locked);
    if (code != 1) {
      const int custom = layout_.custommaxchars(code);
      if (custom > 0) {
        grid_.setmaxeditlength(col + 1, custom);
        grid_.setcolumnwidth(col + 1, custom + 2);
      }
    }
    grid_.setcolumnheader(col + 1, c.title);
  }
  hidden_ = layout_.hiddencolumns(isjobslayout);
}

colalign jobscreen::alignment(int col) const {
  if (col < 1 || col > colcount) return colalign::none;
  return standardjobcolumn(layout_.ntocolno[static_cast<std::size_t>(col)]).align;
}

void jobscreen::Locunloczgrid(bool lock) {
  const int ctons = layout_.rmOTNcolno(6);
  for (std::int32_t r = 1; r <= linesperscreen_; ++r)
    for (int c = 0; c <= colcount; ++c)
      if (c != ctons) grid_.setcelllocked(r, c + 1, lock);
}

void jobscreen::Locunlocjobmasterscreen() {
  jobcontrol& modify = control("cmdModify");
  // With the database mirror the permission is the mirror's lock; without that lock it
  // cannot be had.
  if (store::storehooks.isedbon() && !permissionmode()) {
    modify.visible = true;
    modify.enabled = false;
    return;
  }
  if (gs.isviewonly) modify.visible = false;
  if (!gs.ismultiuser) {
    modify.visible = false;
    return;
  }
  const bool est = gs.isestimatingmode != 0;
  std::string holder, since;
  const bool held = jg.hasjobfilelock && holdsjobfilelock();
  if (held) {
    control(est ? "cmdSavejobs" : "cmdEzentry").visible = true;
    control(est ? "cmdSavejobs" : "cmdEzentry").enabled = true;
    control("cmdDeletejobs").visible = true;
    control("cmdDeletejobs").enabled = true;
    control("cmdTruncatejobmasemptylinesatend").enabled = true;
    for (const char* c : {"cmdImportmergedatdetfiles", "cmdJobandrelstofromfloppyorzip", "cmdArchivejobstoorfromdatadrive"})
      if (control(c).visible) control(c).enabled = true;
    Locunloczgrid(false);
  } else {
    control("cmdEzentry").visible = false;
    if (est) {
      control("cmdSavejobs").visible = false;
      control("cmdDeletejobs").visible = false;
    }
    for (const char* c : {"cmdTruncatejobmasemptylinesatend", "cmdImportmergedatdetfiles",
                          "cmdJobandrelstofromfloppyorzip", "cmdArchivejobstoorfromdatadrive"})
      control(c).enabled = false;
    Locunloczgrid(true);
  }
}

bool jobscreen::Lineswithbadszorlencancel() {
  std::vector<std::int32_t> bad;
  for (std::int32_t i = 1; i <= n(); ++i) {
    store::jobrecord& j = joblst[static_cast<std::size_t>(i)];
    if (core::isblanktext(j.jobnumber)) continue;
    j.szish = core::ucase(j.szish);
    j.lenim = core::ucase(j.lenim);
    const std::string sz = core::trimvariant(j.szish), ln = core::trimvariant(j.lenim);
    if ((sz != "I" && sz != "S" && sz != "H") || (ln != "I" && ln != "M")) bad.push_back(i);
  }
  if (bad.empty()) return false;
  std::string lines;
  for (std::int32_t i : bad) lines += "Line" + core::numstr(i) + crlf;
  const std::string text =
      std::string("Please enter the MISSING SZ (Size code) and/or LN (Length code) at Line(s)") + crlf + lines + crlf +
      "Enter I, S, or H for SIZE mode (I=Imp(#3-#11,#14,#18) / S=Soft (10,13,etc)/ H=Hard (10,15,20,etc)" + crlf +
      "SET SIZE MODE WHEN CREATING A JOB AND NEVER CHANGE IT!!!" + crlf + crlf +
      "How will you enter LENGTHS? type I for FT-IN (Imperial) or M for Metric (millimeters)." + crlf +
      "SET LENGTH MODE WHEN YOU CREATE THE JOB; NEVER CHANGE IT!!!" + crlf + crlf;
  const auto answer = platform::msgbox(
      text, platform::okcancel + platform::defaultbutton2,
      "WARNING:" + core::numstr(static_cast<double>(bad.size())) + " Job(s) Missing SZ and/or LN code");
  if (answer != platform::rescancel) return false;
  zactivateindex(bad.front(), 4);
  return true;
}

bool jobscreen::Locsavethenunlocjobmasmaybe() {
  if (!gs.ismultiuser) return true;
  if (!jg.hasjobfilelock) return savejoblst();  // queues what was changed here for the holder
  // A lock that another workstation holds now is neither written under nor freed.
  const bool ours = holdsjobfilelock();
  // A list that could not be saved keeps the permission with the typed changes, for the save
  // that follows.
  if (!savejoblst() && ours) return false;
  if (ours) {
    bool applied = false;
    const platform::fileresult r = store::applyjobupdatefile(!gs.isestimatingmode, applied);
    if (!r.ok)
      platform::msgbox("Pending job updates could not be merged into the jobs file." + std::string(crlf) + r.error,
                       platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
    // The weight tables release saves queued while this workstation held the lock, summed
    // again from the release files (after the queued edits, which carry the tables of their
    // moment).
    bool weighed = false;
    if (const platform::fileresult w = lines::applyjobweightqueue(weighed); !w.ok)
      platform::msgbox("The queued job weights could not be stored in the jobs file." + std::string(crlf) + w.error,
                       platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
    applied = applied || weighed;
    if (applied) {
      readjoblst();
      zshowscreen(top_);
    }
  }
  givebackjobfilelock(ours);
  return true;
}

void jobscreen::givebackjobfilelock(bool ours) {
  jg.hasjobfilelock = false;
  control("cmdModify").caption = "Modify Jobs";
  if (!ours) return;
  const store::lockresult r = store::setjobfilelock(false);
  if (!r.ok)
    platform::msgbox("The jobs lock could not be freed." + std::string(crlf) + crlf + r.error,
                     platform::okonly + platform::exclamation + platform::unasked, "Jobmaster");
}

// --- the list ---

void jobscreen::resettotals() {
  std::int32_t count = n();
  scrollmax_ = count;
  control("txtWhichline").caption = totallinestext(count);
}

void jobscreen::resetarraytotallines(std::int32_t& count) {
  resizejoblist(joblst, count);
  resettotals();
}

// --- the window ---

std::int32_t jobscreen::zindexforrow(std::int32_t row) const {
  std::int32_t i = top_ + row - 1;
  if (i < 1) i = 1;
  if (i > n() + 1) i = n();
  return i;
}

std::int32_t jobscreen::zrowforindex(std::int32_t index) const {
  const std::int64_t d = index - top_;
  return static_cast<std::int32_t>(core::intmod(d, linesperscreen_) + 1);
}

std::int32_t jobscreen::ztopindexfor(std::int32_t index) const {
  std::int64_t t = core::intmod(top_, linesperscreen_);
  if (t <= index) t += (index - t) / linesperscreen_ * linesperscreen_;
  while (t <= index) t += linesperscreen_;
  t -= linesperscreen_;
  return t < 1 ? 1 : static_cast<std::int32_t>(t);
}

void jobscreen::zshowscreen(std::int32_t index) {
  if (samescreen(index, top_)) {
    for (std::int32_t i = top_; i < top_ + linesperscreen_; ++i) zjobtorow(i);
    return;
  }
  if (scrolltoleft) scrolltoleft();
  setscroll(ztopindexfor(index));
}

void jobscreen::zjobtorow(std::int32_t index) {
  const std::int32_t row = zrowforindex(index);
  // The row's texts are worked out first, each once: the colour of the contract tons cell
  // compares the tons the row's own cells show.
  std::array<std::string, colcount + 1> texts;
  for (int c = 0; c <= colcount; ++c) texts[static_cast<std::size_t>(c)] = zjobfieldtext(index, c);
  for (int c = 0; c <= colcount; ++c) {
    setcell(row, c, texts[static_cast<std::size_t>(c)]);
    colorctons(row, c, index, texts);
  }
}

void jobscreen::zjobtocell(std::int32_t index, int col) { setcell(zrowforindex(index), col, zjobfieldtext(index, col)); }

void jobscreen::zcelltojob(std::int32_t index, int col) {
  const std::string text = cell(zrowforindex(index), col);
  zsetjobfield(index, text, col);
}

std::string jobscreen::zjobfieldtext(std::int32_t index, int col) const {
  if (col < 0 || col > colcount) return "";
  if ((index < 1 || index > n()) && col > 0) return "";
  const int code = layout_.ntocolno[static_cast<std::size_t>(col)];
  if (code == 0) return col == 0 ? std::to_string(index) : std::string();
  return jobs::zjobfieldtext(joblst[static_cast<std::size_t>(index)], code);
}

void jobscreen::zsetjobfield(std::int32_t index, const std::string& text, int col) {
  if (index < 1 || index > n() || col < 1 || col > colcount) return;
  jobs::zsetjobfield(joblst[static_cast<std::size_t>(index)], layout_.ntocolno[static_cast<std::size_t>(col)], text);
}

void jobscreen::colorctons(std::int32_t row, int col, std::int32_t index, const rowtexts& texts) {
  if (col < 1 || col > colcount || layout_.ntocolno[static_cast<std::size_t>(col)] != 6) return;
  if (gs.isestimatingmode || index < 1 || index > n()) return;
  const store::jobrecord& j = joblst[static_cast<std::size_t>(index)];
  // A column's text as the row shows it, or worked out for a column the layout leaves out.
  const auto shown = [&](int code) {
    for (std::size_t c = 1; c <= colcount; ++c)
      if (layout_.ntocolno[c] == code) return texts[c];
    return jobs::zjobfieldtext(j, code);
  };
  const double ctons = core::val(jobs::zjobfieldtext(j, 6));
  const double shipped = core::val(shown(7)) + core::val(shown(8));
  grid_.setcellcolors(row, col + 1, grid_.cellbackcolor(row, col + 1),
                      ctons > 0 && shipped > ctons ? rgbred : rgbblack);
}

void jobscreen::setscroll(std::int32_t value) { vsbCurrenttopindex_Change(value); }

void jobscreen::vsbCurrenttopindex_Change(std::int32_t value) {
  std::int32_t v = value;
  if (v < 1) v = 1;
  if (v > n() + 1) v = n() + 1;
  top_ = v;
  grid_.setfocus();
  zshowscreen(v);
  refresh();
}

void jobscreen::zactivateindex(std::int32_t index, int col) {
  if (index > n()) index = n();
  if (index < 1) index = 1;
  if (!samescreen(index, top_)) setscroll(ztopindexfor(index));
  zactivaterowcol(zrowforindex(index), col);
}

void jobscreen::zactivaterowcol(std::int32_t row, int col) {
  const std::int32_t R = linesperscreen_;
  // Asked for the row above the window: the page before it, when there is one. (Tested before
  // the row is raised to 1, or the window could never page up from here.)
  const bool above = row < 1;
  if (row < 1) row = 1;
  if (col < 1) col = 1;
  if (zindexforrow(row) == n() + 1 && !core::isblanktext(joblst[static_cast<std::size_t>(n())].jobnumber)) {
    resetarraytotallines(n() + 1);
    zjobtorow(n());
  }
  if (top_ + R > n() && row > zrowforindex(n())) row = zrowforindex(n());
  if (above && top_ - R >= 1) {
    setscroll(top_ - R);
    row = 1;
  } else if (above && top_ > 1) {
    setscroll(1);
    row = 1;
  }
  if (row > R && top_ + R <= n()) {
    if (top_ + R == n()) {
      setscroll(top_ + 1);
      row = R;
    } else {
      setscroll(top_ + R);
      row = 1;
    }
  }
  if (row > R) row = R;
  if (row < 1) row = 1;
  grid_.setactivecell(row, col + 1);
  shade(row);
  zpromptit(col);
  if (col == 1 && scrolltoleft) scrolltoleft();
}

void jobscreen::shade(std::int32_t row) {
  if (gs.jobrowmarkoff == -1) return;
  const std::int32_t R = linesperscreen_;
  if (row > R) row = 1;
  const std::int32_t i = zindexforrow(row);
  if (i < 1 || i > n() || row == highlightedrow_) return;
  if (highlightedrow_ >= 1 && highlightedrow_ <= R)
    for (int c = 1; c <= colcount; ++c)
      grid_.setcellcolors(highlightedrow_, c + 1, rgbwhite, grid_.cellforecolor(highlightedrow_, c + 1));
  std::int32_t s = 245;
  if (gs.jobrowshade >= 1 && gs.jobrowshade <= 9) s = 245 - 10 * gs.jobrowshade;
  for (int c = 1; c <= colcount; ++c)
    grid_.setcellcolors(row, c + 1, s + 256 * s + 65536 * s, grid_.cellforecolor(row, c + 1));
  highlightedrow_ = row;
}

void jobscreen::zpromptit(int col) {
  if (col < 1 || col > 50 || col > colcount) return;
  const int code = layout_.ntocolno[static_cast<std::size_t>(col)];
  if (code < 0 || code >= static_cast<int>(fieldprompts_.size())) return;
  control("FieldPrompt").caption = fieldprompts_[static_cast<std::size_t>(code)];
}

// --- grid events ---

void jobscreen::zgrid_Change(int col, std::int32_t row) {
  if (row < 1 || row > linesperscreen_) return;
  const std::int32_t index = zindexforrow(row);
  aroweditedperformallchanges(index, col);
  if (gs.isjobtrackerusing && index >= 1 && index <= n())
    jobscreenhooks.jobtrackerputjob(joblst[static_cast<std::size_t>(index)]);
  refresh();
}

void jobscreen::zgrid_Click(int col, std::int32_t row) {
  if (row >= 1 && col >= 0) zactivaterowcol(row, col);
  refresh();
}

void jobscreen::zgrid_DblClick(int col, std::int32_t row) {
  if (row < 1 || col < 0) return;
  zgrid_Click(col, row);
  cmdmenubutton_Click();
}

void jobscreen::Form_KeyDown(std::int16_t& keycode) {
  if (keycode == key_f1) {
    keycode = 0;
    cmdmenubutton_Click();
  }
}

void jobscreen::zgrid_KeyDown(std::int16_t& keycode) {
  const std::int32_t R = linesperscreen_;
  if (activerow() < 1 || activerow() > R) return;
  if (keycode == key_enter && activecol() == colcount) {
    keycode = 0;
    zactivaterowcol(activerow() + 1, 1);
  }
  if (keycode == key_home) {
    grid_.setfocus();
    if (lastkeycode_ == key_home) zshowscreen(1);
    zactivaterowcol(1, 1);
    lastkeycode_ = key_home;
    keycode = 0;
    refresh();
    return;
  }
  if (keycode == key_end) {
    if (lastkeycode_ == key_end) {
      const std::int32_t t = n() - R + 1;
      if (t >= 1)
        setscroll(t);
      else
        zshowscreen(n());
    }
    zactivaterowcol(R, 1);
    lastkeycode_ = key_end;
    keycode = 0;
    refresh();
    return;
  }
  lastkeycode_ = keycode;
  const int col = activecol();
  switch (keycode) {
    case key_up:
      if (activerow() == 1) {
        zjobtocell(zindexforrow(1), col);
        aroweditedperformallchanges(zindexforrow(1), col);
      }
      keycode = 0;
      zactivateindex(zindexforrow(activerow()) - 1, col);
      break;
    case key_down:
      keycode = 0;
      if (activerow() == R) {
        zjobtocell(zindexforrow(activerow()), col);
        zactivaterowcol(activerow() + 1, 1);
      } else {
        zactivaterowcol(activerow() + 1, col);
      }
      break;
    case key_pagedown:
      keycode = 0;
      aroweditedperformallchanges(zindexforrow(activerow()), col);
      if (n() > top_ + R - 1) {
        zshowscreen(top_ + R);
        zactivaterowcol(1, 1);
      }
      break;
    case key_pageup:
      keycode = 0;
      aroweditedperformallchanges(zindexforrow(activerow()), col);
      if (top_ > R)
        setscroll(top_ - R);
      else if (top_ > 1)
        setscroll(1);
      zactivaterowcol(1, 1);
      break;
    default: break;
  }
  if (activecol() != 1) {
    refresh();
    return;
  }
  const std::int32_t p = top_ + activerow() - 1;
  if (keycode == key_insert) {
    const std::int32_t old = n();
    resetarraytotallines(old + 1);
    if (p >= 1 && p <= old) {
      for (std::int32_t i = old + 1; i > p; --i) joblst[static_cast<std::size_t>(i)] = joblst[static_cast<std::size_t>(i - 1)];
      store::clearjobrecord(joblst[static_cast<std::size_t>(p)]);
    }
    zshowscreen(top_);
    core::beepunlesssoundsoff();
  } else if (keycode == key_delete) {
    // Below the last line there is no job to delete.
    if (p < 1 || p > n()) {
      core::playerrorsound();
    } else if (!core::isblanktext(joblst[static_cast<std::size_t>(p)].jobnumber)) {
      platform::msgbox("To delete this job, hit spacebar, then erase its job number", platform::okonly, "Delete Job");
    } else if (platform::msgbox("Are you SURE", platform::yesno + platform::question + platform::defaultbutton2,
                                "Delete Line " + core::numstr(p)) == platform::resyes) {
      deletearraylines(p, p);
      std::int32_t q = p > n() ? n() : p;
      setscroll(ztopindexfor(q - 1));
      zshowscreen(top_);
      zactivaterowcol(zrowforindex(q), 1);
    }
  }
  refresh();
}

// Typing into a cell the screen keeps locked: the field prompt says why the keys do nothing
// (once, where the prompt is read, not a box a key) and how to get the permission.
void jobscreen::saywhylocked() {
  std::string why;
  if (gs.isviewonly) {
    why = "READ ONLY MODE - No Changes Allowed";
  } else {
    std::string holder, since;
    why = "The job list is locked: press Modify Jobs to add, change or delete jobs.";
    if (store::jobfilelocked(holder, since) && !holder.empty() && holder != store::thisworkstation())
      why += " " + holder + " has that permission since " + since + ".";
  }
  jobcontrol& prompt = control("FieldPrompt");
  if (prompt.caption != why) prompt.caption = why;
}

void jobscreen::zgrid_KeyPress(std::int16_t& keyascii) {
  if (activerow() < 1 || activerow() > linesperscreen_) return;
  lastkeycode_ = 0;
  if (keyascii >= 32 && (gs.ismultiuser || gs.isviewonly) && grid_.celllocked(activerow(), activecol() + 1) &&
      !(gs.ismultiuser && jg.hasjobfilelock && !gs.isviewonly))
    saywhylocked();
  if (keyascii == '+') {
    keyascii = 0;
    zactivaterowcol(activerow() + 1, 1);
  } else if (keyascii == '`') {
    keyascii = 0;
    buttonclicked("cmdGotojobnumber");
  }
  refresh();
}

void jobscreen::zgrid_LeaveCell(int col, std::int32_t row, int newcol, std::int32_t newrow) {
  control("lstContractors").visible = false;
  if (row < 1 || row > linesperscreen_ || zindexforrow(row) > n()) return;
  const std::int32_t index = zindexforrow(row);
  store::jobrecord& job = joblst[static_cast<std::size_t>(index)];
  if (col == 1 && newcol == 2 && newrow == row && core::isblanktext(job.jobnumber)) {
    platform::msgbox("Job Number must not be empty", platform::okonly, "");
    zactivaterowcol(row, col);
  }
  const bool entering = newcol >= 1 && newcol <= colcount &&
                        (col == newcol - 1 || (layout_.iscustomcols && col < newcol));
  const int code = newcol >= 1 && newcol <= colcount ? layout_.ntocolno[static_cast<std::size_t>(newcol)] : 0;
  auto offer = [&](auto& field, const std::string& setting, const char* letters, const char* what) {
    const std::string d = core::ucase(core::trimvariant(setting));
    if (!core::isblanktext(field) || d.empty() || core::instr(letters, d) == 0) return;
    if (platform::msgbox(std::string(what) + d, platform::yesno, "Default Value") == platform::resyes) {
      field = core::padright(d, field.size());
      zjobtorow(index);
    }
  };
  if (entering && code == 4) offer(job.szish, gs.parmsline240, "ISH", "Size Mode: Use ");
  if (entering && code == 5) offer(job.lenim, gs.parmsline241, "IM", "Length Mode: Use ");
  zpromptit(newcol);
  refresh();
}

// --- buttons ---

void jobscreen::cmdmenubutton_Click() {
  if (inreleases_) return;
  if (activerow() < 1 || activerow() > linesperscreen_) return;
  inreleases_ = true;
  if (!Lineswithbadszorlencancel()) {
    const std::int32_t line = zindexforrow(activerow());
    openjobreleases(*this, line);
  }
  inreleases_ = false;
  refresh();
}

void jobscreen::buttonclicked(const std::string& name) {
  if (name == "cmdMenubutton") return cmdmenubutton_Click();
  if (name == "cmdModify")
    cmdModify_Click(*this);
  else
    jobscreencommand(*this, name);
  refresh();
}

}  // namespace jobs
