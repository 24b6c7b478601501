/*
 * Turns a stored line back into per-element answer sets: numbered questions come straight from the
 * line's inputs, and the rest are cut out of a blank-padded comment or unpacked from its bend
 * dimensions. The column, pier and footing readers share one route, from padded comment to trimmed
 * field to length, number or code. They fill defaults only in the result, whereas the pad reader
 * writes its default clearances into the line before copying them. For beams, the span count is
 * worked out from the packed slots and is meant to be passed on to the span reader, which decides
 * from it whether a span is the last.
 */
#include "functions/inputs/structureinputs.h"

#include <cmath>

#include "bending/types/hooklengths.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "units/lengths.h"

namespace functions {

namespace {

struct fieldspan {
  std::int16_t question, start, width;
};

// Question, 1-based start column and width. The fields adjoin without gaps, each start being the
// previous start plus width, and the last one (49, width 2) ends on column 50. Changing one width
// therefore moves every later field and misreads comments already stored.
constexpr std::array<fieldspan, 14> pierfields{{{51, 1, 6},
                                                {52, 7, 2},
                                                {53, 9, 3},
                                                {54, 12, 1},
                                                {55, 13, 2},
                                                {56, 15, 2},
                                                {57, 17, 2},
                                                {58, 19, 6},
                                                {59, 25, 6},
                                                {60, 31, 6},
                                                {61, 37, 3},
                                                {62, 40, 6},
                                                {63, 46, 3},
                                                {64, 49, 2}}};
constexpr std::array<fieldspan, 4> columnfields{{{51, 1, 7}, {52, 8, 6}, {53, 14, 1}, {54, 15, 6}}};

// Leaves start and width alone when the question is not in the table, so callers set them to 0
// first; fieldofcomment then returns an empty text for it.
template <std::size_t N>
void lookup(const std::array<fieldspan, N>& table, std::int16_t question, std::int16_t& start, std::int16_t& width) {
  for (const fieldspan& f : table)
    if (f.question == question) {
      start = f.start;
      width = f.width;
      return;
    }
}

std::string fieldofcomment(const std::string& comment, std::int16_t start, std::int16_t width) {
  if (start < 1 || width < 1) return {};
  return core::trimvariant(core::mid(comment, static_cast<std::size_t>(start), static_cast<std::size_t>(width)));
}

std::int32_t input(const store::barline& line, int k) { return line.dfinputs[static_cast<std::size_t>(k)]; }

// An index outside 1 to 12 reads as 0, so span arithmetic that runs past either end sees an empty
// slot instead of reading out of bounds.
std::int32_t slot(const store::barline& line, int k) {
  return k >= 1 && k <= 12 ? line.dim[static_cast<std::size_t>(k)] : 0;
}

// The last decimal digit of question 1, whose other digits are the beam number: 123 is beam 12,
// style 3. A negative entry gives a negative digit, which matches no style.
std::int32_t styledigitof(const store::barline& line) {
  const std::int32_t v = input(line, 1);
  return v - 10 * (v / 10);  // C++ division truncates toward zero
}

}  // namespace

std::string structurecomment(const store::barline& line) {
  std::string text = core::trimrightnulsandblanks(line.commentexpanded);
  if (core::isblanktext(text)) text.clear();
  // Pads only; a longer comment keeps its full length, and the field tables simply never reach
  // beyond column 50.
  if (text.size() < 50) text.append(50 - text.size(), ' ');
  return text;
}

std::string structurecommentfield(const store::barline& line, std::int16_t start, std::int16_t width) {
  return fieldofcomment(structurecomment(line), start, width);
}

void piercommentfields(std::int16_t question, std::int16_t& start, std::int16_t& width) {
  lookup(pierfields, question, start, width);
}

void columncommentfields(std::int16_t question, std::int16_t& start, std::int16_t& width) {
  lookup(columnfields, question, start, width);
}

// "2.5" gives 2 and "3.5" gives 4. A number too large for 32 bits gives 0, the same as an empty
// field.
std::int32_t commentfieldnumber(const std::string& field) {
  if (core::isblanktext(field)) return 0;
  std::int32_t out = 0;
  return core::tryint32(core::roundhalfeven(core::val(field)), out) ? out : 0;
}

columninputs detailinginputs(const store::barline& line) {
  columninputs r;
  for (int k = 1; k <= 47; ++k) r.p[static_cast<std::size_t>(k)] = input(line, k);
  r.tietype = core::decodecharcodes(input(line, 34));

  const std::string comment = structurecomment(line);
  auto field = [&](std::int16_t q) {
    std::int16_t start = 0, width = 0;
    columncommentfields(q, start, width);
    return fieldofcomment(comment, start, width);
  };
  r.wbeamdesignation = core::leftbounded(core::ucase(field(51)), 7);
  r.wbeamclearance = core::parselength(field(52));
  const std::string crank = core::ucase(field(53));
  r.nocrank = !crank.empty() && core::sametextignorecase(crank.substr(0, 1), "N");
  r.zonetiespacing = core::parselength(field(54));

  // Worked example: L = 901 and s = 300 give 900 / 300 + 1 = 4 ties, while L = 900 gives 3.99 and
  // so 3. If the count does not fit 32 bits, the typed question 47 stands.
  if (r.nocrank && r.zonetiespacing > 0) {
    const std::int32_t l = r.p[31] > 0 ? r.p[31] : r.p[15];
    const double ties = std::floor((static_cast<double>(l) - 1.0) / r.zonetiespacing + 1.0);
    std::int32_t n = 0;
    if (core::tryint32(ties, n)) r.p[47] = n;
  }
  return r;
}

// "3a" becomes "T3A"; "5" becomes "T5", which is not in the list, and so comes back empty.
std::string piertietype(const std::string& text) {
  std::string t = core::ucase(core::trimvariant(text));
  if (t.empty()) return {};
  if (t.front() != 'T') t = "T" + t;
  for (const char* valid : {"T1", "T2", "T3", "T3A", "T3B", "T4", "T12", "T99"})
    if (t == valid) return t;
  return {};
}

pierinputs tietypeinputs(const store::barline& line) {
  pierinputs r;
  for (int k = 1; k <= 48; ++k) r.p[static_cast<std::size_t>(k)] = input(line, k);
  // Set s starts at question 6 + 12 (s - 1) + 1, that is 7, 19 and 31. The same values stay
  // readable through p as well.
  for (int s = 1; s <= 3; ++s)
    for (int k = 1; k <= 12; ++k)
      r.bars[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] = input(line, 6 + 12 * (s - 1) + k);

  const std::string comment = structurecomment(line);
  for (const fieldspan& f : pierfields) {
    const std::string text = fieldofcomment(comment, f.start, f.width);
    auto& v = r.p[static_cast<std::size_t>(f.question)];
    switch (f.question) {
      case 51:
      case 58:
      case 59:
      case 60:
      case 62:
        v = core::parselength(text);
        break;
      case 53:
        r.tietype = piertietype(text);
        break;
      default:
        v = commentfieldnumber(text);
    }
  }
  return r;
}

footinginputs footingwallinputs(const store::barline& line) {
  footinginputs r;
  auto& p = r.p;
  for (int k = 1; k <= 47; ++k) {
    // These questions stay 0 in p; question 2 is delivered as decoded text instead.
    if (k == 2 || k == 5 || k == 10 || k == 21 || k == 25) continue;
    p[static_cast<std::size_t>(k)] = input(line, k);
  }
  r.footingid = core::decodecharcodes(input(line, 2));

  const std::string comment = structurecomment(line);
  // Eight adjoining fields of six characters: question 51 starts at column 1, 52 at 7 and 58 at
  // 43.
  for (int q = 51; q <= 58; ++q) {
    const std::string text = fieldofcomment(comment, static_cast<std::int16_t>((q - 51) * 6 + 1), 6);
    p[static_cast<std::size_t>(q)] =
        q == 53 || q == 54 || q == 57 ? commentfieldnumber(text) : core::parselength(text);
  }

  // The bend type has to be settled before the hook length below, which is looked up with it.
  if (p[40] != 1 && p[40] != 2 && p[40] != 8) p[40] = 2;
  if (p[1] == 0) p[1] = p[35] > 0 ? 1 : 3;
  const bool dowels = p[27] > 0 && p[28] > 0;
  if (p[26] == 0 && dowels) p[26] = 1;
  if (p[29] == 0 && dowels) {
    // A bar size that does not fit 16 bits leaves the hook length at 0.
    std::int16_t size = 0;
    if (core::tryint16(p[27], size))
      p[29] = bending::hooklength(1, core::numtext(p[40]), size, false);
  }
  if (p[43] == 0 && p[42] > 0 && p[41] > 0) p[43] = 1;
  if (p[32] == 0) p[32] = p[33];
  return r;
}

padinputs structureinputs(store::barline& line) {
  auto& in = line.dfinputs;
  // An inch counts as 4 stored units with imperial lengths and 25 otherwise, so the defaults are
  // 8, 12, 12 or 50, 75, 75. A typed 0 cannot be told from a blank and is replaced too. Since this
  // changes the line, it must run before the copy into r.
  if (!settings::gs.isestimatingmode && in[3] > 0 && in[4] > 0) {
    const std::int32_t inch = settings::gs.isimperiallengths ? 4 : 25;
    if (in[20] == 0) in[20] = 2 * inch;
    if (in[21] == 0) in[21] = 3 * inch;
    if (in[22] == 0) in[22] = 3 * inch;
  }
  padinputs r;
  r.name = core::decodecharcodes(in[1]);
  for (int k : {3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32})
    r.p[static_cast<std::size_t>(k)] = in[static_cast<std::size_t>(k)];
  return r;
}

// 2400150 unpacks to 240 here and 150 in paramlow.
std::int32_t paramhigh(std::int32_t value) {
  return static_cast<std::int32_t>(std::floor(static_cast<double>(value) / 10000.0));
}

std::int32_t paramlow(std::int32_t value) { return value % 10000; }

// Slot k holds the clear span of span k + 2 in its high part and the support to the left of that
// span in its low part. A filled slot 1 thus means at least two spans, and its high part decides
// on a third. With high parts in slots 1 and 2 and slot 3 empty, the count is 4.
std::int16_t beamspancount(const store::barline& line) {
  const std::int32_t style = styledigitof(line);
  if ((style != 1 && style != 2) || slot(line, 1) == 0) return 1;
  std::int16_t b = 2;
  while (b <= 12 && paramhigh(slot(line, b - 1)) != 0) ++b;
  return b < 1 ? 1 : b;
}

beamspan beamspanparams(std::int16_t span, std::int16_t spancount, const store::barline& line) {
  beamspan s;
  const std::int32_t i = span, n = spancount;
  s.beamnumber = input(line, 1) / 10;
  s.styledigit = styledigitof(line);
  s.endclearance = input(line, 2);
  s.toplap = input(line, 6);
  s.bottomlap = input(line, 7);
  s.toplengthoverride = input(line, 8);
  s.topsize = input(line, 9);
  s.bottomsize = input(line, 10);
  s.hooklength = input(line, 11);
  s.tiesize = input(line, 13);
  s.beamwidth = input(line, 14);
  s.beamdepth = input(line, 15);
  for (int k = 0; k < 4; ++k) s.tieclearances[static_cast<std::size_t>(k)] = input(line, 16 + k);
  s.outerleftqty = input(line, 20);
  s.outerleftspacing = input(line, 21);
  s.nextleftqty = input(line, 22);
  s.nextleftspacing = input(line, 23);
  s.outerrightqty = input(line, 28);
  s.outerrightspacing = input(line, 29);
  s.nextrightqty = input(line, 40);
  s.nextrightspacing = input(line, 41);
  s.remainingspacing = input(line, 24);
  s.topcount = input(line, 31);
  s.bottomcount = input(line, 32);
  s.centrecount = input(line, 36);
  s.centresize = input(line, 37);
  s.centreoverride = input(line, 38);

  // The first span, or a single one, is described wholly by plain questions; packed slots matter
  // only from the second span on.
  if (i <= 1 || n <= 1) {
    s.leftsupport = input(line, 3);
    s.clearspan = input(line, 4);
    s.rightsupport = input(line, 5);
    s.nextclearspan = input(line, 12);
    s.priorclearspan = input(line, 27);
  } else {
    s.rightsupport = paramlow(slot(line, i - 1));
    s.nextclearspan = paramhigh(slot(line, i - 1));
    // The last of two spans is already mirrored here: its left support is the beam's far end, from
    // slot 1, and its right support is the interior one, from question 5.
    if (i == 2 && n == 2) {
      s.leftsupport = paramlow(slot(line, 1));
      s.rightsupport = input(line, 5);
      s.nextclearspan = input(line, 27);
      s.priorclearspan = 0;
      s.clearspan = input(line, 12);
    } else if (i == 2) {
      s.leftsupport = input(line, 5);
      s.priorclearspan = input(line, 4);
      s.clearspan = input(line, 12);
    } else {
      // For span 4, slot 2 gives the left support and clear span, slot 3 the right support and
      // next clear span, and slot 1 the prior clear span. Span 3 takes its prior span from
      // question 12, because span 2 is not packed.
      s.leftsupport = paramlow(slot(line, i - 2));
      s.clearspan = paramhigh(slot(line, i - 2));
      s.priorclearspan = i == 3 ? input(line, 12) : paramhigh(slot(line, i - 3));
    }
  }
  if (i != n) {
    s.endclearance = 0;
    s.hooklength = 0;
  } else if (i == n && i >= 3) {
    // Turns the last span round, so supports swap sides and the neighbour before it becomes the
    // next span. The prior span must be copied before it is zeroed.
    s.leftsupport = paramlow(slot(line, n - 1));
    s.rightsupport = paramlow(slot(line, n - 2));
    s.nextclearspan = s.priorclearspan;
    s.priorclearspan = 0;
  }

  if (s.outerleftqty == 0) s.outerleftspacing = 0;
  if (s.nextleftqty == 0) s.nextleftspacing = 0;
  if (s.outerrightqty == 0) s.outerrightspacing = 0;
  if (s.nextrightqty == 0) s.nextrightspacing = 0;
  // The right side copies the left only when both of its quantities are 0; one right-hand quantity
  // is enough to keep the two sides separate.
  if (s.outerrightqty == 0 && s.nextrightqty == 0) {
    s.outerrightqty = s.outerleftqty;
    s.outerrightspacing = s.outerleftspacing;
    s.nextrightqty = s.nextleftqty;
    s.nextrightspacing = s.nextleftspacing;
  }

  double fraction = input(line, 26);
  if (fraction == 33) fraction = 33.3333;
  s.spanfraction = fraction * 0.01;
  // Relies on the end clearance having been zeroed above for spans other than the last.
  s.endspan = s.endclearance > 0 ? -1 : 0;
  s.styledigit2 = s.styledigit;
  return s;
}

}  // namespace functions
