// The one message that the database setting is ignored while no mirror is installed.
#include "store/mirror.h"

#include <algorithm>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"

namespace store {
namespace {
bool shown = false;
bool offered = false;

settings::settingsglobals& sg = settings::gs;

// The readers read the record files for as long as this lives, whatever the mirror setting.
class fromrecordfiles {
 public:
  // Saves the setting and forces reading from files; the destructor restores it on every way out
  // of the block, early returns included. The class cannot be copied, since a second restore could
  // bring back a stale value.
  fromrecordfiles() : was_(sg.isedbreadfromflatfiles) { sg.isedbreadfromflatfiles = -1; }
  ~fromrecordfiles() { sg.isedbreadfromflatfiles = was_; }
  fromrecordfiles(const fromrecordfiles&) = delete;
  fromrecordfiles& operator=(const fromrecordfiles&) = delete;

 private:
  core::flag was_;
};

// Searches from index 1, as slot 0 of a jobs list holds no job. Only the list's numbers are
// trimmed here, so the caller passes one already trimmed.
bool holdsjob(const std::vector<jobrecord>& jobs, const std::string& number) {
  for (std::size_t i = 1; i < jobs.size(); ++i)
    if (core::sametextignorecase(core::trimvariant(jobs[i].jobnumber), number)) return true;
  return false;
}
}  // namespace

// One installed hook is enough to count as a mirror. Code that needs particular hooks still tests
// them itself, as copyrecordfilejobstodatabase does.
bool databasemirrorinstalled() {
  const storehookset& h = storehooks;
  return h.edbgetbarlist || h.edbgetbarlistheader || h.edbputbarlist || h.edbputbarlistheader ||
         h.edbgetjobs || h.edbputjobs || h.edbgetreleases || h.edbputreleases || h.edblockjobfilenow ||
         h.edbjobfilelockis;
}

std::string databasesettingignoredtext() {
  if (!settings::isedbon() || databasemirrorinstalled()) return "";
  return "Setup preferences line 468 is set to EDBUSING, but this program has no database "
         "connection.\r\n\r\nThe setting is ignored: jobs, releases and bar lists are read from and "
         "saved to the files on the data drive.";
}

bool databasesettingignoredmessage() {
  if (shown) return false;
  const std::string text = databasesettingignoredtext();
  if (text.empty()) return false;
  // Set only once there is a text to show, so a call made while the setting is off does not use up
  // the run's one message.
  shown = true;
  platform::msgbox(text, platform::okonly + platform::information, "Database Setting Ignored");
  return true;
}

void resetdatabasesettingignoredmessage() {
  shown = false;
  offered = false;
}

// The result is either wholly empty or has a blank slot 0 with the jobs from index 1, so callers
// test for size() < 2. A jobs file that is absent or cannot be read also gives the empty result.
std::vector<jobrecord> recordfilejobsnotindatabase(const std::vector<jobrecord>& indatabase) {
  std::vector<jobrecord> missing;
  const std::string path = jobfilepath(sg.datadrive);
  if (!platform::fileexists(path) && !platform::fileexists(path + ".zip")) return missing;
  std::vector<jobrecord> files;
  {
    const fromrecordfiles guard;
    if (!readjobfile(files)) return missing;
  }
  for (std::size_t i = 1; i < files.size(); ++i) {
    const std::string number = core::trimvariant(files[i].jobnumber);
    // Checking the result too keeps a number listed twice from being copied twice. With 4711, 4712
    // and 4711 in the file and 4712 in the database, only the first 4711 is taken.
    if (!number.empty() && !holdsjob(indatabase, number) && !holdsjob(missing, number)) {
      if (missing.empty()) missing.emplace_back();
      missing.push_back(files[i]);
    }
  }
  return missing;
}

// Works from the jobs list down to releases and then bar lists. A failure at the jobs list ends
// the copy; a later one skips only that job or bar list, is noted, and the loop goes on.
std::vector<std::string> copyrecordfilejobstodatabase(std::vector<jobrecord> indatabase,
                                                      const std::vector<jobrecord>& missing) {
  std::vector<std::string> failed;
  if (!storehooks.edbputjobs || !storehooks.edbputreleases || !storehooks.edbputbarlist) {
    failed.push_back("This program has no database connection.");
    return failed;
  }
  indatabase.resize(lastusedjobline(indatabase) + 1);
  for (std::size_t i = 1; i < missing.size(); ++i) indatabase.push_back(missing[i]);
  // The hook gets the whole list, the database's own jobs included, not just the added ones.
  if (!storehooks.edbputjobs(indatabase)) {
    failed.push_back("The jobs list was not stored in the database; nothing was copied.");
    return failed;
  }
  for (std::size_t i = 1; i < missing.size(); ++i) {
    const std::string job = core::trimvariant(missing[i].jobnumber);
    std::vector<releaserecord> rels;
    platform::fileresult r;
    {
      const fromrecordfiles guard;
      r = readreleasefile(job, rels);
    }
    if (!r) {
      failed.push_back("Job " + job + ": " + r.error);
      continue;
    }
    // Only slot 0 came back: a job without releases has nothing more to copy and is no failure.
    if (rels.size() < 2) continue;
    if (!storehooks.edbputreleases(job, rels)) {
      failed.push_back("Job " + job + ": its releases were not stored in the database.");
      continue;
    }
    for (std::size_t k = 1; k < rels.size(); ++k) {
      const std::string release = core::trimvariant(rels[k].releasenumber);
      const std::string path = release.empty() ? "" : barlistfullpath(release);
      // A release may have no bar list file yet, so this is passed over without a message.
      if (path.empty() || !platform::fileexists(path)) continue;
      // A list cut short is not copied: the database would take its readable lines as the list.
      if (const std::string fault = barlistfilefault(path); !fault.empty()) {
        failed.push_back(path + ": " + fault + " It was not copied into the database.");
        continue;
      }
      std::vector<barline> lines(2);
      jobrecord header;
      releaserecord rel;
      const platform::fileresult read = readbarlistlines(path, lines, true);
      const platform::fileresult head = readbarlistheader(path, header, rel, true);
      if (!read || !head) {
        failed.push_back(path + ": " + (read ? head.error : read.error));
        continue;
      }
      // The header is stored only after the lines went in, and only if a header hook is installed;
      // a failure of either gives the same single message.
      if (storehooks.edbputbarlist(path, lines) != edbresult::done ||
          (storehooks.edbputbarlistheader && !storehooks.edbputbarlistheader(path, header, rel)))
        failed.push_back(path + ": its bar list was not stored in the database whole.");
    }
  }
  return failed;
}

bool offerrecordfilejobsonce(const std::vector<jobrecord>& indatabase) {
  if (offered || !storehooks.isedbon() || sg.isedbreadfromflatfiles || sg.isviewonly) return false;
  // Set after the conditions above, so a call while the mirror is off leaves the offer open, but
  // before the question, so a "No" is not asked again in this run.
  offered = true;
  const std::vector<jobrecord> missing = recordfilejobsnotindatabase(indatabase);
  if (missing.size() < 2) return false;
  std::string names;
  for (std::size_t i = 1; i < missing.size() && i <= 10; ++i)
    names += "\r\n  " + core::trimvariant(missing[i].jobnumber) + "  " + core::trimvariant(missing[i].jobname);
  // Slot 0 counts in size(): ten jobs make 11 and are all named, eleven make 12 and the last is
  // shown as "...".
  if (missing.size() > 11) names += "\r\n  ...";
  const std::string count = std::to_string(missing.size() - 1);
  if (platform::msgbox("The database mirror is on, and the jobs file on the data drive holds " + count +
                           " job(s) the database does not:" + names +
                           "\r\n\r\nWhile they are not in the database they are not shown, and their numbers, "
                           "releases and drawings are still in use on the drive."
                           "\r\n\r\nCopy them, with their releases and bar lists, into the database now?",
                       platform::yesno + platform::question, "Jobs Not In The Database") != platform::resyes)
    return false;
  const std::vector<std::string> failed = copyrecordfilejobstodatabase(indatabase, missing);
  if (failed.empty()) {
    platform::msgbox(count + " job(s) copied into the database with their releases and bar lists.",
                     platform::okonly + platform::information, "Jobs Not In The Database");
  } else {
    std::string text = "Not everything was copied into the database:";
    for (const std::string& f : failed) text += "\r\n" + f;
    platform::msgbox(text, platform::okonly + platform::exclamation, "Jobs Not In The Database");
  }
  // True even when some of it failed, since part of the copy may be in the database and the
  // caller's list is then out of date.
  return true;
}

}  // namespace store
