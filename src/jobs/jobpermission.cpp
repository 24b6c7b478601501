// The modify permission, the way into a job's releases or estimating list, and the queue of
// job edits between workstations.
#include "jobs/jobpermission.h"

#include <chrono>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "jobs/jobscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/moves/moves.h"
#include "units/sizes.h"

namespace jobs {

using settings::gs;

namespace {

const std::string crlf = "\r\n";

bool estimating() { return gs.isestimatingmode != 0; }

// The job's in-use lock is ours to free: it names this workstation, or nobody.
void freeourjoblock(const std::string& jobnumber) {
  const std::string path = store::joblockpath(jobnumber);
  if (path.empty() || !platform::fileexists(path) || store::joblockheldforlist(jobnumber)) return;
  std::string holder, since;
  store::readlockholder(path, holder, since);
  if (!holder.empty() && holder != store::thisworkstation()) return;
  const store::lockresult r = store::setjoblock(false, core::trimvariant(jobnumber));
  if (!r.ok)
    platform::msgbox("The job's in-use lock could not be freed." + crlf + crlf + path + crlf + r.error,
                     platform::okonly + platform::exclamation, "Jobmaster");
}

// A jobs lock this old may be one a workstation left behind when it stopped (minutes).
constexpr double oldjobslockminutes = 10;

void deniedmessage(const std::string& holder, const std::string& since) {
  core::playerrorsound();
  std::string text = "Someone else already has permission to modify the Job Master file";
  if (!holder.empty()) text += crlf + crlf + holder + " locked this file on " + since;
  // A lock file standing long may be a dead workstation's: the box says the way out, as the
  // job in-use box does.
  if (const auto stamp = platform::filestampof(store::jobfilelockpath()); stamp && !store::storehooks.isedbon()) {
    const double age = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count() -
                                           stamp->modifiednanoseconds) /
                       60e9;
    if (age >= oldjobslockminutes)
      text += crlf + crlf + "If you are SURE nobody else is modifying jobs, you can clear this condition by going" +
              crlf + "back to the Master Menu, clicking on SETUP then clicking on 'Clear All File Locks'";
  }
  platform::msgbox(text, platform::okonly + platform::critical, "Job Master File Modify - Permission Denied");
}

// Takes the job's in-use lock in multi-user mode; false (after the in-use message) when it is
// set already or cannot be taken.
bool takejoblock(const std::string& jobnumber) {
  if (!gs.ismultiuser) return true;
  const std::string number = core::trimvariant(jobnumber);
  // The list open on this copy's detailing screen holds the job already: its lock serves here.
  if (store::joblockheldforlist(number)) return true;
  const store::lockresult r = store::setjoblock(true, number);
  if (r.ok) return true;
  if (!r.heldbyother) {
    platform::msgbox("The job's in-use lock could not be taken, so the job was not opened." + crlf + crlf + r.error,
                     platform::okonly + platform::exclamation, jobinusetitle(jobnumber));
    return false;
  }
  platform::msgbox(jobinusetext(jobnumber, r.holder, r.since), platform::okonly, jobinusetitle(jobnumber));
  return false;
}

// The jobs file's record count, as the file's length says.
std::int64_t jobfilerecordcount() {
  const std::string path = store::jobfilepath(gs.datadrive);
  const std::int64_t bytes =
      gs.iszipdatamode ? store::zipcontentsize(path + ".zip") : core::filelenretry(path);
  return bytes < 0 ? 0 : bytes / 1000;
}

}  // namespace

std::string jobinusetitle(const std::string& jobnumber) {
  return "Job " + core::ucase(core::trimvariant(jobnumber)) + " Is In Use";
}

std::string jobinusetext(const std::string& jobnumber, const std::string& holder, const std::string& since) {
  std::string text = core::trimvariant(jobnumber) + ": Job File is Being Used by Someone Else - Please Try Later" +
                     crlf + std::string(71, '_') + crlf + crlf +
                     "Note: If you are SURE nobody else is in this job, then you can clear this condition by going" +
                     crlf + "back to the Master Menu, clicking on SETUP then clicking on 'Clear All File Locks'";
  // Who holds it, so the detailer can ask them first.
  if (!holder.empty()) text += crlf + crlf + store::inusebytext(holder, since);
  return text;
}

