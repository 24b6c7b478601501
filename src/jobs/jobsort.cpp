// Sorting the job list, the sort buttons, and erasing the empty lines at the end.
#include "jobs/jobsort.h"

#include <algorithm>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "jobs/jobscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/hooks.h"
#include "store/jobsfile.h"

namespace jobs {

using settings::gs;

namespace {

// Turns the job list into one text key per line, works out the new order from those keys and
// rewrites the screen's list in it. Element i of a key vector belongs to list line i; finishsort
// hands the vector to sortorder and then moves the records. The button handler picks the key
// builder through a numeric code, which multi-user mode keeps in jg.lastjobsort so the sort can be
// replayed without its questions. Erasing trailing empty lines goes another way: it works on the
// jobs file and then reloads the screen.
const std::string crlf = "\r\n";

// Digits with an optional sign and decimal point, thousands separators and blanks around.
bool isnumerictext(std::string t) {
  // Commas go first, so "1,250" can pass as a number; the blank test keeps an empty key from
  // counting as one.
  t.erase(std::remove(t.begin(), t.end(), ','), t.end());
  return !core::isblanktext(t) && core::isnumeric(t);
}
bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
std::string right(const std::string& t, std::size_t k) { return t.size() <= k ? t : t.substr(t.size() - k); }
std::string left(const std::string& t, std::size_t k) { return t.substr(0, std::min(k, t.size())); }

std::size_t usedlines(const joblist& list) { return store::lastusedjobline(list); }

// By value "9.5" comes before "10"; as text it would come after. Two whole numbers are still
// compared as text, so only the key builders' padding to a fixed width puts 9 before 10.
int comparekeys(const std::string& a, const std::string& b) {
  if (isnumerictext(a) && isnumerictext(b) && (a.find('.') != std::string::npos || b.find('.') != std::string::npos)) {
    const double x = core::val(a), y = core::val(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

void focusgrid(jobscreen& s) { s.grid().setfocus(); }

}  // namespace

std::vector<std::string> jobnumbersortkeys(const joblist& list) {
  const std::size_t n = usedlines(list);
  std::vector<std::string> keys(n + 1);
  bool a = n > 0, c = false;
  for (std::size_t i = 1; i <= n && a; ++i) {
    const std::string s = core::ucase(core::trimvariant(list[i].jobnumber));
    a = s.size() >= 3 && isnumerictext(s.substr(0, 1)) && isletter(s[1]);
  }
  if (!a) {
    c = n > 0;
    for (std::size_t i = 1; i <= n && c; ++i) {
      const std::string s = core::trimvariant(list[i].jobnumber);
      c = s.size() >= 4 && isletter(s[0]) && isletter(s[1]) && isletter(s[2]) && isnumerictext(s.substr(3));
    }
  }
  for (std::size_t i = 1; i <= n; ++i) {
    std::string s = core::trimvariant(list[i].jobnumber);
    // 1234A sorts as 1234.
    if (s.size() > 2 && isnumerictext(s.substr(0, s.size() - 1)) && isletter(s.back())) s.pop_back();
    // "1234" becomes "00001234", and a longer number keeps its last eight characters. Other text
    // is cut or blank-filled to eight, so a blank job number gives eight blanks.
    std::string key = isnumerictext(s) ? right("00000000" + s, 8) : core::ucase(left(s + std::string(8, ' '), 8));
    // "5A123" becomes "5000123": the first digit leads, the letter takes no part, and the rest is
    // zero-filled to six places.
    if (a) key = s.substr(0, 1) + right("00000000" + (s.size() > 2 ? s.substr(2) : std::string()), 6);
    // "ABC12" becomes "00012". The three letters drop out, so "ABC12" and "XYZ12" tie and stay in
    // their present order.
    if (c) key = right("00000000" + (s.size() > 3 ? s.substr(3) : std::string()), 5);
    keys[i] = key;
  }
  return keys;
}

std::vector<std::string> jobnamesortkeys(const joblist& list) {
  const std::size_t n = usedlines(list);
  std::vector<std::string> keys(n + 1);
  for (std::size_t i = 1; i <= n; ++i) keys[i] = core::ucase(core::trimvariant(list[i].jobname));
  return keys;
}

std::vector<std::string> customersortkeys(const joblist& list, std::int32_t choice) {
  const std::size_t n = usedlines(list);
  std::vector<std::string> keys(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    // Company index 7 becomes "07", so it sorts before "12" as text; only the last two characters
    // are kept.
    const std::string base =
        gs.parmsline391 && choice == 32
            ? right("00" + core::ucase(core::trimvariant(std::to_string(list[i].companyindex))), 2)
            : core::ucase(core::trimvariant(list[i].customer));
    keys[i] = left(base + std::string(30, ' '), 30) + right(std::string(5, ' ') + std::to_string(i), 5);
  }
  return keys;
}

std::vector<std::string> datesortkeys(const joblist& list, std::int32_t choice) {
  const std::size_t n = usedlines(list);
  std::vector<std::string> keys(n + 1);
  // A remembered choice 42 falls back to the start date once estimating mode is off.
  const bool bid = gs.isestimatingmode && choice == 42;
  for (std::size_t i = 1; i <= n; ++i)
    keys[i] = core::datesortkey(core::trimvariant(bid ? list[i].biddate : list[i].startdate));
  return keys;
}

std::vector<std::string> unshippedsortkeys(const joblist& list) {
  const std::size_t n = usedlines(list);
  std::vector<std::string> keys(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    // Row 20 holds the table's totals, and columns 3 and 4 are its two unshipped parts. They are
    // added in 64 bits before the result is narrowed.
    const std::int32_t lbs = static_cast<std::int32_t>(static_cast<std::int64_t>(list[i].lbstable[20][3]) +
                                                       list[i].lbstable[20][4]);
    const std::string t = std::to_string(lbs);
    // Blank-filled to 12 places, 950 sorts below 1200 as text; unpadded, the "9" would put it
    // above.
    keys[i] = t.size() >= 12 ? t : std::string(12 - t.size(), ' ') + t;
  }
  return keys;
}

std::vector<std::int32_t> sortorder(const std::vector<std::string>& keys, bool ascending, bool blankslast) {
  const std::int32_t m = keys.empty() ? 0 : static_cast<std::int32_t>(keys.size()) - 1;
  std::vector<std::int32_t> order(static_cast<std::size_t>(m) + 1);
  // Starts as the identity, each position naming itself. Only positions from 1 on are sorted, so
  // element 0 stays 0.
  for (std::int32_t i = 0; i <= m; ++i) order[static_cast<std::size_t>(i)] = i;
  const bool blanksbehind = ascending && blankslast;
  std::stable_sort(order.begin() + 1, order.end(), [&](std::int32_t x, std::int32_t y) {
    const std::string& a = keys[static_cast<std::size_t>(x)];
    const std::string& b = keys[static_cast<std::size_t>(y)];
    if (blanksbehind) {
      const bool ba = core::isblanktext(a), bb = core::isblanktext(b);
      if (ba != bb) return bb;
      // Two blank keys count as equal; neither may come before the other, or the comparison would
      // contradict itself.
      if (ba) return false;
    }
    const int c = comparekeys(a, b);
    // Descending tests c > 0 instead of turning the finished order round, so equal keys keep their
    // list order in both directions.
    return ascending ? c < 0 : c > 0;
  });
  return order;
}

void finishsort(jobscreen& s, const std::vector<std::string>& keys, bool ascending, bool blankslast) {
  const std::size_t m = keys.empty() ? 0 : keys.size() - 1;
  // The keys must fit the list on the screen; when they don't, or there is nothing to reorder,
  // neither the list nor the focus changes.
  if (m < 2 || m > static_cast<std::size_t>(s.n())) return;
  const std::vector<std::int32_t> order = sortorder(keys, ascending, blankslast);
  joblist sorted(m + 1);
  for (std::size_t k = 1; k <= m; ++k) sorted[k] = s.joblst[static_cast<std::size_t>(order[k])];
  for (std::size_t k = 1; k <= m; ++k) s.joblst[k] = sorted[k];
  s.zshowscreen(1);
  focusgrid(s);
}

void command1clicksub(jobscreen& s) {
  // Blank numbers end up last either way: ascending asks for it, and descending puts eight blanks
  // below any digit or letter.
  const bool up = !gs.parmsline68;
  finishsort(s, jobnumbersortkeys(s.joblst), up, up);
}
void command2clicksub(jobscreen& s) { finishsort(s, jobnamesortkeys(s.joblst), true, false); }
void command3clicksub(jobscreen& s, std::int32_t choice) { finishsort(s, customersortkeys(s.joblst, choice), true, false); }
void command4clicksub(jobscreen& s, std::int32_t choice) { finishsort(s, datesortkeys(s.joblst, choice), true, false); }
void jobsortbyunshippedtonssub(jobscreen& s) { finishsort(s, unshippedsortkeys(s.joblst), false, false); }

namespace {

// A code outside this table, such as 0 when no sort was chosen, leaves the list as it is.
void runsort(jobscreen& s, std::int32_t code) {
  switch (code) {
    case 1: command1clicksub(s); break;
    case 2: command2clicksub(s); break;
    case 31:
    case 32: command3clicksub(s, code); break;
    case 41:
    case 42: command4clicksub(s, code); break;
    default: break;
  }
}

}  // namespace

void sortbuttonclick(jobscreen& s, const std::string& control) {
  std::int32_t code = control == "Command1" ? 1 : control == "Command2" ? 2 : control == "Command3" ? 31 : 41;
  // Stored before the questions; an answer that leads to 32 or 42 replaces it below.
  if (gs.ismultiuser) jg.lastjobsort = code;
  if (code == 31 && gs.parmsline391 &&
      platform::msgbox("Sort by Customer rather than Company Index", platform::yesno,
                       "Sort by Customer/Company Index") == platform::resno)
    code = 32;
  if (code == 41 && gs.isestimatingmode &&
      platform::msgbox("Sort by Bid Date (rather than Start Date) ", platform::yesno, "Choose Sort Field") ==
          platform::resyes)
    code = 42;
  if ((code == 32 || code == 42) && gs.ismultiuser) jg.lastjobsort = code;
  // The job number is copied before the sort, because the records change lines. Afterwards the job
  // is looked up by that number, not by its old line.
  const std::string j = s.joblst[static_cast<std::size_t>(Zlastjobline(s.joblst, ""))].jobnumber;
  runsort(s, code);
  s.zactivateindex(Zlastjobline(s.joblst, core::trimvariant(j)), 1);
}

void replaylastjobsort(jobscreen& s) { runsort(s, jg.lastjobsort); }

void jobmastruncateemptylinesatend(jobscreen& s) {
  // With several users the file may be shortened only while this copy holds the job file lock.
  if (gs.ismultiuser && !jg.hasjobfilelock) {
    core::playerrorsound();
    return;
  }
  // The screen's list is written first and then read back, so the lines are counted on what the
  // file holds. Every way out from here reloads the screen's list.
  s.savejoblst();
  joblist file(2);
  const bool read = store::readjobfile(file);
  const std::int32_t total = linecount(file);
  const std::int32_t last = static_cast<std::int32_t>(store::lastusedjobline(file));
  if (!read || total <= last) {
    s.readjoblst();
    s.zshowscreen(s.top());
    platform::msgbox("There are no empty Job Lines to erase", platform::okonly, "Erase empty job lines");
    return;
  }
  if (platform::msgbox("Job Lines" + core::numstr(last + 1) + " thru" + core::numstr(total) + " appear to be empty." +
                           crlf + "Do you want to erase these empty lines?",
                       platform::yesno + platform::defaultbutton2, "Erase empty job lines") != platform::resyes) {
    s.readjoblst();
    s.zshowscreen(s.top());
    platform::msgbox("No Job Lines have been erased", platform::okonly, "Erase empty job lines");
    return;
  }
  file.resize(static_cast<std::size_t>(last < 1 ? 1 : last) + 1);
  platform::fileresult r = platform::fileresult::success();
  if (gs.isviewonly) {
  } else if (store::storehooks.isedbon() || gs.iszipdatamode) {
    r = store::writejobfile(file);  // neither pads to the old length
  } else {
    // The ordinary writer never shortens the file; this one replaces it whole.
    const std::size_t n = file.size() - 1;
    std::string bytes;
    for (std::size_t i = 1; i <= n; ++i) {
      store::jobrecord rec = file[i];
      // The first and last records carry the marker and the new record count, so both must be set
      // again for the shortened length. When n is 1 the same record serves as both.
      rec.writemarker = i == 1 || i == n ? 2468 : rec.writemarker;
      if (i == 1 || i == n) rec.recordcount = static_cast<std::int16_t>(n);
      bytes += store::packjobrecord(rec);
    }
    // Without any job the file is written with no records, although the list in memory keeps one
    // line.
    if (last < 1) bytes.clear();
    r = platform::writeall(store::jobfilepath(gs.datadrive), bytes);
  }
  if (!r.ok)
    platform::msgbox("The empty job lines could not be erased." + crlf + crlf + r.error,
                     platform::okonly + platform::exclamation, "Erase empty job lines");
  // Reloaded after a failed write too, so the screen shows what the file really holds.
  s.readjoblst();
  s.zshowscreen(s.top());
  s.zactivateindex(s.top(), 1);
}

}  // namespace jobs
