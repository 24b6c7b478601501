#include "data/fixedtext.h"

#include <vector>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/records.h"

namespace {

using store::fixedtext;

TEST(FixedText, FreshTextIsTheClearedFieldOfItsWidth) {
  const fixedtext<8> t;
  EXPECT_EQ(t.size(), 8u);
  EXPECT_EQ(std::string(t), std::string(8, '\0'));
  EXPECT_EQ(t, store::cleartext(8));
}

// Every way a value gets in keeps it exactly as a std::string would, in place or, past the
// width, on the heap; and what it holds is ended for C readers.
TEST(FixedText, ValuesAreKeptAsAStringKeepsThem) {
  struct row {
    const char* what;
    std::string (*make)();
    std::string expected;
  };
  const row rows[] = {
      {"shorter", [] { fixedtext<5> t; t = "ab"; return std::string(t); }, "ab"},
      {"exact", [] { fixedtext<5> t; t = std::string("abcde"); return std::string(t); }, "abcde"},
      {"longer", [] { fixedtext<5> t; t = "abcdefgh"; return std::string(t.c_str()); }, "abcdefgh"},
      {"longer then short", [] { fixedtext<5> t; t = "abcdefgh"; t = "x"; return std::string(t.c_str()); }, "x"},
      {"append past the width", [] { fixedtext<5> t; t = "abc"; t += "defg"; return std::string(t); }, "abcdefg"},
      {"append a character", [] { fixedtext<5> t; t = "ab"; t += 'c'; return std::string(t); }, "abc"},
      {"resize up pads", [] { fixedtext<5> t; t = "ab"; t.resize(4, ' '); return std::string(t); }, "ab  "},
      {"resize past the width", [] { fixedtext<5> t; t = "ab"; t.resize(7, 'x'); return std::string(t); }, "abxxxxx"},
      {"resize a long one down", [] { fixedtext<5> t; t = "abcdefgh"; t.resize(2); return std::string(t); }, "ab"},
      {"assign a count", [] { fixedtext<5> t; t.assign(7, '-'); return std::string(t); }, "-------"},
      {"from a wider text", [] { fixedtext<8> w; w = "12345678"; fixedtext<5> t; t = w; return std::string(t); },
       "12345678"},
      {"from its own tail", [] { fixedtext<5> t; t = "abcdefgh"; t = t.view().substr(5); return std::string(t); }, "fgh"},
      {"cleared", [] { fixedtext<5> t; t.clear(); return std::string(t); }, ""},
      {"after a shorter value", [] { fixedtext<5> t; t = "abcde"; t = "x"; return std::string(t.c_str()); }, "x"},
      {"NULs kept inside", [] { fixedtext<4> t; t = std::string("a\0b", 3); return std::string(t); },
       std::string("a\0b", 3)},
  };
  for (const row& r : rows) EXPECT_EQ(r.make(), r.expected) << r.what;
}

// A long value is the copy's own: changing one copy leaves the other, whichever way it was made.
TEST(FixedText, CopiesOfALongValueAreIndependent) {
  fixedtext<4> a;
  a = "long value";
  fixedtext<4> b(a);
  fixedtext<4> c;
  c = a;
  b += "!";
  c = "s";
  EXPECT_EQ(a, "long value");
  EXPECT_EQ(b, "long value!");
  EXPECT_EQ(c, "s");
  fixedtext<4> d(std::move(b));
  EXPECT_EQ(d, "long value!");
  a = d;
  d.clear();
  EXPECT_EQ(a, "long value!");
}

// A list goes without reading its texts only while no text anywhere holds a heap value: the
// count of such texts must follow every way one is made, moved, shortened and dropped.
TEST(FixedText, TheCountOfLongValuesFollowsEveryText) {
  const std::size_t before = store::fixedtextheaps.load();
  {
    fixedtext<4> a("long value"), b(a), c;
    EXPECT_EQ(store::fixedtextheaps.load(), before + 2);
    c = a;             // copy assigned
    c = "longer yet";  // kept on its own heap value
    fixedtext<4> d(std::move(b));
    fixedtext<4> e;
    e = std::move(d);
    EXPECT_EQ(store::fixedtextheaps.load(), before + 3);
    a = "s";           // back in place
    e.resize(2);
    c.fill("abcd");
    EXPECT_EQ(store::fixedtextheaps.load(), before);
    e.append("and longer");
    std::vector<store::jobrecord> list(3);
    list[2].jobname = std::string(40, 'J');
    list.resize(1000);  // moved when the list grows
    EXPECT_EQ(store::fixedtextheaps.load(), before + 2);
    EXPECT_EQ(list[2].jobname, std::string(40, 'J'));
  }
  EXPECT_EQ(store::fixedtextheaps.load(), before);
}

// A job text longer than its field stays whole in the record and is cut only when packed.
TEST(FixedText, AJobKeepsALongTextUntilPacked) {
  store::jobrecord j;
  j.jobname = "MAIN STREET PARKING GARAGE AND DECK";
  const store::jobrecord copy = j;
  EXPECT_EQ(copy.jobname, "MAIN STREET PARKING GARAGE AND DECK");
  EXPECT_EQ(store::packjobrecord(copy).substr(8, 25), "MAIN STREET PARKING GARAG");
}

TEST(FixedText, ComparesAndJoinsAsAString) {
  fixedtext<8> number;
  number = "1234";
  fixedtext<25> name;
  name = "Job";
  const std::string s = "1234";
  EXPECT_TRUE(number == "1234");
  EXPECT_TRUE(number == s);
  EXPECT_TRUE(s == number);
  EXPECT_FALSE(number != s);
  EXPECT_FALSE(number == name);
  EXPECT_TRUE(number < name);
  EXPECT_EQ("#" + number + " " + name + '!', "#1234 Job!");
  EXPECT_EQ(s + number, "12341234");
  EXPECT_EQ(number.substr(1, 2), "23");
  EXPECT_EQ(number.find("34"), 2u);
  EXPECT_EQ(number.find('9'), fixedtext<8>::npos);
  std::ostringstream os;
  os << name;
  EXPECT_EQ(os.str(), "Job");
}

}  // namespace