bool permissionmode() {
  if (!gs.ismultiuser) return false;
  return !store::storehooks.isedbon() || static_cast<bool>(store::storehooks.edblockjobfilenow);
}

bool holdsjobfilelock() {
  std::string holder, since;
  if (!store::jobfilelocked(holder, since)) return false;
  if (store::storehooks.isedbon()) return true;
  return holder.empty() || holder == store::thisworkstation();
}

void mergechangedfields(store::jobrecord& t, const store::jobrecord& b, const store::jobrecord& c) {
  auto take = [](auto& target, const auto& base, const auto& changed) {
    if (!(base == changed)) target = changed;
  };
#define TRILK_JOBFIELD(f) take(t.f, b.f, c.f)
  TRILK_JOBFIELD(jobnumber); TRILK_JOBFIELD(jobname); TRILK_JOBFIELD(customer); TRILK_JOBFIELD(szish);
  TRILK_JOBFIELD(lenim); TRILK_JOBFIELD(contracttons); TRILK_JOBFIELD(startdate); TRILK_JOBFIELD(biddate);
  TRILK_JOBFIELD(location1); TRILK_JOBFIELD(location2); TRILK_JOBFIELD(citystzip); TRILK_JOBFIELD(pojobno);
  TRILK_JOBFIELD(phoneno); TRILK_JOBFIELD(dot); TRILK_JOBFIELD(idno); TRILK_JOBFIELD(inspectedby);
  TRILK_JOBFIELD(contact); TRILK_JOBFIELD(fabrule); TRILK_JOBFIELD(customerjobno);
  TRILK_JOBFIELD(highestloadnumber); TRILK_JOBFIELD(loadcolor); TRILK_JOBFIELD(companyindex);
  TRILK_JOBFIELD(jobcolor); TRILK_JOBFIELD(muswitch); TRILK_JOBFIELD(mtrrequired); TRILK_JOBFIELD(jobscrap);
  TRILK_JOBFIELD(roundtaglenroundcu); TRILK_JOBFIELD(jobcomparetothises); TRILK_JOBFIELD(reserved1);
  TRILK_JOBFIELD(reserved2);
#undef TRILK_JOBFIELD
  for (std::size_t k = 0; k < t.enotes.size(); ++k) take(t.enotes[k], b.enotes[k], c.enotes[k]);
  // Each size row of the pounds table is one roll-up result.
  for (std::size_t r = 0; r < t.lbstable.size(); ++r) take(t.lbstable[r], b.lbstable[r], c.lbstable[r]);
}

