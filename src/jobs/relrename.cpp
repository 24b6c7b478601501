// Renaming a release with its files and drawing, and deleting it.
#include <string>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/relscreen.h"
#include "lines/rollup.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/remembered.h"
#include "store/hooks.h"
#include "store/barlistfiles.h"
#include "store/dbmirror/headers.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"

namespace jobs {

namespace {

const std::string crlf = "\r\n";
std::string trimmedupper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

std::string separator() {
  const auto& g = settings::gs;
  return (g.parmsline86 || g.parmsline243 || g.parmsline304) ? "" : "-";
}

bool detailingextension() { return settings::gs.isdetailingmode || settings::gs.cadproductmode; }

bool mirroron() { return store::storehooks.isedbon() && !settings::gs.isedbreadfromflatfiles; }

// Runs step once for each kind of list the database keeps of a release (barlisting, then
// detailing), the mode switched to that kind; an estimate has its own kind alone.
template <class step>
bool foreachlistkind(step&& each) {
  auto& g = settings::gs;
  if (g.isestimatingmode) return each();
  const core::flag detailing = g.isdetailingmode;
  bool ok = true;
  for (const core::flag kind : {core::flag{0}, core::flag{-1}}) {
    g.isdetailingmode = kind;
    if (!each()) ok = false;
  }
  g.isdetailingmode = detailing;
  return ok;
}

// The database holds the release: its row in a job's release list, or lines in either kind
// of list.
bool mirrorholdslines(const std::string& path) {
  if (store::dbmirror::EDBrelexists(store::releasenamefrompath(path))) return true;
  bool holds = false;
  foreachlistkind([&] {
    std::vector<store::barline> lines(1);
    if (store::storehooks.edbgetbarlist(path, lines) == store::edbresult::done && lines.size() > 1) holds = true;
    return true;
  });
  return holds;
}

// The job another release list names as its own, when that is not this job: its list
// header's job number. "" when the number has no list or the list is this job's.
std::string otherjobholding(const std::string& number, const std::string& job) {
  const std::string path = store::barlistfullpath(number);
  if (path.size() < 4) return "";
  const std::string base = path.substr(0, path.size() - 4);
  for (const std::string& p : {base + ".DAT", base + ".DET"}) {
    if (!platform::fileexists(p) && !(mirroron() && mirrorholdslines(p))) continue;
    store::jobrecord j;
    store::releaserecord r;
    if (!store::readbarlistheader(p, j, r).ok) continue;
    const std::string holder = trimmedupper(j.jobnumber);
    if (!holder.empty() && holder != trimmedupper(job)) return holder;
  }
  return "";
}

}  // namespace

bool releasescreen::zrefusetaggedrelease(int index, int gcol, const std::string& t) {
  const auto& g = settings::gs;
  if (!g.parmsline528 && !g.iscustomergrellik) return true;
  const std::string oldpath = store::barlistfullpath(rellst[static_cast<std::size_t>(index)].releasenumber);
  const std::string barlisting = core::replaceall(oldpath, ".DET", ".DAT");
  const std::string typed = core::trimvariant(t);
  if (!typed.empty() && typed.back() == '_') return true;
  if (!barlisting.empty() && store::barlisthastaggedlines(barlisting)) {
    platform::msgbox("You can't DELETE or RENAME a Release which has been TAGGED!", platform::okonly,
                     "Releases Screen");
    setcell(zrowforindex(index), gcol, rellst[static_cast<std::size_t>(index)].releasenumber);
    return false;
  }
  return true;
}

bool releasescreen::zrenameordeleterelease(int index, int gcol, std::string t) {
  const int row = zrowforindex(index);
  store::releaserecord& r = rellst[static_cast<std::size_t>(index)];
  if (!core::isblanktext(t)) {
    t = core::validfilename(t);
    setcell(row, gcol, t);
  }
  const std::string old = trimmedupper(r.releasenumber);
  const std::string prefix = trimmedupper(jobnumber()) + separator();
  if (core::sametextignorecase(t, old)) return true;
  if (old == prefix || old.empty()) {
    // A new release number: one whose list another job holds would open, save and back up
    // that job's list and drawing.
    const std::string holder = core::isblanktext(t) ? "" : otherjobholding(t, jobnumber());
    if (holder.empty()) return true;
    platform::msgbox("Release " + trimmedupper(t) + " belongs to job " + holder +
                         ": its list and drawing are that job's." + crlf + crlf + "Please choose another number.",
                     platform::okonly + platform::exclamation, "Releases Screen");
    setcell(row, gcol, r.releasenumber);
    return false;
  }

  if (!core::isblanktext(t)) {
    const std::string newpath = store::barlistfullpath(t), oldpath = store::barlistfullpath(old);
    const std::string newno = trimmedupper(t);
    auto refuse = [&](const std::string& text) {
      platform::msgbox(text, platform::okonly, "Releases Screen");
      setcell(row, gcol, r.releasenumber);
      return false;
    };
    if (newpath.empty() || oldpath.empty()) return refuse("The release number " + t + " cannot name a file.");
    if (readfailed)
      return refuse("The release file of job " + jobnumber() + " could not be read; release " + old +
                    " keeps its number.");
    const std::string twin = detailingextension() ? core::replaceall(newpath, ".DET", ".DAT")
                                                  : core::replaceall(newpath, ".DAT", ".DET");
    if (!zrefusetaggedrelease(index, gcol, t)) return false;
    // A number the job lists already, with or without files, would leave the list holding it
    // twice and lose the other release.
    for (int i = 1; i <= n(); ++i)
      if (i != index && trimmedupper(rellst[static_cast<std::size_t>(i)].releasenumber) == newno)
        return refuse("You can't Change the name to an Existing Release Number!" + crlf + crlf + "Release " +
                      newno + " is already on line " + core::trimvariant(core::numtext(i)) + " of this job.");
    const bool mirror = mirroron();
    if (platform::fileexists(newpath) || platform::fileexists(twin) || !store::releasefilesondisk(newno).empty() ||
        (mirror && mirrorholdslines(newpath))) {
      const std::string holder = otherjobholding(newno, jobnumber());
      return refuse("You can't Change the name to an Existing Release Number!" + crlf + crlf + "Release " + newno +
                    (holder.empty() ? " has files already." : " has files of job " + holder + "."));
    }
    std::string folder;
    core::flag perjob = 0;
    settings::getcaddrawingfolderparm(folder, perjob);
    // A drawing kept in the default folder moves with the release too, setting or not.
    const bool drawing = platform::fileexists(store::releasedrawingplace(old).drawing);
    const std::string note = core::isblanktext(folder) && !drawing ? "Note: This will NOT rename the TrilkCAD drawing"
                                                                   : "Note: This will ALSO rename the TrilkCAD drawing";
    const std::string words = "Rename Release " + old + " to " + core::trimvariant(t);
    if (platform::msgbox(note + crlf + crlf + crlf + words + crlf + crlf + "Are you SURE?",
                         platform::yesno + platform::question + platform::defaultbutton2, words) != platform::resyes) {
      setcell(row, gcol, r.releasenumber);
      return false;
    }
    // Every file of the release, its headers, the release list and the database's rows move
    // as one: whole, or put back with a box saying what failed.
    std::vector<std::string> moved;
    store::move m("Rename Release " + old + " to " + newno);
    if (const auto f = store::planreleaserename(old, newno, m, &moved); !f.ok) {
      platform::msgbox(f.error, platform::okonly + platform::exclamation, "Rename Release");
      setcell(row, gcol, r.releasenumber);
      return false;
    }
    // The release file as it stands now with this one record renamed: releases another
    // workstation added, and weights a list save wrote, since the screen read it stay.
    std::vector<store::releaserecord> renamed;
    std::string relpath, relbytes, asread;
    const bool listinmove = store::releasefileasitstands(jobnumber(), renamed, asread);
    if (listinmove) {
      const std::size_t at = store::releaseindex(renamed, old);
      if (at == 0)
        return refuse("Release " + old + " is no longer in the release file of job " + jobnumber() +
                      ": it was changed on another workstation. Open the job's releases again.");
      if (store::releaseindex(renamed, newno) != 0)
        return refuse("You can't Change the name to an Existing Release Number!" + crlf + crlf + "Release " + newno +
                      " was added to job " + jobnumber() + " on another workstation.");
      renamed[at].releasenumber = core::padright(newno, 12);
      if (store::releasefilebytes(jobnumber(), renamed, relpath, relbytes))
        m.replace(relpath, std::move(relbytes), asread);
    }
    bool rowsmoved = false;
    if (store::storehooks.isedbon()) {
      store::rowmove rows;
      rows.releases.emplace_back(old, newno);
      m.rows(rows);
      rowsmoved = mirror && mirrorholdslines(oldpath);
    }
    if (const auto done = m.run(); !done.ok) {
      platform::msgbox(done.error + crlf + "Release " + old + " keeps its number.",
                       platform::okonly + platform::exclamation, "Rename Release");
      setcell(row, gcol, r.releasenumber);
      return false;
    }
    r.releasenumber = core::padright(newno, 12);
    // What the screen read names the new number too, so that its next save sees no change of
    // its own in this record.
    if (const std::size_t at = store::releaseindex(relread, old); at > 0) relread[at].releasenumber = r.releasenumber;
    // A list the move could not write (zipped data) is saved now, with the files in place; a
    // save refused then leaves the screen's list still to be saved at its leave.
    if (listinmove) rellstchanged = false;
    else (void)saverellst();
    if (moved.empty() && !rowsmoved)
      platform::msgbox("Release " + old + " had no files yet; its number is now " + newno + ".", platform::okonly,
                       "Rename Release");
    else
      platform::msgbox("Release " + store::filenamefrompath(oldpath) + " has just been RENAMED TO: " +
                           store::filenamefrompath(newpath),
                       platform::okonly, "Rename Release");
    return true;
  }

  // Deleting.
  if (!zrefusetaggedrelease(index, gcol, t)) return false;
  // A move another copy left midway is put back first; one still running keeps the release.
  if (store::heldbymove(jobnumber(), old)) {
    setcell(row, gcol, r.releasenumber);
    return false;
  }
  if (platform::msgbox("Are you SURE" + crlf + crlf + "Release " + old +
                           " goes with its lists, their backups and its TrilkCAD drawing.",
                       platform::yesno + platform::question + platform::defaultbutton2,
                       "Delete Release " + old) != platform::resyes) {
    setcell(row, gcol, r.releasenumber);
    return false;
  }
  // The release's files and the release file without it (as the file stands then) go as one
  // move: the release is listed exactly while its files are there. A release file not read
  // when the screen opened is not written over from this list.
  bool listinmove = false;
  if (const auto done = store::deleterelease(readfailed ? "" : jobnumber(), old, listinmove); !done.ok) {
    platform::msgbox(done.error + crlf + "Release " + old + " was not deleted.",
                     platform::okonly + platform::exclamation, "Delete Release");
    setcell(row, gcol, r.releasenumber);
    return false;
  }
  if (settings::gs.isjobtrackerusing) jobscreenhooks.jobtrackerdelete(old, jobnumber(), false);
  deletearraylines(index, index);
  if (const std::size_t at = store::releaseindex(relread, old); at > 0)
    relread.erase(relread.begin() + static_cast<std::ptrdiff_t>(at));
  // The screen's own edits are saved over the file as it stands, which then shows what other
  // workstations added meanwhile.
  saverellst();
  if (zrowforindex(index) != 1) setscrollvalue(ztopindexfor(index - 1));
  zshowscreen(topindex);
  zactivaterowcol(zrowforindex(index), 1);
  if (const auto w = lines::updateallreleaseweights(); !w.ok)
    platform::msgbox(w.error, platform::okonly + platform::exclamation, "Delete Release");
  return false;
}

}  // namespace jobs
