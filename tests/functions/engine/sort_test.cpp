/*
 * Checks sortaccumulatelines(), which can fold multipliers, drop lines without weight, sort the
 * rest and merge identical lines in place, together with the helpers that build and order the sort
 * keys. The mode argument picks the behaviour: 95 to 99 are used as presets, while 1 and 100 go
 * through the dialog in sorthooks. Lists have an unused slot 0, so n lines give a size of n + 1.
 * The switches in settings::gs and the hooks are global and outlast a call. When a sort is refused
 * or cancelled, the lines must come back unchanged.
 */
#include "functions/engine/sort.h"

#include <string>
#include <vector>

#include "functions/functionsfixture.h"
#include "materials/materials.h"
#include "platform/paths.h"

namespace {

using functions::sortaccumulatelines;
using functionstest::bar;
using linestest::list;
using flag = core::flag;

class sorttest : public functionstest::functionsfixture {
 protected:
  void SetUp() override {
    functionstest::functionsfixture::SetUp();
    // The hooks are global, so they are reset before and after each test. A lambda left in place
    // could refer to a local variable of a test that has ended.
    functions::resetsorthooks();
  }
  void TearDown() override {
    functions::resetsorthooks();
    functionstest::functionsfixture::TearDown();
  }
  static store::barline marked(std::int32_t qty, const std::string& size, std::int32_t len, const std::string& typ,
                               const std::string& mark, const std::string& note = "") {
    store::barline l = bar(qty, size, len, typ, mark);
    l.comment = note;
    return l;
  }
  // The marks of lines 1.. in order.
  static std::string marks(const std::vector<store::barline>& lines) {
    std::string out;
    for (std::size_t i = 1; i < lines.size(); ++i) out += (i > 1 ? " " : "") + core::trimvariant(lines[i].mark);
    return out;
  }
  // Notes are joined with one blank, so a first line without a note shows up as a leading blank,
  // as in " SIDE".
  static std::string notes(const std::vector<store::barline>& lines) {
    std::string out;
    for (std::size_t i = 1; i < lines.size(); ++i) out += (i > 1 ? " " : "") + core::trimvariant(lines[i].comment);
    return out;
  }
};

TEST_F(sorttest, dotkeysandpaddingafterthedash) {
  // The number is padded to six digits, or to fewer when the letters before it leave less room in
  // eight characters: ABC1234 becomes ABC01234. Marks that start with a digit or contain a dash
  // stay as they are. Letters without a number come out doubled.
  const std::pair<const char*, const char*> cases[] = {
      {"A12", "A000012"}, {"AB7", "AB000007"}, {"ABC1234", "ABC01234"}, {"1234567", "1234567"},
      {"5A01", "5A01"},   {"A1-2", "A1-2"},    {"AB", "ABAB"},          {"", ""},
      {"  a12 ", "a000012"},
  };
  for (const auto& [mark, key] : cases) EXPECT_EQ(functions::dotsortkey(mark), key) << mark;

  // Padding fills the text up to eight characters, so Z-12 becomes Z-000012. It needs a single
  // dash with nothing but digits after it; Z-1A, Z-1-2 and the already longer ABCDEF-12 stay as
  // they are.
  const std::pair<const char*, const char*> pads[] = {
      {"Z-12", "Z-000012"}, {" Z-12 ", "Z-000012"}, {"Z-", "Z-"},          {"Z-1A", "Z-1A"},
      {"12", "12"},         {"ABCDEF-12", "ABCDEF-12"}, {"Z-1-2", "Z-1-2"},
  };
  for (const auto& [text, padded] : pads) {
    std::string t = text;
    EXPECT_EQ(functions::zeropadafterdash(t), padded) << text;
    // The padded text is the return value, while the argument itself is only trimmed.
    EXPECT_EQ(t, core::trimvariant(text)) << "trimmed in place";
  }
  EXPECT_EQ(functions::textbeforefirstdigit(" AB12C "), "AB");
  EXPECT_EQ(functions::textbeforefirstdigit("12"), "");
  EXPECT_EQ(functions::textbeforefirstdigit(" AB "), "AB");
}

TEST_F(sorttest, sizeranksbycategoryandmeshfirst) {
  auto& rows = materials::mg.materials;
  // Rows filled earlier are emptied, so the sizes below stand in known rows and nowhere else.
  for (std::size_t i = 1; i < rows.size(); ++i) rows[i] = materials::materialrecord{};
  rows[5] = linestest::materialrow("R", "R5", "F", 1.0);
  rows[120] = linestest::materialrow("M", "M120", "Q", 1.0);
  rows[300] = linestest::materialrow("A", "A300", "Q", 1.0);
  rows[400] = linestest::materialrow("L", "L400", "", 0);
  rows[401] = linestest::materialrow("A", "ACC", "Q", 0);
  // Called after the rows are filled, so that the count can take in the last one, 401.
  materials::setmaterialcount();
  drive.write("C:\\TRILK97\\SYSTEM\\SIZES.TXT", "GRADEONLY,only in the size-grade table\r\n");
  settings::gs.parmsline163 = "C:\\TRILK97\\SYSTEM\\SIZES.TXT";

  struct row {
    const char* size;
    std::int32_t position, rank, meshfirstrank;
  };
  // A rank is a category base plus the row number: 4000 + 5 for R5, 3000 + 120 for M120. With mesh
  // first, the M and A rows lose their base and give 120 and 300. ACC gives its row less the
  // position, 401 - 7 = 394, or plain 401 with mesh first. A size known only to the size table
  // gives the negative position, and an unknown one gives 0.
  const row cases[] = {
      {"R5", 1, 4005, 4005},  {"M120", 1, 3120, 120}, {"A300", 1, 2300, 300}, {"L400", 1, 1400, 1400},
      {"GRADEONLY", 9, -9, -9}, {"ACC", 7, 394, 401}, {"NOWHERE", 3, 0, 0},
  };
  for (const row& c : cases) {
    settings::gs.issortmeshfirst = 0;
    EXPECT_EQ(functions::sortsizerank(c.size, c.position), c.rank) << c.size;
    settings::gs.issortmeshfirst = -1;
    EXPECT_EQ(functions::sortsizerank(c.size, c.position), c.meshfirstrank) << c.size << " mesh first";
  }
}

TEST_F(sorttest, sortlengthtakesthecutlengthonlywhenaskedandpresent) {
  // The cut length is used when the switch is on and the value is not 0; in the other cases the
  // tag length of 100 counts.
  store::barline l = bar(1, "5", 100);
  l.cutlen = 90;
  EXPECT_EQ(functions::sortlength(l), 100);
  settings::gs.issortbycutlength = -1;
  EXPECT_EQ(functions::sortlength(l), 90);
  l.cutlen = 0;
  EXPECT_EQ(functions::sortlength(l), 100);
}

TEST_F(sorttest, keysequalineverytestkeeptheirorderinorder1andexchangeinorder2) {
  // The two lines are alike in everything that is compared, so only the position in the key tells
  // them apart. The first order must leave them alone, and the second must swap them.
  auto lines = list({marked(1, "5", 100, "", "X"), marked(1, "5", 100, "", "X")});
  auto keys = functions::buildsortkeys(lines, false, false, 99);
  functions::sortkeysorder1(keys);
  EXPECT_EQ(keys[1].position, 1);
  EXPECT_EQ(keys[2].position, 2);
  keys = functions::buildsortkeys(lines, true, false, 99);
  functions::sortkeysorder2(keys, lines);
  EXPECT_EQ(keys[1].position, 2);
  EXPECT_EQ(keys[2].position, 1);
  // Numeric marks get eight-digit keys in the second build only.
  lines = list({marked(1, "5", 100, "", "7"), marked(1, "5", 100, "", "120"), marked(1, "5", 100, "", "")});
  // Padding makes text order agree with number order, so 7 comes before 120. A blank mark stays
  // eight blanks.
  keys = functions::buildsortkeys(lines, true, true, 99);
  EXPECT_EQ(keys[1].mark, "00000007");
  EXPECT_EQ(keys[2].mark, "00000120");
  EXPECT_EQ(keys[3].mark, "        ");
  EXPECT_EQ(functions::buildsortkeys(lines, false, true, 99)[1].mark, "7       ");
}

// Merging in both length units: the sizes and lengths of each unit, the same answers.
struct unitcase {
  const char* name;
  bool metric;
  const char* size;
  std::int32_t len;
};
// The tests of this class run once for each unitcase. The metric calls follow the base SetUp, so
// they act on the state it has prepared.
class sortmergetest : public sorttest, public ::testing::WithParamInterface<unitcase> {
 protected:
  void SetUp() override {
    sorttest::SetUp();
    if (GetParam().metric) {
      softmetricsizes();
      metriclengths();
    }
  }
  // A length of -1 asks for the usual length of the unit, because 0 is a real length that a test
  // passes.
  store::barline line(std::int32_t qty, const std::string& mark = "", std::int32_t len = -1) const {
    return bar(qty, GetParam().size, len < 0 ? GetParam().len : len, "", mark);
  }
};

TEST_P(sortmergetest, identicallinesmergeuptothequantitylimit) {
  auto lines = list({line(2, "A1"), line(3, "A1"), line(4, "A1")});
  sortaccumulatelines(lines, 99);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].qty, 9);
  EXPECT_EQ(lines[1].markexists, " ");

  // Together these are 110000 pieces, more than one merged line may hold, so both lines stay and
  // no piece is lost.
  lines = list({line(60000, "A1"), line(50000, "A1")});
  sortaccumulatelines(lines, 99);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].qty + lines[2].qty, 110000);

  // Different lengths, marks or dimensions stay apart; a blank mark needs the same length.
  store::barline dimmed = line(1, "A1");
  dimmed.dim[3] = 12;
  // Five of the six lines remain: the two without a mark merge, while the longer one, B1 and the
  // one with dim[3] set each stay on their own.
  lines = list({line(1, "A1"), line(1, "A1", GetParam().len + 4), line(1, "B1"), dimmed, line(1), line(1)});
  sortaccumulatelines(lines, 99);
  EXPECT_EQ(lines.size(), 6u) << marks(lines);
}

