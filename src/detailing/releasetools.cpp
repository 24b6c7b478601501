#include "detailing/releasetools.h"

#include <algorithm>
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
#include "store/moves.h"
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
  bool failed = false;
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
    for (const auto& p : paths) {
      if (p == det && !platform::fileexists(det)) {
        // The database alone keeps the list (the mirror on, dual write off): its copy is
        // written from there, under the list's own job and release.
        std::vector<store::barline> lines(2);
        const store::jobrecord job = core::isblanktext(dg.listjob.jobnumber) ? store::stg.curjob : dg.listjob;
        const store::releaserecord rel = core::isblanktext(dg.listjob.jobnumber) ? store::stg.currelease : dg.listrelease;
        if (!store::readbarlistlines(det, lines) || !store::writebarlistcopy(there(det), lines, job, rel)) failed = true;
        continue;
      }
      if (!platform::copyfile(p, there(p))) failed = true;
    }
    if (failed) tell("Error during file copy - maybe USB Flash Drive/Path is full?", title);
    else tell("Files have been succesfully copied to USB Flash Drive/Path.", title, platform::information);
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
  // The files come as one move: the list, the drawing and the callout files are all the copy's,
  // or, after a failure or a kill midway, all as they were.
  store::move m(title + " " + platform::namepart(det));
  const auto take = [&](const std::string& from, const std::string& to) {
    std::string bytes;
    if (!platform::readall(from, bytes)) return false;
    m.replace(to, std::move(bytes));
    return true;
  };
  const bool mirror = store::storehooks.isedbon();
  for (const auto& p : paths) {
    const std::string from = there(p);
    if (p != det && !platform::fileexists(from)) continue;
    if (p == det && mirror) continue;  // the database's lines, below
    if (!take(from, p)) failed = true;
  }
  // The list's callout files come from the copy too; where it has none, the local ones
  // belonged to the list just replaced and go.
  for (const auto& c : companions) {
    const std::string from = there(c);
    if (platform::fileexists(from)) {
      if (!take(from, c)) failed = true;
    } else if (platform::fileexists(c)) {
      m.remove(c);
    }
  }
  // With the mirror on the database keeps the list: the copy's lines go where the list's saves
  // go (the database, and the file too with dual write), first, so that nothing else is copied
  // when the database refuses them; they go back when the files could not follow.
  std::vector<store::barline> before(2);
  bool linestaken = false;
  if (!failed && mirror) {
    std::vector<store::barline> lines(2);
    if (!store::readbarlistlines(det, before) || !store::readbarlistlines(source, lines, true) ||
        !store::writebarlistlines(det, lines))
      failed = true;
    else
      linestaken = true;
  }
  if (!failed && !m.empty() && !m.run()) {
    failed = true;
    if (linestaken) (void)store::writebarlistlines(det, before);
  }
  if (failed) {
    tell("Error during file copy - maybe USB Flash Drive/Path is full?", title);
    (void)openlistreplaced(det);
    return;
  }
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
  std::string headerfault;
  if (platform::fileresult h = store::writebarlistheader(det, job, rel); !h) headerfault = h.error;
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
  if (!headerfault.empty())
    tell("Files have been copied from USB Flash Drive/Path, but the list's header was not written:" + crlf + crlf +
             headerfault,
         title);
  else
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
