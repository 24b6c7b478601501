/*
 * Holds the packed byte layout of bar lines, job records and release records to fixed offsets and
 * widths, and pins down which records count as blank. Layout tests pack a record and compare raw
 * bytes; round-trip tests unpack those bytes and pack them again, since text comes back padded to
 * its width and so differs from what was assigned. Later tests work on vectors whose slot 0 is
 * unused, so a last-used index of 0 means none. The blank-line check goes through a process-wide
 * hook table, so the test that installs a hook has to reset it before it ends.
 */
#include "store/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/text.h"
#include "store/hooks.h"

namespace {

using store::barline;
using store::jobrecord;
using store::releaserecord;

// Copies the four bytes out instead of casting the pointer, because table entries lie at offsets
// such as 826 that are not multiples of four. The value is read in the machine's own byte order.
std::int32_t i32at(const std::string& b, std::size_t off) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
std::int16_t i16at(const std::string& b, std::size_t off) {
  std::int16_t v = 0;
  std::memcpy(&v, b.data() + off, 2);
  return v;
}

// A field is set in each record before clearing, so the test fails if the clear functions leave
// old text behind. Cleared text must pack as NULs, not as the blanks that pad assigned text.
TEST(RecordLayout, ClearedRecordsPackToTheirSizeInZeroBytes) {
  barline l;
  l.mark = "A1";
  store::clearbarline(l);
  jobrecord j;
  j.jobname = "X";
  store::clearjobrecord(j);
  releaserecord r;
  r.grade = "60";
  store::clearreleaserecord(r);
  for (const std::string& b : {store::packbarline(l), store::packjobrecord(j),
                               store::packreleaserecord(r)}) {
    // An empty string would pass this search too, which is why the exact sizes are checked
    // afterwards.
    EXPECT_EQ(b.find_first_not_of('\0'), std::string::npos);
  }
  EXPECT_EQ(store::packbarline(l).size(), 500u);
  EXPECT_EQ(store::packjobrecord(j).size(), 1000u);
  EXPECT_EQ(store::packreleaserecord(r).size(), 693u);
}

// One field set to a known value lands at its offset, at both ends and at the places where a
// slip in field order would show.
struct placed {
  const char* what;
  // Builds its own fresh record on each call, so a row never sees a field set by another row.
  std::function<std::string()> pack;
  std::size_t offset;
  std::string bytes;  // the expected bytes at the offset
};

// Takes the bytes as the machine holds them, so the expected values are little-endian only on a
// little-endian machine. The literal bytes for 1.0f in the table below do pin that order.
std::string le32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string le16(std::int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

TEST(RecordLayout, FieldsLieAtTheirOffsets) {
  // Array offsets follow from the start of the array: dim[12] is 106 + 12 * 4 = 154, and
  // dfinputs[49] is 176 + 49 * 4 = 372. The pounds tables run down the rows of one column before
  // the next column starts, with both indexes from 1, so a job's (20,3) is 590 + ((3 - 1) * 20 +
  // 19) * 4 = 826.
  const std::vector<placed> cases = {
      {"barline.fab", [] { barline l; l.fab = "T"; return store::packbarline(l); }, 0, "T "},
      {"barline.req", [] { barline l; l.req = 7; return store::packbarline(l); }, 24, le32(7)},
      {"barline.plusminus", [] { barline l; l.plusminus = "-"; return store::packbarline(l); }, 36, "-"},
      {"barline.dim[1]", [] { barline l; l.dim[1] = 48; return store::packbarline(l); }, 110, le32(48)},
      {"barline.dim[12]", [] { barline l; l.dim[12] = -3; return store::packbarline(l); }, 154, le32(-3)},
      {"barline.markexists", [] { barline l; l.markexists = "Y"; return store::packbarline(l); }, 158, "Y"},
      {"barline.dfinputs[49]", [] { barline l; l.dfinputs[49] = 99; return store::packbarline(l); }, 372, le32(99)},
      {"barline.noteonnextline", [] { barline l; l.noteonnextline = -1; return store::packbarline(l); }, 376, le16(-1)},
      {"barline.holddims", [] { barline l; l.holddims = -305; return store::packbarline(l); }, 392, le16(-305)},
      {"barline.estmult", [] { barline l; l.estmult = 1.0f; return store::packbarline(l); }, 442, std::string("\x00\x00\x80\x3f", 4)},
      {"barline.commentexpanded", [] { barline l; l.commentexpanded = std::string(49, 'x') + "Z"; return store::packbarline(l); }, 499, "Z"},
      {"jobrecord.jobnumber", [] { jobrecord j; j.jobnumber = "1234"; return store::packjobrecord(j); }, 0, "1234    "},
      {"jobrecord.enotes[10]", [] { jobrecord j; j.enotes[10] = "last"; return store::packjobrecord(j); }, 560, "last"},
      {"jobrecord.lbstable(1,1)", [] { jobrecord j; j.lbstable[1][1] = 11; return store::packjobrecord(j); }, 590, le32(11)},
      {"jobrecord.lbstable(20,3)", [] { jobrecord j; j.lbstable[20][3] = 2003; return store::packjobrecord(j); }, 826, le32(2003)},
      {"jobrecord.lbstable(20,4)", [] { jobrecord j; j.lbstable[20][4] = 2004; return store::packjobrecord(j); }, 906, le32(2004)},
      {"jobrecord.writemarker", [] { jobrecord j; j.writemarker = 2468; return store::packjobrecord(j); }, 937, le16(2468)},
      {"jobrecord.jobcomparetothises", [] { jobrecord j; j.jobcomparetothises = "E1"; return store::packjobrecord(j); }, 957, "E1      "},
      {"jobrecord.reserved2", [] { jobrecord j; j.reserved2 = std::string(31, '\0') + "R"; return store::packjobrecord(j); }, 999, "R"},
      {"releaserecord.jobnumber", [] { releaserecord r; r.jobnumber = "1234"; return store::packreleaserecord(r); }, 0, "1234    "},
      {"releaserecord.note[1]", [] { releaserecord r; r.note[1] = "n1"; return store::packreleaserecord(r); }, 133, "n1 "},
      {"releaserecord.lbstable(1,1)", [] { releaserecord r; r.lbstable[1][1] = 5; return store::packreleaserecord(r); }, 283, le32(5)},
      {"releaserecord.lbstable(2,1)", [] { releaserecord r; r.lbstable[2][1] = 6; return store::packreleaserecord(r); }, 287, le32(6)},
      {"releaserecord.releasenumber", [] { releaserecord r; r.releasenumber = "1234-01"; return store::packreleaserecord(r); }, 638, "1234-01     "},
      {"releaserecord.epoxytotallbsshipp", [] { releaserecord r; r.epoxytotallbsshipp = 77; return store::packreleaserecord(r); }, 661, le32(77)},
      {"releaserecord.reserved", [] { releaserecord r; r.reserved = std::string(27, '\0') + "R"; return store::packreleaserecord(r); }, 692, "R"},
  };
  for (const auto& c : cases) {
    const std::string b = c.pack();
    // substr throws when the offset is past the end, so a record packed too short is reported here
    // under its field name instead. Being an ASSERT, it also ends the loop at that row.
    ASSERT_GE(b.size(), c.offset + c.bytes.size()) << c.what;
    EXPECT_EQ(b.substr(c.offset, c.bytes.size()), c.bytes) << c.what;
  }
}

// Gives text as a packed field holds it: cut to w characters or filled with blanks on the right,
// so txt("T", 2) is "T ".
std::string txt(const std::string& s, std::size_t w) {
  std::string t = s.substr(0, w);
  t.resize(w, ' ');
  return t;
}
std::string lef32(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// One run of expected bytes. A whole array may be a single run, as the dimensions and pounds
// tables are below.
struct at {
  std::size_t offset;
  std::string bytes;
};

// Every field given a value of its own, so that two neighbours of the same width and type
// exchanged in the packing order show at their offsets. The entries cover each record whole.
void expectlayout(const std::string& b, const std::vector<at>& fields, std::size_t size) {
  // A wrong size leaves only this helper; the calling test still goes on to its round-trip check.
  ASSERT_EQ(b.size(), size);
  // Holds where the previous run ended. The runs must therefore be listed in ascending offset
  // order, the first at 0.
  std::size_t next = 0;
  for (const auto& f : fields) {
    EXPECT_EQ(f.offset, next) << "gap or overlap before offset " << f.offset;
    EXPECT_EQ(b.substr(f.offset, f.bytes.size()), f.bytes) << "field at offset " << f.offset;
    next = f.offset + f.bytes.size();
  }
  // The last run has to end exactly at the record's size, or trailing bytes would go unchecked.
  EXPECT_EQ(next, size);
}

// The integers are all different: 101 to 118 for single fields, 200 to 212 for dim and 300 to 349
// for dfinputs, with -305 for holddims. Two swapped fields therefore cannot cancel out.
TEST(RecordLayout, EveryBarLineField) {
  barline l;
  l.fab = "T"; l.lab = "L"; l.ep = "E"; l.adde = "C1"; l.structure = "WALL";
  l.req = 101; l.line = 102; l.code = "GRID"; l.plusminus = "-"; l.times = 103; l.qty = 104;
  l.szgr = "5GR60"; l.taglen = 105; l.cutlen = 106; l.mark = "5A01"; l.typ = "17";
  l.comment = "NOTE";
  for (int i = 0; i <= 12; ++i) l.dim[i] = 200 + i;
  l.markexists = "M"; l.varygroup = 107; l.k9 = 108; l.rccode = "R"; l.rcshoplen = 109;
  l.lineweightlbs = 110;
  for (int i = 0; i < 50; ++i) l.dfinputs[i] = 300 + i;
  l.noteonnextline = 111; l.taglenentered = 112; l.cutlenentered = 113; l.callno = 114;
  l.functiongroup = 115; l.calloutondrawing = 116; l.relindex = 117; l.holddims = -305;
  l.acclbs = 118; l.accunits = "EA"; l.accdesc = "CHAIRS"; l.cadentityhandle = "1F3A";
  l.cadautolabelfcnco = "Y"; l.estmult = 1.5f; l.detlabel = "R1"; l.commentexpanded = "LONG";
  std::string dims, inputs;
  // All 13 dimensions count, index 0 included: 106 + 13 * 4 = 158, where markexists begins.
  for (int i = 0; i <= 12; ++i) dims += le32(200 + i);
  for (int i = 0; i < 50; ++i) inputs += le32(300 + i);
  const std::vector<at> fields = {
      {0, txt("T", 2)},     {2, txt("L", 2)},       {4, txt("E", 2)},      {6, txt("C1", 3)},
      {9, txt("WALL", 15)}, {24, le32(101)},        {28, le32(102)},       {32, "GRID"},
      {36, "-"},            {37, le32(103)},        {41, le32(104)},       {45, txt("5GR60", 12)},
      {57, le32(105)},      {61, le32(106)},        {65, txt("5A01", 8)},  {73, txt("17", 3)},
      {76, txt("NOTE", 30)}, {106, dims},           {158, "M"},            {159, le32(107)},
      {163, le32(108)},     {167, "R"},             {168, le32(109)},      {172, le32(110)},
      {176, inputs},        {376, le16(111)},       {378, le16(112)},      {380, le16(113)},
      {382, le16(114)},     {384, le16(115)},       {386, le16(116)},      {388, le32(117)},
      {392, le16(-305)},    {394, le32(118)},       {398, txt("EA", 5)},   {403, txt("CHAIRS", 30)},
      {433, txt("1F3A", 8)}, {441, "Y"},            {442, lef32(1.5f)},    {446, txt("R1", 4)},
      {450, txt("LONG", 50)},
  };
  const std::string b = store::packbarline(l);
  expectlayout(b, fields, 500);
  // Compares bytes rather than fields, because "T" in the line returns as "T " once it has been
  // packed and unpacked.
  EXPECT_EQ(store::packbarline(store::unpackbarline(b)), b);
}

TEST(RecordLayout, EveryJobField) {
  jobrecord j;
  j.jobnumber = "J1"; j.jobname = "NAME"; j.customer = "CUST"; j.szish = "S"; j.lenim = "M";
  j.contracttons = 501; j.startdate = "01/02/03"; j.biddate = "04/05/06"; j.location1 = "LOC1";
  j.location2 = "LOC2"; j.citystzip = "CITY"; j.pojobno = "PO"; j.phoneno = "PHONE";
  j.dot = "DOT"; j.idno = "ID"; j.inspectedby = "INSP"; j.contact = "CONT"; j.fabrule = "RULE";
  std::string notes, table;
  // Notes are numbered from 1. Ten of 30 characters fill 290 to 590 exactly, so slot 0 of the
  // array has no place in the record.
  for (int i = 1; i <= 10; ++i) {
    j.enotes[i] = "N" + std::to_string(i);
    notes += txt(j.enotes[i], 30);
  }
  // The column is the outer loop because expected bytes are appended in disk order. Entry (2,1),
  // worth 21, comes straight after (1,1), worth 11; swapping the loops would put (1,2), worth 12,
  // there instead.
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 20; ++r) {
      j.lbstable[r][c] = r * 10 + c;
      table += le32(r * 10 + c);
    }
  j.customerjobno = "CJ"; j.highestloadnumber = 502; j.loadcolor = "RED"; j.companyindex = 503;
  j.writemarker = 2468; j.recordcount = 504; j.jobcolor = "BLUE"; j.muswitch = "U";
  j.mtrrequired = "Y"; j.jobscrap = "3.5"; j.roundtaglenroundcu = "Q"; j.jobcomparetothises = "E7";
  // The reserved bytes get values other than NUL, so that dropping them while packing or unpacking
  // would show.
  j.reserved1 = "abc"; j.reserved2 = std::string(32, '\x07');
  const std::vector<at> fields = {
      {0, txt("J1", 8)},       {8, txt("NAME", 25)},  {33, txt("CUST", 25)},  {58, "S"},
      {59, "M"},               {60, le32(501)},       {64, "01/02/03"},       {72, "04/05/06"},
      {80, txt("LOC1", 30)},   {110, txt("LOC2", 30)}, {140, txt("CITY", 30)}, {170, txt("PO", 15)},
      {185, txt("PHONE", 15)}, {200, txt("DOT", 15)}, {215, txt("ID", 15)},   {230, txt("INSP", 15)},
      {245, txt("CONT", 15)},  {260, txt("RULE", 30)}, {290, notes},          {590, table},
      {910, txt("CJ", 15)},    {925, le16(502)},      {927, txt("RED", 8)},   {935, le16(503)},
      {937, le16(2468)},       {939, le16(504)},      {941, txt("BLUE", 8)},  {949, "U"},
      {950, "Y"},              {951, txt("3.5", 5)},  {956, "Q"},             {957, txt("E7", 8)},
      {965, "abc"},            {968, std::string(32, '\x07')},
  };
  const std::string b = store::packjobrecord(j);
  expectlayout(b, fields, 1000);
  EXPECT_EQ(store::packjobrecord(store::unpackjobrecord(b)), b);
}

// Same scheme as the job record, with narrower notes: ten of 15 characters run from 133 to 283,
// then 80 table entries of four bytes run to 603.
TEST(RecordLayout, EveryReleaseField) {
  releaserecord r;
  r.jobnumber = "J1"; r.materialusage = "USAGE"; r.matcode = "E"; r.grade = "60";
  r.datetagged = "01/01/01"; r.dwgno = "DWG"; r.revision = "REV"; r.orderno = "ORD";
  r.dateordered = "02/02/02"; r.datetodeliver = "03/03/03"; r.datetofab = "04/04/04";
  r.fablocation = "YARD"; r.fabinfo = "INFO"; r.inputby = "AB";
  std::string notes, table;
  for (int i = 1; i <= 10; ++i) {
    r.note[i] = "n" + std::to_string(i);
    notes += txt(r.note[i], 15);
  }
  for (int c = 1; c <= 4; ++c)
    for (int w = 1; w <= 20; ++w) {
      r.lbstable[w][c] = w * 10 + c;
      table += le32(w * 10 + c);
    }
  r.relcolor = "GREEN"; r.shipperno = "SH"; r.relsymbol = "S"; r.oldloadno = "7";
  r.lasttagnumber = 601; r.reldescriptor = "D"; r.relbiditem = "BID"; r.releasenumber = "J1-01";
  r.shipperloadno = "12"; r.lightbenttotallbs = 602; r.epoxytotallbs = 603;
  r.epoxytotallbsshipp = 604; r.reserved = std::string(28, '\x09');
  const std::vector<at> fields = {
      {0, txt("J1", 8)},     {8, txt("USAGE", 30)},  {38, txt("E", 2)},       {40, txt("60", 4)},
      {44, "01/01/01"},      {52, txt("DWG", 8)},    {60, txt("REV", 8)},     {68, txt("ORD", 8)},
      {76, "02/02/02"},      {84, "03/03/03"},       {92, "04/04/04"},        {100, txt("YARD", 10)},
      {110, txt("INFO", 20)}, {130, txt("AB", 3)},   {133, notes},            {283, table},
      {603, txt("GREEN", 8)}, {611, txt("SH", 8)},   {619, txt("S", 2)},      {621, txt("7", 2)},
      {623, le16(601)},      {625, txt("D", 3)},     {628, txt("BID", 10)},   {638, txt("J1-01", 12)},
      {650, txt("12", 3)},   {653, le32(602)},       {657, le32(603)},        {661, le32(604)},
      {665, std::string(28, '\x09')},
  };
  // Unlike the other two sizes, 693 is not a round number and not a multiple of four; the fields
  // lie end to end without alignment padding.
  const std::string b = store::packreleaserecord(r);
  expectlayout(b, fields, 693);
  EXPECT_EQ(store::packreleaserecord(store::unpackreleaserecord(b)), b);
}

// Reserved fields are filled with NULs where ordinary text gets blanks. Sharing the text padding
// would change bytes that a cleared record holds as zeros.
TEST(RecordLayout, ShortReservedBytesArePaddedWithNuls) {
  jobrecord j;
  j.reserved2 = "x";
  // With no length given, substr runs to the end of the record, so this also shows that reserved2
  // is the last field and is 32 bytes wide.
  EXPECT_EQ(store::packjobrecord(j).substr(968), "x" + std::string(31, '\0'));
  releaserecord r;
  r.reserved.clear();
  EXPECT_EQ(store::packreleaserecord(r).substr(665), std::string(28, '\0'));
}

// A line with all its fields assigned, negative numbers among them, shared by the round-trip,
// short-buffer and line-in-use tests. Those tests rely on particular values here, such as qty -40
// and dfinputs[49] = 49 - 25 = 24.
barline fulline() {
  barline l;
  l.fab = "T";
  l.lab = "L1";
  l.ep = "E";
  l.adde = "12";
  l.structure = "WALL W1";
  l.req = 2;
  l.line = 15;
  l.code = "GRID";
  l.plusminus = "-";
  l.times = 3;
  l.qty = -40;
  l.szgr = "5 GR60";
  l.taglen = 1234;
  l.cutlen = 1260;
  l.mark = "5A01";
  l.typ = "17";
  l.comment = "TOP BARS";
  for (int i = 0; i <= 12; ++i) l.dim[i] = i * 10;
  l.markexists = "Y";
  l.varygroup = 4;
  l.k9 = 9;
  l.rccode = "R";
  l.rcshoplen = 480;
  l.lineweightlbs = 350;
  for (int i = 0; i < 50; ++i) l.dfinputs[i] = i - 25;
  l.noteonnextline = -1;
  l.taglenentered = -1;
  l.cutlenentered = 0;
  l.callno = 3;
  l.functiongroup = 8;
  l.calloutondrawing = 1;
  l.relindex = 2;
  l.holddims = 305;
  l.acclbs = 12;
  l.accunits = "EA";
  l.accdesc = "CHAIRS";
  l.cadentityhandle = "1F3A";
  l.cadautolabelfcnco = "Y";
  l.estmult = 1.25f;
  l.detlabel = "R1";
  l.commentexpanded = "TOP BARS EACH WAY";
  return l;
}

TEST(BarLineRecord, RoundTripKeepsEveryField) {
  const std::string b = store::packbarline(fulline());
  const barline back = store::unpackbarline(b);
  EXPECT_EQ(store::packbarline(back), b);
  // Unpacking keeps the padding: six characters in a field of twelve come back with six blanks, so
  // callers comparing text must allow for them.
  EXPECT_EQ(back.szgr, "5 GR60      ");
  EXPECT_EQ(back.dim[12], 120);
  EXPECT_EQ(back.dfinputs[49], 24);
  EXPECT_FLOAT_EQ(back.estmult, 1.25f);
  EXPECT_EQ(back.holddims, 305);
}

TEST(BarLineRecord, TextIsCutOrPaddedAndClearedTextStaysNul) {
  barline l;
  l.mark = "ABCDEFGHIJK";  // longer than 8
  l.fab = "T";
  const std::string b = store::packbarline(l);
  // Eleven characters go into a field of eight, and the last three are dropped without an error.
  EXPECT_EQ(b.substr(65, 8), "ABCDEFGH");
  // typ starts where mark ends, at 65 + 8 = 73, so NULs here also show that the cut text did not
  // spill over.
  EXPECT_EQ(b.substr(73, 3), std::string(3, '\0'));  // typ never assigned
  EXPECT_EQ(store::unpackbarline(b).typ, std::string(3, '\0'));

  // Another writer's NUL padding reads as the same value as blank padding.
  std::string nulpadded = b;
  // The explicit length of 8 is needed because a string built from the literal alone would stop at
  // the first NUL, and replace would then shorten the record and shift the fields behind it.
  nulpadded.replace(65, 8, std::string("A1\0\0\0\0\0\0", 8));
  const barline fromnul = store::unpackbarline(nulpadded);
  EXPECT_EQ(core::trimvariant(fromnul.mark), "A1");
  // The comparison returns nonzero for a match, the opposite of strcmp.
  EXPECT_NE(core::sametextignorecase(fromnul.mark, "A1      "), 0);
}

TEST(BarLineRecord, ShortOrJunkBufferUnpacksToShowableFields) {
  // The cut falls inside comment, which starts at 76 and keeps 24 of its 30 bytes. Fields before
  // it are intact, and those after it have no bytes at all.
  std::string b = store::packbarline(fulline()).substr(0, 100);
  barline l = store::unpackbarline(b);
  EXPECT_EQ(l.qty, -40);
  EXPECT_EQ(l.comment.size(), 30u);  // cut in the middle: padded to its width
  EXPECT_EQ(l.dfinputs[49], 0);
  // Text with no bytes left reads as blanks and missing numbers read as 0, so a short buffer is
  // not an error and leaves no field at an odd width.
  EXPECT_EQ(l.commentexpanded, std::string(50, ' '));

  std::string junk(500, '\xff');  // estmult bytes form a NaN
  l = store::unpackbarline(junk);
  // A NaN is not equal even to itself and would spread through later arithmetic, so unpacking
  // turns it into 0. Integers are taken as they are: all bits set is -1.
  EXPECT_EQ(l.estmult, 0.0f);
  EXPECT_EQ(l.qty, -1);
}

// Reading into a line already in use (texts of other lengths, as code assigns them), from the
// middle of a buffer of several lines, gives exactly the line the bytes hold.
TEST(BarLineRecord, UnpackIntoALineInUseTakesTheBytesWhole) {
  // The second line differs from the first in mark and dim[1], so reading from the wrong start
  // would show.
  barline second = fulline();
  second.mark = "Z9";
  second.dim[1] = 7;
  const std::string bytes = store::packbarline(fulline()) + store::packbarline(second);
  barline l;
  // Starts with a text too long, one empty and one too short, so unpacking has to replace both
  // content and length.
  l.mark = "MUCH LONGER THAN ITS FIELD";
  l.comment = "";
  l.typ = "T";
  core::unpacker u(bytes, store::barlinesize);
  store::unpack(u, l);
  // The position counts from the start of the buffer, not from where the unpacker began: 500 + 500
  // = 1000.
  EXPECT_EQ(u.position(), 2 * store::barlinesize);
  EXPECT_EQ(l.mark, "Z9      ");
  EXPECT_EQ(l.comment.size(), 30u);
  EXPECT_EQ(l.dim[1], 7);
  // Packing the line again compares it whole, so a field left over from its earlier use would be
  // found.
  EXPECT_EQ(store::packbarline(l), bytes.substr(store::barlinesize));
}

// No hook is installed here, so this is the built-in rule: line number, req, times, estmult and
// varygroup do not make a line used.
TEST(BarLineRecord, BlankLineIgnoresMultipliersAndPadding) {
  barline l;
  l.line = 12;
  l.req = 1;
  l.times = 1;
  l.estmult = 1;
  l.varygroup = 3;
  EXPECT_TRUE(store::islineblank(l));
  // Blanks and NULs must both count as empty, since cleared lines hold NULs while packed or
  // foreign text is padded with blanks.
  l.mark = "        ";  // blank padded as another writer leaves it
  l.comment = std::string(30, ' ');
  EXPECT_TRUE(store::islineblank(l));
  EXPECT_EQ(l.line, 12);

  // Each entry changes one field that must count on its own, including negative values and the
  // last element of dim.
  const std::vector<std::function<void(barline&)>> marks = {
      [](barline& x) { x.qty = 1; },        [](barline& x) { x.dim[12] = 1; },
      [](barline& x) { x.dfinputs[1] = 1; }, [](barline& x) { x.commentexpanded = "n"; },
      [](barline& x) { x.holddims = -305; }, [](barline& x) { x.fab = "T"; },
      [](barline& x) { x.acclbs = 2; },     [](barline& x) { x.calloutondrawing = 1; },
  };
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // A fresh copy per case, so that an earlier mark cannot make a later one pass.
    barline x = l;
    marks[i](x);
    EXPECT_FALSE(store::islineblank(x)) << "case " << i;
  }
}

TEST(BarLineRecord, LastUsedLineSkipsTrailingNumberedLines) {
  std::vector<barline> lines(7);  // 1..6
  lines[2].qty = 5;
  lines[3].mark = "A";
  for (std::size_t i = 4; i <= 6; ++i) {
    lines[i].line = static_cast<std::int32_t>(i);
    lines[i].req = 1;
    lines[i].times = 1;
  }
  EXPECT_EQ(store::lastusedbarline(lines), 3u);
  EXPECT_EQ(store::lastusedbarline(std::vector<barline>(4)), 0u);
  // An empty vector lacks even the unused slot 0 and must still give 0; with an unsigned index,
  // counting down from size - 1 would wrap around.
  EXPECT_EQ(store::lastusedbarline({}), 0u);
}

// Every field counts but the numbers that place a new line before anything is typed.
TEST(BarLineRecord, EveryFieldCountsButTheLinesPlace) {
  struct blankcase {
    const char* what;
    // A plain function pointer is enough because none of the lambdas in the table captures
    // anything.
    void (*set)(barline&);
    bool blank;
  };
  const blankcase cases[] = {
      {"nothing", [](barline&) {}, true},
      {"line number", [](barline& l) { l.line = 12; }, true},
      {"req and times", [](barline& l) { l.req = 1, l.times = 2; }, true},
      {"vary group", [](barline& l) { l.varygroup = 3; }, true},
      {"estimating multiplier", [](barline& l) { l.estmult = 1.5f; }, true},
      {"blank texts", [](barline& l) { l.comment = std::string(30, ' '); }, true},
      {"fab", [](barline& l) { l.fab = "T "; }, false},
      {"expanded comment", [](barline& l) { l.commentexpanded = "NOTE"; }, false},
      {"dim 0", [](barline& l) { l.dim[0] = 1; }, false},
      {"input 49", [](barline& l) { l.dfinputs[49] = 1; }, false},
      {"held dimensions", [](barline& l) { l.holddims = 1; }, false},
      {"REL number", [](barline& l) { l.relindex = 4; }, false},
      {"callout on drawing", [](barline& l) { l.calloutondrawing = -1; }, false},
  };
  for (const blankcase& c : cases) {
    barline l;
    c.set(l);
    // Calls the field-by-field test directly, so the result does not depend on whether a line
    // comparison is installed.
    EXPECT_EQ(store::iseveryfieldblank(l), c.blank) << c.what;
  }
}

TEST(BarLineRecord, InstalledLineComparisonDecidesBlankLines) {
  // A trailing line that holds only a callout number: the comparison of the line checks does
  // not look at that field, the every-field test does.
  std::vector<barline> lines(4);
  lines[1].qty = 5;
  lines[3].callno = 7;
  EXPECT_EQ(store::lastusedbarline(lines), 3u);
  barline seen;
  // The hook keeps a reference to the local seen, so it must not outlive this test. It judges by
  // qty alone and records the line it was handed.
  store::storehooks.islineblank = [&seen](const barline& l) {
    seen = l;
    return l.qty == 0;
  };
  EXPECT_EQ(store::lastusedbarline(lines), 1u);
  EXPECT_TRUE(store::islineblank(lines[3]));
  // The hook gets the line with its contents intact, including fields it does not look at.
  EXPECT_EQ(seen.callno, 7);
  EXPECT_FALSE(store::iseveryfieldblank(lines[3]));
  // Puts the default back before seen goes out of scope. The checks above are EXPECTs, which do
  // not return early, so a failed one cannot skip this reset.
  store::resetstorehooks();
  EXPECT_FALSE(store::islineblank(lines[3]));
}

// A job number decides whether a job is used here, and NULs and blanks are both taken as no
// number.
TEST(JobRecord, BlankJobsAndLastUsed) {
  std::vector<jobrecord> jobs(2);
  EXPECT_TRUE(store::isjobrecordblank(jobs[1]));  // NULs
  EXPECT_EQ(store::lastusedjobline(jobs), 0u);
  jobs[1].jobnumber = "        ";
  EXPECT_TRUE(store::isjobrecordblank(jobs[1]));
  jobs.resize(4);
  jobs[2].jobnumber = "1234";
  // Slot 3, added by the resize, is still cleared, so the answer is 2 and not the last index.
  EXPECT_EQ(store::lastusedjobline(jobs), 2u);
}

TEST(JobRecord, RoundTripAndPoundsTableFromDisk) {
  jobrecord j;
  j.jobnumber = "1234";
  j.szish = "S";
  j.lenim = "M";
  for (int i = 1; i <= 10; ++i) j.enotes[i] = "note " + std::to_string(i);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) j.lbstable[r][c] = r * 10 + c;
  j.recordcount = 17;
  j.reserved1 = "abc";
  const std::string b = store::packjobrecord(j);
  // Row 20, column 3 holds 20 * 10 + 3 = 203. Had the table been written row by row, another entry
  // would be at this offset.
  EXPECT_EQ(i32at(b, 826), 203);
  EXPECT_EQ(i16at(b, 939), 17);
  const jobrecord back = store::unpackjobrecord(b);
  EXPECT_EQ(back.lbstable[20][3], 203);
  EXPECT_EQ(back.enotes[10], "note 10" + std::string(23, ' '));
  EXPECT_EQ(store::packjobrecord(back), b);
  // a short job file: the reserved bytes read as zeros, as a cleared record holds them
  EXPECT_EQ(store::unpackjobrecord(b.substr(0, 900)).reserved2, std::string(32, '\0'));
}

