// The prompt tables of the structure-element codes and the storing of answers above 50.
#include "functions/inputs/structurestore.h"

#include "functions/inputs/structureinputs.h"
#include "functions/inputs/structureprompts.h"
#include "functions/functionsfixture.h"

namespace {

using namespace functions;
namespace in = functions::inputs;

class structurestoretest : public functionstest::functionsfixture {};

// The seven codes that have a structure prompt table. in::lineindex is left out on purpose: the
// first test uses it as the code that has none.
constexpr std::int16_t structurecodes[] = {in::beamindex, in::panlindex, in::drprindex, in::colmindex,
                                           in::fconindex, in::stifindex, in::fpadindex};

TEST_F(structurestoretest, tableLabelsByStyle) {
  for (const bool cad : {true, false}) {
    // Flags in the settings are integers with -1 for on and 0 for off, so a bool can't simply be
    // assigned here.
    settings::gs.cadproductmode = cad ? -1 : 0;
    for (const std::int16_t code : structurecodes) {
      promptkinds kinds;
      promptlabels labels;
      ASSERT_TRUE(structureprompttable(code, kinds, labels));
      const std::size_t n = static_cast<std::size_t>(structurequestioncount(code));
      // Row numbers are question numbers and start at 1, with entry 0 only filling the gap, hence
      // n + 1 entries. The assertion must stop the test on a mismatch because the loop below
      // indexes up to n.
      ASSERT_EQ(labels.size(), n + 1);
      // The tables come in two layouts. For these four codes every row is padded to the full
      // prompt width, even a placeholder; the beam, panel and stiffener tables may hold a bare "-"
      // or a short manual reference and end in an empty row.
      const bool padded = code == in::fconindex || code == in::fpadindex || code == in::colmindex ||
                          code == in::drprindex;
      for (std::size_t q = 1; q <= n; ++q) {
        const std::string& l = labels[q];
        if (padded) {
          // A full prompt is 19 characters of text followed by ": ", 21 in all. "Footing Width"
          // has 13 characters, so six spaces follow before the colon.
          EXPECT_EQ(l.size(), 21u) << code << " row " << q << " '" << l << "'";
          EXPECT_EQ(l.substr(19), ": ") << code << " row " << q;
        } else if (q == n) {
          EXPECT_EQ(l, "") << code;
        } else if (l != "-" && l != "See Manl. 6.75") {
          EXPECT_EQ(l.size(), 21u) << code << " row " << q << " '" << l << "'";
          EXPECT_EQ(l.substr(19), ": ") << code << " row " << q;
        }
        EXPECT_GE(kinds[q], 0);
        EXPECT_LE(kinds[q], 4);
      }
      // The draw-choice row depends on the mode. With CAD on it shows the 21-character choice
      // text, and with CAD off it turns into a placeholder in the layout of its table. Its kind
      // stays numeric either way.
      const auto draw = static_cast<std::size_t>(drawchoicequestion(code));
      EXPECT_EQ(kinds[draw], in::numbertype) << code;
      const std::string drawn = cad ? "1=draw, 2=bars also: " : padded ? core::padright("-", 19) + ": " : "-";
      EXPECT_EQ(labels[draw], drawn) << code;
    }
  }
  promptkinds kinds;
  promptlabels labels;
  // A code without a table is reported by the return value, and the label list stays empty instead
  // of receiving partial rows.
  EXPECT_FALSE(structureprompttable(in::lineindex, kinds, labels));
  EXPECT_TRUE(labels.empty());
}

TEST_F(structurestoretest, tableRowsAndKinds) {
  struct row {
    std::int16_t code;
    int q;
    const char* label;
    std::int16_t kind;
  };
  // Sample rows pin the wording and kind of single questions, so a row inserted or dropped in a
  // table shows up as a shift. Row 75 shows both layouts: the footing label is 19 spaces plus ":
  // ", the panel label is empty.
  const row rows[] = {
      {in::fconindex, 3, "Footing Width      : ", in::lengthtype},
      {in::fconindex, 2, "Footing ID number  : ", in::textcodetype},
      {in::fconindex, 47, "D dim 8\"def OVERRID: ", in::lengthtype},
      {in::fconindex, 48, "Non-std grade ex 75: ", in::textcodetype},
      {in::fconindex, 54, "Keywy bars Cont  SZ: ", in::sizetype},
      {in::fconindex, 73, "See Manl. 6.70-6.72: ", in::lengthtype},
      {in::fconindex, 5, "-                  : ", in::lengthtype},
      {in::fconindex, 75, "                   : ", in::lengthtype},
      {in::fpadindex, 1, "Name, ex A or F4,0 : ", in::textcodetype},
      {in::fpadindex, 32, "D dim 8\"def OVERRID: ", in::lengthtype},
      {in::colmindex, 51, "W-beam Designation : ", in::texttype},
      {in::colmindex, 52, "W-beam VB Clr Dist : ", in::lengthtype},
      {in::colmindex, 34, "Tie Typ/Arrang CODE: ", in::textcodetype},
      {in::colmindex, 74, "See Manual 6.60+.61: ", in::lengthtype},
      {in::drprindex, 40, "C.B. Top Hk 90 180 : ", in::numbertype},
      {in::drprindex, 28, "TPhk 90 91 180 181 : ", in::numbertype},
      {in::drprindex, 50, "-                  : ", in::numbertype},
      {in::drprindex, 53, "T: 1-3,3A/B,4,12,99: ", in::texttype},
      {in::drprindex, 65, "Non-std grade ex 75: ", in::textcodetype},
      {in::beamindex, 30, "     Beam ID number: ", in::textcodetype},
      {in::beamindex, 73, "Span#13 Rt Supp Wid: ", in::lengthtype},
      {in::beamindex, 74, "See Manual 6.45    : ", in::lengthtype},
      {in::stifindex, 20, "#4 STIF Width      : ", in::lengthtype},
      {in::stifindex, 19, "#4 V QTY bars/layer: ", in::numbertype},
      {in::stifindex, 48, "See Manl. 6.75", in::lengthtype},
      {in::panlindex, 30, "-", in::numbertype},
      {in::panlindex, 58, "Panel ID number    : ", in::textcodetype},
      {in::panlindex, 63, "#5 Opg. Width      : ", in::lengthtype},
      {in::panlindex, 69, "#6 Dist from RIGHT : ", in::lengthtype},
      {in::panlindex, 75, "", in::lengthtype},
  };
  for (const row& r : rows) {
    promptkinds kinds;
    promptlabels labels;
    ASSERT_TRUE(structureprompttable(r.code, kinds, labels));
    EXPECT_EQ(labels[static_cast<std::size_t>(r.q)], r.label) << r.code << " row " << r.q;
    EXPECT_EQ(kinds[static_cast<std::size_t>(r.q)], r.kind) << r.code << " row " << r.q;
  }
}

TEST_F(structurestoretest, panelZonesSwitchTheirPromptsAndTheStoredSwitch) {
  promptkinds kinds;
  promptlabels labels;
  structureprompttable(in::panlindex, kinds, labels);
  store::barline line;
  // A value stored beforehand, which must survive every change of the switch in dim[9].
  line.dim[1] = 480;
  // The answer is reduced to a 0 or 1 switch: "3" is stored as 1, and an empty answer as 0. The
  // list ends with "1", so the line goes on to the later storage checks with zones switched on.
  for (auto [typed, stored] : {std::pair{"3", 1}, std::pair{"0", 0}, std::pair{"", 0}, std::pair{"1", 1}}) {
    ASSERT_TRUE(storestructureinput(line, in::panlindex, 62, in::numbertype, typed).ok);
    EXPECT_EQ(line.dim[9], stored) << typed;
    // The labels are rewritten in place for the stored switch, so the same vector has to follow it
    // in both directions. The kinds aren't passed in, and row 63 therefore keeps its kind while
    // its wording changes.
    panelprompts2(labels, line.dim[9] == 1);
    EXPECT_EQ(labels[63], stored ? "#1 ZONE WIDTH      : " : "#5 Opg. Width      : ") << typed;
    EXPECT_EQ(labels[70], stored ? "Zone Dist from LEFT: " : "#6 Dist from Botm  : ");
    EXPECT_EQ(kinds[63], 0);
  }
  EXPECT_EQ(line.dim[1], 480) << "the stored openings or zones stay";

  // The other panel storages: comment fields, the grade in dimension 12, rows 63 to 70.
  ASSERT_TRUE(storestructureinput(line, in::panlindex, 58, in::textcodetype, "P12A").ok);
  ASSERT_TRUE(storestructureinput(line, in::panlindex, 57, in::numbertype, "23").ok);
  ASSERT_TRUE(storestructureinput(line, in::panlindex, 59, in::textcodetype, "60").ok);
  ASSERT_TRUE(storestructureinput(line, in::panlindex, 70, in::lengthtype, "2-00").ok);
  // Two six-character fields lie side by side from position 37: row 57 fills the first with "23"
  // and row 58 the second with "P12A". Row 58 was stored first, so writing one field must leave
  // its neighbour alone.
  EXPECT_EQ(core::mid(line.commentexpanded, 37, 12), "23    P12A  ");
  EXPECT_EQ(line.dim[12], core::encodecharcodes("60"));
  // Imperial lengths are held in quarter-inches, 48 to the foot, so "2-00" is 2 * 48 = 96.
  EXPECT_EQ(line.dim[8], 96);
  // A refused grade must leave the earlier one in place, so dim[12] still decodes to "60"
  // afterwards.
  EXPECT_FALSE(storestructureinput(line, in::panlindex, 59, in::textcodetype, "GR60X").ok);
  EXPECT_EQ(line.dim[12], core::encodecharcodes("60"));
}

TEST_F(structurestoretest, packedBeamRowsKeepTheOtherHalf) {
  store::barline line;
  const std::int16_t B = in::beamindex;
  // Two rows share one number: row 52 counts in units of 10000 and row 51 takes the four digits
  // below. 20 ft is 960 and 1 ft is 48, which gives 960 * 10000 + 48 = 9600048. Changing row 51 to
  // 1-04, or 64, must replace only the low digits.
  ASSERT_TRUE(storestructureinput(line, B, 52, in::lengthtype, "20").ok);
  ASSERT_TRUE(storestructureinput(line, B, 51, in::lengthtype, "1-00").ok);
  EXPECT_EQ(line.dim[1], 9600048);
  ASSERT_TRUE(storestructureinput(line, B, 51, in::lengthtype, "1-04").ok);
  EXPECT_EQ(line.dim[1], 9600064);
  EXPECT_EQ(beamspanrow(line, 52), 960);
  EXPECT_EQ(beamspanrow(line, 51), 64);
  // The upper part is 7 and the lower part 0. Storing six inches, 24 quarter-inches, in the lower
  // part gives 70024 with the 7 intact.
  line.dim[12] = 70000;
  ASSERT_TRUE(storestructureinput(line, B, 73, in::lengthtype, "0-06").ok);
  EXPECT_EQ(line.dim[12], 70024);

  // A part too long for its half would change another span: refused, naming the span.
  struct row {
    bool metric;
    int q;
    const char* typed;
    const char* named;
  };
  // The low part holds four digits, so 10000 would carry into the clear span and -100 would borrow
  // from it. In the high part 4500 ft is 216000, and times 10000 that passes the 32-bit limit of
  // 2147483647. 214748 is refused as well, since 2147480000 leaves no room for a low part of 9999.
  for (const row& r : {row{true, 51, "10000", "Span 2 right support width"},
                       row{true, 53, "-100", "Span 3 right support width"},
                       row{false, 52, "4500", "Span 3 clear span"},
                       row{true, 52, "214748", "Span 3 clear span"}}) {
    settings::gs.isimperiallengths = r.metric ? 0 : -1;
    settings::gs.ismetriclengths = r.metric ? -1 : 0;
    // Each case works on its own copy, so the comparison of all dimensions with the untouched line
    // proves that a refusal writes nothing.
    store::barline beam = line;
    const in::storeresult res = storestructureinput(beam, B, r.q, in::lengthtype, r.typed);
    EXPECT_FALSE(res.ok) << r.typed;
    EXPECT_NE(res.message.find(r.named), std::string::npos) << res.message;
    EXPECT_EQ(beam.dim, line.dim) << r.typed;
  }
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  // The largest clear span accepted: 214747 * 10000 + 9999 = 2147479999 still fits in 32 bits. The
  // support width of 64 stored earlier has to survive next to it.
  ASSERT_TRUE(storestructureinput(line, B, 52, in::lengthtype, "214747").ok);
  EXPECT_EQ(beamspanrow(line, 52), 214747);
  EXPECT_EQ(beamspanrow(line, 51), 64);
}

TEST_F(structurestoretest, questionsWithoutStorageAreDropped) {
  store::barline line;
  // A non-blank comment of one character makes any write visible, including mere padding to the
  // fixed width.
  line.commentexpanded = "x";
  const store::barline before = line;
  struct row {
    std::int16_t code;
    int q;
  };
  for (const row r : {row{in::colmindex, 60}, row{in::colmindex, 50}, row{in::colmindex, 74},
                      row{in::fconindex, 62}, row{in::beamindex, 74}, row{in::panlindex, 60},
                      row{in::drprindex, 66}, row{in::stifindex, 50}, row{in::beamindex, 75}}) {
    // An answer to a question without storage counts as success, not as a refusal. The caller gets
    // ok, while dimensions, inputs and comment stay as they were.
    EXPECT_TRUE(storestructureinput(line, r.code, r.q, in::lengthtype, "12").ok);
    EXPECT_EQ(line.dim, before.dim) << r.code << " " << r.q;
    EXPECT_EQ(line.dfinputs, before.dfinputs) << r.code << " " << r.q;
    EXPECT_EQ(line.commentexpanded, before.commentexpanded) << r.code << " " << r.q;
  }
  // The first text field written makes the comment exactly 50 characters.
  ASSERT_TRUE(storestructureinput(line, in::fconindex, 52, in::lengthtype, "1-00").ok);
  // The text field of footing row 52 starts at position 7, so the "x" in position 1 remains in
  // front of it.
  EXPECT_EQ(line.commentexpanded, core::padright("x     1-00", 50));
}

TEST_F(structurestoretest, drawChoiceOnceDrawnIsKept) {
  struct row {
    std::int16_t code;
    std::int32_t value;
    const char* label;
  };
  // A negative value stands for a choice already drawn, -1 without bars and -2 with them, and has
  // a label for each element. A positive 2 is only a request and gives an empty label.
  for (const row& r : {row{in::beamindex, -2, "Draw Beam and Bars : "}, row{in::beamindex, -1, "Draw Beam Only  : "},
                       row{in::panlindex, -1, "Draw Panel Only : "}, row{in::fpadindex, -2, "Draw Footing + Bars: "},
                       row{in::colmindex, -1, "Draw Column  Only  : "}, row{in::stifindex, -2, "Draw Stiffener+Bars: "},
                       row{in::drprindex, -2, "Draw Dr Pier + Bars: "}, row{in::beamindex, 2, ""}})
    EXPECT_EQ(drawchoicelabel(r.code, r.value), r.label) << r.code << " " << r.value;
  EXPECT_EQ(drawchoicequestion(in::panlindex), 47);
  // Question numbers start at 1, so 0 means that the code has no draw choice.
  EXPECT_EQ(drawchoicequestion(in::lineindex), 0);

  store::barline line;
  ASSERT_TRUE(storestructureinput(line, in::beamindex, 49, in::numbertype, "2").ok);
  EXPECT_EQ(line.dfinputs[49], 2);
  EXPECT_FALSE(drawchoicekept(line, in::beamindex));
  // Once the input is negative, typing a new choice still returns ok but changes nothing: "0"
  // leaves -2 standing. While it was a positive 2 the choice was not yet kept.
  line.dfinputs[49] = -2;
  EXPECT_TRUE(drawchoicekept(line, in::beamindex));
  ASSERT_TRUE(storestructureinput(line, in::beamindex, 49, in::numbertype, "0").ok);
  EXPECT_EQ(line.dfinputs[49], -2);
  // The same rule holds for panels, whose draw choice sits in input 47 instead of the beam's 49.
  line.dfinputs[47] = -1;
  ASSERT_TRUE(storestructureinput(line, in::panlindex, 47, in::numbertype, "0").ok);
  EXPECT_EQ(line.dfinputs[47], -1);
}

}  // namespace
