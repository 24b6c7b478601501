/*
 * Keeps the editable grid of a job's releases, from reading the release file to merging the edits
 * back into it. formload fills rellst and keeps an untouched copy in relread; the grid shows a
 * window of linesperscreen lines beginning at topindex, and an edit travels from cell to record
 * through aroweditedperformallchanges. Saving compares rellst, relread and the file as it stands
 * under the file's lock, so relread has to be renewed whenever the list is read or written. close
 * runs queryunload, which updates the bar list headers of edited releases, and then formunload,
 * which saves. Releases whose save failed can outlive the screen in leftscreens, where the job's
 * next opening or the program's closing finds them.
 */
#include "core/clock.h"
#include "jobs/relscreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <map>
#include <utility>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/state.h"
#include "units/sizes.h"
#include "core/text.h"
#include "detailing/releases.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "lines/heldnotices.h"
#include "lines/reports.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/state.h"
#include "settings/parms.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/filelock.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/leftedits.h"
#include "store/permissions.h"
#include "store/releasefiles.h"
#include "data/storestate.h"

namespace jobs {

using settings::gs;
using store::releaserecord;

namespace {

// The right-hand nuls and blanks go first, then the blanks at both ends. Use this for comparing
// and for building names; shown keeps leading blanks because it feeds the cells.
std::string trimmed(const std::string& s) { return core::trimblanks(core::trimrightnulsandblanks(s)); }
std::string shown(const std::string& s) { return core::trimrightnulsandblanks(s); }
// A fixed-width field: cut to the width or padded with blanks.
std::string fit(const std::string& s, std::size_t width) { return core::padright(s, width); }
bool blank(const std::string& s) { return core::isblanktext(s) != 0; }
bool on(settings::flag f) { return f != 0; }

// The order-number program of customer 4 is present (tested at each use).
bool isordernumberformat() {
  return gs.customernumber == 4 && platform::fileexists("C:\\TRILK97\\plorvex.exe");
}

struct columnlayout {
  const char* title;
  double width;
  int maxchars;  // 0: not set
  bool right;
};

// The code indexes the table directly with no check, so it must lie between 0 and 32. Codes 20 to
// 29 share one layout, and setupgrid adds the note's number to the title.
const columnlayout& columnof(int code) {
  static const columnlayout notes{"Note #", 16, 15, false};
  static const columnlayout table[33] = {
      {"", 5, 0, false},
      {"Rel. #", 13, 12, false},           {"Desc", 5, 0, false},
      {"SAC BidItem", 12, 0, false},       {"Material Usage", 31, 30, false},
      {"Mat.", 4, 2, false},               {"Grd", 4, 3, false},
      {"Ord Date", 9, 8, false},           {"Tag Date", 9, 8, false},
      {"Tons", 6, 0, true},                {"Shpd", 6, 0, true},
      {"Unsh", 6, 0, true},                {"Dwg #", 9, 8, false},
      {"Revision", 9, 8, false},           {"Order #", 9, 8, false},
      {"Delivery Date", 14, 8, false},     {"Fab Date", 9, 8, false},
      {"Fab Location", 13, 10, false},     {"Fab Information", 21, 20, false},
      {"By", 4, 3, false},
      notes, notes, notes, notes, notes, notes, notes, notes, notes, notes,
      {"Shipper #", 11, 0, false},         {"Rel Color", 11, 0, false},
      {"Load #", 11, 0, false},
  };
  return table[code];
}

// Row 20 of the weight table is summed over the given columns: 1 and 2 make the Shpd column, 3 and
// 4 the Unsh column, 1 to 4 the Tons column. With 1000, 500, 300 and 200 the sums are 1500, 500
// and 2000. Under pinfilevariant 2000 becomes 1814.4 and is rounded to 1814 before it is turned
// into text.
std::string tons(const releaserecord& r, int first, int last) {
  double pounds = 0;
  for (int c = first; c <= last; ++c) pounds += r.lbstable[20][static_cast<std::size_t>(c)];
  if (on(gs.pinfilevariant)) pounds *= 0.9072;
  return core::tonstext(static_cast<std::int32_t>(core::roundhalfeven(pounds)));
}

// The releases of a screen left while its save was refused, by job, with the file as the
// screen had read it: the job's screen opened again in this run takes them up, so what was
// typed is neither lost nor in the way of the Setup Menu's Clear All File Locks meanwhile.
struct leftreleases {
  std::vector<releaserecord> list;
  std::vector<releaserecord> read;
};
std::map<std::string, leftreleases>& leftscreens() {
  static std::map<std::string, leftreleases> left;
  return left;
}
// Initialising this constant is what registers the reset; its value is not used. After a state
// reset no releases left in an earlier state can come back onto a screen.
const int leftscreensreset = platform::registerstatereset([] { leftscreens().clear(); });
// The releases kept for a job in one mode (a job's releases of the other mode are another file).
std::string leftkey(const std::string& job) { return std::string(on(gs.isestimatingmode) ? "E " : "R ") + core::ucase(job); }
// keepforclose registers under this name and formload withdraws by it, so both must build it here
// or a restored list would stay registered for the closing.
std::string lefteditkey(const std::string& key) { return "releases screen " + key; }

// What a leave kept saved without the screen, as its next opening would save it: the typed
// releases over the release file as it stands, under its save lock. True when saved (or
// nothing was kept); a failure is told and what was typed stays kept.
bool saveleftreleases(const std::string& key, const std::string& job) {
  const auto kept = leftscreens().find(key);
  if (kept == leftscreens().end()) return true;
  // The key carries the mode it was made in, and leftkey gives the key for the present mode. Job
  // a12 left while estimating is kept as "E A12"; outside that mode leftkey gives "R A12", and the
  // save is refused because the release file now reached is the other mode's.
  if (leftkey(job) != key) {
    platform::msgbox("The releases typed for job " + job + " were kept in the other mode (estimating or releases), "
                     "and cannot be saved in this one.",
                     platform::okonly + platform::exclamation + platform::unasked, "Release File");
    return false;
  }
  // A screen object that is never shown: it only lends its two lists to mergedwithfile, so this
  // save follows the same merge rules as one made from the open screen.
  releasescreen s;
  s.rellst = kept->second.list;
  s.relread = kept->second.read;
  platform::fileresult r = platform::fileresult::success();
  {
    lines::noticesafterlocks after;
    r = store::withsharedfile(store::releasefilepath(job), [&] {
      std::vector<releaserecord> now(2);
      // A failed read ends the save before anything is written, and the kept releases stay for
      // another try.
      if (platform::fileresult rd = store::readreleasefile(job, now); !rd) return rd;
      std::vector<releaserecord> merged = s.mergedwithfile(now);
      return store::writereleasefile(job, merged);
    });
  }
  if (!r) {
    platform::msgbox("The releases typed for job " + job + " could not be saved:\r\n" + r.error,
                     platform::okonly + platform::critical + platform::unasked, "Release File");
    return false;
  }
  // Forgotten only once the write has succeeded; the failure returns above leave the entry in
  // place.
  leftscreens().erase(key);
  return true;
}

// Slot 0 is packed along with the rest, so unpacking puts each release back at its own line
// number.
std::string packedreleases(const std::vector<releaserecord>& list) {
  std::vector<std::string> records;
  for (const releaserecord& r : list) records.push_back(store::packreleaserecord(r));
  return store::joinedparts(records);
}

// False means the part could not be split, held no records or held one of the wrong length. The
// list may then be partly filled, so a caller must not use it.
bool unpackedreleases(const std::string& part, std::vector<releaserecord>& list) {
  std::vector<std::string> records;
  if (!store::splitparts(part, records) || records.empty()) return false;
  list.clear();
  for (const std::string& r : records) {
    if (r.size() != store::releaserecordsize) return false;
    list.push_back(store::unpackreleaserecord(r));
  }
  return true;
}

// The closing's keeping of what the screen left under key: saved as the job's next opening of
// the screen would save it, or written for the next start (the job, the typed list, the list as
// read).
void keepforclose(const std::string& key, const std::string& job) {
  // Both callbacks hold copies of key and job because they run after the screen is gone. They look
  // the releases up when called rather than holding them, so they work on what is kept at that
  // moment and do nothing once the entry has been taken back. The four strings are written in the
  // order in which the "releases" reader below takes them.
  store::keepleftedit(lefteditkey(key),
                      {"the releases typed for job " + job, [key, job] { return saveleftreleases(key, job); }, "releases",
                       [key, job] {
                         const auto kept = leftscreens().find(key);
                         if (kept == leftscreens().end()) return std::vector<std::string>{};
                         return std::vector<std::string>{key, job, packedreleases(kept->second.list),
                                                         packedreleases(kept->second.read)};
                       }});
}

// Reads back at a later start what keepforclose wrote: key, job, typed list, list as read. The
// kind name must be the same in both places.
const int releasesreader = store::registerleftkind("releases", [](const std::string&, const std::vector<std::string>& parts) {
  if (parts.size() != 4) return false;
  leftreleases left;
  // Both lists must unpack before anything is stored, because a typed list without its baseline
  // could not be merged correctly.
  if (!unpackedreleases(parts[2], left.list) || !unpackedreleases(parts[3], left.read)) return false;
  leftscreens()[parts[0]] = std::move(left);
  // Registered again at once, so releases that no screen takes up in this run are kept at its
  // closing too.
  keepforclose(parts[0], parts[1]);
  return true;
});

}  // namespace

std::string todaymmddyy() { return core::todaymmddyy(); }

// Line numbers start at 1, so the list has an unused slot 0 and at least one line. The grid also
// counts columns from 1, and its first holds the line number: grid column 2 is gcol 1, which
// explains the mcol - 1 here and the gcol + 1 elsewhere.
releasescreen::releasescreen() : rellst(2) {
  grid.edited = [this](int row, int mcol) { zgridchange(mcol - 1, row); };
}

// Taken from the current job at each call, not remembered by the screen. The save path and the key
// for left releases therefore follow store::stg.curjob, which must still be this screen's job when
// it closes.
std::string releasescreen::jobnumber() const { return trimmed(store::stg.curjob.jobnumber); }

// ---------------------------------------------------------------------------------------------
// Life of the screen

void releasescreen::formload() {
  linesperscreen = zzzsetvalueforxor25lines();
  // queryunload refuses to close while this is false, so the screen cannot be left half loaded. It
  // is set again as the last step before the display is refreshed.
  enabled = false;
  core::setunitmodesfromjob();
  rellst.assign(2, releaserecord{});
  readfailed = false;
  std::string why;
  if (!store::issafenumberforpath(jobnumber(), why)) {
    // The job number names the release file: without a usable one nothing is read or written.
    readfailed = true;
    platform::msgbox(why + "\r\n\r\nChanges made on this screen will not be saved.",
                     platform::okonly + platform::exclamation + platform::unasked, "Release File");
  } else if (auto r = store::readreleasefile(jobnumber(), rellst); !r) {
    // Saving what could be read would overwrite the file: keep it as it is.
    readfailed = true;
    rellst.assign(2, releaserecord{});
    platform::msgbox("The release file of job " + jobnumber() + " could not be read:\r\n" + r.error +
                         "\r\n\r\nChanges made on this screen will not be saved.",
                     platform::okonly + platform::exclamation + platform::unasked, "Release File");
  }
  // The baseline for the merge: what the file held before any typing. Taken later, it would
  // contain the user's own edits, and the merge would see them as no change.
  relread = rellst;
  rellstchanged = false;
  if (const auto kept = leftscreens().find(leftkey(jobnumber())); kept != leftscreens().end() && !readfailed) {
    // Left with a refused save: the typed releases come back over the file as it stands now,
    // as the save would have laid them, and are saved from here; what another workstation
    // saved meanwhile stays.
    const std::vector<releaserecord> now = rellst;
    // The releases are moved out before the entry goes, and the closing's registration is
    // withdrawn while kept->first can still be read; erasing the entry first would leave the
    // iterator invalid.
    leftreleases left = std::move(kept->second);
    store::takeleftedit(lefteditkey(kept->first));
    leftscreens().erase(kept);
    // mergedwithfile works on the members, so the old typed list and its old baseline are put in
    // place for the call. Afterwards the merged list already contains the file's content, and the
    // baseline becomes the file as just read.
    rellst = std::move(left.list);
    relread = std::move(left.read);
    rellst = mergedwithfile(now);
    relread = now;
    // Nothing has been typed in this opening, but the restored releases are still not in the file;
    // without the mark, leaving would drop them without a save.
    rellstchanged = true;
  }
  int last = static_cast<int>(store::lastusedreleaseline(rellst));
  resetarraytotallines(last);
  releditedflags.assign(static_cast<std::size_t>(n()) + 1, false);
  // Passing true keeps setnewmasmode from saving and reading the list again, which would undo the
  // restoring above.
  setnewmasmode(true);
  enabled = true;
  changed();
}

void releasescreen::formactivate() {
  // cmdtotalweight sets this, so that coming back from the weight output leaves the active line
  // where it was. It holds for one activation.
  if (skipnextactivate) {
    skipnextactivate = false;
    return;
  }
  enabled = false;
  std::string lastlist;
  settings::lastlistget(lastlist);
  int index = 1;
  for (int i = 1; i <= n(); ++i) {
    if (on(core::sametextignorecase(trimmed(rellst[i].releasenumber), trimmed(lastlist))) && !blank(lastlist)) {
      index = i;
      break;
    }
  }
  if (on(gs.isvariant101)) index = std::max(1, static_cast<int>(store::lastusedreleaseline(rellst)));
  if (startonfirstemptyline) {
    startonfirstemptyline = false;
    // The list gets an empty line after its last release where it has none.
    int last = static_cast<int>(store::lastusedreleaseline(rellst));
    if (last >= n() && !blank(rellst[static_cast<std::size_t>(n())].releasenumber)) {
      int grown = n() + 1;
      resetarraytotallines(grown);
      store::clearreleaserecord(rellst[static_cast<std::size_t>(n())]);
      if (releditedflags.size() < rellst.size()) releditedflags.resize(rellst.size(), false);
    }
    index = std::clamp(last + 1, 1, n());
  }
  zshowscreen(1);
  zactivaterowcol(1, Leftmostcolpermode());
  // The chosen release moves the window there and activates its cell; when that is the cell
  // just activated, doing it again would only ask the new-release question a second time.
  if (!(samescreen(topindex, index) && zrowforindex(index) == 1)) zactivateindex(index, Leftmostcolpermode());
  enabled = true;
  if (on(gs.isviewonly)) Locunloczgrid(true);
  if (on(gs.parmsline507)) sortbuttonsenabled = false;
  if (on(gs.isjobtrackerusing)) releasehooks.jobtrackerperiodicsync();
  changed();
}

// Answers whether the screen may close. It may not while loading or activation is under way;
// otherwise the headers of edited releases are updated, and on the way from the release dialog the
// user is offered a first file for each release that has none. Declining or cancelling those
// questions does not stop the closing.
bool releasescreen::queryunload() {
  if (!enabled) return false;
  platform::ui().hourglass(true);
  updaterelinfo();
  core::waitseconds(0.03f);
  platform::ui().hourglass(false);
  if (rg.jobsfromreleasedialog) {
    // The list open on the detailing screen has no file until its first save: an empty file
    // made for it here would stand under the lines on screen, and the screen's save would take
    // it for a list made since it opened the release.
    const std::string openlist = core::ucase(core::trimvariant(detailing::barlistfilepath()));
    for (int i = 1; i <= n(); ++i) {
      const std::string r = trimmed(rellst[i].releasenumber);
      if (r.empty()) continue;
      const std::string p = core::ucase(store::barlistfullpath(r));
      if (p.empty()) continue;  // not a safe file name: no file is made for it
      if (p == openlist) continue;
      // A release counts as having a list when either extension exists. The path was put in upper
      // case above so that this replacement finds its extension.
      const std::string p2 = core::replaceall(p, ".DET", ".DAT");
      if (platform::fileexists(p) || platform::fileexists(p2)) continue;
      auto answer = platform::msgbox(
          "Neither the Detailing (.det) nor the Barlist (.dat) file exist for: " + r +
              "\r\n\r\nWould you now like to create the initial Detailing file for: " + r + "?",
          platform::yesnocancel, "Create Detailing (.det) file for: " + r + "?");
      // Cancel ends the questions for the remaining releases as well, while No skips just this
      // one.
      if (answer == platform::rescancel) break;
      if (answer != platform::resyes) continue;
      // The file takes the release's header; the release open on the detailing screen stays
      // the current one, so its list goes on being saved and printed as its own.
      const store::releaserecord open = store::stg.currelease;
      store::stg.currelease = rellst[i];
      auto w = store::writebarlistfile(p, std::vector<store::barline>(2));
      // With no list open there is nothing to put back, and the release whose file was just
      // written stays the current one.
      if (!openlist.empty()) store::stg.currelease = open;
      if (!w) platform::msgbox(w.error, platform::okonly + platform::exclamation, "Create Detailing File");
      core::waitseconds(0.05f);
    }
  }
  return true;
}

// Saves when something changed, and gives up the job permission unless a list was chosen from here
// or the job's lock is still held for a list. A false return means the user stays, with the typed
// releases still on screen.
bool releasescreen::formunload() {
  if (rellstchanged && !saverellst()) {
    // A save refused or failed keeps the screen open with what was typed, unless the user
    // leaves it with the typed releases kept for the job's next opening of the screen.
    if (!store::leavescreenanyway("releases", "Release File")) {
      gotolistchosen = false;  // staying: no list is opened from here
      return false;
    }
    const std::string key = leftkey(jobnumber());
    // The list goes together with the baseline it was typed against. Without relread, a later
    // merge could not tell the user's changes from those made on another workstation.
    leftscreens()[key] = leftreleases{rellst, relread};
    // Not lost when the program ends before the screen opens again.
    keepforclose(key, jobnumber());
  }
  // The permission goes with the screen, as at any leave.
  if (!gotolistchosen && on(gs.ismultiuser) && !store::joblockheldforlist(jobnumber()))
    store::setjoblock(false, jobnumber());
  return true;
}

// The order matters: queryunload uses the edited marks and the records on screen, and formunload
// then saves them. Either one can keep the screen open by returning false, and a refused save does
// not undo headers already updated.
bool releasescreen::close() {
  if (!queryunload()) return false;
  if (!formunload()) return false;
  // After Goto List the caller opens the chosen release (store::stg.currelease); no other bar
  // list screen comes up here.
  return true;
}

// ---------------------------------------------------------------------------------------------
// The list

bool releasescreen::saverellst() {
  // Unused lines at the end are cut off before saving, so the growth caused by moving below the
  // last release does not reach the file.
  int last = static_cast<int>(store::lastusedreleaseline(rellst));
  resetarraytotallines(last);
  // This case reports the problem and then counts as done: the changed mark is cleared and true is
  // returned, so a screen whose file could not be read can still be left.
  if (readfailed) {
    platform::msgbox("The release file of job " + jobnumber() +
                         " could not be read when the screen opened; the releases were not saved.",
                     platform::okonly + platform::exclamation + platform::unasked, "Release File");
  } else {
    // The save starts from the file as it stands and changes only what this screen changed
    // since it read it: releases another workstation added stay (after this screen's), one
    // deleted or renamed elsewhere is not written back, a record this screen left alone takes
    // the file's, and a release's weights follow its list (a list saved since the screen read
    // the file, here or on another workstation, wrote them).
    // The read, the merge and the write hold the release file's save lock, so a list saved or a
    // release added on another workstation in the same moment is not written over.
    platform::fileresult r = platform::fileresult::success();
    {
      lines::noticesafterlocks after;  // what the database tells on the way, after the lock
      r = store::withsharedfile(store::releasefilepath(jobnumber()), [&] {
        std::vector<releaserecord> now(2);
        if (store::readreleasefile(jobnumber(), now)) {
          // Merging inside the lock replaces the list on screen as well, so its length may change
          // here. The line count and the scroll range are therefore set again before the write.
          rellst = mergedwithfile(now);
          last = static_cast<int>(store::lastusedreleaseline(rellst));
          resetarraytotallines(last);
        }
        return store::writereleasefile(jobnumber(), rellst);
      });
    }
    if (!r) {
      platform::msgbox("The releases could not be saved:\r\n" + r.error,
                       platform::okonly + platform::critical + platform::unasked, "Release File");
      // Still to be saved: the next save or leave tries again.
      return false;
    }
    // The file now holds this list, so it becomes the baseline. Otherwise a release added here,
    // saved and then deleted here would be missing from the old baseline, and the next merge would
    // take it for another workstation's addition and bring it back.
    relread = rellst;
  }
  rellstchanged = false;
  return true;
}

// A three-way merge by release number, compared trimmed and without case: rellst is what this
// screen wants, relread what it started from, now what the file holds. Nothing is changed in the
// object; the caller puts the result in place. A release renamed here from A to B is kept as new
// under B, and A does not return because the baseline knows it.
std::vector<store::releaserecord> releasescreen::mergedwithfile(const std::vector<releaserecord>& now) const {
  const auto key = [](const releaserecord& r) { return core::ucase(core::trimvariant(r.releasenumber)); };
  const auto find = [&](const std::vector<releaserecord>& v, const std::string& k) -> const releaserecord* {
    // Searching starts at 1 because slot 0 is not a release.
    for (std::size_t i = 1; i < v.size(); ++i)
      if (key(v[i]) == k) return &v[i];
    return nullptr;
  };
  std::vector<releaserecord> out(1);
  for (std::size_t i = 1; i < rellst.size(); ++i) {
    releaserecord mine = rellst[i];
    const std::string k = key(mine);
    // Lines without a release number have no identity to merge by and are left out of the result.
    if (k.empty()) continue;
    const releaserecord* was = find(relread, k);
    const releaserecord* theirs = find(now, k);
    if (was && !theirs) continue;  // deleted or renamed elsewhere since the screen read it
    if (was && theirs) {
      // The packed form is compared, so a record counts as untouched only when its stored bytes
      // are the same as in the baseline; it then takes everything from the file.
      if (store::packreleaserecord(mine) == store::packreleaserecord(*was)) {
        mine = *theirs;
      } else {
        // In an edited record the weights are still judged one field at a time. If 1000 was read
        // here, another workstation's list save made it 1200 and only the colour was changed here,
        // the result has the new colour and 1200. A weight that differs from the baseline keeps
        // this screen's value.
        if (mine.lbstable == was->lbstable) mine.lbstable = theirs->lbstable;
        if (mine.lightbenttotallbs == was->lightbenttotallbs) mine.lightbenttotallbs = theirs->lightbenttotallbs;
        if (mine.epoxytotallbs == was->epoxytotallbs) mine.epoxytotallbs = theirs->epoxytotallbs;
        if (mine.epoxytotallbsshipp == was->epoxytotallbsshipp) mine.epoxytotallbsshipp = theirs->epoxytotallbsshipp;
      }
    }
    out.push_back(mine);
  }
  // What remains are the file's releases that this screen did not have. The baseline test keeps
  // out those deleted here, and the test against out prevents a second record when both sides
  // added the same number.
  for (std::size_t i = 1; i < now.size(); ++i) {
    const std::string k = key(now[i]);
    // Added elsewhere since the screen read the file; one this screen deleted does not come back.
    if (!k.empty() && !find(relread, k) && !find(out, k)) out.push_back(now[i]);
  }
  if (out.size() < 2) out.resize(2);
  return out;
}

void releasescreen::resetarraytotallines(int& last) {
  // Sets the number of lines and brings the scroll range, top line and caption in step with it.
  // The argument is changed as well: 0 or less becomes 1, and that single line is cleared. Go
  // through here after changing the length of rellst, since setscrollvalue clamps to scrollmax.
  if (last >= 1) {
    rellst.resize(static_cast<std::size_t>(last) + 1);
  } else {
    last = 1;
    rellst.resize(2);
    store::clearreleaserecord(rellst[1]);
  }
  scrollmax = last;
  if (topindex > scrollmax) topindex = scrollmax;
  if (topindex < 1) topindex = 1;
  txtwhichline = " " + core::numtext(last) + " Release" + core::pluralsuffix(static_cast<std::int16_t>(last));
}

void releasescreen::deletearraylines(int startline, int endline) {
  const int count = n();
  if (endline > count || startline < 1 || endline < startline) return;
  std::copy(rellst.begin() + endline + 1, rellst.end(), rellst.begin() + startline);
  int last = count - (endline - startline + 1);
  if (last >= 1) {
    resetarraytotallines(last);
  } else {
    rellst.resize(2);
    last = 0;
    resetarraytotallines(last);
  }
}

// ---------------------------------------------------------------------------------------------
// The window

void releasescreen::setscrollvalue(int v) {
  v = std::clamp(v, 1, std::max(1, scrollmax));
  // An unchanged top line draws nothing, so callers that changed the contents without scrolling
  // call zshowscreen themselves.
  if (v == topindex) return;
  topindex = v;
  vsbchange();
}

// Brings the grid into line with topindex after a scroll. Until gridvisible is set nothing is
// drawn, though topindex has already moved, so a later draw begins at the right line.
void releasescreen::vsbchange() {
  if (!gridvisible) return;
  int v = topindex;
  if (v < 0) v = 1;
  if (v > n() + 1) v = n() + 1;
  if (v != topindex) topindex = std::clamp(v, 1, std::max(1, scrollmax));
  grid.setfocus();
  zshowscreen(v);
}

int releasescreen::zrowforindex(int index) const { return ((index - topindex) % linesperscreen) + 1; }

int releasescreen::zindexforrow(int row) const {
  int index = topindex + row - 1;
  if (index < 1) index = 1;
  if (index > n() + 1) index = n();
  return index;
}

int releasescreen::ztopindexfor(int index) const {
  int s = topindex % linesperscreen;
  while (s <= index) s += linesperscreen;
  s -= linesperscreen;
  return s <= 0 ? 1 : s;
}

// On the page already shown, the rows are drawn from the records, which overwrites any cell text
// not yet stored. For a line on another page only the top line is set here, and vsbchange calls
// back to draw.
void releasescreen::zshowscreen(int index) {
  if (samescreen(index, topindex)) {
    for (int i = topindex; i <= topindex + linesperscreen - 1; ++i) zreleasetorow(i);
    changed();
  } else {
    leftmostcolpermodeset();
    setscrollvalue(ztopindexfor(index));
  }
}

void releasescreen::zreleasetorow(int index) {
  const int row = zrowforindex(index);
  for (int g = 0; g <= relcolcount; ++g) setcell(row, g, zreleasefieldtext(index, g));
}

void releasescreen::zreleasetocell(int index, int gcol) { setcell(zrowforindex(index), gcol, zreleasefieldtext(index, gcol)); }

void releasescreen::zcelltorelease(int index, int gcol) {
  // The window must still show this line: the cell is found by row alone, and after a scroll the
  // same row belongs to another release.
  zsetreleasefield(index, cell(zrowforindex(index), gcol), gcol);
}

std::string releasescreen::zreleasefieldtext(int index, int gcol) const {
  if (gcol < 0 || gcol > relcolcount) return "";
  const int code = ntocolno[static_cast<std::size_t>(gcol)];
  // Tested before the range check, so rows below the last release still show their line number
  // while their other cells are empty.
  if (code == 0) return core::numtext(index);
  if (index < 1 || index > n()) return "";
  const releaserecord& r = rellst[static_cast<std::size_t>(index)];
  switch (code) {
    case 1: return core::ucase(shown(r.releasenumber));
    case 2: return shown(r.reldescriptor);
    case 3: return shown(r.relbiditem);
    case 4: return shown(r.materialusage);
    case 5: return core::ucase(shown(r.matcode));
    case 6: return shown(r.grade);
    case 7: return shown(r.dateordered);
    case 8: return shown(r.datetagged);
    // The three weight columns are worked out from the record at each display and have no case in
    // zsetreleasefield; setupgrid locks them.
    case 9: return tons(r, 1, 4);
    case 10: return tons(r, 1, 2);
    case 11: return tons(r, 3, 4);
    case 12: return shown(r.dwgno);
    case 13: return shown(r.revision);
    case 14: return shown(r.orderno);
    case 15: return shown(r.datetodeliver);
    case 16: return shown(r.datetofab);
    case 17: return shown(r.fablocation);
    case 18: return shown(r.fabinfo);
    case 19: return shown(r.inputby);
    case 30: return shown(r.shipperno);
    case 31: return shown(r.relcolor);
    case 32: return shown(r.shipperloadno);
    default:
      // Codes 20 to 29 are notes 1 to 10, so code 20 reads note[1] and slot 0 is not used.
      if (code >= 20 && code <= 29) return shown(r.note[static_cast<std::size_t>(code - 19)]);
      return "";
  }
}

// Stores the text cut or padded to each field's fixed width, since the records are packed to a
// fixed size. Longer text loses its end here. Checks and date conversion come afterwards in
// aroweditedperformallchanges.
void releasescreen::zsetreleasefield(int index, const std::string& text, int gcol) {
  if (index < 1 || index > n() || gcol < 0 || gcol > relcolcount) return;
  const int code = ntocolno[static_cast<std::size_t>(gcol)];
  releaserecord& r = rellst[static_cast<std::size_t>(index)];
  switch (code) {
    case 1:
      r.releasenumber = fit(core::ucase(text), 12);
      // A release number of up to 8 characters is also written to the job number field: "a101-12"
      // fills both as "A101-12". A longer one leaves that field as it was.
      if (core::trimblanks(text).size() <= 8) r.jobnumber = fit(core::ucase(core::trimblanks(text)), 8);
      break;
    case 2: r.reldescriptor = fit(text, 3); break;
    case 3: r.relbiditem = fit(text, 10); break;
    case 4: r.materialusage = fit(text, 30); break;
    case 5: r.matcode = fit(core::ucase(text), 2); break;
    case 6: r.grade = fit(core::ucase(text), 4); break;
    case 7: r.dateordered = fit(text, 8); break;
    case 8: r.datetagged = fit(text, 8); break;
    case 12: r.dwgno = fit(text, 8); break;
    case 13: r.revision = fit(text, 8); break;
    case 14: r.orderno = fit(text, 8); break;
    case 15: r.datetodeliver = fit(text, 8); break;
    case 16: r.datetofab = fit(text, 8); break;
    case 17: r.fablocation = fit(text, 10); break;
    case 18: r.fabinfo = fit(text, 20); break;
    case 19: r.inputby = fit(core::ucase(text), 3); break;
    case 30: r.shipperno = fit(text, 8); break;
    case 31: r.relcolor = fit(text, 8); break;
    case 32: r.shipperloadno = fit(text, 3); break;
    default:
      if (code >= 20 && code <= 29) r.note[static_cast<std::size_t>(code - 19)] = fit(text, 15);
      break;  // 0 and the tons columns are not stored
  }
}

std::string releasescreen::zcelltext(int row, int gcol) const {
  if (row == 0) return grid.columnheader(gcol + 1);
  return cell(row, gcol);
}

// Settings 1 to 9 darken the marked row by 10 for each step, so 3 gives 245 - 30 = 215; other
// values leave 245.
std::int32_t releasescreen::currentrowcolor() const {
  int s = 245;
  if (gs.releaserowshade >= 1 && gs.releaserowshade <= 9) s = 245 - 10 * gs.releaserowshade;
  return relrgb(0, s, s);
}

void releasescreen::zactivaterowcolsetbackgroundcolormayberelscreen(int row) {
  if (gs.releaserowmarkoff != 0) return;
  // A row below the window stands for the first row of the next page.
  int r = row > linesperscreen ? 1 : row;
  const int index = zindexforrow(r);
  if (index > n() || index < 1 || r == highlightedrow) return;
  // The old row gets its normal colour back before the new one is marked, so one row at a time is
  // highlighted. Column 0, the line number, is left alone in both loops.
  if (highlightedrow >= 1 && highlightedrow <= linesperscreen)
    for (int c = 1; c <= relcolcount; ++c) grid.setcellcolors(highlightedrow, c + 1, relnormalcolor, 0);
  for (int c = 1; c <= relcolcount; ++c) grid.setcellcolors(r, c + 1, currentrowcolor(), 0);
  highlightedrow = r;
}

// The common way to move to a cell. Rows outside the window are allowed: below 1 asks for the page
// before, above linesperscreen for the lines after. It may add a line, scroll, move the highlight,
// change the prompt and offer a new release, so callers store pending cell text first if they need
// it.
void releasescreen::zactivaterowcol(int row, int gcol) {
  int index = std::min(zindexforrow(row), n() + 1);
  if (index == n() + 1) {
    // A blank last line is used as it is, so repeated moves downward do not pile up empty lines.
    if (blank(rellst[static_cast<std::size_t>(n())].releasenumber)) {
      index = n();
    } else {
      int last = n() + 1;
      // The list must grow before the scrolling below, because setscrollvalue would not go past
      // the old scrollmax.
      resetarraytotallines(last);
      zreleasetorow(last);
    }
  }
  // A row below the end of a list that finishes in this window falls back to the last line: with 3
  // lines, a click on row 10 becomes row 3.
  if (n() < topindex + linesperscreen && zrowforindex(n()) < row) row = zrowforindex(n());
  if (row < 1 && topindex - linesperscreen >= 1) {
    zshowscreen(topindex - linesperscreen);
    row = 1;
  }
  if (row > linesperscreen && n() >= topindex + linesperscreen) {
    if (n() == topindex + linesperscreen) {
      setscrollvalue(topindex + 1);
      row = linesperscreen;
    } else {
      setscrollvalue(topindex + linesperscreen);
      row = 1;
    }
  }
  if (gcol <= 0) gcol = 1;
  if (row <= 0) row = 1;
  if (row > linesperscreen) row = linesperscreen;
  grid.setactivecell(row, gcol + 1);
  zactivaterowcolsetbackgroundcolormayberelscreen(row);
  zpromptit(activecol());
  if (gcol == 1 && blank(cell(row, 1))) {
    // Set before the question, so that scrolling draws from now on.
    gridvisible = true;
    addrelsubnew();
    // The question and the opened editor come between, so the active cell is set once more to the
    // release number's column.
    grid.setactivecell(row, 2);
  } else if (gcol == Leftmostcolpermode()) {
    leftmostcolpermodeset();
  }
  changed();
}

// Reaches a line by its number: the page is changed first, because zrowforindex is right only for
// a line inside the window.
void releasescreen::zactivateindex(int index, int gcol) {
  index = std::clamp(index, 1, n());
  if (!samescreen(topindex, index)) {
    setscrollvalue(ztopindexfor(index));
    zshowscreen(topindex);
  }
  zactivaterowcol(zrowforindex(index), gcol);
}

// ---------------------------------------------------------------------------------------------
// Grid events

void releasescreen::zgridchange(int gcol, int row) {
  if (row < 1 || row > linesperscreen) return;
  const int index = zindexforrow(row);
  // The text is stored and checked before the marks below are set, so the job tracker is given the
  // record as corrected, not as typed.
  aroweditedperformallchanges(index, gcol);
  if (index >= 1) {
    // A line may have been added since the marks were sized, so they grow to hold its number.
    // updaterelinfo reads them to decide which bar list headers to rewrite.
    if (static_cast<int>(releditedflags.size()) <= index) releditedflags.resize(static_cast<std::size_t>(index) + 1);
    releditedflags[static_cast<std::size_t>(index)] = true;
  }
  rellstchanged = true;
  if (on(gs.isjobtrackerusing) && index >= 1 && index <= n())
    releasehooks.jobtrackerputrelease(store::stg.curjob, rellst[static_cast<std::size_t>(index)]);
  changed();
}

void releasescreen::zgridclick(int gcol, int row) {
  if (row >= 1 && gcol >= 0) zactivaterowcol(row, gcol);
}

void releasescreen::zgriddblclick(int gcol, int row) {
  if (row >= 1 && gcol >= 0) {
    // The click comes first because cmdgotolist opens the release of the active row.
    zgridclick(gcol, row);
    cmdgotolist();
  }
}

void releasescreen::formkeydown(int& key) {
  if (key == keyf1) {
    key = 0;
    cmdgotolist();
  }
}

void releasescreen::zgridkeypress(int& key) {
  const int row = activerow();
  if (row < 1 || row > linesperscreen) return;
  // Typing a character between two presses of Home or End makes the second press count as a first
  // one again.
  lastkeycode = 0;
  // Plus moves on to the next line, except in the material usage column, where it is ordinary
  // text. The column is looked up through rmOTNcolno because a custom layout may have moved it.
  if (key == '+' && activecol() != rmOTNcolno(4)) {
    key = 0;
    if (row == linesperscreen) zreleasetocell(zindexforrow(row), activecol());
    zactivaterowcol(row + 1, 1);
  }
}

void releasescreen::zgridkeydown(int& key) {
  if (activerow() < 1 || activerow() > linesperscreen) return;
  if (key == keyenter && activecol() == Rightmostcolpermode()) {
    key = 0;
    zactivaterowcol(activerow() + 1, 1);
    return;
  }
  if (key == keyhome) {
    grid.setfocus();
    // The first Home goes to the top row of the window, a second in a row to the start of the
    // list. lastkeycode must therefore be read here before it is set.
    if (lastkeycode == keyhome) zshowscreen(1);
    zactivaterowcol(1, 1);
    lastkeycode = keyhome;
    key = 0;
    return;
  }
  if (key == keyend) {
    if (lastkeycode == keyend) {
      const int t = n() - linesperscreen + 1;
      if (t < 1)
        zshowscreen(n());
      else
        setscrollvalue(t);
    }
    zactivaterowcol(linesperscreen, 1);
    lastkeycode = keyend;
    key = 0;
    return;
  }
  // Placed after Home and End, which need the key pressed before them.
  lastkeycode = key;
  switch (key) {
    case keyup:
      // Moving up from the top row may change the page, and the redraw would replace the typed
      // cell with the stored value, so the edit is stored first.
      if (activerow() == 1) aroweditedperformallchanges(zindexforrow(1), activecol());
      key = 0;
      zactivateindex(zindexforrow(activerow()) - 1, activecol());
      return;
    case keydown:
      key = 0;
      if (activerow() == linesperscreen) {
        zreleasetocell(zindexforrow(activerow()), activecol());
        zactivaterowcol(activerow() + 1, 1);
      } else {
        zactivaterowcol(activerow() + 1, activecol());
      }
      return;
    case keypagedown:
      key = 0;
      // Stored before the page turns, because afterwards this row belongs to another release.
      aroweditedperformallchanges(zindexforrow(activerow()), activecol());
      if (n() > topindex + linesperscreen - 1) {
        zshowscreen(topindex + linesperscreen);
        zactivaterowcol(1, 1);
      }
      return;
    case keypageup:
      key = 0;
      aroweditedperformallchanges(zindexforrow(activerow()), activecol());
      // With 25 rows, a top line of 30 goes back to 5, and one of 10 goes to 1.
      if (topindex > linesperscreen)
        setscrollvalue(topindex - linesperscreen);
      else if (topindex > 1)
        setscrollvalue(1);
      zactivaterowcol(1, 1);
      return;
    default: break;
  }
  // Insert and Delete work on whole lines only from the release number column; in the other
  // columns they are left to the grid.
  if (activecol() != 1) return;
  if (key == keyinsert) {
    const int old = n();
    int last = old + 1;
    resetarraytotallines(last);
    const int p = activerow() + topindex - 1;
    for (int i = last; i > p; --i) rellst[static_cast<std::size_t>(i)] = rellst[static_cast<std::size_t>(i - 1)];
    if (p >= 1 && p <= n()) store::clearreleaserecord(rellst[static_cast<std::size_t>(p)]);
    zshowscreen(topindex);
    grid.setactivecell(activerow(), 2);
    core::beepunlesssoundsoff();
  } else if (key == keydelete) {
    int p = activerow() + topindex - 1;
    if (p < 1 || p > n()) return;
    // Only lines without a release number can be removed this way. A numbered one has to go
    // through its number cell, where zrenameordeleterelease has its say before the record is
    // changed.
    if (!blank(rellst[static_cast<std::size_t>(p)].releasenumber)) {
      platform::msgbox("To delete this release, hit spacebar, then erase its release number", platform::okonly,
                       "Delete Release");
      return;
    }
    if (platform::msgbox("Are you SURE", platform::yesno + platform::question + platform::defaultbutton2,
                         "Delete Line  " + core::numtext(p)) != platform::resyes)
      return;
    deletearraylines(p, p);
    grid.setactivecell(activerow(), 2);
    if (p > n()) p = n();
    setscrollvalue(ztopindexfor(p - 1));
    zshowscreen(topindex);
    zactivaterowcol(zrowforindex(p), 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Columns and layout

void releasescreen::setnewmasmode(bool formloading) {
  txtjobrelinfo = Jobrelinfoline();
  // While loading, rellst already holds what was read, perhaps merged with kept releases, and must
  // not be replaced. At other times the present list is saved, then read afresh with a new
  // baseline.
  if (!formloading) {
    saverellst();
    rellst.assign(2, releaserecord{});
    if (auto r = store::readreleasefile(jobnumber(), rellst); !r) {
      // As when the screen opened: what could be read is never saved over the file.
      readfailed = true;
      rellst.assign(2, releaserecord{});
      platform::msgbox("The release file of job " + jobnumber() + " could not be read:\r\n" + r.error +
                           "\r\n\r\nChanges made on this screen will not be saved.",
                       platform::okonly + platform::exclamation + platform::unasked, "Release File");
    }
    relread = rellst;
    int last = static_cast<int>(store::lastusedreleaseline(rellst));
    resetarraytotallines(last);
  }
  colcount = relcolcount;
  rmNTOcolnoset();
  if (on(gs.parmsline296)) {
    customcoltable = customcolumntable(relcolcount);
    std::string title;
    readcustomcolumnfile(gs.miscfolder + "rmrel.dat", customcoltable, title);
    // The custom layout is used only when its settings pass the check and its title is "Custom";
    // otherwise the standard order set above stays. iscustomcols must be set before the map is
    // rebuilt, as rmNTOcolnoset looks at it.
    if (checkcolumnsettings(customcoltable, false) && on(core::sametextignorecase(trimmed(title), "Custom"))) {
      iscustomcols = true;
      rmNTOcolnoset();
    }
  }
  setupgrid();
}

// Builds the map from grid column to column code, which the reading and storing of cells depends
// on. In the standard layout each column is its own code. In a custom one, the table row whose
// column 5 names the grid column supplies the code from its column 2; a position no row names
// keeps 0, which is not stored.
void releasescreen::rmNTOcolnoset() {
  ntocolno.assign(static_cast<std::size_t>(colcount) + 1, 0);
  for (int g = 1; g <= colcount; ++g) {
    if (!iscustomcols) {
      ntocolno[static_cast<std::size_t>(g)] = g;
      continue;
    }
    for (int k = 1; k <= customcoltable.rows(); ++k) {
      if (core::val(customcoltable.at(k, 5)) == g) {
        ntocolno[static_cast<std::size_t>(g)] = static_cast<int>(core::roundhalfeven(core::val(customcoltable.at(k, 2))));
        break;
      }
    }
  }
}

// The opposite way, from code to grid column, taking the table row with the code's own number. If
// row 4 has code 4 and position 7, ntocolno[7] is 4 and this gives 7 for 4. The two agree only
// while a row's column 2 equals its row number.
int releasescreen::rmOTNcolno(int code) const {
  if (!iscustomcols || code < 1 || code > customcoltable.rows()) return code;
  return static_cast<int>(core::roundhalfeven(core::val(customcoltable.at(code, 5))));
}

std::string releasescreen::Jobrelinfoline() const {
  const auto& j = store::stg.curjob;
  return trimmed(j.jobnumber) + " - " + trimmed(j.jobname) + " - " + trimmed(j.customer) + " - " +
         core::unitmodescaption();
}

void releasescreen::setupgrid() {
  if (on(gs.isdetailingmode)) {
    gotolistcaption = "Detailing List";
    printallenabled = false;
  } else {
    gotolistcaption = "Barlist";
  }
  std::string mode = settings::programmodename();
  if (rg.jobsfromreleasedialog) {
    mode = "TrilkCAD";
    gotolistvisible = false;
  } else if (jg.jobsfromreleasedialog) {
    // The jobs screen of the bar list screen's release-number dialog: Goto List leads back to
    // the bar list screen, and the title names the program as the jobs screen's does.
    mode = "TrilkCAD";
  }
  caption = "Job " + jobnumber() + " " + "RELEASES Screen - " + " (" + mode + ")";
  grid.setfont("courier", 9.75, false);
  linesperscreen = zzzsetvalueforxor25lines();
  grid.setmaxcols(relcolcount + 1);
  grid.setmaxrows(linesperscreen);
  for (int r = 1; r <= linesperscreen; ++r)
    for (int c = 1; c <= relcolcount; ++c) grid.setcellcolors(r, c + 1, relnormalcolor, 0);
  // The loop above has just painted every row in the normal colour, so no row counts as
  // highlighted any more.
  highlightedrow = 0;
  store::setreleasefieldprompts(fieldprompts);
  if (fieldprompts.size() < 51) fieldprompts.resize(51);
  // The line-number column: never typed in.
  grid.setcolumnwidth(1, 5);
  grid.setcolumnlocked(1, true);
  const bool ordernumberformat = isordernumberformat();
  for (int code = 1; code <= relcolcount; ++code) {
    // The release number stays in the first column whatever the custom table says, because the
    // tests for new and empty releases look at column 1.
    const int g = code == 1 ? 1 : rmOTNcolno(code);
    if (g < 1 || g > relcolcount) continue;
    const int mcol = g + 1;
    const columnlayout& column = columnof(code);
    grid.setcolumnwidth(mcol, column.width);
    int maxchars = column.maxchars;
    // Ten characters leave room for the leading "DW" that aroweditedperformallchanges takes off: 2
    // + 8 fills the 8-character field exactly.
    if (code == 14 && ordernumberformat) maxchars = 10;
    grid.setmaxeditlength(mcol, maxchars);
    bool locked = code >= 9 && code <= 11;
    if ((code == 30 || code == 32) && !on(gs.parmsline510)) locked = true;
    grid.setcolumnlocked(mcol, locked);
    if ((code == 2 || code == 3) && !on(gs.parmsline244)) hiddencols[static_cast<std::size_t>(g)] = true;
    // Column 6 of the custom table serves as typing limit and as width, with 2 added for the
    // width: 12 gives a limit of 12 and a width of 14.
    if (code >= 2 && iscustomcols) {
      // The custom width and typing limit (the order-number program's 10 stands).
      const int custom = static_cast<int>(core::roundhalfeven(core::val(customcoltable.at(code, 6))));
      grid.setmaxeditlength(mcol, code == 14 && ordernumberformat ? 10 : custom);
      grid.setcolumnwidth(mcol, custom + 2);
    }
    std::string title = column.title;
    if (code >= 20 && code <= 29) title += " " + core::numtext(code - 19);
    grid.setcolumnheader(mcol, title);
  }
  setmodevisible();
  changed();
}

// Hides the columns whose table row says OFF in its column 7. It only hides, so a column already
// hidden by setupgrid stays hidden.
void releasescreen::setmodevisible() {
  if (!iscustomcols) return;
  for (int k = 1; k <= colcount; ++k) {
    if (core::ucase(core::trimblanks(customcoltable.at(k, 7))) == "OFF") {
      const int g = rmOTNcolno(k);
      if (g >= 0 && g <= relcolcount) hiddencols[static_cast<std::size_t>(g)] = true;
    }
  }
}

// Prompts are kept by column code, so the text follows a column that a custom layout has moved. A
// column out of range leaves the last prompt standing.
void releasescreen::zpromptit(int gcol) {
  if (gcol < 1 || gcol >= static_cast<int>(fieldprompts.size()) || gcol > relcolcount) return;
  const int code = ntocolno[static_cast<std::size_t>(gcol)];
  if (code >= 0 && code < static_cast<int>(fieldprompts.size())) fieldprompt = fieldprompts[static_cast<std::size_t>(code)];
}

void releasescreen::Locunloczgrid(bool lock) {
  for (int r = 1; r <= linesperscreen; ++r)
    for (int g = 0; g <= relcolcount; ++g) grid.setcelllocked(r, g + 1, lock);
}

// ---------------------------------------------------------------------------------------------
// Line editing

void releasescreen::askdefault(int index, int newcol, int code) {
  releaserecord& r = rellst[static_cast<std::size_t>(index)];
  const auto yes = [](const std::string& text, const std::string& title) {
    return platform::msgbox(text, platform::yesno, title) == platform::resyes;
  };
  // Each default is offered only while its field is blank, so an entry already made is neither
  // asked about nor replaced.
  if (code == 5 && blank(r.matcode)) {
    std::string v = core::ucase(trimmed(gs.defaultmaterialcode));
    if (v.empty()) v = "B";
    if (yes("Material Code: Use " + v, "Default Value " + v)) r.matcode = fit(v, 2);
  } else if (code == 6 && blank(r.grade)) {
    std::string v;
    // The grade offered depends on the sizes in use: 400 for variant 101; with imperial sizes 100
    // for material FX, F2 or F4 and 60 for others; otherwise 400 with hard metric sizes and 420
    // without. A grade set in parmsline85grade overrides all of these.
    if (on(gs.isvariant101)) {
      v = "400";
    } else if (on(gs.isimperialsizes)) {
      const std::string m = core::ucase(trimmed(r.matcode));
      v = m == "FX" || m == "F2" || m == "F4" ? "100" : "60";
    } else {
      v = on(gs.ishardmetricsizes) ? "400" : "420";
    }
    if (!blank(gs.parmsline85grade)) v = core::ucase(trimmed(gs.parmsline85grade));
    // Variant 101 fills the grade in without asking; elsewhere it needs a Yes, because a grade
    // entered here applies to every line of the bar list.
    if (on(gs.isvariant101)) {
      r.grade = fit(v, 4);
    } else {
      const std::string example = on(gs.ishardmetricsizes) ? "Example Grade Field inputs are: 400, 420, 300, 520"
                                                           : "Example Grade Field inputs are: 60, 40, 706, 75, 100";
      const std::string text =
          "CAUTION: You MUST Leave this Grade EMPTY if you will be mixing different grades in this release!\r\n\r\n"
          "If you enter the Grade here on the release screen, that grade will be assumed to apply for EVERY barlist "
          "line!\r\n\r\n\r\n" +
          example + "\r\n\r\nChoose YES only if the Grade will be " + v + " For EVERY bar line in this release.";
      if (yes(text, "Default Value for Grade: " + v)) r.grade = fit(v, 4);
    }
  } else if (code == 14 && !on(gs.iscustomerorlaviste) && blank(r.orderno)) {
    // The running order number is offered when it is at least 1, the job number otherwise.
    const bool next = gs.nextordernumber >= 1;
    const std::string v = next ? core::numtext(gs.nextordernumber) : store::stg.curjob.jobnumber;
    if (yes("Order Number: Use " + v, "Default Value " + v)) {
      r.orderno = fit(v, 8);
      rellstchanged = true;
      if (next) {
        ++gs.nextordernumber;
        std::string& line = gs.parmslines[540];
        const std::string digits = core::numtext(gs.nextordernumber);
        // The line is lengthened with blanks first, because replace needs its start position to
        // lie within the string. The column constant counts from 1, which is the reason for the -
        // 1.
        if (line.size() < settings::parmsvaluecolumn - 1 + digits.size())
          line.resize(settings::parmsvaluecolumn - 1 + digits.size(), ' ');
        line.replace(settings::parmsvaluecolumn - 1, digits.size(), digits);
        settings::writeparmsfile();
      }
    }
  } else if (code == 19 && blank(r.inputby) && !blank(gs.parmsline45)) {
    const std::string v = trimmed(gs.parmsline45);
    if (yes("Detailer: Use " + v, "Default Value " + v)) r.inputby = fit(core::ucase(v), 3);
  } else {
    return;
  }
  zreleasetocell(index, newcol);
}

void releasescreen::zgridleavecell(int col, int row, int newcol, int newrow) {
  if (row < 1 || row > linesperscreen) return;
  const int index = zindexforrow(row);
  if (index > n()) return;
  {
    {
      // Moving right from an empty release number puts the user back on it; moving to another row
      // is allowed, so an unused line can be left.
      if (col == 1 && newcol >= 2 && newrow == row && blank(rellst[static_cast<std::size_t>(index)].releasenumber)) {
        platform::msgbox("Release Number must not be empty");
        zactivaterowcol(row, 1);
      }
      // Defaults are offered when a column is entered from the one just before it, or in a custom
      // layout from any column further left. Going backwards or clicking about in the standard
      // layout does not ask.
      if (on(gs.parmsline85) && newcol >= 1 && newcol <= colcount &&
          (newcol == col + 1 || (iscustomcols && col < newcol))) {
        const int code = ntocolno[static_cast<std::size_t>(newcol)];
        if (code == 5 || code == 6 || code == 14 || code == 19) {
          askdefault(index, newcol, code);
          zreleasetocell(index, newcol);
        }
      }
    }
  }
  zpromptit(newcol);
  changed();
}

// Runs after a typed number has been stored and has the last word on it: the number is reduced to
// a usable file name, refused if it is no safe path, and refused if another line has it. It reads
// the cell again, so the window must still show the line.
void releasescreen::releasenumberfollowup(int index, int gcol) {
  releaserecord& r = rellst[static_cast<std::size_t>(index)];
  std::string number = core::validfilename(cell(zrowforindex(index), gcol));
  std::string why;
  if (!blank(number) && !store::issafenumberforpath(number, why)) {
    // The number becomes a file name: nothing that could reach another folder is kept.
    platform::msgbox(why, platform::okonly + platform::exclamation, "Release Number");
    number.clear();
    if (index <= n()) rellst[static_cast<std::size_t>(index)].jobnumber = fit("", 8);
  }
  r.releasenumber = fit(number, 12);
  if (!blank(number)) {
    for (int i = 1; i <= n(); ++i) {
      if (i == index) continue;
      if (on(core::sametextignorecase(trimmed(rellst[static_cast<std::size_t>(i)].releasenumber), trimmed(number)))) {
        platform::msgbox("Duplicate Release Name");
        // The line is left without a number, and without the job-number field the typed number
        // filled in too: the release file gives a record without a release number that field's
        // text, which would bring the refused number back on saving.
        if (index <= n()) {
          rellst[static_cast<std::size_t>(index)].releasenumber = fit("", 12);
          rellst[static_cast<std::size_t>(index)].jobnumber = fit("", 8);
        }
        break;
      }
    }
  }
  // The start of each release number is compared with the job number over the job number's length.
  // For job A101, "a101-3" passes and "B7-3" brings the warning. It is only a warning: the number
  // stays, and Cancel merely ends the run of messages.
  if (on(gs.parmsline235)) {
    const std::string job = core::ucase(jobnumber());
    for (int i = 1; i <= n(); ++i) {
      const std::string head =
          core::left(core::ucase(trimmed(rellst[static_cast<std::size_t>(i)].releasenumber)), static_cast<std::int64_t>(job.size()));
      if (!blank(head) && head != job) {
        if (platform::msgbox("Warning: Release Number does not start with Job Number",
                             platform::okcancel + platform::exclamation,
                             "Release Number on" + core::numtext(i)) == platform::rescancel)
          break;
      }
    }
  }
  zreleasetorow(index);
}

// Carries out "*CI" followed by a release name, typed as the material usage: the header of that
// release's bar list is copied into this line. When the named release stands higher up on the
// screen, several consecutive lines can be copied in one go.
void releasescreen::zcopyreleaseinfo(int index, const std::string& t) {
  const std::string source = core::validfilename(core::replaceall(core::ucase(trimmed(t)), "*CI", ""));
  const std::string path = store::barlistfullpath(source);
  if (path.empty() || !platform::fileexists(path)) {
    core::playerrorsound();
    return;
  }
  int count = 1;
  int j = 0;
  const std::string name = store::filenamewithoutdat(store::filenamefrompath(path));
  for (int i = 1; i < index; ++i) {
    if (on(core::sametextignorecase(trimmed(rellst[static_cast<std::size_t>(i)].releasenumber), trimmed(name)))) {
      j = i;
      break;
    }
  }
  if (j > 0) {
    const int m = std::min(index - j, 20);
    for (;;) {
      const std::string answer = platform::inputbox(
          "Starting from line" + core::numtext(j) + " on the Turqoise screen,\r\n\r\nHOW MANY Total Release lines do you want to copy:",
          "Copy Release Information for HOW MANY Line(s)", "1");
      count = static_cast<int>(core::roundhalfeven(core::val(answer)));
      if (count >= 1 && count <= m) break;
      core::playerrorsound();
      platform::msgbox("Please try again. You either clicked Cancel or entered" + core::numtext(count) +
                           "\r\n\r\nMinimum lines to copy is 1, Maximum lines you can copy in this case is" + core::numtext(m),
                       platform::okonly + platform::exclamation, "Copy Release Information for HOW MANY Line(s)");
    }
  }
  store::jobrecord job;
  releaserecord read;
  for (int k = 1; k <= count; ++k) {
    const int target = index + k - 1;
    if (target > n()) rellst.resize(static_cast<std::size_t>(target) + 1);
    std::string from = path;
    // The first copy uses the file named in the command; the following ones take the release
    // numbers of the lines below the source.
    if (k >= 2) from = store::barlistfullpath(core::validfilename(trimmed(rellst[static_cast<std::size_t>(j + k - 1)].releasenumber)));
    if (!from.empty() && platform::fileexists(from)) {
      if (auto h = store::readbarlistheaderfrompath(from, job, read); !h) {
        platform::msgbox("The release information could not be read:\r\n" + h.error,
                         platform::okonly + platform::exclamation + platform::unasked, "Copy Release Information");
        break;
      }
    }
    // Taken only after the resize above, which may move the records in memory and leave an older
    // reference dangling.
    releaserecord& r = rellst[static_cast<std::size_t>(target)];
    // Everything except the release number comes from the copied header, so the target line keeps
    // its own identity.
    const std::string own = r.releasenumber;
    r = read;
    r.releasenumber = own;
    zreleasetorow(target);
  }
  int last = n();
  resetarraytotallines(last);
}

// Takes one cell's text into its record and then applies the rules of its column. The order is
// fixed: complete an offered release number, let a rename or deletion be decided, store the text,
// then check or convert it. The line must be in the window, because the cell is found by its row.
void releasescreen::aroweditedperformallchanges(int index, int gcol) {
  if (index < 1 || index > n() || gcol < 0 || gcol > relcolcount) return;
  const int row = zrowforindex(index);
  // Applies once, to the line that addrelsubnew offered the prefix for. Clearing the prefix lets a
  // later change of that number stand as typed.
  if (ntocolno[static_cast<std::size_t>(gcol)] == 1 && index == offeredindex && !offeredprefix.empty()) {
    setcell(row, gcol, releasenumberoverprefix(offeredprefix, cell(row, gcol)));
    offeredprefix.clear();
  }
  const std::string t = core::trimrightnulsandblanks(zcelltext(row, gcol));
  // Asked before the text is stored, while the record still holds the old release number. A false
  // answer leaves the record untouched.
  if (ntocolno[static_cast<std::size_t>(gcol)] == 1 && !zrenameordeleterelease(index, gcol, t)) return;
  zcelltorelease(index, gcol);
  releaserecord& r = rellst[static_cast<std::size_t>(index)];
  switch (ntocolno[static_cast<std::size_t>(gcol)]) {
    case 1: releasenumberfollowup(index, gcol); break;
    case 4: {
      if (core::left(core::ucase(core::trimblanks(t)), 3) == "*CI") {
        // The copy may lengthen rellst, so r must not be used after this call.
        zcopyreleaseinfo(index, t);
      } else if (!blank(r.materialusage)) {
        for (int i = 1; i <= n(); ++i) {
          if (i == index) continue;
          if (on(core::sametextignorecase(trimmed(rellst[static_cast<std::size_t>(i)].materialusage), trimmed(r.materialusage))))
            platform::msgbox("Caution: Duplicate Material Usage found on line" + core::numtext(i) + "\r\n\r\n" +
                                 trimmed(r.materialusage),
                             platform::okonly, "Caution: Duplicate Material Usage");
        }
      }
      break;
    }
    case 7:
    case 15: {
      const bool ord = ntocolno[static_cast<std::size_t>(gcol)] == 7;
      // A lone point or hyphen stands for today's date. It is put into the cell, which the next
      // step reads again.
      if (t == "." || t == "-") setcell(row, gcol, todaymmddyy());
      const std::string c = cell(row, gcol);
      if (ord)
        r.dateordered = fit(core::datetextmmddyy(c), 8);
      else
        r.datetodeliver = fit(core::normalizedatetext(c), 8);
      zreleasetorow(index);
      break;
    }
    case 8: {
      const std::string c = cell(row, gcol);
      // Text that does not begin with a digit is kept as typed, so a word such as HOLD can stand
      // in the tag date column; other entries are converted to a date.
      r.datetagged = fit(on(core::startswithnondigit(c)) ? c : core::datetextmmddyy(c), 8);
      zreleasetorow(index);
      break;
    }
    case 16:
      r.datetofab = fit(core::datetextmmddyy(cell(row, gcol)), 8);
      zreleasetorow(index);
      break;
    case 14:
      if (isordernumberformat()) {
        // Read from the cell and not from the record, whose 8 characters would already have cut a
        // 10-character entry. "dw12345" becomes "12345" in cell and record; an entry without DW
        // and something after it is reported and emptied.
        const std::string u = core::ucase(core::trimblanks(cell(row, gcol)));
        if (core::left(u, 2) == "DW" && u.size() > 2) {
          setcell(row, gcol, u.substr(2));
        } else {
          core::playerrorsound();
          platform::msgbox(u + " is an Invalid Order Number Entry\r\n\r\nPlease consult system administrator",
                           platform::okonly, "Invalid Order Number");
          setcell(row, gcol, "");
        }
        r.orderno = fit(cell(row, gcol), 8);
        zreleasetorow(index);
      }
      break;
    case 19:
      if (!on(gs.iscustomermeridox) && on(core::isnumeric(t))) {
        const int line = static_cast<int>(core::roundhalfeven(core::val(t)));
        if (line >= 1 && line <= n()) {
          const releaserecord& from = rellst[static_cast<std::size_t>(line)];
          r.inputby = from.inputby;
          for (int k = 1; k <= 10; ++k) r.note[static_cast<std::size_t>(k)] = from.note[static_cast<std::size_t>(k)];
          zreleasetorow(index);
        }
      }
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Adding a release

std::string releasenumberoverprefix(const std::string& prefix, const std::string& text) {
  // Settles how a typed number and the offered prefix fit together. With prefix "A101-", "7"
  // becomes "A101-7", "A101-7" stays, and "A101-A101-7", typed in full after the prefix, becomes
  // "A101-7". Blank text is returned as it is, so an emptied cell is not filled with the prefix.
  const std::string typed = core::trimblanks(text);
  if (prefix.empty() || typed.empty()) return text;
  const auto startswithprefix = [&](const std::string& t) {
    return t.size() >= prefix.size() && core::ucase(t.substr(0, prefix.size())) == core::ucase(prefix);
  };
  if (!startswithprefix(typed)) return prefix + typed;
  const std::string rest = typed.substr(prefix.size());
  const char last = prefix.back();
  // A doubled prefix is removed only if the prefix ends in a separator. Without one, "A101A101"
  // might be the number the user means, so it is left alone.
  const bool separated = !(std::isalnum(static_cast<unsigned char>(last)));
  if (separated && startswithprefix(rest)) return rest;
  return typed;
}

// Offers to begin a new release with the job number. It acts only on the last line, and only while
// that has no number. Below an existing release it also requires that release's number to contain
// the job number, so jobs numbered some other way are not asked.
void releasescreen::addrelsubnew() {
  const int row = activerow();
  if (row < 1 || row > linesperscreen) return;
  const int index = zindexforrow(row);
  if (index != n() || n() < 1 || !blank(rellst[static_cast<std::size_t>(index)].releasenumber)) return;
  const std::string job = core::ucase(jobnumber());
  if (index == 1) {
    grid.setactivecell(row, 2);
  } else {
    const std::string above = rellst[static_cast<std::size_t>(index - 1)].releasenumber;
    if (!blank(above) && core::instr(core::ucase(above), job) == 0) return;
  }
  const bool noseparator = on(gs.parmsline86) || on(gs.parmsline243) || on(gs.parmsline304);
  const std::string prefix = job + (noseparator ? "" : "-");
  const std::string title = "Add New Release " + prefix + "   (At Line" + core::numtext(index) + ")";
  const std::string text = "Do you want to continue ?\r\n\r\n\r\nClick YES below to proceed with:\r\n\r\n" + title;
  const auto answer = platform::msgbox(text, platform::yesno + platform::question, title);
  core::crg.lastproceedanswer = answer == platform::resyes ? core::flagtrue : core::flagfalse;
  if (answer != platform::resyes) return;
  if (index == 1 && !(blank(grid.activetext()) && blank(rellst[1].releasenumber))) return;
  grid.setactivetext(prefix);
  // Remembered with its line so that aroweditedperformallchanges can complete the number when the
  // cell is stored.
  offeredprefix = prefix;
  offeredindex = index;
  // The cell's editor opens on the prefix, so the user types the rest of the number after it.
  // It opens in this screen's grid whatever window has the keyboard at this moment (the screen
  // may not be up yet), so nothing reaches another screen's list; the keys typed after the
  // answer go into it once this is done.
  grid.edittext(prefix);
  core::waitseconds(0.02f);
}

// Writes the changed release data into the headers of the bar list files of the lines marked by
// zgridchange. Called when the screen closes and before a list is opened, so that the list opened
// has the edited header. Marks beyond the end of the list are passed over.
void releasescreen::updaterelinfo() {
  const store::jobrecord job = store::stg.curjob;
  for (std::size_t i = 1; i < releditedflags.size(); ++i) {
    if (releditedflags[i] && static_cast<int>(i) <= n()) {
      // The header is read and written back with the lines the file holds: under the lists'
      // save locks, so a list saved on another workstation in the same moment keeps its lines.
      const std::string list = core::ucase(store::barlistfullpath(core::validfilename(rellst[i].releasenumber)));
      std::vector<std::string> lists;
      if (!list.empty())
        lists = {core::replaceall(list, ".DET", ".DAT"), core::replaceall(list, ".DAT", ".DET")};
      platform::fileresult r = platform::fileresult::success();
      {
        lines::noticesafterlocks after;
        r = store::withsharedfiles(lists, [&] { return store::updatereleasebarlistheaders(job, rellst[i]); });
      }
      // A header not rewritten stays marked, so the next update tries it again.
      if (!r)
        platform::msgbox("The bar list header was not updated:\r\n" + r.error, platform::okonly + platform::exclamation,
                         "Release File");
      else
        releditedflags[i] = false;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Sorting

void releasescreen::finishsort(std::vector<std::string>& keys, bool ascending, bool blankslast, bool redisplay) {
  // Keys are counted from 1 like the releases, with slot 0 unused. Fewer than two keys leave
  // nothing to sort, and the list is not marked as changed.
  const int m = static_cast<int>(keys.size()) - 1;
  if (m < 2) return;
  rellstchanged = true;
  std::vector<std::int32_t> order(static_cast<std::size_t>(m) + 1);
  for (int k = 1; k <= m; ++k) order[static_cast<std::size_t>(k)] = k;
  core::sortstrings(keys, order, core::toflag(ascending), core::toflag(blankslast));
  const std::vector<releaserecord> before = rellst;
  // The edited marks move with their releases, so the bar list headers updated on closing are
  // those of the releases that were edited.
  if (releditedflags.size() < rellst.size()) releditedflags.resize(rellst.size(), false);
  const std::vector<bool> flagsbefore = releditedflags;
  for (int k = 1; k <= m; ++k) {
    const int from = order[static_cast<std::size_t>(k)];
    if (from < 1 || from > n() || k > n()) continue;
    rellst[static_cast<std::size_t>(k)] = before[static_cast<std::size_t>(from)];
    releditedflags[static_cast<std::size_t>(k)] = flagsbefore[static_cast<std::size_t>(from)];
  }
  if (redisplay) {
    zshowscreen(1);
    grid.setfocus();
  }
  changed();
}

void releasescreen::sortnotenumber1sub(bool redisplay) {
  // Only the lines up to the last used one are sorted; blank lines after it keep their place.
  // Within the sorted part, releases with an empty first note go to the end.
  const int last = static_cast<int>(store::lastusedreleaseline(rellst));
  std::vector<std::string> keys(static_cast<std::size_t>(std::max(last, 0)) + 1);
  for (int i = 1; i <= last && i <= n(); ++i)
    keys[static_cast<std::size_t>(i)] = core::ucase(trimmed(rellst[static_cast<std::size_t>(i)].note[1]));
  finishsort(keys, true, true, redisplay);
}

void releasescreen::zshowfromindex(int index) {
  index = std::clamp(index, 1, std::max(1, scrollmax));
  if (index != topindex) {
    topindex = index;
  }
  // Called even when the top line is unchanged, so the rows are drawn again; setscrollvalue would
  // return without drawing.
  vsbchange();
}

// ---------------------------------------------------------------------------------------------
// Commands

bool releasescreen::cmdgotolist() {
  if (rg.jobsfromreleasedialog) {
    core::playerrorsound();
    return false;
  }
  const int row = activerow();
  if (row < 1 || row > linesperscreen) return false;
  const int index = std::min(zindexforrow(row), n());
  store::stg.currelease = rellst[static_cast<std::size_t>(index)];
  if (blank(store::stg.currelease.releasenumber)) return false;
  platform::ui().hourglass(true);
  // Done before the list is opened, because the edits so far exist only in the records here and
  // the list would otherwise open with its old header.
  updaterelinfo();
  core::waitseconds(0.03f);
  platform::ui().hourglass(false);
  // formactivate looks for this name at the next opening and starts on that release.
  settings::lastlistput(trimmed(store::stg.currelease.releasenumber));
  // Must be set before closerequested: formunload then keeps the job permission for the list about
  // to open, and clears the flag again if the user stays.
  gotolistchosen = true;
  if (closerequested) closerequested();
  return true;
}

void releasescreen::cmdgotorelno() {
  const std::string answer =
      platform::inputbox("Enter Release Number to Jump To ", "Go Directly to a Release Number", "");
  grid.setfocus();
  if (blank(answer)) return;
  for (int i = 1; i <= n(); ++i) {
    if (on(core::sametextignorecase(answer, rellst[static_cast<std::size_t>(i)].releasenumber))) {
      zactivateindex(i, Leftmostcolpermode());
      return;
    }
  }
  platform::msgbox("Release Not Found", platform::okonly, answer);
  grid.setfocus();
}

bool releasescreen::cmdtotalweight() {
  const int row = activerow();
  if (row < 1 || row > linesperscreen) return false;
  const int index = std::min(zindexforrow(row), n());
  store::stg.currelease = rellst[static_cast<std::size_t>(index)];
  const releaserecord& rel = store::stg.currelease;
  if (blank(rel.releasenumber)) {
    platform::msgbox("No Release selected -- Please click on a release", platform::okonly, "");
    return false;
  }
  // Set before the output is made, so that the activation on returning does not reset the active
  // line. A failed write takes it back, or the next ordinary activation would be skipped.
  skipnextactivate = true;
  const std::string heading = "Rel " + trimmed(rel.releasenumber) + "  " + trimmed(rel.materialusage);
  const bool hardmetric =
      core::ucase(trimmed(store::stg.curjob.szish)) == "H" && on(materials::hashardmetricrebaronly());
  // A metric job reads its weights in kilograms, as the kilogram variants do.
  const bool metricjob = core::ucase(trimmed(store::stg.curjob.lenim)) == "M";
  const platform::fileresult written =
      metricjob ? lines::writeweightbysizetable(rel.lbstable, heading, 0, hardmetric ? -1 : 0)
                : lines::writejobweightbysize(rel.lbstable, heading, hardmetric ? -1 : 0);
  if (auto r = written; !r) {
    skipnextactivate = false;
    platform::msgbox("The release weight could not be written: " + r.error, platform::okonly + platform::exclamation,
                     "Release Wt");
    return false;
  }
  return true;
}

}  // namespace jobs
