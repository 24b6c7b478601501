/*
 * Loads a column layout from a text file into a table and checks whether the table can be used.
 * Both steps reach the cells through the bounds-checked accessor, and the caller sets the number
 * of rows beforehand because reading does not grow the table. Reading stores the text unchecked,
 * so the check has to follow it before the layout is applied. Cells left blank by a short file
 * then fail the check.
 */
#include "jobs/customcolumns.h"

#include <stdexcept>

#include "core/basic.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace jobs {

std::string& customcolumntable::at(int row, int setting) {
  if (row < 1 || row > rows() || setting < 1 || setting > 7) throw std::out_of_range("customcolumntable");
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(setting - 1)];
}

const std::string& customcolumntable::at(int row, int setting) const {
  // The cast lets both overloads share one bounds check; the cell is only handed out as const.
  return const_cast<customcolumntable*>(this)->at(row, setting);
}

namespace {

bool isonoroff(const std::string& text) {
  const std::string t = core::ucase(core::trimblanks(text));
  return t == "ON" || t == "OFF";
}

bool isblank(const std::string& text) { return core::trimblanks(text).empty(); }

// Shows one failure; false when the user cancels the rest of the check.
bool tell(bool showmessages, const std::string& prompt, const std::string& title) {
  if (!showmessages) return true;
  return platform::msgbox(prompt, platform::okcancel + platform::exclamation, title) != platform::rescancel;
}

}  // namespace

bool checkcolumnsettings(const customcolumntable& table, bool showmessages) {
  const int n = table.rows();
  bool valid = true;
  const std::string ntext = core::numtext(n);
  for (int i = 1; i <= n; ++i) {
    const std::string title = "Col Name: " + core::trimblanks(table.at(i, 1));
    const double position = core::val(table.at(i, 5));
    // A fraction such as 2.5 passes this range test but matches no whole position in the count
    // below, so the table is still rejected.
    if (isblank(table.at(i, 5)) || position < 1 || position > n) {
      valid = false;
      if (!tell(showmessages, "'New Col Position' must be between 2 and " + ntext, title)) return false;
    }
    const double maxchars = core::val(table.at(i, 6));
    const double standardmax = core::val(table.at(i, 3));
    // With an unread standard maximum the upper limit is 0, which no value of at least 1 can meet,
    // except in row 20.
    const bool maxok = !isblank(table.at(i, 6)) && maxchars >= 1 &&
                       (maxchars <= standardmax || (i == 20 && maxchars <= 35));
    if (!maxok) {
      valid = false;
      const std::string upper = i == 20 ? "35" : core::numtext(standardmax);
      if (!tell(showmessages, "'New Max Char' must be between 1 and " + upper, title)) return false;
    }
    if (!isonoroff(table.at(i, 7))) {
      valid = false;
      if (!tell(showmessages, "'New ON or OFF' must be either: ON or OFF", title)) return false;
    }
  }
  for (int p = 1; p <= n; ++p) {
    int count = 0;
    for (int i = 1; i <= n; ++i)
      if (core::val(table.at(i, 5)) == p) ++count;
    // Three rows with positions 1, 2 and 2 fail twice: 2 appears twice and 3 not at all.
    if (count != 1) {
      valid = false;
      if (!tell(showmessages,
                "New column position " + core::numtext(p) + " appears " + core::numtext(count) + " times!",
                "Invalid New Column Position Entries"))
        return false;
    }
  }
  return valid;
}

void readcustomcolumnfile(const std::string& winpath, customcolumntable& table, std::string& title) {
  title.clear();
  if (!platform::fileexists(winpath)) return;
  std::vector<std::string> lines;
  if (!platform::readlines(winpath, lines) || lines.empty()) return;
  title = lines[0];
  std::size_t next = 1;
  for (int row = 1; row <= table.rows(); ++row) {
    for (int setting = 1; setting <= 7; ++setting) {
      if (next >= lines.size()) {
        // A 38-row file has 267 lines with its title, so it runs out exactly at row 39, setting 1.
        // If it ends later in that row, the cells already read are replaced too. Reaching row 39
        // proves that the table has it.
        if (row == 39) {
          static const char* const estcompare[7] = {"EstCompar", "39", "8", "ON", "39", "8", "ON"};
          for (int s = 1; s <= 7; ++s) table.at(39, s) = estcompare[s - 1];
        }
        return;
      }
      table.at(row, setting) = lines[next++];
    }
  }
}

}  // namespace jobs
