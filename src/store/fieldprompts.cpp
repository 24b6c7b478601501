/*
 * Fills the column prompts of the jobs and releases grids, tests release names for special
 * endings, runs the job pick for reports, and reads a cutting run's fixed-layout input record. The
 * prompt setters and name tests take their variants from the settings in force at the call. The
 * job pick passes its list and flags through the shared store state around one screen hook, after
 * report defaults are put in place. The run reader checks the id before a path is built from it,
 * then unpacks the file through the same field list that packing uses.
 */
#include "core/clock.h"
#include "store/fieldprompts.h"

#include <ctime>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "store/hooks.h"
#include "data/storestate.h"

namespace store {

namespace {

// Grows the array just far enough for the column: column 16 on an empty array makes 17 entries,
// with 0 to 15 left empty. Entries already there keep their text.
void setprompt(std::vector<std::string>& prompts, std::size_t column, const std::string& text) {
  if (prompts.size() <= column) prompts.resize(column + 1);
  prompts[column] = text;
}

// Today as MM/DD/YY.
std::string todaymmddyy() { return core::todaymmddyy(); }

}  // namespace

void setjobfieldprompts(std::vector<std::string>& prompts) {
  // Read once per call, and it decides columns 2 and 39 only. After a switch between estimating
  // and barlist mode the prompts keep the old wording until this is called again.
  const bool est = settings::gs.isestimatingmode != 0;
  setprompt(prompts, 1,
            "Job Number 1 to 8 characters. Examples: 1234  AB567  (INS key inserts line, DEL key "
            "deletes line). NEXT=next #.  ` Key=FIND");
  setprompt(prompts, 2,
            est ? "Job Name appears on many documents, including barlists, pricing reports, etc."
                : "Job Name appears on many documents, including tags, barlists, etc.");
  setprompt(prompts, 3,
            "Contractor (Customer). For sorting purposes, try not to use different names for "
            "the same customer.");
  setprompt(prompts, 4,
            "Enter I or S or H for SIZE mode (Imp./Soft/Hard) for this job. SET THIS WHEN "
            "CREATING A JOB AND NEVER CHANGE IT!!!");
  setprompt(prompts, 5,
            "How will you enter LENGTHS? type I for FT-IN or M for Metric. SET WHEN CREATING A "
            "JOB; NEVER CHANGE IT!!!");
  setprompt(prompts, 6,
            "Contract tons is the documented job tons (not the actual detailed job weight).");
  setprompt(prompts, 16,
            "DOT is for the State of the department of transportation, if applicable.");
  setprompt(prompts, 33,
            "Optional: company index 1 to 50 to correspond to Company which is fabricating this "
            "job.");
  setprompt(prompts, 38,
            "If you set this to Y for this job, then for Barlists and Tags, Taglengths and "
            "Cutlengths will show quarter inches (not round to inch).");
  setprompt(prompts, 39,
            est ? "Leave empty for Estimating Job screen."
                : "For the 'Fab vs Est' report, available from the barlist mode Jobmaster "
                  "screen, this estimating job # will automatically be compared.");
}

void setreleasefieldprompts(std::vector<std::string>& prompts) {
  setprompt(prompts, 1,
            "Rel Number, must be UNIQUE!!  STRONGLY recommend 123456-001 system (JOBNO-REL) (12 "
            "characters maximum)");
  setprompt(prompts, 2, "Release Descriptor, 1 to 3 characters");
  setprompt(prompts, 3, "Release SAC code (Bid Item), 1 to 10 characters");
  setprompt(prompts, 4,
            "Material Usage appears on many documents, including tags, barlists, etc. *CI5432-1 "
            "copies rel info from 5432-1");
  setprompt(prompts, 5,
            "Mat Code - 7 10 mil E EP epoxy, GAlv, SS=Stainless, W=Weld, FX=MMFX, B=black. Leave "
            "empty if mixing grades/coatings!");
  setprompt(prompts, 6,
            "CAUTION: Leave EMPTY if you will mix grades in this release! If you enter the Grade "
            "here, it will apply to EVERY barlist line!");
  setprompt(prompts, 9,
            "Release Total Imperial tons (lbs/2000) - you can not enter this item - it is "
            "computed for you");
  setprompt(prompts, 10,
            "SHIPPED Imperial tons (lbs/2000) (Tagged=Shipped) - you can not enter this item - "
            "it is computed for you");
  setprompt(prompts, 11,
            "UNSHIPPED Imperial tons (lbs/2000) (Not Tagged=Unshipped) - you can not enter this "
            "item - it is computed for you");
  // The date becomes part of the text here, so a prompt array kept past midnight shows the earlier
  // day until it is filled again.
  setprompt(prompts, 15, "Delivery Date: for today's date (" + todaymmddyy() + "), enter - or .");
  setprompt(prompts, 19,
            "Your initials, or type the Line Number of another release to copy Initials and all "
            "Notes");
}

bool isrsjobname(const std::string& name) {
  if (!settings::gs.parmsline572) return false;
  // Trimming comes first so that padding does not hide the ending: "12-rs_  " gives "rs_", which
  // matches in upper case.
  return core::ucase(core::right(core::trimvariant(name), 3)) == "RS_";
}

bool isestimatename(const std::string& name) {
  // Holds for every customer; the ending tested below counts only with the customer setting on.
  if (core::sametextignorecase(name, "EST")) return true;
  const std::string t = core::trimvariant(name);
  // The empty test must stand before back(), which is undefined on an empty string.
  return settings::gs.iscustomergrellik != 0 && !t.empty() && t.back() == '_';
}

// Both the job selection and the production report start from these choices until the user
// has made some.
void presetproductionreportchoices() {
  // The date kind doubles as the mark that choices exist: zero means none yet, and the last line
  // below sets it to 1. Later calls therefore return here and keep what the user chose.
  if (stg.reportdatekind != 0) return;
  stg.joblisttable.assign(2, std::string());
  stg.reportlengthbreaks = {"10-00", "20-00"};
  stg.reportdaterange = {"", ""};
  stg.isjobanddaterange = -1;
  stg.reportquantitykind = 1;
  stg.reportdatekind = 1;
}

void showjobselectionscreen(const std::vector<jobrecord>& jobs) {
  // Entry 0 is a blank placeholder, so picks count from 1 like the jobs array. The list is rebuilt
  // on each call.
  stg.jobselectionlist.assign(1, {});
  for (std::size_t i = 1; i < jobs.size(); ++i) {
    const jobrecord& j = jobs[i];
    // Skipped jobs close up the list, so its index is not the job's index: with jobs 1 and 3
    // numbered and 2 blank, job 3 is list entry 2. Identify a pick by its job number.
    if (core::isblanktext(j.jobnumber)) continue;
    stg.jobselectionlist.push_back({core::ucase(core::trimvariant(j.jobnumber)),
                                   core::ucase(core::trimvariant(j.jobname)),
                                   core::ucase(core::trimvariant(j.customer))});
  }
  // Cleared before the screen runs, so a cancel left from an earlier pick does not count against
  // this one.
  stg.isjoblistcancelled = 0;
  // Set only around the hook call, so the shared screen can tell a job pick from its other use;
  // the hook has to finish the pick before it returns.
  stg.isjobselectionmode = -1;
  presetproductionreportchoices();
  if (storehooks.showproductionreportscreen)
    storehooks.showproductionreportscreen();
  else
    stg.isjoblistcancelled = -1;  // no screen to pick on: the caller abandons its report
  stg.isjobselectionmode = 0;
}

// ---- run input records ----

namespace {

// The cutting run's input record, in file order; the tables are written column by column.
constexpr auto runinputrecordfields = [](auto& r, auto& v) {
  // Order and widths are the file format: 14 + 48 + 20 x 12 + 800 + 800 + 50 = 1952 bytes. Release
  // numbers start at offset 62 and the first table at 302. Moving or resizing one field shifts all
  // that follow.
  v.raw(r.numericfields, 14);
  v.text(r.text48, 48);
  for (int i = 1; i <= 20; ++i) v.text(r.releasenumbers[i], 12);
  // The second index is the outer loop, so the first runs fastest: table1[3][2] is the 23rd value,
  // 44 bytes into its table. Index 0 is never stored.
  for (int b = 1; b <= 20; ++b)
    for (int a = 1; a <= 20; ++a) v.i16(r.table1[a][b]);
  for (int b = 1; b <= 20; ++b)
    for (int a = 1; a <= 20; ++a) v.i16(r.table2[a][b]);
  v.text(r.text50, 50);
};

}  // namespace

// Packing and unpacking hand over the same field list, so a layout change made there reaches both
// directions.
void pack(const runinputrecord& r, core::packer& p) { core::packfields(r, p, runinputrecordfields); }
void unpack(core::unpacker& u, runinputrecord& r) {
  core::unpackfields(u, r, runinputrecordfields);
}

std::string runidfolder() { return settings::gs.datadrive + "\\trilk97\\data\\qvrunid\\"; }

std::string runidfilepath(const std::string& runid) {
  const std::string folder = runidfolder();
  // A folder that cannot be made fails the file step that needs it, which names the file.
  (void)core::makedirectorypath(folder);
  // The id is trimmed but not checked here, so a caller with an id from outside has to check it
  // first, as readrunidrecord does.
  return folder + core::trimvariant(runid) + ".INP";
}

void readrunidrecord(const std::string& runid, runinputrecord& rec) {
  if (core::isblanktext(runid)) return;
  // The run id comes from a file name made outside the program: it must stay one name inside
  // the runs folder.
  if (!platform::issafefilename(core::trimvariant(runid))) return;
  // Building the path also makes the runs folder, even for a read; the checks above come first, so
  // a refused id touches nothing on disk.
  const std::string path = runidfilepath(runid);
  if (!core::fileexists(path)) return;
  std::string bytes;
  // The bytes go to a local buffer first, so a failed read returns before rec is touched.
  if (!platform::readall(path, bytes)) return;
  core::unpacker u(bytes, 0);
  unpack(u, rec);
}

}  // namespace store
