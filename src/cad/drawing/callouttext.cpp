/*
 * Builds the text of a bar line's callout from the line, the callout choices and the preference
 * lines. composecallouttext puts the quantity and its prefixes first, then the size and length or
 * the mark, then the note, and stores the result in one entry of a 1-based list. It writes the
 * commas of a note as backquotes; accessoriestext, which runs it, restores them, swaps in another
 * text for accessory lines and joins the entries. The two list lookups scan the lines that share a
 * call number and change nothing.
 */
#include "cad/drawing/callouttext.h"

#include <algorithm>
#include <string>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutsize.h"
#include "cad/drawing/callouttextchoices.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

settings::settingsglobals& s() { return settings::gs; }

std::string separator() { return cg.cadprefline59 ? std::string("`x`") : std::string("x"); }

std::string trimmednumber(double x) { return core::trimblanks(core::formatnumberwidth(x, 5)); }

// The mesh test gets a copy, so the caller's line stays as it is.
bool isplainbarline(const store::barline& line) {
  store::barline probe = line;
  return !materials::isaccessoryline(line) && !lines::ismeshline(probe) && !materials::linematerialindex(line);
}

// A plain bar shows its size, a mesh or material line its description, and the rest, such as an
// accessory line, falls through to the last statement.
void appendsizepiece(std::string& t, const store::barline& line) {
  const std::string size = core::trimvariant(line.szgr);
  if (isplainbarline(line)) {
    if (cg.cadprefline64) {
      t += barsizecallouttext(size);
      if (!core::isblanktext(line.ep)) t += "[*]";
    } else {
      if (core::linesizeisfractionname(line)) t += "-";
      t += barsizecallouttext(core::trimvariant(sizegradetext(line.ep, line.szgr)));
    }
    // The size in the other system follows in brackets, but a size that is a fraction name gets no
    // bracket.
    if (cg.cadprefline62 && s().issoftmetricsizes && !core::isfractionsizename(line.szgr))
      t += "[" + std::to_string(core::sizenumbercurrentmode(line.szgr)) + "]";
    if (cg.cadprefline66 && s().isimperialsizes && !core::isfractionsizename(line.szgr))
      t += "[" + std::to_string(core::softmetricsizeforbar(core::sizenumberfromtext(line.szgr))) + "m]";
    return;
  }
  store::barline probe = line;
  if (lines::ismeshline(probe) || materials::linematerialindex(line)) {
    if (materials::linematerialindex(line)) {
      const std::int16_t i = materials::materialindexbysize(line.szgr);
      if (i > 0 && static_cast<std::size_t>(i) < materials::mg.materials.size()) {
        // The unit word goes before the description: Q gives "Pcs ", F gives "LF ". Another
        // factor, index 0 or an index beyond the table adds nothing.
        const std::string factor = core::ucase(core::trimvariant(materials::mg.materials[static_cast<std::size_t>(i)].wtfactor));
        if (factor == "Q")
          t += "Pcs ";
        else if (factor == "F")
          t += "LF ";
      }
    }
    std::string sizepart, description, grade;
    // Only the description is used afterwards; the size part and grade filled by the same call are
    // dropped.
    materials::materialdescription(size, "", sizepart, description, grade);
    t += core::trimvariant(sizegradetext(line.ep, description));
    return;
  }
  t += core::trimvariant(sizegradetext(line.ep, line.szgr));
}

// Separator and length are appended together, so a line without a positive length gets neither.
void appendlengthpiece(std::string& t, const store::barline& line, flag convert) {
  if (line.taglen <= 0) return;
  std::string l = core::trimblanks(core::formatlengthotherunitrounded(line.taglen, convert));
  // Feet and inches result from imperial lengths left alone or metric lengths converted. With
  // neither unit flag set the text counts as feet and inches whatever convert says.
  const bool feetinch = (s().isimperiallengths && !convert) || (s().ismetriclengths && convert) ||
                        (!s().isimperiallengths && !s().ismetriclengths);
  if (feetinch) l = dimensiontextcad(l);
  t += " " + separator() + " " + l;
  if (cg.cadprefline62 && s().ismetriclengths && materials::materialisrebar(line.szgr) && !convert) {
    // The bracketed length is worked out from the millimetres in taglen, not from the text already
    // formatted.
    const std::int32_t q =
        core::roundquarterstoinch(core::mmtoquarterinches(line.taglen), core::flagtrue, core::flagfalse);
    t += "[" + core::trimblanks(core::formatlengthinunit(q, core::flagtrue)) + "]";
  }
}

