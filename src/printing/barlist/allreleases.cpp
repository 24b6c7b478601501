// The bar list of every release of a job.
#include "printing/barlist/allreleases.h"

#include <array>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/dialogs.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/checklist.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "units/sizes.h"

namespace printing {

namespace {


// What the run changes and puts back: the current job and release (each bar list read
// replaces them with its header, and a later save on the screen that started the run would
// write that header into the open release), the unit modes, setup line 21 and the switches.
class runstate {
 public:
  runstate()
      : job_(store::stg.curjob),
        release_(store::stg.currelease),
        quarterinches_(store::stg.isjobquarterinches),
        imperialsizes_(settings::gs.isimperialsizes),
        softmetricsizes_(settings::gs.issoftmetricsizes),
        hardmetricsizes_(settings::gs.ishardmetricsizes),
        metriclengths_(settings::gs.ismetriclengths),
        imperiallengths_(settings::gs.isimperiallengths),
        line21_(settings::gs.parmsline21) {}
  ~runstate() {
    printingallreleases = isfirstreleaseprinted = islastreleaseprinted = 0;
    settings::settingsglobals& g = settings::gs;
    g.parmsline21 = line21_;
    store::stg.curjob = job_;
    store::stg.currelease = release_;
    store::stg.isjobquarterinches = quarterinches_;
    g.isimperialsizes = imperialsizes_;
    g.issoftmetricsizes = softmetricsizes_;
    g.ishardmetricsizes = hardmetricsizes_;
    g.ismetriclengths = metriclengths_;
    g.isimperiallengths = imperiallengths_;
  }
  runstate(const runstate&) = delete;
  runstate& operator=(const runstate&) = delete;
  flag line21() const { return line21_; }

 private:
  store::jobrecord job_;
  store::releaserecord release_;
  std::int16_t quarterinches_;
  flag imperialsizes_, softmetricsizes_, hardmetricsizes_, metriclengths_, imperiallengths_;
  flag line21_;
};

// Reads a release's bar list with its header into the current records and takes the unit
// modes from its job. False when there is no bar list to read; a file that exists and cannot
// be read is reported once, by the first read.
bool loadrelease(const std::string& name, std::vector<store::barline>& lines, bool report) {
  lines.assign(1, store::barline{});
  const std::string path = store::barlistfullpath(name);
  if (path.empty() || !platform::fileexists(path)) return false;
  const platform::fileresult r = store::readbarlistwithheader(path, lines);
  if (!r) {
    if (report)
      platform::msgbox(r.error, platform::okonly + platform::exclamation, "Bar List Not Read");
    return false;
  }
  core::setunitmodesfromjob();
  return true;
}

// The release has a line the bar list printout takes (its line selection and line kinds).
bool hasprintablelines(const std::vector<store::barline>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (isaccessoryorweightline(lines[i])) return true;
  return false;
}

}  // namespace

void printbarlistallreleases(std::vector<std::string>& names, const std::string& jobnumber) {
  settings::settingsglobals& g = settings::gs;
  runstate kept;
  printingallreleases = -1;
  islastreleaseprinted = isfirstreleaseprinted = 0;
  g.parmsline21 = 0;

  const bool filemode = !core::isblanktext(jobnumber);
  std::vector<store::releaserecord> rels(1);
  if (filemode) {
    const platform::fileresult r = store::readreleasefile(core::trimvariant(jobnumber), rels);
    if (!r) platform::msgbox(r.error, platform::okonly + platform::exclamation, "Release File Not Read");
  }
  const bool fabrule = !filemode && !core::isblanktext(store::stg.curjob.fabrule) &&
                       !core::sametextignorecase(store::stg.curjob.fabrule, "NONE") && kept.line21();

  std::size_t n = 30;
  if (filemode) {
    n = rels.size() > 1 ? rels.size() - 1 : 1;
    while (n > 1 && core::isblanktext(core::ucase(core::trimvariant(rels[n].releasenumber)))) --n;
  }
  auto nameof = [&](std::size_t i) -> std::string {
    if (filemode) return i < rels.size() ? core::trimvariant(rels[i].releasenumber) : std::string();
    return i < names.size() ? core::trimvariant(names[i]) : std::string();
  };

  // Which releases print at all, so that the first of them asks and starts the document and
  // the last of them ends it.
  std::vector<bool> printable(n + 1, false);
  std::size_t lastprintable = 0;
  {
    std::vector<store::barline> lines;
    for (std::size_t i = 1; i <= n; ++i) {
      const std::string name = nameof(i);
      if (name.empty()) continue;
      if (loadrelease(name, lines, true) && hasprintablelines(lines)) {
        printable[i] = true;
        lastprintable = i;
      }
    }
  }
  if (lastprintable == 0) {
    platform::msgbox("No Bars For Printout", platform::okonly, "Barlisting Printout");
    return;
  }

  bool anyreached = false;
  for (std::size_t i = 1; i <= n; ++i) {
    if (!printable[i]) continue;
    const flag first = core::toflag(!anyreached);
    isfirstreleaseprinted = first;
    if (first && fabrule) g.parmsline21 = -1;
    islastreleaseprinted = core::toflag(i == lastprintable);
    std::vector<store::barline> lines;
    if (!loadrelease(nameof(i), lines, false)) continue;
    store::jobrecord& job = store::stg.curjob;
    store::releaserecord& rel = store::stg.currelease;
    const std::string title = core::trimvariant(rel.releasenumber) + " " + core::trimvariant(rel.reldescriptor);
    std::array<std::string, 11> notes{};
    for (std::size_t k = 1; k <= 10; ++k) notes[k] = g.parmsline250 ? rel.note[k] : core::trimvariant(rel.note[k]);
    printbarlist(lines, "", core::trimvariant(job.jobnumber), title, core::trimvariant(job.customer),
                 core::trimvariant(job.jobname), core::trimvariant(rel.materialusage), core::trimvariant(rel.dwgno), "", "",
                 core::trimvariant(rel.matcode), core::trimvariant(rel.grade), notes, first, 0, job, rel);
    if (releasereachedprinting) anyreached = true;
    if (printoptions.cancelled) break;
  }
  // A last release that did not print after all leaves the run's check list and document
  // open: they are finished here.
  finishchecklistrun();
  endeveryreleasedocument();
  core::waitseconds(1);
}

}  // namespace printing