TEST(ReleaseRecord, RoundTrip) {
  releaserecord r;
  r.jobnumber = "1234";
  r.releasenumber = "1234-01";
  for (int i = 1; i <= 10; ++i) r.note[i] = std::to_string(i);
  r.lbstable[20][4] = 900;
  r.oldloadno = "7";
  r.lasttagnumber = 44;
  r.reserved = std::string(28, '\x05');
  const std::string b = store::packreleaserecord(r);
  // Indexes from 1 become 3 and 19: 283 + (3 * 20 + 19) * 4 = 599. This is the last of the 80
  // entries and ends at 603, where relcolor starts.
  EXPECT_EQ(i32at(b, 283 + (3 * 20 + 19) * 4), 900);
  EXPECT_EQ(i16at(b, 623), 44);
  EXPECT_EQ(store::packreleaserecord(store::unpackreleaserecord(b)), b);
}

// Covers two repairs: an old load number moves to an empty shipper load number, and an empty
// release number takes the job number.
TEST(ReleaseRecord, Normalisation) {
  struct normcase {
    std::string oldload, shipload, relno, jobno;
    std::string wantold, wantship, wantrelno;
  };
  const std::string nul2(2, '\0'), nul3(3, '\0'), nul12(12, '\0');
  // In the first row "7 " moves over, becomes "7  " in the wider field and leaves two blanks
  // behind. In the second, "12" is already there, so both stay put. Where there is nothing to
  // move, NULs stay NULs, and text that is not changed is not padded either, as "R1" shows.
  const std::vector<normcase> cases = {
      {"7 ", nul3, "R1", "1234", "  ", "7  ", "R1"},
      {"7", "12", "R1", "1234", "7", "12", "R1"},
      {nul2, nul3, nul12, "1234", nul2, nul3, "1234        "},
      {nul2, nul3, std::string(12, ' '), "12345678", nul2, nul3, "12345678    "},
      {"789", "   ", "R1", "1234", "  ", "78 ", "R1"},  // only the field's two characters move
  };
  for (const auto& c : cases) {
    releaserecord r;
    r.oldloadno = c.oldload;
    r.shipperloadno = c.shipload;
    r.releasenumber = c.relno;
    r.jobnumber = c.jobno;
    store::normalisereleaserecord(r);
    EXPECT_EQ(r.oldloadno, c.wantold) << c.oldload;
    EXPECT_EQ(r.shipperloadno, c.wantship) << c.oldload;
    EXPECT_EQ(r.releasenumber, c.wantrelno) << c.jobno;
    // Running it a second time must change nothing, so records can be normalised again without
    // harm.
    releaserecord again = r;
    store::normalisereleaserecord(again);
    EXPECT_EQ(store::packreleaserecord(again), store::packreleaserecord(r));
  }
}

TEST(ReleaseRecord, BlankNeedsBothNumbersBlank) {
  std::vector<releaserecord> rels(4);
  rels[2].jobnumber = "1234";
  rels[3].releasenumber = "   ";
  // A job number alone is enough to make the record used, even though its release number is still
  // NULs.
  EXPECT_FALSE(store::isreleaserecordblank(rels[2]));
  EXPECT_TRUE(store::isreleaserecordblank(rels[3]));
  EXPECT_EQ(store::lastusedreleaseline(rels), 2u);
  std::vector<releaserecord> arr(3);
  arr[1].jobnumber = "9";
  store::normalisereleasearray(arr);
  // Nine characters would not do here: the job number is widened to the release number's twelve,
  // "9" and eleven blanks.
  EXPECT_EQ(arr[1].releasenumber, "9           ");
  EXPECT_TRUE(store::isreleaserecordblank(arr[2]));  // an unused slot stays unused
}

}  // namespace