// A metric spacing after "@" gains its whole inches in square brackets.
void notetoinches(std::string& note) {
  const std::size_t p = core::instr(note, "@");
  // Positions count from 1 and 0 means not found; an "@" that ends the note has no spacing after
  // it.
  if (p == 0 || p >= note.size()) return;
  const std::int32_t v = core::clng32(core::val(core::mid(note, p + 1)));
  if (v <= 0) return;
  const std::int32_t quarters =
      core::roundquarterstoinch(core::mmtoquarterinches(v), core::flagtrue, core::flagfalse);
  const std::string inches = core::numtext(quarters / 4.0);
  std::size_t insert = 0;
  const std::size_t mm = core::instr(core::ucase(note), "MM");
  if (mm > 1) {
    // The bracket goes right behind the unit: in "@300MM EF" the unit starts at 5, so insert is 7
    // and the bracket lands before " EF".
    insert = mm + 2;
  } else {
    // Without a unit the bracket goes at the first blank after the number. The padding guarantees
    // that blank when the number ends the note: "@300" gives digit 2 and insert 5.
    note += std::string(20, ' ');
    std::size_t digit = 0;
    for (std::size_t i = p + 1; i <= note.size(); ++i)
      if (note[i - 1] >= '0' && note[i - 1] <= '9') {
        digit = i;
        break;
      }
    if (digit > 0) insert = core::instr(note, " ", digit);
  }
  if (insert == 0) {
    note = core::rtrimblanks(note);
    return;
  }
  // With "@300MM" insert is 7, one past the end; the padding puts text there before the note is
  // split.
  note += std::string(20, ' ');
  note = core::left(note, static_cast<std::int64_t>(insert) - 1) + "[" + core::trimblanks(inches) + "\"]" +
         core::mid(note, insert);
  note = core::rtrimblanks(note);
}

}  // namespace

std::string commastobackquote(const std::string& text) { return core::replaceall(text, ",", "`"); }

void composecallouttext(store::barline& line, std::int16_t n, const std::string& /*fill*/, flag convert,
                        std::vector<std::string>& lines, flag skipreq, std::int16_t qtywidth) {
  // With n of 0 or less only the unused element 0 exists, and the composed text is stored nowhere.
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
  lines.assign(count + 1, std::string());
  const std::int16_t style = cg.cadprefline13;

  std::string q = trimmednumber(line.qty);
  // Width 3 turns "12" into " 12"; a quantity already wider than qtywidth is kept whole.
  if (static_cast<std::int32_t>(q.size()) < qtywidth) q = core::right(std::string(20, ' ') + q, qtywidth);
  q += " ";

  if (!skipreq && cg.cadprefline12) {
    // Styles 2, 3 and 4 leave out a required count of 1 or less; the other styles show it as
    // "(x1)".
    const bool shortstyle = style == 2 || style == 3 || style == 4;
    if (!(shortstyle && line.req <= 1)) {
      if (line.req < 1) line.req = 1;
      // Required 2 and quantity 5 give "2x 5 " in styles 2 and 4, or when a times count is shown
      // too, and "(x2) 5 " otherwise.
      if ((cs.calloutchoices.includetimesfield && line.times > 1) || style == 4 || style == 2)
        q = trimmednumber(line.req) + "x " + q;
      else
        q = "(x" + trimmednumber(line.req) + ") " + q;
    }
  }

  std::string t;
  if (line.qty > 0) {
    t = q;
    // Each prefix goes in front of the one before: times 3, required 2 and quantity 5 give "3x 2x
    // 5 ", and a label then stands before it all.
    if (cs.calloutchoices.includetimesfield && line.times > 1) t = trimmednumber(line.times) + "x " + t;
    if (s().parmsline130 && !core::isblanktext(line.detlabel)) t = "(" + core::trimvariant(line.detlabel) + ") " + t;
    if (s().iscustomertelworrin || cg.cadprefline51) t = core::rtrimblanks(t) + "-";
    // A bar with a type or a mark shows the mark in place of size and length; style 4 puts the
    // size before the mark as well.
    const bool bent = !core::isblanktext(line.typ);
    if (bent || !core::isblanktext(line.mark)) {
      if (style == 4) {
        appendsizepiece(t, line);
        t += separator() + " ";
        if (cg.cadprefline113) {
          t += "x";
          appendlengthpiece(t, line, convert);
          t += separator() + " ";
        }
      }
      if (cg.cadprefline55 || cg.cadprefline10) {
        t += "MK";
        if (cg.cadprefline30) t += " ";
      }
      t += core::trimvariant(line.mark);
    } else {
      appendsizepiece(t, line);
      appendlengthpiece(t, line, convert);
    }
    if (cg.cadprefline57 && materials::isrebarsize(line)) {
      // Imperial sizes lose every blank, including those that aligned the quantity. Otherwise only
      // blanks behind the first M go, so "5 10M x 3000" becomes "5 10Mx3000".
      if (s().isimperialsizes) {
        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
      } else {
        const std::size_t m = core::instr(core::ucase(t), "M");
        if (m > 1 && m < t.size()) {
          std::string tail = t.substr(m);
          tail.erase(std::remove(tail.begin(), tail.end(), ' '), tail.end());
          t = t.substr(0, m) + tail;
        }
      }
    }
    // The marked separator must go before the note is added, because a note holding ",x," would
    // turn into the same mark.
    if (cg.cadprefline59) t = core::replaceall(t, "`x`", cg.cadprefline57 ? " " : "");
  }
  if (s().iscustomertelworrin) t = core::ltrimblanks(t);

  if (count > 0) {
    if (cs.calloutchoices.includenotes) {
      std::string note = core::trimrightnulsandblanks(line.comment);
      if (cg.cadprefline62 && s().ismetriclengths && !convert) notetoinches(note);
      const std::string piece = calloutpiecewrap(convert, core::trimvariant(commastobackquote(note)));
      if (line.qty <= 0)
        lines[count] = t + piece;
      else
        lines[count] = t + (cg.cadprefline30 ? "  " : " ") + piece;
    } else {
      lines[count] = t;
    }
  }

  // The comment text replaces whatever was composed above. The list is made at least two elements
  // long, since entry 1 must exist even when n is 0.
  if (functions::iscommentline(line) && cs.calloutchoices.includecommentlines) {
    lines.assign(std::max<std::size_t>(count, 1) + 1, std::string());
    lines[1] = core::padright(commastobackquote(core::trimrightnulsandblanks(line.commentexpanded)), 50);
  }
}