TEST_P(sortmergetest, multipliersfoldexceptinmode97) {
  store::barline deduct = line(5, "D1");
  deduct.plusminus = "-";
  auto lines = list({deduct});
  sortaccumulatelines(lines, 99);
  // The minus sign is worked into the quantity, 5 to -5, and the sign field still shows it. Mode
  // 97 leaves the quantity at 5.
  EXPECT_EQ(lines[1].qty, -5);
  EXPECT_EQ(lines[1].plusminus, "-");
  lines = list({deduct});
  sortaccumulatelines(lines, 97);
  EXPECT_EQ(lines[1].qty, 5);

  store::barline multiplied = line(5, "M1");
  multiplied.req = 2;
  multiplied.times = 3;
  lines = list({multiplied});
  sortaccumulatelines(lines, 99);
  // 5 * 2 * 3 = 30. The factors go back to 1, so the pieces are not multiplied again by whoever
  // reads the line next.
  EXPECT_EQ(lines[1].qty, 30);
  EXPECT_EQ(lines[1].req, 1);
  EXPECT_EQ(lines[1].times, 1);
  lines = list({multiplied});
  sortaccumulatelines(lines, 97);
  EXPECT_EQ(lines[1].qty, 5);
  EXPECT_EQ(lines[1].req, 2);
}