namespace {

// A job's record for comparing: the completeness marks belong to the file's write, not to the job.
std::string jobbytes(store::jobrecord job) {
  job.writemarker = 0;
  job.recordcount = 0;
  return store::packjobrecord(job);
}

std::string mergekey(const std::string& jobnumber) { return core::ucase(core::trimvariant(jobnumber)); }

// Lays onto target (the file's record) each field mine changed against base; a field the file
// changed too, to another value, keeps the file's and its name goes into clashes.
void mergefieldsintofile(store::jobrecord& target, const store::jobrecord& base, const store::jobrecord& mine,
                         std::vector<std::string>& clashes) {
  auto take = [&](auto& t, const auto& b, const auto& m, const char* name) {
    if (b == m) return;         // not changed here
    if (t == b) t = m;          // changed here only
    else if (!(t == m)) clashes.push_back(name);  // changed on both, differently: theirs stays
  };
#define TRILK_JOBFIELD(f, label) take(target.f, base.f, mine.f, label)
  TRILK_JOBFIELD(jobnumber, "Job #"); TRILK_JOBFIELD(jobname, "Job Name"); TRILK_JOBFIELD(customer, "Contractor");
  TRILK_JOBFIELD(szish, "SZ"); TRILK_JOBFIELD(lenim, "LN"); TRILK_JOBFIELD(contracttons, "Tons");
  TRILK_JOBFIELD(startdate, "Start Date"); TRILK_JOBFIELD(biddate, "Bid Date");
  TRILK_JOBFIELD(location1, "Location 1"); TRILK_JOBFIELD(location2, "Location 2");
  TRILK_JOBFIELD(citystzip, "City St Zip"); TRILK_JOBFIELD(pojobno, "PO Job #"); TRILK_JOBFIELD(phoneno, "Phone");
  TRILK_JOBFIELD(dot, "DOT"); TRILK_JOBFIELD(idno, "ID #"); TRILK_JOBFIELD(inspectedby, "Inspected By");
  TRILK_JOBFIELD(contact, "Contact"); TRILK_JOBFIELD(fabrule, "Fab Rule");
  TRILK_JOBFIELD(customerjobno, "Customer Job #"); TRILK_JOBFIELD(highestloadnumber, "Highest Load #");
  TRILK_JOBFIELD(loadcolor, "Load Color"); TRILK_JOBFIELD(companyindex, "Company");
  TRILK_JOBFIELD(jobcolor, "Job Color"); TRILK_JOBFIELD(muswitch, "MU"); TRILK_JOBFIELD(mtrrequired, "MTR");
  TRILK_JOBFIELD(jobscrap, "Scrap"); TRILK_JOBFIELD(roundtaglenroundcu, "Rounding");
  TRILK_JOBFIELD(jobcomparetothises, "Compare To"); TRILK_JOBFIELD(reserved1, "Reserved 1");
  TRILK_JOBFIELD(reserved2, "Reserved 2");
#undef TRILK_JOBFIELD
  for (std::size_t k = 0; k < target.enotes.size(); ++k) take(target.enotes[k], base.enotes[k], mine.enotes[k], "Note");
  // The weights are the roll-up's: the file's table always stands.
}

}  // namespace

joblist mergejoblistintofile(const joblist& mine, const joblistimage& base, const joblist& file,
                             std::vector<std::string>& notwritten) {
  notwritten.clear();
  std::unordered_map<std::string, std::int32_t> inbase, infile, inmine;
  for (std::int32_t i = 1; i <= base.count(); ++i) {
    const std::string k = mergekey(base.job(i).jobnumber);
    if (!k.empty()) inbase.emplace(k, i);
  }
  for (std::size_t i = 1; i < file.size(); ++i)
    if (const std::string k = mergekey(file[i].jobnumber); !k.empty()) infile.emplace(k, static_cast<std::int32_t>(i));
  for (std::size_t i = 1; i < mine.size(); ++i)
    if (const std::string k = mergekey(mine[i].jobnumber); !k.empty()) inmine.emplace(k, static_cast<std::int32_t>(i));

  // The screen's order and lines stay; what the file changed since the read comes in.
  joblist out = mine;
  if (out.empty()) out.resize(1);
  std::size_t lastused = 0;
  for (std::size_t i = out.size(); i-- > 1;)
    if (!core::isblanktext(out[i].jobnumber)) {
      lastused = i;
      break;
    }
  auto append = [&](const store::jobrecord& job) {
    ++lastused;
    if (lastused >= out.size()) out.resize(lastused + 1);
    out[lastused] = job;
  };
  auto say = [&](const std::string& job, const std::string& what) { notwritten.push_back("Job " + job + ": " + what); };

  for (std::size_t f = 1; f < file.size(); ++f) {
    const std::string k = mergekey(file[f].jobnumber);
    if (k.empty()) continue;
    const auto b = inbase.find(k);
    const auto m = inmine.find(k);
    if (b == inbase.end()) {
      // Added on another workstation since the read.
      if (m == inmine.end()) {
        append(file[f]);
      } else if (jobbytes(out[static_cast<std::size_t>(m->second)]) != jobbytes(file[f])) {
        out[static_cast<std::size_t>(m->second)] = file[f];
        say(k, "added on this workstation and on another one; the other one's is kept");
      }
      continue;
    }
    const store::jobrecord was = base.job(b->second);
    if (jobbytes(was) == jobbytes(file[f])) continue;  // the file has not changed this job: the screen's stands
    if (m == inmine.end()) {
      say(k, "removed here, and changed on another workstation since; it stays removed");
      continue;
    }
    store::jobrecord merged = file[f];
    std::vector<std::string> clashes;
    mergefieldsintofile(merged, was, out[static_cast<std::size_t>(m->second)], clashes);
    out[static_cast<std::size_t>(m->second)] = merged;
    if (!clashes.empty()) {
      std::string names;
      for (const std::string& c : clashes) names += (names.empty() ? "" : ", ") + c;
      say(k, names + " (changed on another workstation since; its values are kept)");
    }
  }
  // Jobs the file no longer holds: removed or renumbered on another workstation.
  for (const auto& [k, b] : inbase) {
    if (infile.count(k)) continue;
    const auto m = inmine.find(k);
    if (m == inmine.end()) continue;
    store::jobrecord& here = out[static_cast<std::size_t>(m->second)];
    if (jobbytes(here) != jobbytes(base.job(b)))
      say(k, "removed or renumbered on another workstation since; the changes made here were not written");
    here = store::jobrecord{};
  }
  return out;
}

