// A detailer's page typed straight on in one session, as a person who knows the program types
// it without looking up: straight bars, comments, function lines and bent bars of every family
// of bend type, each family after a straight line, a comment, a function line and another bent
// line, every letter of each bend type given a dimension in the popup beside the line. Typed at
// 60 ms a key, and at 30 ms and one key a second on its first part; under a real display
// (Xvfb with openbox) by the X server's own keyboard, offscreen posted into the program's event
// queue. Every field of every saved line is compared with the line the page means, written out
// below: the fields typed as the table gives them, the lengths and weight as the program works
// them out for those fields by themselves, and a few by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/screenroad.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "lines/compare.h"
#include "lines/weights.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"
#include "support/typing.h"

namespace {

using namespace typingroad;

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// One dimension of a bent line: its letter, the keys typed in its row and the length meant, in
// quarter inches.
struct dimension {
  char letter;
  std::string typed;
  int meant;
};

// One line of the page, from its Code cell.
struct pageline {
  enum kind { straight, comment, function, bent } what = straight;
  std::string code;  // a function's code; "C" for a comment
  int qty = 0;
  std::string size;
  std::string length;  // a straight bar's TagLen as typed
  int meantlength = 0;
  std::string mark, type, note;
  std::vector<dimension> dims;
  std::string answers;  // keys for the boxes the line raises, typed straight after it
};

pageline straightbar(int qty, const std::string& size, const std::string& length, int meant) {
  pageline l;
  l.what = pageline::straight;
  l.qty = qty, l.size = size, l.length = length, l.meantlength = meant;
  return l;
}
pageline commentline(const std::string& text, const std::string& answers = "") {
  pageline l;
  l.what = pageline::comment;
  l.code = "C", l.note = text, l.answers = answers;
  return l;
}
pageline functionline(const std::string& code, const std::string& size) {
  pageline l;
  l.what = pageline::function;
  l.code = code, l.size = size;
  return l;
}
pageline bentbar(int qty, const std::string& size, const std::string& mark, const std::string& type,
                 std::vector<dimension> dims, const std::string& answers = "") {
  pageline l;
  l.what = pageline::bent;
  l.qty = qty, l.size = size, l.mark = mark, l.type = type, l.dims = std::move(dims), l.answers = answers;
  return l;
}

// The keys of a line, typed from its Code cell; they end in the next line's Code cell.
std::string keysof(const pageline& l) {
  switch (l.what) {
    case pageline::straight:
      return "\n" + std::to_string(l.qty) + "\n" + l.size + "\n" + l.length + "\x02" + l.answers;
    case pageline::comment: return "C\n" + l.note + "\n" + l.answers;
    case pageline::function: return l.code + "\n" + l.size + "\n\x1b\x02" + l.answers;
    case pageline::bent: {
      // Qty, Sz/Gr, past TagLen and CutLen to Mark, Typ, and Enter on the empty Note opens the
      // letters; each letter's value and Enter, the last one's Enter leaving the line.
      std::string keys = "\n" + std::to_string(l.qty) + "\n" + l.size + "\n\n\n" + l.mark + "\n" + l.type + "\n\n";
      const std::string letters = bending::bendtypeletters(l.type);
      for (const char letter : letters) {
        std::string value;
        for (const dimension& d : l.dims)
          if (d.letter == letter) value = d.typed;
        keys += value + "\n";
      }
      return keys + l.answers;
    }
  }
  return {};
}

// Each field of a line by its name, as text, in the file's order.
struct fieldtexts {
  std::vector<std::pair<std::string, std::string>> fields;
  template <class S>
  void text(const char* name, S& field, std::size_t, store::dbread) {
    fields.emplace_back(name, trimmed(std::string(field)));
  }
  template <class I>
  void i32(const char* name, I& field) { fields.emplace_back(name, std::to_string(field)); }
  template <class I>
  void i16(const char* name, I& field) { fields.emplace_back(*name ? name : "holddims", std::to_string(field)); }
  template <class F>
  void f32(const char* name, F& field) { fields.emplace_back(name, std::to_string(field)); }
  void extra(bool) {}
};
std::vector<std::pair<std::string, std::string>> fieldsof(store::barline l) {
  fieldtexts v;
  store::eachbarlinefield(l, v);
  return v.fields;
}
// The fields in which the saved line differs from the meant one: "name: saved, meant ...".
std::string differences(const store::barline& saved, const store::barline& meant) {
  const auto a = fieldsof(saved), b = fieldsof(meant);
  std::string out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].second != b[i].second) out += " " + a[i].first + ": [" + a[i].second + "] meant [" + b[i].second + "]";
  return out;
}