TEST_P(sortmergetest, notesofmergedlines) {
  // Two different notes leave the merged line with none, while a note next to a blank one is kept.
  auto lines = list({marked(1, GetParam().size, GetParam().len, "", "A1", "TOP"),
                     marked(1, GetParam().size, GetParam().len, "", "A1", "BOTTOM")});
  sortaccumulatelines(lines, 99);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(core::isblanktext(lines[1].comment)) << lines[1].comment;

  lines = list({marked(1, GetParam().size, GetParam().len, "", "A1", ""),
                marked(1, GetParam().size, GetParam().len, "", "A1", "TOP")});
  sortaccumulatelines(lines, 99);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(notes(lines), "TOP");
  // A conflict belongs to its own run only.
  lines = list({marked(1, GetParam().size, GetParam().len, "", "A1", "TOP"),
                marked(1, GetParam().size, GetParam().len, "", "A1", "BOTTOM"),
                marked(1, GetParam().size, GetParam().len, "", "B1", "SIDE")});
  sortaccumulatelines(lines, 99);
  EXPECT_EQ(notes(lines), " SIDE");
}

TEST_P(sortmergetest, mode98keepseverylinebylengthalone) {
  store::barline function = line(1, "", 0);
  function.code = "LINE";
  store::barline comment;
  comment.code = "C";
  comment.comment = "A NOTE";
  // Five lines go in and five come out. The A1 lines differ in length, and the function line,
  // which mode 99 would drop, stays. The three lines with a length come first, longest to
  // shortest, so the other two can only follow them.
  auto lines = list({line(1, "A1", 100), function, line(1, "A1", 300), comment, line(1, "A1", 200)});
  sortaccumulatelines(lines, 98);
  ASSERT_EQ(lines.size(), 6u);
  std::vector<std::int32_t> lengths;
  for (std::size_t i = 1; i < lines.size(); ++i) lengths.push_back(lines[i].taglen);
  EXPECT_EQ(lengths[0], 300);
  EXPECT_EQ(lengths[1], 200);
  EXPECT_EQ(lengths[2], 100);
}