std::int32_t findjobline(const joblist& list, const std::string& jobnumber) {
  const std::string key = core::trimvariant(jobnumber);
  if (key.empty()) return 0;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (core::sametextignorecase(core::trimvariant(list[i].jobnumber), key)) return static_cast<std::int32_t>(i);
  return 0;
}

platform::fileresult queuejobedits(const joblist& list, joblistimage& filelist, std::vector<std::string>* queuedjobs,
                                   std::vector<std::string>* notqueued) {
  if (gs.isviewonly) return platform::fileresult::success();
  auto note = [](std::vector<std::string>* to, const std::string& what) {
    if (to) to->push_back(what);
  };
  joblist file;
  bool fileread = false;
  for (std::size_t i = 1; i < list.size(); ++i) {
    const std::int32_t b = filelist.find(list[i].jobnumber);
    if (b == 0) {
      if (!core::isblanktext(list[i].jobnumber))
        note(notqueued, "Job " + core::trimvariant(list[i].jobnumber) + " (added here)");
      continue;
    }
    const store::jobrecord base = filelist.job(b);
    store::jobrecord now = list[i];
    // The marks belong to the file's write, not to the job.
    now.writemarker = base.writemarker;
    now.recordcount = base.recordcount;
    if (store::packjobrecord(now) == store::packjobrecord(base)) continue;
    if (!fileread) {
      file.assign(2, store::jobrecord{});
      if (!store::readjobfile(file))
        return platform::fileresult::failure("The jobs file could not be read, so the job changes were not queued.");
      fileread = true;
    }
    const std::int32_t f = findjobline(file, list[i].jobnumber);
    if (f == 0) {  // the holder removed or renamed the job meanwhile
      note(notqueued, "Job " + core::trimvariant(list[i].jobnumber) + " (no longer in the jobs file)");
      continue;
    }
    const store::jobrecord& held = file[static_cast<std::size_t>(f)];
    store::jobrecord queued = held;
    mergechangedfields(queued, base, now);
    queued.writemarker = 0;
    queued.recordcount = 0;
    // The record it was changed from goes with it, so the holder takes only these fields: the
    // file's record with each field changed here as it was before the change. A change that
    // puts a field back (Tons 125 queued, then 0 again) differs from that base where the file's
    // record may not, so it is applied too.
    store::jobrecord from = held;
    mergechangedfields(from, now, base);
    const platform::fileresult r = store::queuejobupdate(queued, !estimating(), &from);
    if (!r.ok) return r;
    filelist.setjob(b, now);
    note(queuedjobs, core::trimvariant(list[i].jobnumber));
  }
  // Jobs removed here: a queue carries changes of jobs, not their removal.
  for (std::int32_t b = 1; b <= filelist.count(); ++b) {
    const std::string number = core::trimvariant(filelist.job(b).jobnumber);
    if (!number.empty() && findjobline(list, number) == 0) note(notqueued, "Job " + number + " (removed here)");
  }
  return platform::fileresult::success();
}

