// SetupPrompts and UsersSetupPref.
#include "store/dbmirror/prefs.h"

#include <map>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "settings/parms.h"
#include "store/dbmirror/connection.h"

namespace store::dbmirror {
namespace {

const char* const title = "EDB Error";
const char* const norowtext =
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
    "record.";

std::string lineof(int n) {
  const std::string& s = settings::gs.parmslines[static_cast<std::size_t>(n)];
  return s;
}

// The rows of a query by their `line` (the first row of a line wins), for lines 1 to last.
bool rowsbyline(edbframe& f, rowset& rs, const std::string& textcolumn, std::map<int, std::string>& out) {
  for (rs.movefirst(); !rs.eof(); rs.movenext()) {
    std::int32_t line = 0;
    std::string text, error;
    if (!rs.getint32("line", line, error) || !rs.gettext(textcolumn, text, error)) {
      if (!f.fail(error)) return false;
      continue;
    }
    out.emplace(line, text);
  }
  return true;
}

// Places each row's text by its line into lines 1 to last; the first line without a row asks
// once, and after Yes the lines without rows keep what they held.
template <class place>
void placebyline(edbframe& f, const std::map<int, std::string>& rows, int last, place put) {
  bool asked = false;
  for (int i = 1; i <= last; ++i) {
    auto it = rows.find(i);
    if (it == rows.end()) {
      if (asked) continue;
      asked = true;
      if (!f.fail(norowtext)) return;
      continue;
    }
    put(i, it->second);
  }
}

}  // namespace

void EDBputparmsprompts() {
  edbframe f("EDBputparmsprompts", title);
  f.open();
  if (!f.begin() && f.stopped()) return;
  // Two stations storing the prompts at once take turns, as the lists do.
  if (!f.lockname("SetupPrompts") && f.stopped()) return;
  if (!f.exec("DELETE FROM SetupPrompts") && f.stopped()) return;
  tableinfo t;
  if (!f.table(t, "SetupPrompts")) {
    if (f.stopped()) return;
  } else {
    rowwriter w(*f.db(), t, f.rowsneedguard());
    rowedit row(t);
    for (int i = 1; i <= settings::parmslinecount; ++i) {
      row.clear();
      std::string error;
      bool ok = row.set("line", std::int32_t{i}, error) &&
                row.set("prompt", core::leftbounded(lineof(i) + std::string(40, ' '), 40), error) &&
                w.insert(row, error);
      if (!ok && !f.fail(error)) return;
    }
  }
  f.commit();
}

void EDBputparms(const std::string& name) {
  if (core::isblanktext(name)) return;
  // The rows are filed under the name as the reader and the delete look for it.
  const std::string key = edbcleantext(name);
  edbframe f("EDBputparms", title);
  f.open();
  if (!f.begin() && f.stopped()) return;
  if (!f.lockname("UsersSetupPref " + key) && f.stopped()) return;
  if (!f.exec("DELETE FROM UsersSetupPref WHERE name = ?", {key}) && f.stopped()) return;
  tableinfo t;
  if (!f.table(t, "UsersSetupPref")) {
    if (f.stopped()) return;
  } else {
    rowwriter w(*f.db(), t, f.rowsneedguard());
    rowedit row(t);
    for (int i = 1; i <= settings::parmslinecount; ++i) {
      // Lines 468 and 469 switch the mirror itself: a value read back must never turn it on.
      const std::string value = (i == 468 || i == 469) ? std::string() : settings::parmsvalue(i);
      row.clear();
      std::string error;
      bool ok = row.set("name", key, error) && row.set("line", std::int32_t{i}, error) &&
                row.set("parmsline", core::leftbounded(value, 40), error) && w.insert(row, error);
      if (!ok && !f.fail(error)) return;
    }
  }
  f.commit();
}

void EDBgetparmsprompts(std::vector<std::string>& prompts) {
  edbframe f("EDBgetparmsprompts", title);
  f.open();
  rowset rs;
  std::map<int, std::string> rows;
  if (f.select(rs, "SELECT line, prompt FROM SetupPrompts ORDER BY line")) {
    if (!rowsbyline(f, rs, "prompt", rows)) return;
  } else if (f.stopped()) {
    return;
  }
  const int last = static_cast<int>(prompts.size()) - 1;
  placebyline(f, rows, last, [&](int i, const std::string& text) {
    prompts[static_cast<std::size_t>(i)] = core::leftbounded(core::trimvariant(text) + std::string(40, ' '), 40);
  });
}

void EDBgetparms(const std::string& name) {
  edbframe f("EDBgetparms", title);
  f.open();
  rowset rs;
  std::map<int, std::string> rows;
  if (f.select(rs, "SELECT line, parmsline FROM UsersSetupPref WHERE name = ? ORDER BY line",
               {edbcleantext(name)})) {
    if (!rowsbyline(f, rs, "parmsline", rows)) return;
  } else if (f.stopped()) {
    return;
  }
  placebyline(f, rows, settings::parmslinecount, [&](int i, const std::string& text) {
    std::string& line = settings::gs.parmslines[static_cast<std::size_t>(i)];
    line = core::padright(core::left(line, 40), 40) +
           core::leftbounded(core::trimvariant(text) + std::string(60, ' '), 60);
  });
}

bool EDBhasparms(const std::string& name) {
  if (core::isblanktext(name)) return false;
  edbframe f("EDBgetparms", title);
  f.open();
  rowset rs;
  if (!f.select(rs, "SELECT COUNT(*) AS n FROM UsersSetupPref WHERE name = ?", {edbcleantext(name)})) return false;
  std::int32_t n = 0;
  std::string error;
  rs.movefirst();
  if (!rs.getint32("n", n, error)) {
    f.fail(error);
    return false;
  }
  return n > 0;
}

}  // namespace store::dbmirror
