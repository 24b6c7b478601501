// The start's repair: every journal no live copy holds is put back, set aside or said to wait.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "store/hooks.h"
#include "store/moves/movesparts.h"

namespace store::moveparts {

// What waits (a put-back that cannot finish yet, a journal this copy cannot open or that only
// another workstation can put back, a MOVES it cannot use): said once on this workstation, not
// at every start.
std::string notedpath() { return workstationfolder() + "NOTED.TXT"; }
std::set<std::string> notedalready() {
  std::set<std::string> keys;
  std::string text;
  if (!readlocal(notedpath(), text)) return keys;
  std::string line;
  for (char c : text)
    if (c == '\n') keys.insert(line), line.clear();
    else if (c != '\r') line += c;
  return keys;
}

void repairs::stay(const std::string& text) {
  stayed.push_back(text);
  if (!notedalready().count(digestof(text))) unsaid.push_back(text);
}
void repairs::said() const {
  if (unsaid.empty()) return;
  std::set<std::string> keys = notedalready();
  for (const auto& u : unsaid) keys.insert(digestof(u));
  std::string t;
  for (const auto& k : keys) t += k + crlf;
  (void)writelocal(notedpath(), t);
}
std::string repairs::text() const {
  std::string t;
  const auto section = [&](const std::vector<std::string>& items, const std::string& head) {
    if (items.empty()) return;
    if (!t.empty()) t += crlf + crlf;
    t += head;
    for (const auto& i : items) t += crlf + shown(i);
  };
  section(putback, "TrilkCAD was stopped in the middle of moving files; what had been moved was put back:");
  section(kept, "Kept in " + keptfolder() + ", since a newer file stands at their names (look at them, then delete "
                "them there):");
  section(setaside, "Set aside, nothing in it put back:");
  section(notread, "Not read, since a record of the version before on the program drive is read only for a "
                   "journal of that version that stood here before this version first ran (delete it once you "
                   "have looked at it):");
  section(asidestill, "Set aside before and still kept in " + setasidefolder() +
                          ": nothing of these moves was put back, so what they had changed may stand split between "
                          "its places. Look at their jobs' files, put them where they belong, then delete the journal:");
  section(unsaid, "A move stopped midway could not be put back yet; the releases and jobs it touches are "
                  "held until it is (it is tried again before anyone opens them, and this is said once):");
  return t;
}

std::string setasidefolder() { return movesfolder() + "SETASIDE\\"; }

void repairs::remindsetaside() {
  for (const std::string& name : platform::listfiles(setasidefolder() + "*.JNL")) {
    const std::string path = setasidefolder() + name;
    std::string bytes, title;
    if (asidenow.count(upper(path)) || standsat(path) != standing::file || !readplain(path, bytes)) continue;
    const std::size_t at = bytes.find("\r\nTITLE\t");
    if (at == std::string::npos || bytes.compare(0, 10, "TRILKMOVE\t") != 0) continue;
    const std::size_t from = at + 8, end = bytes.find("\r\n", from);
    if (end == std::string::npos || !unescapedfield(bytes.substr(from, end - from), title) || title.empty()) continue;
    asidestill.push_back(title + " (" + path + ")");
  }
}

// A free name in the folder for what stands at name there now ("<name>", "<name>-2", ...).
std::string freenamein(const std::string& folder, const std::string& name, const std::string& ext) {
  for (int n = 1; n < 10000; ++n) {
    const std::string base = folder + name + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (standsat(base + ext) == standing::nothing && standsat(base) == standing::nothing) return base + ext;
  }
  return folder + name + "-" + freshid() + ext;
}

// SETASIDE is the repair's own folder: a link there is itself set aside (renamed, never
// followed) into a new folder of that name, so what the repair sets aside stays on the drive.
bool setasidefolderisplain(repairs& rep) {
  const std::string aside = setasidefolder().substr(0, setasidefolder().size() - 1);
  const standing at = standsat(aside);
  if (at == standing::nothing || (at == standing::other && platform::folderexists(aside))) return true;
  const std::string away = movesfolder() + "SETASIDE-" + freshid();
  if (platform::fileresult r = platform::renamefresh(aside, away); !r) {
    rep.stay("The folder " + aside + " is no folder of TrilkCAD's own (a link or a file) and cannot be renamed: " +
             r.error + crlf + "  Remove it by hand; until then nothing is set aside.");
    return false;
  }
  (void)platform::makefolders(aside);
  const std::string to = freenamein(setasidefolder(), "SETASIDE", "");
  (void)platform::renamefresh(away, to);
  (void)platform::syncfolder(movesfolder());
  rep.setaside.push_back("The folder " + aside + " was a link or a file, which the repair does not follow." + crlf +
                         "  It is kept as " + to);
  return true;
}

// Moves a journal (or what stands at its name) and its folder out of the way, without following
// links, so it is named once and never read again.
void setaside(const std::string& id, const std::string& why, repairs& rep) {
  if (!setasidefolderisplain(rep)) return;
  const std::string aside = setasidefolder();
  (void)platform::makefolders(aside);
  const std::string to = freenamein(aside, id, ".JNL");
  const std::string from = movesfolder() + id + ".JNL";
  if (standsat(from) != standing::nothing)
    if (platform::fileresult r = platform::renamefresh(from, to); !r) {
      rep.stay(why + crlf + "  It cannot be set aside: " + r.error);
      return;
    }
  const std::string folder = movesfolder() + id;
  if (standsat(folder) != standing::nothing) (void)platform::renamefresh(folder, to.substr(0, to.size() - 4));
  (void)platform::syncfolder(movesfolder());
  (void)platform::syncfolder(aside);
  // The marks this workstation laid for the move go with its record (nothing puts it back by
  // them now); a mark on a drive not connected keeps the record for the next start to clear it.
  if (recordedmarks(id).removemarks()) removelocal(ownrecordpath(id));
  rep.setaside.push_back(why + crlf + "  It is kept as " + to);
  rep.asidenow.insert(upper(to));
}

bool journal::believed(const std::string& bytes) const {
  // A journal of this version: sealed by this workstation's key, and its record here binds these
  // very bytes (a journal of its own put back or finished before, planted again, has none).
  if (format >= 5) return sealproves("JOURNAL", bytes, "END" + crlf) && recorded && !formerrecord;
  // One written without the key: only as the first start listed it.
  return stoodbeforefirstrun(id, bytes);
}

std::string journal::notbelievedwords() const {
  std::string t = "The journal " + path + " (" + title + ") is not put back: this workstation's own key does not prove it "
                  "a move of this workstation's (it names " + (host.empty() ? std::string("no workstation") : host) +
                  " as its writer; it may be another workstation's, which puts it back when TrilkCAD starts there, "
                  "planted, or one written here before this workstation's own folder was lost). Nothing was changed: "
                  "its jobs stay as they stand and it holds what it touches until a person removes it. It would touch:";
  const auto named = [&](const std::string& p) {
    return p.rfind(std::string(datarole) + ":", 0) == 0 ? dataletter() + p.substr(std::string(datarole).size() + 1) : p;
  };
  for (const move::step& s : steps) {
    if (s.kind == 'F') t += crlf + "  " + named(s.b) + " (moved back to " + named(s.a) + ")";
    else if (s.kind == 'W') t += crlf + "  " + named(s.a) + " (written back)";
    else if (s.kind == 'R') t += crlf + "  " + named(s.a) + " (made again)";
    else if (s.kind == 'D') t += crlf + "  the database rows of job " + (s.r.oldjob.empty() ? s.r.newjob : s.r.oldjob);
  }
  return t;
}

// Whether the mark's row can be told to be one journal's alone: it names the journal that left
// it, or none stands (no put-back then moves a row by it). A mark row of the version before, or
// a database that does not answer, cannot be told.
bool markisbound(const std::string& mark) {
  if (!storehooks.isedbon()) return false;
  std::string journal, why;
  const edbresult r = storehooks.edbmarkowner(mark, journal, why);
  return r == edbresult::untouched || (r == edbresult::done && !journal.empty());
}

// unread: a journal this copy cannot open or read; what it names is unknown, so it holds
// nothing, and it is said once.
enum class found { putback, notouch, running, stayed, unread, gone };

// Puts back one journal that no live copy holds. With stems, only one that touches them.
found repairone(const std::string& id, repairs& rep, const std::set<std::string>* stems, std::string* title,
                const std::map<std::string, std::set<std::string>>& rowmarks) {
  // What no key can prove is never touched: it stays where it stands, said once, holding nothing
  // (what it names is not known).
  if (id.empty() || id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
    rep.stay("The file " + movesfolder() + id + ".JNL is not named as a journal: nothing in it is put back, and it "
             "holds nothing. Delete it once you have looked at it.");
    return found::unread;
  }
  journal j = journal::named(id);
  if (standsat(j.path) == standing::nothing) return found::gone;  // put back meanwhile by another copy
  if (standsat(j.path) != standing::file || (standsat(j.folder.substr(0, j.folder.size() - 1)) == standing::link)) {
    rep.stay("The journal " + j.path + " or its folder is a link or a folder, which a put-back does not follow: "
             "nothing in it is put back, and it holds nothing. Delete it once you have looked at it.");
    return found::unread;
  }
  std::string why;
  switch (platform::lockfile(j.path, j.held, &why)) {
    case platform::lockstate::taken: break;
    case platform::lockstate::held: {
      // A move still running in another copy: its journal is whole and can be read for the hold.
      std::string bytes;
      if (!stems || !readplain(j.path, bytes) || !j.parse(bytes, why)) return found::running;
      j.readownrecord(bytes);
      if (j.resolvepaths(why) == journal::pathis::refused) return found::notouch;
      if (title) *title = j.title;
      return j.touches(*stems) ? found::running : found::notouch;
    }
    case platform::lockstate::cannotopen:
      if (standsat(j.path) == standing::nothing) return found::gone;  // put back meanwhile by another copy
      rep.stay(why + crlf + "  What it names is not known, so it holds nothing; give TrilkCAD the right to open it "
                            "and start TrilkCAD again.");
      return found::unread;
  }
  std::string bytes;
  if (platform::fileresult r = j.held.read(bytes); !r) {
    rep.stay(r.error + crlf + "  What it names is not known, so it holds nothing.");
    return found::unread;
  }
  if (!j.parse(bytes, why)) {
    j.held.release();
    rep.stay(why + crlf + "  Nothing in it is put back, and it holds nothing. Delete it once you have looked at it.");
    return found::unread;
  }
  j.readownrecord(bytes);
  if (!j.refusedrecord.empty()) rep.notread.push_back(j.refusedrecord + " (for " + j.path + ", " + j.title + ")");
  // Only what this workstation's key proves its own (or the first start listed) is ever run; the
  // rest stays as it is, holding what it touches, and the box names every file it would touch.
  if (!j.believed(bytes)) {
    j.held.release();
    if (title) *title = j.title;
    if (stems && !j.touches(*stems)) return found::notouch;
    rep.stay(j.notbelievedwords());
    return found::stayed;
  }
  switch (!j.ownfilesareplain(why) || !j.rowsareitsown(why) ? journal::pathis::refused : j.resolvepaths(why)) {
    case journal::pathis::good: break;
    case journal::pathis::unmapped:
      if (title) *title = j.title;
      if (stems && !j.touches(*stems)) return found::notouch;
      rep.stay(j.title + ": " + why);
      return found::stayed;
    case journal::pathis::refused:
      j.held.release();
      setaside(id, "The journal " + j.path + " (" + j.title + ") was refused: " + why, rep);
      return found::gone;
  }
  if (title) *title = j.title;
  if (stems && !j.touches(*stems)) return found::notouch;
  if (const std::string unmarked = j.unmarkedrows(); !unmarked.empty()) {
    rep.stay(j.title + ": " + unmarked);
    return found::stayed;
  }
  // The mark of a rows step is its move's alone. A mark row names the journal that left it, and
  // a put-back moves rows only under its own journal's mark, so a journal planted beside a move
  // quoting its mark changes nothing of it. A mark row of the version before names no journal:
  // where another journal names that mark too, one of them was planted, and a put-back of either
  // could take the other's rows or its mark, so neither is put back.
  for (const move::step& s : j.steps)
    if (const auto m = s.kind == 'D' ? rowmarks.find(s.r.mark) : rowmarks.end();
        m != rowmarks.end() && m->second.size() > 1 && !markisbound(s.r.mark)) {
      std::string others;
      for (const std::string& o : m->second)
        if (o != id) others += (others.empty() ? "" : ", ") + movesfolder() + o + ".JNL";
      rep.stay(j.title + ": its database step carries the mark " + hiddenrowname(s.r.mark, "") + ", which " + others +
               " names too. Neither is put back until the one that is no move of TrilkCAD's is removed from " +
               movesfolder() + "; nothing was changed.");
      return found::stayed;
    }
  if (platform::fileresult r = j.undofirst(j.steps.size()); !r) {
    rep.stay(j.title + ": " + r.error);
    return found::stayed;
  }
  std::string what = j.title + ":";
  for (const auto& d : j.done) what += crlf + d;
  if (j.done.empty()) what += crlf + "  nothing had been changed yet";
  rep.putback.push_back(what);
  rep.kept.insert(rep.kept.end(), j.kept.begin(), j.kept.end());
  rep.removed.insert(rep.removed.end(), j.removed.begin(), j.removed.end());
  j.finish();
  return found::putback;
}

// The journals in MOVES, newest first by their own sequence, and which of them name each rows mark.
std::vector<std::string> journalsnewestfirst(std::map<std::string, std::set<std::string>>& rowmarks) {
  std::vector<std::pair<std::uint64_t, std::string>> order;
  for (const std::string& name : platform::listfiles(movesfolder() + "*.JNL")) {
    const std::string id = name.substr(0, name.size() - 4);
    std::uint64_t seq = 0;
    std::string bytes;
    journal j = journal::named(id);
    std::string why;
    if (readplain(j.path, bytes) && j.parse(bytes, why)) seq = j.seq;
    for (const move::step& s : j.steps)
      if (s.kind == 'D' && !s.r.mark.empty()) rowmarks[s.r.mark].insert(id);
    order.emplace_back(seq, id);
  }
  std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x > y; });
  std::vector<std::string> ids;
  for (const auto& [seq, id] : order) ids.push_back(id);
  return ids;
}

