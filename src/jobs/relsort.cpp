// The releases screen's sort buttons.
#include "jobs/relsort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/relscreen.h"
#include "platform/dialogs.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"

namespace jobs {

using settings::gs;
using store::releaserecord;

namespace {

// Compares the range itself, so a char with a negative value is simply no digit, and std::all_of
// can be handed the function by name.
bool isdigit(char c) { return c >= '0' && c <= '9'; }

// Right-aligned in width characters, blank-filled on the left; a longer text keeps its end.
std::string rightaligned(const std::string& s, std::size_t width) {
  if (s.size() >= width) return s.substr(s.size() - width);
  return std::string(width - s.size(), ' ') + s;
}
std::string zerofilled(const std::string& s, std::size_t width) {
  if (s.size() >= width) return s.substr(s.size() - width);
  return std::string(width - s.size(), '0') + s;
}

int lastused(const releasescreen& s) {
  return std::min(static_cast<int>(store::lastusedreleaseline(s.rellst)), s.n());
}

// Splits the part at its first non-digit and right-aligns both sides in 12 columns, giving 25
// characters whatever the length. For 9 and 10 the eleventh column holds a blank against a 1, so 9
// comes first; 10 and 10A differ in column 13, a blank against an A, so 10 comes first.
std::string simplekey(const std::string& part) {
  std::size_t p = 0;
  while (p < part.size() && isdigit(part[p])) ++p;
  std::string joined;
  if (p == part.size())
    joined = rightaligned(part, 12) + " " + std::string(12, ' ');
  else
    joined = rightaligned(part.substr(0, p), 12) + part[p] + rightaligned(part.substr(p + 1), 12);
  std::string key;
  for (char c : core::ucase(joined)) {
    char buf[8];
    // Three digits per character (a blank gives 032, A gives 065) keep the order of the character
    // codes in a 75-digit key. The cast holds codes within 0 to 255; a negative char would print a
    // minus sign.
    std::snprintf(buf, sizeof buf, "%03d", static_cast<unsigned char>(c));
    key += buf;
  }
  return key;
}

std::string codetext(char c) { return std::to_string(static_cast<unsigned char>(c)); }

// A whole number as decimal digits (a fraction is dropped).
std::string wholetext(double v) { return core::numtext(core::wholepart(v)); }

// Asks a Yes/No/Cancel question: 1 Yes, 0 No, -1 Cancel.
int ask(const std::string& text, const std::string& title) {
  const auto a = platform::msgbox(text, platform::yesnocancel + platform::question, title);
  return a == platform::resyes ? 1 : a == platform::resno ? 0 : -1;
}

}  // namespace

// The whole list is examined before a key is built, because one odd number changes the scheme for
// every release. Simple parts go to simplekey; otherwise each number is first cut down to a base,
// and the bases together decide between numeric and text keys.
std::vector<std::string> relnumbersortkeys(const std::vector<releaserecord>& rels, int n, const std::string& jobnumber) {
  std::vector<std::string> keys(static_cast<std::size_t>(std::max(n, 0)) + 1);
  std::vector<std::string> numbers(keys.size()), parts(keys.size());
  for (int i = 1; i <= n; ++i) {
    numbers[static_cast<std::size_t>(i)] = core::trimvariant(rels[static_cast<std::size_t>(i)].releasenumber);
    parts[static_cast<std::size_t>(i)] = store::releasenumberfromname(numbers[static_cast<std::size_t>(i)]);
  }
  bool simple = gs.iscustomersouthzelmora == 0;
  for (int i = 1; i <= n && simple; ++i) {
    int others = 0;
    for (char c : core::ucase(parts[static_cast<std::size_t>(i)]))
      if (!isdigit(c)) ++others;
    // With at most one non-digit, as in 12, 10A or A12, simplekey's single split is enough; one
    // 10AB sends the whole list to the scheme below.
    if (others > 1) simple = false;
  }
  if (simple) {
    for (int i = 1; i <= n; ++i) keys[static_cast<std::size_t>(i)] = simplekey(parts[static_cast<std::size_t>(i)]);
    return keys;
  }

  const std::string job = core::trimvariant(jobnumber);
  bool anynodash = false;
  for (int i = 1; i <= n; ++i)
    if (numbers[static_cast<std::size_t>(i)].find('-') == std::string::npos) anynodash = true;
  std::vector<std::string> base(keys.size());
  for (int i = 1; i <= n; ++i) {
    const std::string& s = numbers[static_cast<std::size_t>(i)];
    std::string b;
    // When some number in the list has no dash and this one begins with the job number, that
    // prefix goes, with one dash after it: for job 1234, both 1234-10A and 123410A give 10A. A
    // number equal to the job number stays whole.
    if (anynodash && !job.empty() && core::sametextignorecase(core::left(s, static_cast<std::int64_t>(job.size())), job)) {
      b = s;
      if (s.size() > job.size()) {
        b = s.substr(job.size());
        if (b.size() > 1 && b[0] == '-') b.erase(0, 1);
      }
      b = core::trimvariant(b);
    } else {
      std::string t = s;
      // With two or more dashes the trailing non-digits go first: 1234-5-A becomes 1234-5. At
      // least one character is left.
      if (core::countoccurrences(t, "-") > 1)
        while (t.size() >= 2 && !isdigit(core::ucase(t.substr(t.size() - 1))[0])) t.pop_back();
      b = core::ucase(core::trimvariant(store::releasenumberfromname(t)));
    }
    base[static_cast<std::size_t>(i)] = b;
  }
  bool numeric = true, regular = true;
  for (int i = 1; i <= n; ++i) {
    const std::string& b = base[static_cast<std::size_t>(i)];
    // One base that is neither above zero nor an estimate name turns numeric keys off for the
    // whole list.
    if (!(core::val(b) > 0 || store::isestimatename(b))) numeric = false;
    // Regular means digits, dashes aside, with one free character at the end, as in 10A or 105. A
    // one-character base leaves nothing to test and clears the flag.
    std::string d = core::replaceall(b, "-", "");
    if (!d.empty()) d.pop_back();
    if (d.empty() || !std::all_of(d.begin(), d.end(), isdigit)) regular = false;
  }
  for (int i = 1; i <= n; ++i) {
    const std::string& b = base[static_cast<std::size_t>(i)];
    std::string& key = keys[static_cast<std::size_t>(i)];
    if (numeric) {
      key = zerofilled(core::numtext(core::val(b)), 12);
      if (regular) {
        const char last = b.empty() ? '0' : core::ucase(b.substr(b.size() - 1))[0];
        // 10A gives 000000000010 and 65, 10B the same and 66, a plain 10 the same and 00, so the
        // bare number precedes its suffixes.
        key += isdigit(last) ? std::string("00") : core::right(codetext(last), 2);
      }
    } else if (b.empty() || (b[0] >= 'A' && b[0] <= 'Z')) {
      key = (b + std::string(12, 'A')).substr(0, 12);
    } else {
      const char f = core::ucase(b.substr(0, 1))[0];
      char e = ' ';
      for (std::size_t k = 1; k < b.size(); ++k)
        if (!isdigit(b[k]) && isdigit(b[k - 1])) {
          e = b[k];
          break;
        }
      const double v = isdigit(f) ? core::wholepart(core::val(b)) : core::roundhalfeven(core::val(core::fromfirstdigit(b)));
      // 12B gives 49 for its first character, 00000012 for the number and 66 for the suffix:
      // 490000001266, with zeros in front up to 24 characters. Without a suffix the blank's 32
      // stands last, below the letters.
      key = zerofilled(codetext(f) + zerofilled(wholetext(v), 8) + codetext(e), 24);
    }
  }
  return keys;
}

// relnumbersortkeys needs a list without blank release numbers, so those lines are first removed
// from the list itself, which is then marked as changed.
void cmdSortbyrelno_Click(releasescreen& s) {
  int n = lastused(s);
  bool anyblank = false;
  for (int i = 1; i <= n; ++i)
    if (core::isblanktext(s.rellst[static_cast<std::size_t>(i)].releasenumber)) anyblank = true;
  if (anyblank) {
    // Lines without a release number go; the edited marks stay with their releases.
    std::vector<releaserecord> kept(1);
    std::vector<bool> flags(1);
    for (int i = 1; i <= n; ++i) {
      const releaserecord& r = s.rellst[static_cast<std::size_t>(i)];
      if (core::isblanktext(r.releasenumber)) continue;
      kept.push_back(r);
      flags.push_back(static_cast<std::size_t>(i) < s.releditedflags.size() && s.releditedflags[static_cast<std::size_t>(i)]);
    }
    if (kept.size() < 2) kept.emplace_back(), flags.push_back(false);
    s.rellst = kept;
    s.releditedflags = flags;
    s.rellstchanged = true;
    int last = static_cast<int>(store::lastusedreleaseline(s.rellst));
    s.resetarraytotallines(last);
    if (s.releditedflags.size() < s.rellst.size()) s.releditedflags.resize(s.rellst.size(), false);
    // Counted again, since the old n still includes the removed lines and could index past the
    // shortened list.
    n = lastused(s);
  }
  std::vector<std::string> keys = relnumbersortkeys(s.rellst, n, store::stg.curjob.jobnumber);
  const bool ascending = gs.parmsline36 == 0;
  s.finishsort(keys, ascending, ascending, true);
  if (anyblank && n < 2) s.zshowscreen(1);
}

void cmdSortbymatusage_Click(releasescreen& s) {
  const int n = lastused(s);
  std::vector<std::string> keys(static_cast<std::size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i)
    keys[static_cast<std::size_t>(i)] = core::ucase(core::trimvariant(s.rellst[static_cast<std::size_t>(i)].materialusage));
  s.finishsort(keys, true, true, true);
}

void cmdSortnotenumber1_Click(releasescreen& s) { s.sortnotenumber1sub(true); }

void cmdSorttagdate_Click(releasescreen& s) {
  const int a = ask("Sort Tag Dates Most Recent FIRST (not LAST)", "Sort Releases by Tag Date");
  if (a < 0) return s.grid.setfocus();
  const int n = lastused(s);
  std::vector<std::string> keys(static_cast<std::size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i)
    keys[static_cast<std::size_t>(i)] = core::datesortkey(core::trimvariant(s.rellst[static_cast<std::size_t>(i)].datetagged));
  // Yes asks for the newest first, hence descending; No sorts ascending. Cancel has already left
  // without sorting.
  const bool ascending = a == 0;
  s.finishsort(keys, ascending, ascending, true);
}

// Both questions are answered before finishsort is called, so Cancel at either one leaves the
// order as it was.
void cmdSortorderororderdate_Click(releasescreen& s) {
  const int byno = ask("Sort By Order Number Rather than by Order Date", "Sort Releases by Order # or Order Date");
  if (byno < 0) return s.grid.setfocus();
  const int n = lastused(s);
  std::vector<std::string> keys(static_cast<std::size_t>(std::max(n, 0)) + 1);
  bool ascending = true;
  if (byno == 1) {
    const int a = ask("Sort Order Numbers Smallest FIRST", "Sort Releases by Order #");
    if (a < 0) return s.grid.setfocus();
    // Here Yes means smallest first, so it sorts ascending; the date question below is worded the
    // other way round and turns the test to 0.
    ascending = a == 1;
    for (int i = 1; i <= n; ++i) keys[static_cast<std::size_t>(i)] = core::trimvariant(s.rellst[static_cast<std::size_t>(i)].orderno);
  } else {
    const int a = ask("Sort Order Dates Most Recent FIRST (not LAST)", "Sort Releases by Order Date");
    if (a < 0) return s.grid.setfocus();
    ascending = a == 0;
    for (int i = 1; i <= n; ++i)
      keys[static_cast<std::size_t>(i)] = core::datesortkey(core::trimvariant(s.rellst[static_cast<std::size_t>(i)].dateordered));
  }
  s.finishsort(keys, ascending, ascending, true);
}

}  // namespace jobs