// An index outside the list answers true, the same as a call number without a repeated line.
flag calloutlistlookup(const std::vector<store::barline>& lines, std::int32_t i) {
  if (i < 1 || static_cast<std::size_t>(i) >= lines.size()) return core::flagtrue;
  const std::int16_t callno = lines[static_cast<std::size_t>(i)].callno;
  for (std::size_t k = 1; k < lines.size(); ++k)
    if (lines[k].callno == callno && lines[k].req > 1) return core::flagfalse;
  return core::flagtrue;
}

// Quantities below 1 are skipped, so a minus sign is not counted as a digit. Quantities 5 and 120
// under one call number give 3.
std::int16_t calloutlistlookuptext(const std::vector<store::barline>& lines, std::int32_t i) {
  std::int16_t digits = 1;
  if (i < 1 || static_cast<std::size_t>(i) >= lines.size()) return digits;
  const std::int16_t callno = lines[static_cast<std::size_t>(i)].callno;
  for (std::size_t k = 1; k < lines.size(); ++k)
    if (lines[k].callno == callno && lines[k].qty >= 1)
      digits = std::max<std::int16_t>(digits, static_cast<std::int16_t>(std::to_string(lines[k].qty).size()));
  return digits;
}

std::string accessoriestext(store::barline& line, std::int16_t n, const std::string& fill, flag convert,
                            flag skipreq, std::int16_t qtywidth) {
  std::vector<std::string> entries;
  // This runs for accessory lines too: their entries are replaced below, but a required count
  // raised to 1 stays in the line.
  composecallouttext(line, n, fill, convert, entries, skipreq, qtywidth);
  if (materials::isaccessoryline(static_cast<const store::barline&>(line))) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 1;
    entries.assign(count + 1, std::string());
    flag showweight = core::flagtrue;
    std::string text = commastobackquote(
        materials::accessoriesweighttext(line, core::toflag(!convert), showweight, core::flagfalse));
    text = core::replaceall(text, "Accessories: ", "");
    if (cs.calloutchoices.includetimesfield && line.times > 1) text = core::trimblanks(std::to_string(line.times)) + "x" + text;
    // The required count ends up in front of the times count: required 2 and times 3 start the
    // text with "2x3x".
    if (line.req > 1) text = std::to_string(line.req) + "x" + text;
    if (cs.calloutchoices.includenotes && !core::isblanktext(line.comment))
      text += " " + core::trimrightnulsandblanks(line.comment);
    entries[1] = core::padright(text, std::max<std::size_t>(50, text.size()));
  }
  std::string joined;
  // Empty entries also add their 50 blanks, so with n of 3 and only entry 3 filled the text starts
  // after 100 blanks.
  for (std::size_t k = 1; k < entries.size(); ++k) joined += core::rtrimblanks(entries[k]) + std::string(50, ' ');
  return tickstocommas(core::rtrimblanks(joined));
}

}  // namespace cad