bool mergependingupdates(joblist& list, std::string& consumed) {
  consumed.clear();
  const std::string path = store::jobupdatefilepath(!estimating());
  if (!platform::fileexists(path)) return false;
  std::string pending;
  if (!platform::readall(path, pending).ok || pending.size() < 1000) return false;
  pending.resize(pending.size() / 1000 * 1000);
  joblist file(2);
  if (!store::readjobfile(file)) return false;  // kept for the next save
  bool changed = false;
  std::optional<store::jobrecord> base;  // of the change that follows it
  for (std::size_t off = 0; off + 1000 <= pending.size(); off += 1000) {
    const store::jobrecord q = store::unpackjobrecord(pending, off);
    if (store::isjobupdatebase(q)) {
      base = q;
      continue;
    }
    const std::optional<store::jobrecord> from = std::exchange(base, std::nullopt);
    const std::string key = (from ? *from : q).jobnumber;
    const std::int32_t f = findjobline(file, key);
    const std::int32_t l = findjobline(list, key);
    if (f == 0 || l == 0) continue;
    store::jobrecord& target = list[static_cast<std::size_t>(l)];
    store::jobrecord& held = file[static_cast<std::size_t>(f)];
    const std::string before = store::packjobrecord(target);
    store::jobrecord queued = q;
    queued.writemarker = held.writemarker;
    queued.recordcount = held.recordcount;
    if (from) {
      // Only what the other workstation changed comes in.
      store::jobrecord was = *from;
      was.writemarker = held.writemarker;
      was.recordcount = held.recordcount;
      mergechangedfields(target, was, queued);
      held = store::laychangedjobfields(held, was, queued);
    } else {
      mergechangedfields(target, held, queued);
      // Later updates of the same job build on this one.
      held = queued;
    }
    changed = changed || store::packjobrecord(target) != before;
  }
  consumed = pending;
  return changed;
}

void removeconsumedupdates(const std::string& consumed) {
  if (consumed.empty()) return;
  const std::string path = store::jobupdatefilepath(!estimating());
  std::string now;
  // Another workstation may have queued more meanwhile: keep what it appended.
  if (platform::readall(path, now).ok && now.size() > consumed.size() && now.compare(0, consumed.size(), consumed) == 0) {
    if (platform::fileresult r = platform::writeall(path, now.substr(consumed.size())); !r.ok)
      platform::msgbox("The queued job changes already applied could not be taken out of " + path + ".\r\n" +
                           r.error + "\r\n\r\nDelete it once the jobs are checked, or they are applied again at the next save.",
                       platform::okonly + platform::exclamation, "Jobmaster");
    return;
  }
  store::deletefileretry(path);
}

void cmdModify_Click(jobscreen& s) {
  jobcontrol& modify = s.control("cmdModify");
  modify.enabled = false;
  platform::ui().hourglass(true);
  std::string holder, since;
  if (store::jobfilelocked(holder, since)) {
    platform::ui().hourglass(false);
    if (jg.hasjobfilelock && holdsjobfilelock()) {
      if (platform::msgbox("You currently have Permission to Modify the Job File" + crlf + crlf +
                               "Do you want to Give Up this Permission?",
                           platform::yesno, "Request to Modify Job Master") == platform::resyes) {
        const bool given = s.Locsavethenunlocjobmasmaybe();
        s.Locunlocjobmasterscreen();
        if (given)
          platform::msgbox("You just Relinquished your Permission to modify the Job Master file",
                           platform::okonly + platform::exclamation, "Job Master File Modify");
      }
    } else {
      // Our lock may have been cleared and taken by another workstation meanwhile.
      if (jg.hasjobfilelock) {
        jg.hasjobfilelock = false;
        modify.caption = "Modify Jobs";
        s.Locunlocjobmasterscreen();
      }
      deniedmessage(holder, since);
    }
  } else {
    platform::ui().hourglass(false);
    if (platform::msgbox("You just requested permission to Add, Modify, or Delete Job(s)" + crlf + crlf +
                             "Proceed with your request?",
                         platform::yesno, "Request to Modify Job Master") == platform::resyes &&
        // A move not put back yet that touches the jobs list is put back before the list is
        // read under the permission; one another copy still holds keeps the permission back.
        !store::heldbymove("", "")) {
      const store::lockresult r = store::setjobfilelock(true);
      if (!r.ok) {
        if (r.heldbyother) {
          deniedmessage(r.holder, r.since);
        } else {
          platform::msgbox("The jobs lock could not be taken." + crlf + crlf + r.error,
                           platform::okonly + platform::exclamation, "Job Master File Modify");
        }
      } else {
        jg.hasjobfilelock = true;
        // Read the list again under the lock: another workstation may have changed any job
        // since this screen read it. Edits typed here meanwhile are laid onto the fresh list.
        const std::int32_t n = s.n();
        const std::int64_t count = store::storehooks.isedbon() ? 0 : jobfilerecordcount();
        const joblist mine = s.joblst;
        const joblist base = s.filelist.list();
        s.readjoblst();
        for (std::size_t i = 1; i < mine.size(); ++i) {
          const std::int32_t b = findjobline(base, mine[i].jobnumber);
          const std::int32_t f = findjobline(s.joblst, mine[i].jobnumber);
          if (b > 0 && f > 0)
            mergechangedfields(s.joblst[static_cast<std::size_t>(f)], base[static_cast<std::size_t>(b)], mine[i]);
        }
        if (count > n) {
          core::playdonesound();
          s.zshowscreen(s.n());
          s.zactivateindex(s.n(), 1);
          core::waitseconds(0.5f);
        } else {
          s.zshowscreen(s.top());
        }
        s.Locunlocjobmasterscreen();
        platform::msgbox("You now have permission to modify the Job Master file", platform::okonly,
                         "Job Master File Modify - Permission Granted");
        modify.caption = "Clear Modify";
      }
    }
  }
  modify.enabled = true;
  s.grid().setfocus();
}

