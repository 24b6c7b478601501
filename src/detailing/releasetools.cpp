#include "detailing/releasetools.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "lines/compare.h"
#include "lines/reports.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"
#include "store/incoming.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/moves/moves.h"
#include "store/renumber.h"

namespace detailing {
namespace {

const std::string crlf = "\r\n";

void tell(const std::string& text, const std::string& title = "", int icon = platform::exclamation) {
  platform::msgbox(text, platform::okonly + icon, title);
}

// A release name, or the same with an extension, as one plain file name in the bar lists
// folder; "" (the user told) otherwise.
std::string targetpath(const std::string& typed, const std::string& extension) {
  std::string name = core::ucase(core::trimvariant(typed));
  std::string why;
  if (!store::issafenumberforpath(name, why)) {
    tell(why, "Invalid File Name");
    return "";
  }
  if (name.find('.') == std::string::npos) name += extension;
  return store::barlistfullpath(name);
}

std::int16_t highestgroup() {
  std::int16_t high = 0;
  for (int i = 1; i <= dg.n(); ++i) high = std::max(high, dg.linearray[static_cast<std::size_t>(i)].functiongroup);
  return high;
}

// The open list without its trailing blank lines (the grid keeps one for typing).
int lastusedline() {
  int n = dg.n();
  while (n > 0 && lines::islineblank(dg.linearray[static_cast<std::size_t>(n)])) --n;
  return n;
}

void showlist(int index) {
  renumberlines();
  showgridpageofindex(std::max(1, std::min(index, dg.n())));
}

// The drive letter ("E:") of a folder on another drive than the data drive, "" otherwise.
std::string driveletterof(const std::string& folder) {
  if (folder.size() < 2 || folder[1] != ':') return "";
  const std::string letter = core::ucase(folder.substr(0, 2));
  return core::sametextignorecase(letter, core::trimvariant(settings::gs.datadrive)) ? "" : letter;
}

}  // namespace

void insertfileatlinex(const std::string& zfile, std::int16_t insertline, std::int16_t first, std::int16_t last,
                       flag deletefromother, flag eraseffields) {
  const std::string name = core::ucase(core::trimvariant(zfile));
  std::string why;
  if (!store::issafenumberforpath(name, why)) {
    tell(why, "Invalid File Name");
    return;
  }
  const std::string path = store::barlistfullpath(name);
  if (path.empty() || !platform::fileexists(path)) {
    tell(zfile + " - File Not Found");
    return;
  }
  std::vector<store::barline> other(1);
  if (platform::fileresult r = store::readbarlistlines(path, other, true); !r) {
    tell("The lines could not be read." + crlf + crlf + r.error, "Copy Lines");
    return;
  }
  const int m = static_cast<int>(other.size()) - 1;
  const std::string title = (first == 1 && last == 9999 ? std::string("Copy All Lines")
                                                         : "Copy Lines" + core::numstr(first) + " thru" + core::numstr(last)) +
                            " from File " + name + " at Line" + core::numstr(insertline);
  int a = std::max<int>(1, first), b = last;
  if (a > m) {
    tell("Invalid line numbers to copy from:" + core::numstr(first) + core::numstr(last),
         "COPY FAIILED: Invalid Line Numbers");
    return;
  }
  if (b > m) b = m;
  if (b < a) b = a;
  std::string sure = "Are you SURE";
  if (deletefromother) sure += crlf + "WARNING: Lines will be ERASED from file " + name;
  if (platform::msgbox(sure, platform::yesno + platform::question, title) != platform::resyes) return;

  const std::int16_t groupbase = highestgroup();
  std::vector<store::barline> copied;
  for (int i = a; i <= b; ++i) {
    store::barline line = other[static_cast<std::size_t>(i)];
    line.callno = 0;
    line.calloutondrawing = 0;
    if (line.functiongroup > 0) line.functiongroup = static_cast<std::int16_t>(line.functiongroup + groupbase);
    if (eraseffields) {
      line.fab = "  ";
      line.relindex = 0;
    }
    copied.push_back(line);
  }
  // Marks the open list already uses.
  std::string report;
  std::vector<std::size_t> conflicting;
  for (std::size_t k = 0; k < copied.size(); ++k) {
    if (core::isblanktext(copied[k].mark)) continue;
    for (int i = 1; i <= dg.n(); ++i) {
      store::barline& mine = dg.linearray[static_cast<std::size_t>(i)];
      if (!core::sametextignorecase(mine.mark, copied[k].mark)) continue;
      store::barline x = mine, y = copied[k];
      x.qty = y.qty = 0;
      x.acclbs = y.acclbs = 0;
      x.detlabel = y.detlabel = "    ";
      std::string diff;
      if (lines::comparelineswithmessage(x, y, diff)) {
        report += "Note: Mark " + core::trimvariant(copied[k].mark) + " Matches pre-existing line=" + core::numstr(i) + crlf;
      } else {
        report += "WARNING!! Mark " + core::trimvariant(copied[k].mark) + " Matches pre-existing line=" +
                  core::numstr(i) + "    Different Data for this mark!! " + crlf;
        conflicting.push_back(k);
      }
      break;
    }
  }
  if (!report.empty()) {
    const auto answer = platform::msgbox(report + crlf + "Yes: copy the lines" + crlf + "No: cancel" + crlf +
                                             "Cancel: copy them with the conflicting marks changed to Changeme",
                                         platform::yesnocancel + platform::question, title);
    if (answer == platform::resno) {
      tell("Process Cancelled - No Lines Copied", title, platform::information);
      return;
    }
    if (answer == platform::rescancel)
      for (std::size_t k : conflicting) copied[k].mark = core::left("Changeme", 8);
  }
  int at = std::max<int>(1, insertline);
  const int used = lastusedline();
  if (at > used) at = used + 1;
  auto& arr = dg.linearray;
  // A blank line where the lines go is taken over rather than pushed down.
  if (at <= dg.n() && at > used) arr.erase(arr.begin() + at, arr.end());
  arr.insert(arr.begin() + std::min<int>(at, dg.n() + 1), copied.begin(), copied.end());
  showlist(at);

  if (deletefromother) {
    other.erase(other.begin() + a, other.begin() + b + 1);
    if (other.size() < 2) other.resize(2);
    if (platform::fileresult r = store::writebarlistlines(path, other); !r)
      tell("The lines were copied, but they could not be erased from " + name + "." + crlf + crlf + r.error, title);
  }
}

void copytofromfloppyask(std::string& fdrive, flag copyto, flag alsocopy) {
  std::string entry = core::trimvariant(fdrive);
  if (entry.size() <= 2) {
    entry = core::ucase(core::replaceall(entry, ":", ""));
    fdrive = entry;
  }
  const bool isletter = entry.size() == 1 && std::isalpha(static_cast<unsigned char>(entry[0]));
  if (entry.empty() || entry == "C" || (entry.size() <= 2 && !isletter)) {
    tell(fdrive + " is an Invalid Drive. Must cancel.");
    return;
  }
  const std::string title = copyto ? "Copy To USB Flash Drive/Path" : "Copy From USB Flash Drive/Path";
  if (!core::sametextignorecase(core::left(entry, 2), "C:"))
    platform::msgbox("Insert USB Flash Drive into Drive " + entry, platform::okonly, title);
  const std::string folder = isletter ? entry + ":\\" : entry;
  bool ok = false;
  (void)platform::hostpath(folder, &ok);
  if (!ok || !platform::folderexists(folder)) {
    tell("Error during file copy - maybe USB Flash Drive/Path is full?" + crlf + crlf + folder + " cannot be reached.",
         title);
    return;
  }
  const std::string det = dg.curbarlistpath;
  if (det.empty()) {
    tell("No release is open.", title);
    return;
  }
  // With the drawing: the release's drawing wherever the drawing library keeps it, and the
  // callout files beside the list that tie the drawing's entities to its lines.
  std::vector<std::string> paths{det};
  const std::string stem = det.substr(0, det.rfind('.'));
  const std::string drawing = store::releasedrawingplace(store::releasenamefrompath(det)).drawing;
  std::vector<std::string> companions;
  if (alsocopy) {
    if (!drawing.empty() && (!copyto || platform::fileexists(drawing))) paths.push_back(drawing);
    for (const char* ext : {".DEE", ".DEC"}) companions.push_back(stem + ext);
    if (copyto)
      for (const auto& c : companions)
        if (platform::fileexists(c)) paths.push_back(c);
  }
  auto there = [&](const std::string& p) { return platform::joinpath(folder, platform::namepart(p)); };
  if (copyto) {
    const std::string drivecopy = there(det);
    if (platform::fileexists(drivecopy)) {
      const std::int16_t theirs = store::countbarlistlines(drivecopy), mine = store::countbarlistlines(det);
      if (theirs > mine &&
          platform::msgbox("WARNING: the copy on " + entry + " has more lines (" + core::trimvariant(core::numstr(theirs)) +
                               ") than this one (" + core::trimvariant(core::numstr(mine)) + ")." + crlf + crlf +
                               "Replace it anyway?",
                           platform::yesno + platform::exclamation + platform::defaultbutton2, title) != platform::resyes)
        return;
    }
    // A move not put back yet that touches the release is put back before its files are read.
    if (store::heldbymove(core::isblanktext(dg.listjob.jobnumber) ? store::stg.curjob.jobnumber : dg.listjob.jobnumber,
                          store::releasenamefrompath(det)))
      return;
    // The files go as one move onto the drive: all of them the list's, or, after a failure or a
    // kill midway, the drive's as they were.
    store::move m(title + " " + platform::namepart(det));
    if (const std::string letter = driveletterof(folder); !letter.empty()) m.drive(letter, "STICK");
    std::string why;
    std::uint64_t total = 0;
    for (const auto& p : paths) {
      std::string bytes;
      if (p == det && !platform::fileexists(det)) {
        // The database alone keeps the list (the mirror on, dual write off): its copy is
        // made from there, under the list's own job and release.
        std::vector<store::barline> lines(2);
        const store::jobrecord job = core::isblanktext(dg.listjob.jobnumber) ? store::stg.curjob : dg.listjob;
        const store::releaserecord rel = core::isblanktext(dg.listjob.jobnumber) ? store::stg.currelease : dg.listrelease;
        if (platform::fileresult r = store::readbarlistlines(det, lines); !r) {
          why = "The list could not be read from the database: " + r.error;
          break;
        }
        bytes = store::barlistcopybytes(lines, job, rel);
      } else if (platform::fileresult r = platform::readall(p, bytes); !r) {
        why = p + " could not be read: " + r.error;
        break;
      }
      total += bytes.size();
      m.replace(there(p), std::move(bytes));
    }
    bool full = false;
    if (why.empty())
      if (platform::fileresult r = m.run(); !r) {
        why = r.error;
        const std::optional<std::uint64_t> room = platform::freespace(folder);
        full = room && *room < total;
      }
    // The box guesses a full drive only where the drive said it is full; else it says what failed.
    if (!why.empty())
      tell((full ? "Error during file copy - maybe USB Flash Drive/Path is full?" : "Error during file copy.") + crlf +
               crlf + why,
           title);
    else
      tell("Files have been succesfully copied to USB Flash Drive/Path.", title, platform::information);
    return;
  }
  const std::string source = there(det);
  if (!platform::fileexists(source)) {
    tell(platform::namepart(det) + " File Not Found On Drive " + entry, title);
    return;
  }
  // A cut-short or garbage copy never replaces the list.
  if (const std::string fault = store::barlistfilefault(source); !fault.empty()) {
    tell(source + crlf + crlf + fault + crlf + crlf + "Nothing was copied.", title);
    return;
  }
  // The list's own job and release, whatever another screen made current meanwhile.
  store::jobrecord theirjob, myjob = core::isblanktext(dg.listjob.jobnumber) ? store::stg.curjob : dg.listjob;
  store::releaserecord theirrel, myrel = core::isblanktext(dg.listjob.jobnumber) ? store::stg.currelease : dg.listrelease;
  (void)store::readbarlistheader(source, theirjob, theirrel, true);  // the stick's own, never the database's
  const std::string info = "On " + entry + ": Job " + core::trimvariant(theirjob.jobnumber) + " " +
                           core::trimvariant(theirjob.jobname) + ", Release " + core::trimvariant(theirrel.releasenumber) +
                           crlf + "On this computer: Job " + core::trimvariant(myjob.jobnumber) + " " +
                           core::trimvariant(myjob.jobname) + ", Release " + core::trimvariant(myrel.releasenumber);
  const bool replaceinfo = platform::msgbox(info + crlf + crlf + "Replace the job and release information with the copy's?",
                                            platform::yesno + platform::question + platform::defaultbutton2,
                                            title) == platform::resyes;
  if (platform::msgbox("Are you SURE", platform::yesno + platform::question, title) != platform::resyes) return;
  if (platform::msgbox("Are you SURE you are SURE", platform::yesno + platform::question, title) != platform::resyes)
    return;
  // The list names its own job and release: the copy's information under them when the user
  // takes it, else the information this computer held.
  store::jobrecord job = myjob;
  store::releaserecord rel = myrel;
  if (replaceinfo) {
    job = theirjob;
    rel = theirrel;
    job.jobnumber = myjob.jobnumber;
    rel.jobnumber = myrel.jobnumber;
    rel.releasenumber = myrel.releasenumber;
  }
  // A move not put back yet that touches the release (or the jobs list the copy's information
  // goes into) is put back before anything is read for this one.
  if (store::heldbymove(myjob.jobnumber, myrel.releasenumber) || (replaceinfo && store::heldbymove("", ""))) return;
  // The files come as one move: the list with its header, the drawing and the callout files are
  // all the copy's, or, after a failure or a kill midway, all as they were. With the mirror on
  // the list's rows come by the same move.
  store::move m(title + " " + platform::namepart(det));
  std::string why;
  const auto take = [&](const std::string& from, const std::string& to) {
    std::string bytes;
    if (platform::fileresult r = platform::readall(from, bytes); !r) {
      why = from + " could not be read: " + r.error;
      return;
    }
    if (to == det) bytes = store::barlistbyteswithheader(std::move(bytes), job, rel);
    m.replace(to, std::move(bytes));
  };
  const bool mirror = store::storehooks.isedbon();
  for (const auto& p : paths) {
    const std::string from = there(p);
    if (p != det && !platform::fileexists(from)) continue;
    // Without dual write the database is the list's only copy: no file beside it.
    if (p == det && mirror && !settings::gs.isedbdualwrite && !platform::fileexists(det)) continue;
    if (why.empty()) take(from, p);
  }
  // The list's callout files come from the copy too; where it has none, the local ones
  // belonged to the list just replaced and go.
  for (const auto& c : companions) {
    if (!why.empty()) break;
    if (platform::fileexists(there(c)))
      take(there(c), c);
    else if (platform::fileexists(c))
      m.remove(c);
  }
  store::rowmove staged;
  if (why.empty() && mirror) {
    // The list's lines and its header (the release row, and the job's row when its
    // information is taken) are staged out of sight; the move's rows step puts them in place.
    std::vector<store::barline> lines(2);
    std::vector<store::releaserecord> rels(2);
    std::vector<store::jobrecord> jobs(2);
    const std::string number = core::trimvariant(myrel.releasenumber);
    if (platform::fileresult r = store::readbarlistlines(source, lines, true); !r)
      why = r.error;
    else if (platform::fileresult r = store::readreleasefile(core::trimvariant(myjob.jobnumber), rels); !r)
      why = r.error;
    else if (replaceinfo && !store::readjobfile(jobs))
      why = "The jobs list could not be read.";
    if (why.empty()) {
      for (std::size_t i = 1; i < rels.size(); ++i)
        if (core::sametextignorecase(core::trimvariant(rels[i].releasenumber), number)) rels[i] = rel;
      for (std::size_t i = 1; replaceinfo && i < jobs.size(); ++i)
        if (core::sametextignorecase(core::trimvariant(jobs[i].jobnumber), core::trimvariant(job.jobnumber)))
          jobs[i] = job;
      why = store::stagelistformove(det, myjob.jobnumber, lines, rels, number, replaceinfo ? &jobs : nullptr, m,
                                    staged);
    }
  }
  if (why.empty())
    if (platform::fileresult r = m.run(); !r) why = r.error;
  if (mirror && !staged.empty()) store::storehooks.edbclearstagedlist(staged, why.empty());
  if (!why.empty()) {
    // Nothing came: the failure says what failed, on this computer's drive or on the copy's.
    tell("Error during file copy - nothing was copied from USB Flash Drive/Path." + crlf + crlf + why, title);
    (void)openlistreplaced(det);
    return;
  }
  if (replaceinfo && core::sametextignorecase(core::trimvariant(store::stg.currelease.releasenumber),
                                              core::trimvariant(myrel.releasenumber))) {
    store::stg.curjob = job;
    store::stg.currelease = rel;
  }
  // The screen shows the list that came, with its running total; the next save writes it.
  (void)openlistreplaced(det);
  if (replaceinfo) {
    dg.listjob = job;
    dg.listrelease = rel;
  }
  tell("Files have been succesfully copied from USB Flash Drive/Path.", title, platform::information);
}

namespace {

// One takeoff into a target; false when the user stopped it or it failed (told).
bool takeoffinto(const std::string& path, const std::string& code, flag replacefile, bool ask) {
  const std::string name = platform::namepart(path);
  const std::string title = "Detailing Selective Takeoff";
  std::vector<store::barline> found;
  for (int i = 1; i <= dg.n(); ++i) {
    const store::barline& line = dg.linearray[static_cast<std::size_t>(i)];
    if (!relorfempty(line) && core::sametextignorecase(relorftext(line), code)) found.push_back(line);
  }
  if (found.empty()) {
    tell(ftorelfieldtext("No record(s) found for F field index = ") + code, title, platform::information);
    return false;
  }
  const bool exists = platform::fileexists(path);
  if (!exists && platform::msgbox(name + " - File Not Found. Create It?", platform::yesno + platform::question, title) !=
                     platform::resyes)
    return false;
  if (exists && core::right(core::ucase(path), 4) == ".DAT" && store::barlisthastaggedlines(path) &&
      platform::msgbox("WARNING: " + name + " has tagged lines." + crlf + crlf + "Go on?",
                       platform::yesno + platform::exclamation + platform::defaultbutton2, title) != platform::resyes)
    return false;
  if (ask && platform::msgbox("Lines found =" + core::numstr(static_cast<double>(found.size())) + crlf + crlf +
                                  (replacefile ? "ERASE the lines of " : "APPEND them to the lines of ") + name + crlf +
                                  crlf + "Are you SURE",
                              platform::yesno + platform::question, title) != platform::resyes)
    return false;
  std::vector<store::barline> target(1);
  if (exists && !replacefile) {
    if (platform::fileresult r = store::readbarlistlines(path, target, true); !r) {
      tell(r.error, title);
      return false;
    }
    while (target.size() > 1 && lines::islineblank(target.back())) target.pop_back();
  }
  for (auto& line : found) {
    line.callno = 0;
    line.calloutondrawing = 0;
    target.push_back(line);
  }
  for (std::size_t i = 1; i < target.size(); ++i) target[i].line = static_cast<std::int32_t>(i);
  platform::fileresult r = exists ? store::writebarlistlines(path, target) : store::writebarlistfile(path, target, true);
  if (!r) {
    tell("The lines could not be written." + crlf + crlf + r.error, title);
    return false;
  }
  tell(core::trimvariant(core::numstr(static_cast<double>(found.size()))) + " line(s) copied to " + name, title,
       platform::information);
  return true;
}

}  // namespace

void detailingselectivetakeoff(const std::string& zfilebar, const std::string& zfiledet, const std::string& code,
                               flag replacefile, flag createall) {
  const std::string title = "Detailing Selective Takeoff";
  if (createall) {
    std::vector<std::string> values;
    for (int i = 1; i <= dg.n(); ++i) {
      const store::barline& line = dg.linearray[static_cast<std::size_t>(i)];
      if (relorfempty(line)) continue;
      const std::string v = core::ucase(core::trimvariant(relorftext(line)));
      if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    }
    const std::string job = core::trimvariant(store::stg.curjob.jobnumber);
    for (const auto& v : values) {
      const std::string name = job + "-" + v;
      const std::string answer = platform::inputbox(
          "Barlist " + name + crlf + crlf + "Enter S to skip this release" + crlf + "Click Okay to proceed", title, "");
      if (core::sametextignorecase(answer, "S")) continue;
      const std::string path = targetpath(name, ".DAT");
      if (!path.empty()) (void)takeoffinto(path, v, -1, false);
    }
    return;
  }
  const bool hasbar = !core::isblanktext(zfilebar), hasdet = !core::isblanktext(zfiledet);
  if (hasbar && hasdet) {
    tell("You can not specify BOTH a barlist and detailing file" + crlf + crlf + "No action taken", title);
    return;
  }
  if (core::isblanktext(code) || (!hasbar && !hasdet)) {
    tell(ftorelfieldtext("File Name or F Field Index Not Entered"), title);
    return;
  }
  const std::string path = hasbar ? targetpath(zfilebar, ".DAT") : targetpath(zfiledet, ".DET");
  if (path.empty()) return;
  if (core::sametextignorecase(path, dg.curbarlistpath)) {
    tell("The open list cannot be its own target.", title);
    return;
  }
  (void)takeoffinto(path, core::trimvariant(code), replacefile, true);
}

bool charttofile() {
  flag linearfeet = 0;
  if (settings::gs.isimperiallengths && !settings::gs.isestimatingmode)
    linearfeet = platform::msgbox("Show Quantity rather than Linear Feet (rebar)", platform::yesno + platform::question,
                                  "Totals Chart") != platform::resyes
                     ? -1
                     : 0;
  if (platform::fileresult r = lines::showlinestotals(dg.linearray, linearfeet); !r) {
    tell("The totals chart could not be written." + crlf + crlf + r.error, "Totals Chart");
    return false;
  }
  return true;
}

void unloadallforms() { orderlyshutdown(0); }

}  // namespace detailing