// The unit name becomes part of the test name, where GoogleTest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(units, sortmergetest,
                         ::testing::Values(unitcase{"imperial", false, "5", 480}, unitcase{"metric", true, "16", 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(sorttest, unmarkedmeshneedsequallengthsandmarkedmeshkeepsthelength) {
  // Without a mark, lengths 0 and 120 keep the lines apart. With the mark M1 on both they merge to
  // 1 + 2 = 3 pieces, and the length that is not 0 survives.
  auto lines = list({bar(1, "6X6W", 0), bar(1, "6X6W", 120)});
  sortaccumulatelines(lines, 99);
  EXPECT_EQ(lines.size(), 3u);
  lines = list({bar(1, "6X6W", 0, "", "M1"), bar(2, "6X6W", 120, "", "M1")});
  sortaccumulatelines(lines, 99);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].qty, 3);
  EXPECT_EQ(lines[1].taglen, 120);
}

TEST_F(sorttest, linesthatcarrynoweightaredropped) {
  store::barline function = bar(1, "5", 100);
  function.code = "LINE";
  // Each of these lacks something that a weight needs: one is a function line, the others have no
  // pieces, no size or no length. None is kept, but one blank line remains after slot 0, so the
  // list does not become empty.
  auto lines = list({function, bar(0, "5", 100), bar(1, "", 100), bar(1, "5", 0)});
  sortaccumulatelines(lines, 99);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(core::isblanktext(lines[1].szgr));
  EXPECT_EQ(lines[1].qty, 0);
}

