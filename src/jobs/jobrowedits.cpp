// What an edited cell of the jobs grid does to its job: the job number column fills in a new
// number ("NEXT" for the next free one), renames the job with its files, or deletes the job
// with its releases; every column stores its text, and a few fields are checked or converted.
#include <algorithm>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "jobs/jobscreen.h"

#include "detailing/releases.h"
#include "platform/dialogs.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"
#include "store/permissions.h"
#include "store/mirror.h"
#include "store/moves/moves.h"
#include "store/renumber.h"

namespace jobs {

using settings::gs;

namespace {

const std::string crlf = "\r\n";

std::string noblanks(const std::string& text) { return core::replaceall(text, " ", ""); }

// The letter typed into a mode column, kept when it is one of the allowed letters.
template <class S>
void storemodeletter(S& field, const std::string& typed, const char* letters) {
  const std::string u = core::ucase(core::trimvariant(typed));
  if (!u.empty() && core::instr(letters, u) == 0) {
    field = core::padright("", field.size());
    core::playerrorsound();
    return;
  }
  field = core::padright(core::left(u, 1), field.size());
}

// The job's in-use lock held by another workstation: who holds it, else empty.
bool lockedelsewhere(const std::string& jobnumber, std::string& holder) {
  if (!store::joblocked(jobnumber)) return false;
  std::string since;
  store::readlockholder(store::joblockpath(jobnumber), holder, since);
  if (!holder.empty() && holder == store::thisworkstation()) return false;
  if (holder.empty()) holder = "another workstation";
  if (!since.empty()) holder += " (since " + since + ")";
  return true;
}

// The next free job number: above those of the list shown and, with the mirror on, of the jobs
// the record files hold that the database lacks (their numbers and files are still taken).
std::int32_t nextjobnumber(const joblist& shown) {
  std::int32_t best = maxvaljobs(shown);
  if (store::storehooks.isedbon()) best = std::max(best, maxvaljobs(store::recordfilejobsnotindatabase(shown)));
  return best + 1;
}

// With the mirror on, a new job number that a job of the record files holds (out of the
// database's sight) is refused: what is said, or "".
std::string numberinrecordfiles(const joblist& shown, const std::string& number) {
  const std::string n = core::trimvariant(number);
  if (n.empty() || !store::storehooks.isedbon()) return "";
  const joblist missing = store::recordfilejobsnotindatabase(shown);
  for (std::size_t i = 1; i < missing.size(); ++i)
    if (core::sametextignorecase(core::trimvariant(missing[i].jobnumber), n))
      return "Job " + n + " (" + core::trimvariant(missing[i].jobname) +
             ") is in the jobs file on the data drive, though not in the database: its releases and drawings "
             "use that number. Choose another number (NEXT gives a free one).";
  return "";
}

}  // namespace

void jobscreen::aroweditedperformallchanges(std::int32_t index, int col) {
  if (index < 1 || index > n()) return;
  const std::int32_t row = zrowforindex(index);
  if (col == 1) {
    std::string text = cell(row, col);
    if (!core::isblanktext(text)) {
      text = core::validfilename(text);
      setcell(row, col, text);
    }
    const std::string old = joblst[static_cast<std::size_t>(index)].jobnumber;
    if (core::isblanktext(old) || core::sametextignorecase(text, old)) {
      if (core::sametextignorecase(text, "NEXT")) {
        setcell(row, col, std::to_string(nextjobnumber(joblst)));
      } else if (const std::string taken = core::isblanktext(old) ? numberinrecordfiles(joblst, text) : "";
                 !taken.empty()) {
        platform::msgbox(taken, platform::okonly + platform::exclamation, "Job Number In Use");
        setcell(row, col, "");
        return;
      }
    } else {
      if (core::isblanktext(text))
        deletejob(index, row);
      else
        renamejob(index, row, text);
      return;
    }
  }
  storecell(index, row, col);
}

void jobscreen::storecell(std::int32_t index, std::int32_t row, int col) {
  zcelltojob(index, col);
  store::jobrecord& job = joblst[static_cast<std::size_t>(index)];
  const std::string text = cell(row, col);
  switch (layout_.ntocolno[static_cast<std::size_t>(col)]) {
    case 1: {
      std::string number = col == 1 ? text : core::validfilename(text);
      std::string why;
      // The number names the job's files: nothing that could reach outside one file name.
      if (!core::isblanktext(number) && !store::issafenumberforpath(number, why)) {
        platform::msgbox("Job number not accepted: " + why, platform::okonly + platform::exclamation, "Job Number");
        number.clear();
      }
      job.jobnumber = core::padright(core::ucase(number), job.jobnumber.size());
      for (std::int32_t i = 1; i <= n() && !core::isblanktext(job.jobnumber); ++i) {
        if (i == index) continue;
        if (core::sametextignorecase(joblst[static_cast<std::size_t>(i)].jobnumber, job.jobnumber)) {
          platform::msgbox("Duplicate Job Name", platform::okonly, settings::producttitle());
          job.jobnumber = core::padright("", job.jobnumber.size());
        }
      }
      zjobtorow(index);
      break;
    }
    case 4:
      storemodeletter(job.szish, text, "ISH");
      zjobtorow(index);
      break;
    case 5:
      storemodeletter(job.lenim, text, "IM");
      zjobtorow(index);
      break;
    case 9:
      job.startdate = core::padright(core::datetextmmddyy(text), job.startdate.size());
      zjobtorow(index);
      break;
    case 10: {
      const std::string t = core::trimvariant(text);
      const std::string date = core::datetextmmddyy(t);
      job.biddate = core::padright(date.empty() ? core::left(t, 8) : date, job.biddate.size());
      zjobtorow(index);
      break;
    }
    case 36:
      if (core::sametextignorecase(text, "I")) job.mtrrequired = core::padright("F", job.mtrrequired.size());
      zjobtorow(index);
      break;
    default: break;
  }
}

void jobscreen::renamejob(std::int32_t index, std::int32_t row, const std::string& celltext) {
  store::jobrecord& job = joblst[static_cast<std::size_t>(index)];
  const std::string old = core::trimvariant(job.jobnumber);
  const std::string oldupper = core::ucase(old);
  const std::string fresh = core::ucase(noblanks(celltext));
  const bool est = gs.isestimatingmode != 0;
  auto finish = [&] { setcell(row, 1, core::trimvariant(job.jobnumber)); };

  std::string why;
  if (!store::issafenumberforpath(fresh, why)) {
    platform::msgbox("Job Renaming failed: " + why, platform::okonly, "Job Renaming Failed");
    return finish();
  }
  // A job in use is refused before the questions: asking twice to then refuse helps nobody.
  if (gs.ismultiuser && store::joblocked(old)) {
    std::string holder, since;
    store::readlockholder(store::joblockpath(old), holder, since);
    const std::string by = store::inusebytext(holder, since);
    platform::msgbox("Renaming NOT Allowed! " + old + ": Job File is Being Used by Someone Else - Please Try Later" +
                         crlf + std::string(71, '_') + crlf + crlf + (by.empty() ? "" : by + crlf),
                     platform::okonly + platform::exclamation, "Renaming Failed: Job " + oldupper + " Is In Use");
    return finish();
  }
  const std::string note =
      est ? "This will rename all associated files (Estimate List, Pricing, Macros file)"
          : "This will rename all associated files, the TrilkCAD drawings included" + crlf +
                "(Releases screen, Barlists, Detailing lists, their backups, Macros, Bundling, Unit Pricing)";
  const std::string prompt = "Rename Job # from " + old + " to " + fresh + crlf + crlf + note + crlf + crlf;
  const int style = platform::yesno + platform::exclamation + platform::defaultbutton2;
  const std::string title = "Rename Job # - Are you Sure ??";
  if (platform::msgbox(prompt, style, title) != platform::resyes) return finish();
  if (platform::msgbox(prompt + "Are you SURE you are sure??", style, title) != platform::resyes) return finish();
  for (std::int32_t i = 1; i <= n(); ++i)
    if (core::sametextignorecase(joblst[static_cast<std::size_t>(i)].jobnumber, fresh)) {
      platform::msgbox("Duplicate Job Name: " + celltext, platform::okonly, settings::producttitle());
      return finish();
    }
  bool ok = false;
  std::string message;
  store::checkreleasenamesforjobrenumber(est, oldupper, fresh, ok, message);
  if (!ok) {
    platform::msgbox("Job Renaming failed: " + message, platform::okonly, "Job Renaming Failed");
    return finish();
  }
  // The jobs file's record moves with the files when this station may write the file; the
  // list is saved right after either way.
  const bool withjobsfile = !gs.ismultiuser || jg.hasjobfilelock;
  // A list of the job open on the detailing screen is saved and its drawing closed first, and
  // takes the new number with its files.
  if (!est && !detailing::beforejobrenumber(oldupper)) {
    platform::msgbox("Job " + old + " was not renumbered: its list open on the detailing screen could not be saved.",
                     platform::okonly + platform::exclamation + platform::unasked, "Job Renaming Failed");
    return finish();
  }
  platform::ui().hourglass(true);
  const platform::fileresult r = store::renumberjobfiles(est, oldupper, fresh, withjobsfile);
  platform::ui().hourglass(false);
  if (!est) detailing::afterjobrenumber(oldupper, fresh, r.ok);
  if (!r.ok) {
    // Nothing moved: the job keeps its number, here as on disk.
    platform::msgbox("Job " + old + " was not renumbered; it keeps the number " + old + "." + crlf + crlf + r.error,
                     platform::okonly + platform::exclamation + platform::unasked, "Job Renaming Failed");
    return finish();
  }
  job.jobnumber = core::padright(fresh, job.jobnumber.size());
  // The jobs file took the new number with the files: the list as read says so too, so the save
  // below counts it as this screen's own change, not another workstation's.
  if (withjobsfile)
    if (const std::int32_t b = filelist.find(oldupper); b != 0) {
      store::jobrecord was = filelist.job(b);
      was.jobnumber = job.jobnumber;
      filelist.setjob(b, was);
    }
  finish();
  savejoblst();
}

void jobscreen::deletejob(std::int32_t index, std::int32_t row) {
  store::jobrecord& job = joblst[static_cast<std::size_t>(index)];
  const std::string old = core::trimvariant(job.jobnumber);
  const bool est = gs.isestimatingmode != 0;
  // Deleting the files under another workstation's feet would pull its work away.
  std::string holder;
  if (lockedelsewhere(old, holder)) {
    platform::msgbox("Job " + old + " can not be deleted now: it is in use by " + holder + "." + crlf +
                         "Please try again when it is no longer in use.",
                     platform::okonly + platform::exclamation, "Job " + old + " Is In Use");
    setcell(row, 1, old);
    return;
  }
  // A move another copy left midway is put back first; one still running keeps the job.
  if (store::heldbymove(old, "")) {
    setcell(row, 1, old);
    return;
  }
  const int style = platform::yesno + platform::question + platform::defaultbutton2;
  const std::string title = est ? "Delete Estimating Job " + old + " and Estimating List and Pricing files?"
                                : "Delete Job " + old + " and ALL of its Releases?";
  if (platform::msgbox("Are you SURE", style, title) != platform::resyes) {
    setcell(row, 1, old);
    return;
  }
  bool archive = false;
  if (!core::isblanktext(gs.archivefolder))
    archive = platform::msgbox("Delete Velloport Archive Too", style, "Job Deletion") == platform::resyes;
  platform::ui().hourglass(true);
  const std::string cleaned = core::validfilename(old);
  // Every file of the job goes in one move, or none: a job whose files stay keeps its line,
  // or they would come back under a later job of the same number. The jobs file's record goes
  // in the same move where this station may write the file.
  bool deleted = true;
  std::string why;
  if (!core::isblanktext(cleaned)) {
    const bool withjobsfile = !gs.ismultiuser || jg.hasjobfilelock;
    if (est) {
      deleted = store::deleteestimatefiles(old, withjobsfile);  // says why itself
    } else if (const platform::fileresult r = store::deletejobfiles(old, archive, withjobsfile); !r) {
      deleted = false;
      why = r.error;
    }
  }
  platform::ui().hourglass(false);
  if (!deleted) {
    if (!est)
      platform::msgbox("Job " + old + " was not deleted: its files could not be deleted." + crlf + crlf + why,
                       platform::okonly + platform::exclamation, "Job Deletion");
    setcell(row, 1, old);
    return;
  }
  if (gs.isjobtrackerusing && !est) jobscreenhooks.jobtrackerdelete("", old, true);
  deletearraylines(index, index);
  vsbCurrenttopindex_Change(top_);
  zactivaterowcol(zrowforindex(index), 1);
}

}  // namespace jobs