// The line the page means at list position `index`.
store::barline meantline(const pageline& p, int index) {
  store::barline l;
  l.line = index;
  l.code = p.what == pageline::comment || p.what == pageline::function ? p.code : "";
  l.qty = p.qty;
  l.szgr = p.size;
  l.mark = p.mark;
  l.typ = p.type;
  // Each line typed gets the next callout number.
  l.callno = static_cast<std::int16_t>(index);
  // A comment line keeps its text whole in the expanded comment.
  if (p.what == pageline::comment) l.commentexpanded = p.note;
  else l.comment = p.note;
  // A function line left with Escape keeps the inputs its grid offers: LINE's stock length
  // (60-00) and its percentage (100).
  if (p.what == pageline::function) {
    l.dfinputs[4] = 60 * 48;
    l.dfinputs[5] = 100;
  }
  for (const dimension& d : p.dims)
    l.dim[static_cast<std::size_t>(bending::dimensionletterindex(std::string(1, d.letter)))] = d.meant;
  if (p.what == pageline::straight) l.taglen = p.meantlength;
  if (p.what == pageline::straight || p.what == pageline::bent) {
    std::int16_t out = 0;
    bending::computetagcutlengths(l, out);
    l.lineweightlbs = static_cast<std::int32_t>(core::roundhalfeven(lines::lineweight(l)));
  }
  return l;
}