// The folders that hold the journals (TRILK97, DATA) are the drive's own; one that is a link
// takes every journal elsewhere: no move is read or written through it.
std::string movesfolderlink() { return linkontheway(platform::folderpart(movesfolder().substr(0, movesfolder().size() - 1))); }
std::string movesfolderlinkwords(const std::string& l) {
  return "The folder " + l + " is a link; TrilkCAD neither puts back nor makes a move through it. Make it a folder "
         "of the data drive again, then start TrilkCAD.";
}

// MOVES is the moves' own folder: where a link (or a file) stands at its name, that is renamed
// aside once (never followed) and the moves start afresh in a folder of their own.
bool movesfolderisplain(repairs& rep) {
  const std::string f = movesfolder().substr(0, movesfolder().size() - 1);
  if (const std::string l = movesfolderlink(); !l.empty()) {
    rep.stay(movesfolderlinkwords(l));
    return false;
  }
  const standing at = standsat(f);
  if (at == standing::nothing || (at == standing::other && platform::folderexists(f))) return true;
  const std::string to = freenamein(platform::folderpart(f) + "\\", "MOVES-SETASIDE", "");
  if (platform::fileresult r = platform::renamefresh(f, to); !r) {
    rep.stay("The folder " + f + " is a link or a file, which TrilkCAD does not follow, and cannot be renamed: " +
             r.error + crlf + "  Remove it by hand; until then no move can be made.");
    return false;
  }
  (void)platform::syncfolder(platform::folderpart(f));
  rep.setaside.push_back("The folder " + f + " was a link or a file, which TrilkCAD does not follow; it is kept as " +
                         to + " (what it points to was not touched). Delete it once you have looked at it.");
  return true;
}

