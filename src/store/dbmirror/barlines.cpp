#include "store/dbmirror/barlines.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "store/barlistfiles.h"
#include "store/dbmirror/listframe.h"
#include "store/records.h"

namespace store::dbmirror {

namespace {

// The 98 line columns from fab to commentexpanded, and the REL number where the table has it.
template <class L, class V>
void eachlinecolumn(L& l, V& v) {
  recordcolumns<V> c{v};
  eachbarlinefield(l, c);
}

}  // namespace

bool releasekey(const std::string& barlist, std::string& key, std::string& why) {
  const std::string t = core::trimvariant(barlist);
  const std::size_t cut = t.find_last_of("\\/");
  if (cut != std::string::npos) {
    // Only the full path of a drive: "X:\" then folders, none of them "..".
    const std::string folder = t.substr(0, cut + 1);
    const bool full = folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/') &&
                      folder.find(':', 2) == std::string::npos;
    if (!full || folder.find("..") != std::string::npos) {
      why = "The bar list \"" + t + "\" is not a bar list of the data drive.";
      return false;
    }
  }
  const std::string name = core::trimvariant(t.substr(cut == std::string::npos ? 0 : cut + 1));
  if (!store::issafenumberforpath(name, why)) return false;
  const std::string release = core::trimvariant(store::releasenamefrompath(name));
  if (!store::issafenumberforpath(release, why)) return false;
  key = release;
  return true;
}

void EDBxrecbarlinefrombarline(rowout& row, const barline& line, const std::string& key, core::flag& failed,
                               std::int32_t kind) {
  failed = core::flagfalse;
  fieldwriter w{row, failed};
  if (settings::gs.isdebugedb)
    w.onfailure = [](const std::string& why) {
      platform::msgbox(why + "\r\nError during EDBxrecbarlinefrombarline ", platform::okonly,
                       "File Conversion Error");
    };
  w.int32("bardetest", kind);
  w.int16("backupnumber", 0);
  w.text("releasenumber", key, 0, readas::asis);
  eachlinecolumn(line, w);
  if (settings::gs.isdebugedb)
    platform::msgbox("EDBxrecbarlinefrombarline completed for release " + core::trimvariant(key) +
                         "  for line # " + (line.line < 0 ? "" : " ") + std::to_string(line.line),
                     platform::okonly, "File Conversion");
}

void EDBxbarlinefromrecbarline(const rowin& row, barline& line) {
  core::flag ignored = 0;
  fieldreader r{row, ignored};
  r.emptycleared = true;
  eachlinecolumn(line, r);
}

}  // namespace store::dbmirror

namespace store::dbmirror {

namespace {

// One attempt at replacing the list's rows by lines; with refresh, lines are (re)read by it once
// the list's lock is held, and nothing is written when it declines.
store::edbresult putonce(edbframe& frame, const std::string& key, const std::vector<barline>& given,
                         const std::function<bool(std::vector<barline>&)>* refresh) {
  const std::int32_t kind = edbbardetest();
  std::vector<barline> reread;
  const std::vector<barline>* lines = &given;
  const bool stored = replacelistrowsunderlock(
      frame, "Barlines", "Barlines " + std::to_string(kind) + " " + key,
      "DELETE FROM Barlines WHERE releasenumber=? AND bardetest=?", {key, kind},
      [&]() -> std::optional<std::size_t> {
        if (refresh) {
          reread.assign(1, barline{});
          if (!(*refresh)(reread)) return std::nullopt;
          lines = &reread;
        }
        return lines->empty() ? 0 : lines->size() - 1;
      },
      [&](editrow& row, std::size_t i, std::int32_t) {
        const barline& line = (*lines)[i];
        // Comment, note and function lines have no size-grade and are kept all the same.
        if (store::islineblank(line)) return false;
        row.fixedwalk();
        core::flag failed = 0;
        EDBxrecbarlinefrombarline(row, line, key, failed, kind);
        return !failed;
      });
  return stored ? store::edbresult::done : store::edbresult::failed;
}

store::edbresult putlist(const char* routine, const std::string& barlist, const std::vector<barline>& lines,
                         const std::function<bool(std::vector<barline>&)>* refresh) {
  std::string key, why;
  if (!releasekey(barlist, key, why)) {
    refusedkey(routine, why);
    return store::edbresult::failed;
  }
  for (int attempt = 0;; ++attempt) {
    edbframe frame(routine, "File Conversion Error");
    frame.quietwhenunreachable();
    frame.allowretry(attempt + 1 < edbattempts);
    const store::edbresult r = putonce(frame, key, lines, refresh);
    if (frame.retry()) {
      frame.rollback();
      edbbackoff(attempt);
      continue;
    }
    return frame.unreachable() ? store::edbresult::unreachable : r;
  }
}

}  // namespace

store::edbresult EDBfputahbarlst(const std::string& barlist, const std::vector<barline>& lines) {
  return putlist("EDBfputahbarlst", barlist, lines, nullptr);
}

store::edbresult EDBhealbarlst(const std::string& barlist, const std::function<bool(std::vector<barline>&)>& refresh) {
  return putlist("EDBhealbarlst", barlist, {}, &refresh);
}

store::edbresult EDBfgetahbarlst(const std::string& barlist, std::vector<barline>& lines) {
  std::string key, why;
  if (!releasekey(barlist, key, why)) {
    refusedkey("EDBfgetahbarlst", why);
    return store::edbresult::failed;
  }
  edbframe frame("EDBfgetahbarlst", "File Conversion Error");
  frame.quietwhenunreachable();
  const std::vector<value> keys = {key, edbbardetest()};
  const std::string sql = "SELECT * FROM Barlines WHERE releasenumber=? AND bardetest=? ORDER BY line";
  // Lines that share a number come back in the order they were written, by the row key of
  // the program's own tables; a table made without that key is read by line alone.
  frame.open();
  // The rows are taken into lines as they come: a list is read once from first to last, so
  // no row set is held beside it. A query that fails (a table without the row key) or breaks
  // off goes the row set's way, which reports what went wrong.
  if (frame.db()) {
    if (std::unique_ptr<platform::db::rows> r = frame.db()->query(sql + ", id", keys)) {
      std::vector<barline> read(1);
      // Room for as many lines as the array holds: a list read again is mostly as long as it
      // was, and its lines are then not moved while the vector grows.
      read.reserve(std::max<std::size_t>(lines.size(), 1));
      liverow row(*r);
      while (r->next()) {
        read.emplace_back();
        EDBxbarlinefromrecbarline(row, read.back());
        row.nextrow();
      }
      if (r->error().empty()) {
        if (read.size() > 1) lines = std::move(read);
        return store::edbresult::done;
      }
    }
  }
  rowset rows;
  if (!frame.select(rows, sql, keys))
    return frame.unreachable() ? store::edbresult::unreachable : store::edbresult::failed;
  if (rows.empty()) return store::edbresult::done;
  lines = listfromrows<barline>(rows, 0, EDBxbarlinefromrecbarline);
  return store::edbresult::done;
}

}  // namespace store::dbmirror