// The detailing screen on job 1's release 1-1, a new list of one empty line, the keyboard in
// the first line's Code, the program's own boxes on screen.
struct pageday {
  explicit pageday(int speed) : keys(speed) {
    screen = screenroad::openemptyrelease(dialogs, "1", "1-1");
    boxes = std::make_unique<qtboxes>();
    detailing::zactivaterowcol(1, 11);
    screen->refreshfromstate();
  }
  ~pageday() {
    boxes.reset();
    if (screen) {
      if (screen->isVisible()) {
        EXPECT_TRUE(detailing::formqueryunload());
      }
      delete screen;
    }
    detailing::releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  std::vector<store::barline> saved() {
    screen->refreshfromstate();
    EXPECT_TRUE(detailing::savebarlst());
    std::vector<store::barline> lines(2);
    EXPECT_TRUE(store::readbarlistlines("1-1", lines).ok);
    return lines;
  }
  void showlines() {
    if (!std::getenv("TRILK_TYPINGLOG")) return;
    for (int i = 1; i <= detailing::dg.n(); ++i) {
      const store::barline& l = detailing::dg.linearray[static_cast<std::size_t>(i)];
      std::string dims;
      for (int k = 1; k <= 12; ++k) dims += " " + std::to_string(l.dim[static_cast<std::size_t>(k)]);
      std::fprintf(stderr, "line %d: code[%s] qty %d sz[%s] tag %d cut %d mark[%s] typ[%s] note[%s] dims%s lbs %d\n", i,
                   trimmed(l.code).c_str(), l.qty, trimmed(l.szgr).c_str(), l.taglen, l.cutlen, trimmed(l.mark).c_str(),
                   trimmed(l.typ).c_str(), trimmed(l.comment).c_str(), dims.c_str(), l.lineweightlbs);
    }
    std::fprintf(stderr, "cell %d,%d\n", detailing::dg.zgrid.activerow(), detailing::dg.zgrid.activecol());
  }

  bool app = (testsupport::qtapp(), true);  // before the keyboard's timer
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;
  std::unique_ptr<qtboxes> boxes;
  keyboard keys;
  boxlog seen;
};

// A family of bend types: a bar size and type, and the dimensions typed for each of its letters.
struct family {
  std::string size, type;
  std::vector<dimension> dims;
};

// Lengths in quarter inches: 1-00 is 48. A "-" in a hook letter is the type's standard hook for
// the bar size; an angle ("30<") in H or K the leg it makes with its side.
const std::vector<family>& families() {
  static const std::vector<family> all = {
      {"5", "17", {{'B', "5-00", 240}, {'C', "1-06", 72}, {'D', "1-06", 72}}},
      {"4", "T1", {{'A', "-", 18}, {'B', "1-00", 48}, {'C', "2-00", 96}, {'D', "1-00", 48}, {'E', "2-00", 96}, {'G', "-", 18}}},
      {"5", "2", {{'A', "-", 40}, {'B', "6-00", 288}, {'G', "-", 40}}},
      {"4", "S1", {{'A', "-", 18}, {'B', "1-06", 72}, {'C', "2-00", 96}, {'D', "1-06", 72}, {'G', "-", 18}, {'H', "1-00", 48}}},
      {"5", "82", {{'B', "1-00", 48}, {'C', "2-00", 96}, {'D', "1-00", 48}, {'E', "2-00", 96}, {'F', "1-00", 48},
                   {'H', "30<", 24}, {'K', "45<", 34}}},
      {"5", "37", {{'B', "4-00", 192}, {'R', "1-00", 48}}},
      {"5", "E", {{'B', "3-00", 144}, {'C', "2-00", 96}}},
      {"6", "RL", {{'C', "2-00", 96}, {'D', "5-00", 240}, {'H', "3-00", 144}, {'K', "4-00", 192}}},
  };
  return all;
}

// The page: each family after a straight line, a comment, a function line and another bent
// line of its own family, after the README's smallest case (a U bar, a straight bar, another U
// bar) and before its step 6 (a tie, a comment and a straight bar after it).
const std::vector<pageline>& page() {
  static const std::vector<pageline> lines = [] {
    std::vector<pageline> p = {
        bentbar(8, "5", "5A", "17", {{'B', "4-00", 192}, {'C', "1-00", 48}, {'D', "1-00", 48}}),
        straightbar(3, "4", "10-00", 480),
        bentbar(6, "5", "5B", "17", {{'B', "3-00", 144}, {'C', "2-00", 96}, {'D', "2-00", 96}}),
        commentline("footing edge", "n\n"),  // the question about copying fields past it, and its note
    };
    int n = 0;
    for (const family& f : families()) {
      // The four bars of a family are the same bar: they carry the same mark.
      const std::string mark = f.size + "P" + std::to_string(++n);
      auto bar = [&](int qty) { return bentbar(qty, f.size, mark, f.type, f.dims); };
      p.push_back(straightbar(n % 5 + 1, "5", std::to_string(n % 7 + 4) + "-06", (n % 7 + 4) * 48 + 24));
      p.push_back(bar(2));
      p.push_back(commentline("wall " + std::to_string(n)));
      p.push_back(bar(4));
      p.push_back(functionline("LINE", "5"));
      p.push_back(bar(3));
      p.push_back(bar(5));
    }
    p.push_back(bentbar(10, "4", "4T9", "T1",
                        {{'A', "-", 18}, {'B', "1-00", 48}, {'C', "1-00", 48}, {'D', "1-00", 48}, {'E', "1-00", 48}, {'G', "-", 18}}));
    p.push_back(commentline("top bars"));
    p.push_back(straightbar(2, "5", "8-00", 384));
    return p;
  }();
  return lines;
}

// Lines typed at one key a second: the README's case and the first family's block.
constexpr std::size_t slowlines = 11;

TEST(typingpage, aDetailersPageKeepsEveryLineAsTyped) {
  testsupport::qtapp();
  std::vector<int> speeds = realdisplay() ? std::vector<int>{60, 30, 1000} : std::vector<int>{60};
  if (const char* one = std::getenv("TRILK_ONESPEED")) speeds = {std::atoi(one)};
  for (int speed : speeds) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    std::vector<pageline> lines = page();
    if (speed >= 1000) lines.resize(slowlines);
    pageday day(speed);
    ASSERT_NE(day.screen, nullptr);
    std::string keys;
    for (const pageline& l : lines) keys += keysof(l);
    // A line typed wrong raises a box the keys after it do not answer, and its loop would wait
    // for ever: once the page's keys are all typed, a box still up is closed and fails the page.
    QTimer watchdog;
    watchdog.setInterval(1000);
    int waited = 0;
    const int patience = 30 + static_cast<int>(keys.size()) * speed / 1000;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      if (++waited < patience) return;
      if (QWidget* box = QApplication::activeModalWidget(); box && box != day.screen) {
        ADD_FAILURE() << "still waiting in " << box->windowTitle().toStdString();
        box->close();
      }
    });
    watchdog.start();
    typeall(day.keys, keys, "the page", day.screen);
    watchdog.stop();
    day.showlines();
    // The boxes the page meets: the first comment's question and note, and each function's
    // size box. Any other (a warning, a question about the marks) is a line typed wrong.
    std::vector<std::string> boxes = {"Copy Fields from prior barline", "Setup Preference 581 has just been set for you"};
    for (const pageline& l : lines)
      if (l.what == pageline::function) boxes.push_back("Detailing Function: " + l.code);
    EXPECT_EQ(day.seen.titles, boxes) << "a line raised a box";
    const std::vector<store::barline> saved = day.saved();
    ASSERT_GE(saved.size(), lines.size() + 1) << "lines were lost";
    for (std::size_t i = lines.size() + 1; i < saved.size(); ++i)
      EXPECT_TRUE(lines::islineblank(saved[i])) << "a stray line " << i << ": " << differences(saved[i], store::barline{});
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1) + " " + lines[i].code + lines[i].type);
      EXPECT_EQ(differences(saved[i + 1], meantline(lines[i], static_cast<int>(i) + 1)), "");
    }
    // By hand: 8 #5 U bars of 6-00 at 1.043 lbs a foot weigh 50 lbs, 3 #4 bars of 10-00 at
    // 0.668 weigh 20.
    EXPECT_EQ(saved[1].lineweightlbs, 50);
    EXPECT_EQ(saved[2].lineweightlbs, 20);
  }
}

}  // namespace