TEST_F(sorttest, ordersoftheswitches) {
  // Built anew for each row, because the sort rearranges the list. 6B and 5C have bend type 17,
  // while 6A and 5A are straight, and the digit in these marks is the bar size.
  auto fixture = [] {
    return list({bar(1, "5", 100, "", "5A"), bar(1, "6", 200, "17", "6B"), bar(1, "5", 300, "17", "5C"),
                 bar(1, "6X6W", 120, "", "W"), bar(10, "CHAIR", 0, "", "CH"), bar(1, "6", 50, "", "6A")});
  };
  struct row {
    const char* name;
    std::int16_t mode;
    flag meshfirst, strfirst, sizestrfirst;
    const char* order;
  };
  // Larger sizes come before smaller ones throughout. Bent first gives 6B 5C and then 6A 5A. By
  // size, the pairs stay together and the switch only turns 6B 6A into 6A 6B. With all straight
  // first, 6A and 5A both go ahead of the bent bars.
  const row cases[] = {
      {"bent first, mesh and accessories last", 99, 0, 0, 0, "6B 5C 6A 5A W CH"},
      {"bent first, mesh and accessories first", 99, -1, 0, 0, "CH W 6B 5C 6A 5A"},
      {"by length within size", 96, 0, 0, 0, "6B 6A 5C 5A W CH"},
      {"by size, bent first", 95, 0, 0, 0, "6B 6A 5C 5A W CH"},
      {"by size, straight first", 95, 0, 0, -1, "6A 6B 5A 5C W CH"},
      {"all straight first", 95, 0, -1, 0, "6A 5A 6B 5C W CH"},
  };
  for (const row& c : cases) {
    settings::gs.issortmeshfirst = c.meshfirst;
    settings::gs.issortallstrfirst = c.strfirst;
    settings::gs.issortbysizestrfirst = c.sizestrfirst;
    // A sort can leave switches set, as the DOT sort test shows, so each row starts from cleared
    // ones.
    settings::gs.issortallbentfirst = settings::gs.issortbylengthwithinsize = 0;
    auto lines = fixture();
    sortaccumulatelines(lines, c.mode);
    EXPECT_EQ(marks(lines), c.order) << c.name;
  }
}

TEST_F(sorttest, dotsortordersbythepaddedmarkalone) {
  settings::gs.isdotsort = -1;
  auto lines = list({bar(1, "5", 100, "", "A12"), bar(1, "8", 900, "17", "A3"), bar(1, "4", 50, "", "B1"),
                     bar(1, "6", 10, "", "A100")});
  sortaccumulatelines(lines, 95);
  // The keys are A000003, A000012, A000100 and B000001. Unpadded text would put A100 before A12.
  // Size and length would put the size 8 bar of 900 first and the A100 bar, size 6, second, but
  // they have no say here.
  EXPECT_EQ(marks(lines), "A3 A12 A100 B1");
  EXPECT_EQ(settings::gs.issortbymark, -1);  // the switches DOT sort implies stay set
}

TEST_F(sorttest, varygroupsstandtogether) {
  settings::gs.isvarygroupmessages = -1;
  auto withgroup = [](std::int32_t len, std::int32_t group, const char* mark) {
    store::barline l = bar(1, "5", len, "", mark);
    l.varygroup = group;
    return l;
  };
  // Group 7 holds P and R, and group 9 holds Q. By length Q at 400 would come before R at 300, but
  // R has to follow P, the first line of its group.
  auto lines = list({withgroup(500, 7, "P"), withgroup(400, 9, "Q"), withgroup(300, 7, "R"), bar(1, "5", 250, "", "S")});
  sortaccumulatelines(lines, 95);
  // Lines without a group first, then the groups, each group's lines after its first one.
  EXPECT_EQ(marks(lines), "S P R Q");
  EXPECT_EQ(lines[2].szgr.substr(0, 1), "5");  // the sizes keep their real text
}

TEST_F(sorttest, coatedlinesfirstwhatevertheirsize) {
  settings::gs.issortepoxyfirst = -1;
  store::barline coated = bar(1, "4", 100, "", "C");
  coated.ep = "E";
  // The coated bar has the smallest size and would come last by size alone. The uncoated ones keep
  // the order of falling size, 8 before 6.
  auto lines = list({bar(1, "8", 100, "", "A"), coated, bar(1, "6", 100, "", "B")});
  sortaccumulatelines(lines, 95);
  EXPECT_EQ(marks(lines), "C A B");
}

