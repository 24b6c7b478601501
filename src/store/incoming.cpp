// Incoming bar list merge, production lists from detailing lists, and the shipping test.
#include "store/incoming.h"

#include <cmath>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "units/quantities.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "settings/company.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
#include "store/hooks.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "settings/parms.h"

namespace store {
namespace {

settings::settingsglobals& sg = settings::gs;
const std::string crlf = "\r\n";

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

bool sameblank(const std::string& a, const std::string& b) {
  return core::sametextignorecase(core::trimvariant(a), core::trimvariant(b));
}

bool hasweight(const barline& line) {
  if (incominghooks.linehasweight) return incominghooks.linehasweight(line);
  return core::isblanktext(line.code) && core::linetotalpieces(line) != 0 && !core::isblanktext(line.szgr);
}

// The database mirror keeps the lists and no file beside them (dual write off): a plan has no
// file step for them, the caller stages their rows.
bool databaseonly() { return storehooks.isedbon() && !sg.isedbdualwrite && !sg.iszipdatamode && !sg.isviewonly; }

platform::fileresult refuse(const std::string& text) {
  platform::msgbox(text, platform::okonly + platform::exclamation, "Incoming Bar List Refused");
  return platform::fileresult::failure(text);
}

// listname: the list whose header names the job under the rebuild keyword (the list under its
// name, or the copy that arrived when the caller's move has not written it yet).
std::string jobnumberofincoming(const std::string& name, const std::string& releasepart,
                                const std::string& barlistpath, const std::string& listname) {
  const std::string headerjob = core::trimvariant(store::stg.curjob.jobnumber);
  std::string job;
  if (core::countoccurrences(name, "-") >= 2 && !headerjob.empty() &&
      core::sametextignorecase(core::leftbounded(name, static_cast<std::int32_t>(headerjob.size())), headerjob))
    job = headerjob;
  else
    job = name.size() > releasepart.size() ? name.substr(0, name.size() - releasepart.size()) : "";
  if (core::isblanktext(job)) {
    job = barlistjobnumber(barlistpath);
    if (core::isblanktext(job)) {
      const std::size_t us = name.find('_');
      job = (us != std::string::npos && us > 0) ? name.substr(0, us) : core::trimvariant(core::leftbounded(name, 8));
    }
  }
  if (!headerjob.empty() && (core::sametextignorecase(job, headerjob) || core::sametextignorecase(job, headerjob + "-")))
    job = upper(headerjob);
  if (job.size() > 1 && job.back() == '-') job.pop_back();
  // The keyword is typed into the value of preference line 3 (from column 41), not its prompt.
  if (core::ucase(settings::parmsvalue(3)).find("REBUILDDATABASE") != std::string::npos)
    job = barlistjobnumber(listname);
  return core::trimvariant(job);
}

}  // namespace

std::string mergeundo::putback() {
  std::string failed;
  if (releaseswritten)
    if (platform::fileresult r = writereleasefile(job, releases); !r.ok) failed += " " + r.error;
  if (jobswritten)
    if (platform::fileresult r = writejobfile(jobs); !r.ok) failed += " " + r.error;
  releaseswritten = jobswritten = false;
  return failed;
}

platform::fileresult mergeincomingbarlist(std::string& name, bool replacereleaseinfo, bool& jobadded,
                                          bool& releaseadded, const std::string& barlistpath, bool estimating,
                                          mergeundo* undo, move* plan) {
  mergeundo local;
  mergeundo& kept = undo ? *undo : local;
  kept = mergeundo{};
  jobadded = false;
  releaseadded = false;
  name = core::replaceall(core::replaceall(upper(name), ".DAT", ""), ".DET", "");
  std::string why;
  if (!issafenumberforpath(name, why)) return refuse("Incoming bar list " + name + " refused. " + why);

  // The list is read under its name, which the program mode gives its extension. When that
  // file is not there (a .DET arriving in barlisting mode), the copy the caller names is read
  // instead: otherwise the job and release would be filled from whatever job was current.
  std::string source = name;
  const std::string own = barlistfullpath(name);
  const bool fromdatabase =
      storehooks.edbgetbarlist && storehooks.isedbon() && !sg.isedbreadfromflatfiles;
  if ((plan || (!fromdatabase && (own.empty() || !core::fileexists(own)))) && !core::isblanktext(barlistpath) &&
      core::fileexists(barlistpath))
    source = barlistpath;
  std::vector<barline> lines(2);
  platform::fileresult r = readbarlistwithheader(source, lines);
  if (!r.ok) return r;
  // The header that arrived is the one in the file: the database holds the header the list
  // had before, and would register the job and release under the previous file's details.
  if (fromdatabase && !core::isblanktext(barlistpath) && core::fileexists(barlistpath))
    if (r = readbarlistheader(barlistpath, store::stg.curjob, store::stg.currelease, true); !r.ok) return r;
  const std::string releasepart = releasenumberfromname(name);
  if (core::isblanktext(releasepart)) return platform::fileresult::success();

  const std::string job = estimating ? name : jobnumberofincoming(name, releasepart, barlistpath, plan ? source : name);
  // The job number comes from the outside detailer's file: it must be usable as a file name
  // and fit the job record.
  if (!issafenumberforpath(job, why)) return refuse("Incoming bar list " + name + " refused. " + why);
  if (job.size() > 8)
    return refuse("Incoming bar list " + name + " refused. Its job number \"" + job +
                  "\" is longer than 8 characters.");

  // A move not put back yet that touches the job, the release or the jobs list is put back
  // before they are read for the merge; one another copy still holds keeps the list out.
  if (heldbymove(estimating ? "" : job, name) || heldbymove("", ""))
    return platform::fileresult::failure("The incoming bar list " + name +
                                         " was not added: a move that touches its job is not finished.");
  std::vector<jobrecord> jobs(2);
  if (!readjobfile(jobs))
    return platform::fileresult::failure("The jobs file could not be read; the incoming bar list " + name +
                                         " was not added.");
  const std::vector<jobrecord> jobsbefore = jobs;
  bool known = false;
  for (std::size_t i = 1; i < jobs.size() && !known; ++i) known = sameblank(jobs[i].jobnumber, job);
  if (!known) {
    std::size_t place = lastusedjobline(jobs);
    if (place > 0 && place < jobs.size() - 1) {
      ++place;
    } else {
      jobs.emplace_back();
      place = jobs.size() - 1;
    }
    jobs[place] = store::stg.curjob;
    jobs[place].jobnumber = job;
    jobs[place].companyindex = 0;
    jobadded = true;
  }
  if (plan) {
    std::string path, bytes;
    kept.newjobs = jobs;
    if (jobfilebytes(jobs, path, bytes))
      plan->replace(path, std::move(bytes));
    else if (!databaseonly())
      return platform::fileresult::failure("The jobs file is not kept as a plain file; the incoming bar list " + name +
                                           " was not added.");
  } else {
    r = writejobfile(jobs);
  }
  kept.jobs = jobsbefore;
  kept.jobswritten = !plan;
  if (!r.ok) {
    (void)kept.putback();
    return r;
  }
  if (estimating) return r;

  std::vector<releaserecord> rels(2);
  r = readreleasefile(job, rels);
  if (!r.ok) {
    (void)kept.putback();
    return r;
  }
  kept.job = job;
  kept.releases = rels;
  std::size_t found = 0;
  for (std::size_t i = 1; i < rels.size() && !found; ++i)
    if (sameblank(rels[i].releasenumber, name)) found = i;
  // The header's release, under the incoming list's own name, is the current release from here.
  store::stg.currelease.releasenumber = name;
  releaserecord incoming = store::stg.currelease;
  if (found) {
    bool replace = replacereleaseinfo;
    if (replace) {
      settings::companyheading heading{};
      settings::getcompanylines(heading, 0, 0);
      if (core::ucase(heading[1]).find("LUMARDY") != std::string::npos) {
        const std::string b2 = crlf + crlf;
        replace = platform::msgbox("Computer existing Material Usage: " + rels[found].materialusage + b2 +
                                       "Incoming Detailer Material Usage: " + incoming.materialusage + b2 +
                                       "The Release file will be replaced in any case; however," + b2 +
                                       "Do you want to replace the existing Release Line info? " + b2,
                                   platform::yesno + platform::defaultbutton2, "Replace Release Line Info?") !=
                  platform::resno;
      }
    }
    if (replace) {
      const releaserecord& old = rels[found];
      incoming.datetagged = old.datetagged;
      incoming.revision = old.revision;
      incoming.orderno = old.orderno;
      incoming.datetodeliver = old.datetodeliver;
      incoming.fablocation = old.fablocation;
      incoming.fabinfo = old.fabinfo;
      rels[found] = incoming;
    }
  } else {
    if (rels.size() < 2) rels.resize(2);
    if (!core::isblanktext(rels.back().releasenumber)) rels.emplace_back();
    rels.back() = incoming;
    releaseadded = true;
  }
  if (plan) {
    std::string path, bytes;
    kept.newreleases = rels;
    if (releasefilebytes(job, rels, path, bytes))
      plan->replace(path, std::move(bytes));
    else if (!databaseonly())
      return platform::fileresult::failure("The release file of job " + job +
                                           " is not kept as a plain file; the incoming bar list " + name +
                                           " was not added.");
    return platform::fileresult::success();
  }
  r = writereleasefile(job, rels);
  kept.releaseswritten = true;
  if (!r.ok) {
    // Nothing of the merge stays: the releases and the jobs file go back as they were.
    if (const std::string failed = kept.putback(); !failed.empty()) r.error += " It could not all be put back:" + failed;
  }
  return r;
}

namespace {

// The place of an item among a list's stored items (blank ones are not stored), 1-based.
template <class record, class number>
std::int32_t storedline(const std::vector<record>& list, std::size_t at, number&& key) {
  std::int32_t line = 0;
  for (std::size_t i = 1; i <= at && i < list.size(); ++i)
    if (!core::isblanktext(key(list[i]))) ++line;
  return line;
}

}  // namespace

std::string stagelistformove(const std::string& path, const std::string& job, const std::vector<barline>& lines,
                             const std::vector<releaserecord>& rels, const std::string& release,
                             const std::vector<jobrecord>* jobs, move& m, rowmove& step) {
  if (!storehooks.edbstagelist) return "the database mirror cannot stage the list's rows";
  stagedlistrows list;
  list.path = path;
  list.job = core::trimvariant(job);
  list.lines = lines;
  // An estimate's list has no release row: its lines and its row in the estimating jobs list.
  if (!sg.isestimatingmode) {
    std::size_t relat = 0;
    for (std::size_t i = 1; i < rels.size() && !relat; ++i)
      if (sameblank(rels[i].releasenumber, release)) relat = i;
    if (!relat) return "job " + list.job + " has no release " + core::trimvariant(release);
    list.rel = rels[relat];
    list.relline = storedline(rels, relat, [](const releaserecord& r) { return r.releasenumber; });
  }
  if (jobs) {
    std::size_t jobat = 0;
    for (std::size_t i = 1; i < jobs->size() && !jobat; ++i)
      if (sameblank((*jobs)[i].jobnumber, list.job)) jobat = i;
    if (!jobat) return "the jobs list has no job " + list.job;
    list.withjob = true;
    list.jobrec = (*jobs)[jobat];
    list.jobline = storedline(*jobs, jobat, [](const jobrecord& j) { return j.jobnumber; });
  }
  std::string why;
  if (storehooks.edbstagelist(list, step, why) != edbresult::done)
    return why.empty() ? "the database did not take the list's rows" : why;
  m.rows(step);
  return "";
}

platform::fileresult createbarlistfromdetailing(const std::string& name) {
  // View-only first: nothing of the old production list may go when nothing new is written.
  if (sg.isviewonly) return platform::fileresult::success();
  const std::string base = core::replaceall(core::replaceall(upper(name), ".DAT", ""), ".DET", "");
  // Both names carry their extension, so that the production list can never land on the
  // detailing list whatever the program mode.
  const std::string detname = base + ".DET", prodname = base + ".DAT";

  const std::string suffix = core::trimvariant(sg.barlistblocksuffix);
  if (!suffix.empty()) {
    const std::string release = core::replaceall(core::ucase(filenamefrompath(detname)), ".DET", "");
    if (release.size() >= suffix.size() &&
        core::sametextignorecase(release.substr(release.size() - suffix.size()), suffix)) {
      core::playerrorsound();
      const std::string b2 = crlf + crlf;
      platform::msgbox(sg.barlistblocksuffix + "      (Specified by the TRILK 97 Setup Preference on line 554)" + b2 +
                           "Barlist Creation NOT Allowed for any Release with the above suffix." + b2 +
                           "Barlist Creation NOT allowed!",
                       platform::exclamation + platform::okcancel, "Barlist Creation NOT ALLOWED!");
      return platform::fileresult::failure("Barlist Creation NOT allowed!");
    }
  }

  // Without a detailing list there is nothing to make the production list from; writing one
  // blank line would wipe a production list that may already have been tagged.
  const std::string detpath = barlistfullpath(detname);
  const bool fromdatabase = storehooks.edbgetbarlist && storehooks.isedbon() && !sg.isedbreadfromflatfiles;
  if (!fromdatabase && (detpath.empty() || !core::fileexists(detpath)))
    return platform::fileresult::failure("There is no detailing list " + detname + " to make the bar list from.");
  std::vector<barline> lines(2);
  platform::fileresult r = readbarlistlines(detname, lines);
  if (!r.ok) return r;
  std::vector<barline> out(1);
  std::vector<std::size_t> from(1);  // the detailing line each production line comes from
  const std::size_t ub = lines.size() - 1;
  for (std::size_t i = 1; i <= ub; ++i) {
    if (!hasweight(lines[i])) continue;
    barline kept = lines[i];
    if (kept.noteonnextline && i < ub && core::isblanktext(lines[i + 1].szgr)) kept.comment = lines[i + 1].comment;
    out.push_back(kept);
    from.push_back(i);
  }
  if (out.size() < 2) {
    out.emplace_back();
    from.push_back(0);
  }
  for (std::size_t i = 1; i < out.size(); ++i) {
    barline& l = out[i];
    // A count that does not fit the line's field (a damaged list, or pieces times pieces) is
    // refused with its line; nothing is written.
    const double pieces = core::roundhalfeven(core::linetotalpieces(l));
    if (!(pieces >= -2147483648.0 && pieces <= 2147483647.0))
      return platform::fileresult::failure("Line " + std::to_string(from[i]) + " of the detailing list " + detname +
                                           " gives " + core::numstr(pieces) +
                                           " pieces, more than a bar list line can hold. No bar list was made.");
    l.qty = static_cast<std::int32_t>(pieces);
    l.req = 1;
    l.times = 1;
    l.estmult = 0;
    l.commentexpanded = std::string(50, ' ');
  }
  const std::string path = barlistfullpath(prodname);
  if (path.empty()) return platform::fileresult::failure("No bar list file name for " + name);
  // The writer replaces the old production list in one step, so it is never deleted first.
  return writebarlistfile(path, out);
}

bool barlisthasshippinginfo(const std::string& name) {
  std::vector<barline> lines(2);
  // A list that cannot be read may hold shipping information: never answer that it has none.
  if (!readbarlistlines(name, lines)) return true;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (core::hasrecutvalues(lines[i])) return true;
  return false;
}

}  // namespace store