// Puts back what touches the stems (every journal without them); answers what holds them still.
std::vector<std::string> repairall(const std::set<std::string>* stems, repairs& rep) {
  std::vector<std::string> holding;
  if (!movesfolderisplain(rep)) return holding;
  if (driveconnected(dataletter())) notefirstrun();
  if (!platform::folderexists(movesfolder())) return holding;
  platform::removestaletemporaryfiles(movesfolder());
  std::map<std::string, std::set<std::string>> rowmarks;
  for (const std::string& id : journalsnewestfirst(rowmarks)) {
    std::string title;
    const std::size_t before = rep.stayed.size();
    switch (repairone(id, rep, stems, &title, rowmarks)) {
      case found::running: holding.push_back((title.empty() ? id : title) + ": the move is running in another copy."); break;
      case found::stayed: holding.push_back(rep.stayed.size() > before ? rep.stayed.back() : title); break;
      default: break;
    }
  }
  if (!stems) {
    // The marks of stagings of database rows that no copy holds any more.
    for (const std::string& name : platform::listfiles(movesfolder() + "S*.STG")) {
      platform::heldfile h;
      if (standsat(movesfolder() + name) == standing::file &&
          platform::lockfile(movesfolder() + name, h) == platform::lockstate::taken)
        (void)platform::deletefile(movesfolder() + name);
    }
    // Folders of moves that are over, or that were stopped before their journal was written.
    for (const std::string& name : platform::listfiles(movesfolder() + "*", true)) {
      if (upper(name) == "SETASIDE" || standsat(movesfolder() + name + ".JNL") != standing::nothing) continue;
      const std::string folder = movesfolder() + name;
      if (platform::islink(folder)) {
        rep.stay("The folder " + folder + " is a link, which a put-back does not follow: nothing in it is touched. "
                 "Delete it once you have looked at it.");
        continue;
      }
      std::size_t count = 0;
      for (const std::string& f : platform::listfiles(folder + "\\*")) {
        const std::size_t dot = f.find('.');
        if (dot != std::string::npos && dot > 0 && f.find_first_not_of("0123456789") == dot)
          count = std::max<std::size_t>(count, std::stoul(f.substr(0, std::min<std::size_t>(dot, 6))) + 1);
      }
      journal::clearownfiles(folder + "\\", count);
    }
  }
  return holding;
}

}  // namespace store::moveparts