void openjobreleases(jobscreen& s, std::int32_t line) {
  if (estimating()) return gotoestlist(s);
  const std::int32_t i = line > s.n() ? s.n() : line;
  if (i < 1) return;
  store::stg.curjob = s.joblst[static_cast<std::size_t>(i)];
  const std::string number = core::trimvariant(store::stg.curjob.jobnumber);
  if (number.empty()) return;
  if (store::heldbymove(number, "")) return s.grid().setfocus();
  settings::lastjobput(number);
  if (!store::storehooks.isedbon() && !gs.ismultiuser) s.savejoblst();
  if (!takejoblock(number)) {
    s.grid().setfocus();
    return;
  }
  s.Locsavethenunlocjobmasmaybe();
  s.Locunlocjobmasterscreen();
  s.isgoingtoreleases = true;
  jg.currentjobline = i;
  jg.gotolistrelease.clear();
  const std::string chosen = jobscreenhooks.showreleasesscreen(s);
  jg.gotolistrelease = chosen;
  s.isgoingtoreleases = false;
  // Without a bar list to go on to, nobody else frees the job.
  if (chosen.empty() && gs.ismultiuser) freeourjoblock(number);
  if (!chosen.empty() && s.closeview) s.closeview();
  s.grid().setfocus();
}

void gotoestlist(jobscreen& s) {
  const std::int32_t row = s.activerow();
  if (row < 1 || row > s.linesperscreen()) return;
  std::int32_t i = s.zindexforrow(row);
  if (i > s.n()) i = s.n();
  if (i < 1) return;
  store::stg.curjob = s.joblst[static_cast<std::size_t>(i)];
  settings::lastjobput(core::trimvariant(store::stg.curjob.jobnumber));
  core::setunitmodesfromjob();
  store::clearreleaserecord(store::stg.currelease);
  store::stg.currelease.releasenumber = core::padright(store::stg.curjob.jobnumber, 12);
  const std::string number = core::trimvariant(store::stg.currelease.releasenumber);
  if (number.empty()) return;
  if (!takejoblock(number)) {
    s.enabled = true;
    s.grid().setfocus();
    return;
  }
  s.Locsavethenunlocjobmasmaybe();
  s.Locunlocjobmasterscreen();
  s.isgoingtoestimatelist = true;
  if (s.closeview) s.closeview();
  // This program has no estimating list screen: nothing takes the job over, so its in-use lock
  // must not stay behind.
  s.isgoingtoestimatelist = false;
  if (gs.ismultiuser) freeourjoblock(number);
}

}  // namespace jobs