TEST_F(sorttest, anunknownsizestopsthesortwithoutachange) {
  auto lines = list({bar(1, "5", 100, "", "A"), bar(1, "NOSUCH", 100, "", "B")});
  // A copy, because the sort works on the list it is given.
  const auto before = lines;
  {
    // The dialogs live in a block of their own, so the script is gone before the second sort
    // below, which is expected to show no box.
    testsupport::scripteddialogs dialogs;
    dialogs->expectmsgbox("Must Cancel Sorting; Please Add Item To Your Materials File");
    sortaccumulatelines(lines, 99);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_NE(dialogs->transcripttext().find("Material Not On File: NOSUCH"), std::string::npos)
        << dialogs->transcripttext();
    // The wait cursor has to be taken down on the early way out as well.
    EXPECT_EQ(dialogs->hourglassdepth(), 0);
  }
  ASSERT_EQ(lines.size(), before.size());
  EXPECT_EQ(marks(lines), "A B");
  // With the iron-list setting every size counts as known.
  settings::gs.parmsline302 = -1;
  sortaccumulatelines(lines, 99);
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(sorttest, piecesthatdonotfitstopthesortwithoutachange) {
  store::barline big = bar(100000, "5", 100, "", "A");
  // 100000 * 100000 is 10000000000, beyond the 2147483647 that a 32-bit quantity can hold. The
  // sort must notice this before it changes the line, so both factors are checked to be intact.
  big.req = 100000;
  auto lines = list({big, bar(1, "5", 100, "", "B")});
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Must Cancel Sorting");
  sortaccumulatelines(lines, 99);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(lines[1].qty, 100000);
  EXPECT_EQ(lines[1].req, 100000);
}

TEST_F(sorttest, theanswerofthedialogholdsonlyforthecallthatshowedit) {
  int shown = 0;
  // Stands in for the screen's dialog, counts how often it is asked for and answers with Do NOT
  // Sort.
  functions::sorthooks.showsortoptions = [&] {
    ++shown;
    functions::sortnotchosen = -1;
  };
  auto lines = list({bar(1, "5", 100, "", "A"), bar(1, "5", 100, "", "A"), bar(0, "5", 100)});
  sortaccumulatelines(lines, 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(lines.size(), 4u) << "Do NOT Sort leaves the lines as they are";
  // sortnotchosen is still -1 from the call before, yet the preset sorts: the two equal lines
  // merge to 2 pieces and the line without pieces goes.
  sortaccumulatelines(lines, 99);
  EXPECT_EQ(shown, 1) << "a preset shows no dialog";
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].qty, 2);
  EXPECT_EQ(functions::sortnotchosen, -1) << "still readable after the call";

  functions::sorthooks.showsortoptions = [&] { functions::sortcancelled = -1; };
  // Put back to 0, so that the cancel flag alone has to stop the next call.
  functions::sortnotchosen = 0;
  lines = list({bar(1, "5", 100, "", "A"), bar(1, "5", 100, "", "A")});
  // Mode 100 asks the dialog too. Cancelling keeps the two lines, which a sort would have merged.
  sortaccumulatelines(lines, 100);
  EXPECT_EQ(lines.size(), 3u);

  // Without the screens' dialog the call names what is missing instead of sorting unasked.
  functions::resetsorthooks();
  // With no dialog installed, mode 1 has no answer to act on and must throw.
  EXPECT_THROW(sortaccumulatelines(lines, 1), platform::seamerror);
}

TEST_F(sorttest, variantfoldsthemultipliersonceandputsepoxylast) {
  // The variant needs both the parameter text and the decoded flag for this test.
  setparm(312, "101");
  settings::gs.isvariant101 = -1;
  store::barline estimated = bar(3, "5", 100, "", "A");
  estimated.estmult = 2.0f;
  estimated.plusminus = "-";
  store::barline epoxy = bar(1, "8", 100, "", "B");
  epoxy.ep = "EP";
  auto lines = list({epoxy, estimated});
  sortaccumulatelines(lines, 99);
  ASSERT_EQ(lines.size(), 3u);
  // By size alone the epoxy bar would lead, since 8 is larger than 5; the variant puts it last.
  EXPECT_EQ(marks(lines), "A B");
  // 3 * 2.0 with the minus sign gives -6. Folding the multiplier a second time would double the
  // amount again.
  EXPECT_EQ(lines[1].qty, -6);
}

}  // namespace
