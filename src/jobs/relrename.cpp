// Renaming a release with its files and drawing, and deleting it.
#include <string>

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
#include "store/barlistfiles.h"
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

void releasescreen::zrenamereleasedrawing(const std::string& oldpath, const std::string& newpath) {
  std::string folder;
  core::flag perjob = 0;
  settings::getcaddrawingfolderparm(folder, perjob);
  folder = trimmedupper(folder);
  if (folder.empty()) return;
  const std::string d = oldpath.size() > 4 ? oldpath.substr(0, oldpath.size() - 4) + ".DWG" : oldpath;
  if (!core::sametextignorecase(core::left(settings::gs.datadrive, 2), core::left(folder, 2))) return;
  std::string dwgfolder = core::replaceall(store::folderfrompath(d), "\\BARLISTS\\", "\\CADDWGS\\");
  if (perjob) dwgfolder += trimmedupper(jobnumber()) + "\\";
  const std::string oldname = store::releasenamewithoutext(store::filenamefrompath(oldpath));
  const std::string newname = store::releasenamewithoutext(store::filenamefrompath(newpath));
  // Drawings are kept as DXF files; an older drawing may still carry the DWG name.
  for (const char* ext : {".DXF", ".DWG"}) {
    const std::string from = dwgfolder + oldname + ext;
    if (platform::fileexists(from)) (void)store::renamefilereplacing(from, dwgfolder + newname + ext);
  }
}

void releasescreen::zrenamereleasefiles(const std::string& oldpath, const std::string& newpath) {
  const std::string pattern = core::replaceall(core::replaceall(oldpath, ".DET", ".*"), ".DAT", ".*");
  const std::string folder = store::folderfrompath(oldpath);
  const std::string newname = store::releasenamewithoutext(store::filenamefrompath(newpath));
  std::string failed;
  for (const std::string& name : platform::listfiles(pattern)) {
    const std::size_t dot = name.find('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    if (const auto r = store::renamefilereplacing(folder + name, folder + newname + ext); !r.ok)
      failed += crlf + name;
  }
  if (!failed.empty())
    platform::msgbox("These files kept their old names:" + failed, platform::okonly + platform::exclamation,
                     "Rename Release");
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
  if (old == prefix || old.empty() || core::sametextignorecase(t, old)) return true;

  if (!core::isblanktext(t)) {
    const std::string newpath = store::barlistfullpath(t), oldpath = store::barlistfullpath(old);
    if (newpath.empty() || oldpath.empty()) {
      platform::msgbox("The release number " + t + " cannot name a file.", platform::okonly, "Releases Screen");
      setcell(row, gcol, r.releasenumber);
      return false;
    }
    const std::string twin = detailingextension() ? core::replaceall(newpath, ".DET", ".DAT")
                                                  : core::replaceall(newpath, ".DAT", ".DET");
    if (!zrefusetaggedrelease(index, gcol, t)) return false;
    if (platform::fileexists(newpath) || platform::fileexists(twin)) {
      platform::msgbox("You can't Change the name to an Existing Release Number!", platform::okonly,
                       "Releases Screen");
      setcell(row, gcol, r.releasenumber);
      return false;
    }
    std::string folder;
    core::flag perjob = 0;
    settings::getcaddrawingfolderparm(folder, perjob);
    const std::string note = core::isblanktext(folder) ? "Note: This will NOT rename the TrilkCAD drawing"
                                                       : "Note: This will ALSO rename the TrilkCAD drawing";
    const std::string words = "Rename Release " + old + " to " + core::trimvariant(t);
    if (platform::msgbox(note + crlf + crlf + crlf + words + crlf + crlf + "Are you SURE?",
                         platform::yesno + platform::question + platform::defaultbutton2, words) != platform::resyes) {
      setcell(row, gcol, r.releasenumber);
      return false;
    }
    zrenamereleasedrawing(oldpath, newpath);
    zrenamereleasefiles(oldpath, newpath);
    platform::msgbox("Release " + store::filenamefrompath(oldpath) + " has just been RENAMED TO: " +
                         store::filenamefrompath(newpath),
                     platform::okonly, "Rename Release");
    return true;
  }

  // Deleting.
  if (!zrefusetaggedrelease(index, gcol, t)) return false;
  if (platform::msgbox("Are you SURE", platform::yesno + platform::question + platform::defaultbutton2,
                       "Delete Release " + old) != platform::resyes) {
    setcell(row, gcol, r.releasenumber);
    return false;
  }
  if (settings::gs.isjobtrackerusing) jobscreenhooks.jobtrackerdelete(old, jobnumber(), false);
  if (!store::deletereleasefiles(old))
    platform::msgbox("Not every file of release " + old + " could be deleted.", platform::okonly + platform::exclamation,
                     "Delete Release");
  deletearraylines(index, index);
  if (zrowforindex(index) != 1) setscrollvalue(ztopindexfor(index - 1));
  zshowscreen(topindex);
  zactivaterowcol(zrowforindex(index), 1);
  saverellst();
  if (const auto w = lines::updateallreleaseweights(); !w.ok)
    platform::msgbox(w.error, platform::okonly + platform::exclamation, "Delete Release");
  return false;
}

}  // namespace jobs
