/*
 * Decides whether two bar lines carry the same bar, through one field-by-field comparison that
 * stops at the first difference. The variants work on copies: they blank, zero or swap the fields
 * to be disregarded and then run the same comparison, and the blank-line tests run it against a
 * freshly cleared line. That comparison can write to both its lines, so callers holding const
 * lines must copy them first. The reset and the caret removal change the line they are given.
 */
#include "lines/compare.h"

#include <utility>

#include "core/text.h"
#include "data/settingsstate.h"

namespace lines {

namespace {

bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

// A blank code and "B" count as the same coating, in either order. "B" against another non-blank
// code still differs.
bool samecoating(const std::string& a, const std::string& b) {
  if (same(a, b)) return true;
  const std::string ta = core::ucase(core::trimvariant(a));
  const std::string tb = core::ucase(core::trimvariant(b));
  return (ta.empty() && tb == "B") || (tb.empty() && ta == "B");
}

// Keeps the length of the field, so blanking does not change its width in the record.
std::string blanks(const std::string& field) { return std::string(field.size(), ' '); }

}  // namespace

bool comparelines(store::barline& a, store::barline& b, std::string& message, bool withdimensions) {
  message.clear();
  // Sets the message and gives false in one expression. Fields that return a plain false leave the
  // message empty, so an empty message does not prove equality; the return value decides.
  const auto differ = [&message](const char* text) {
    message = text;
    return false;
  };
  if (!same(a.fab, b.fab)) return differ("'F' fields are different");
  if (!same(a.lab, b.lab)) return differ("Labor codes are different");
  if (!samecoating(a.ep, b.ep)) return differ("Epoxy codes are different");
  // Outside estimating mode, lines that differ in these two fields alone are still the same bar.
  if (settings::gs.isestimatingmode) {
    if (!same(a.adde, b.adde)) return false;
    if (!same(a.structure, b.structure)) return false;
  }
  if (a.req != b.req) return false;
  if (!same(a.code, b.code)) return false;
  if (!same(a.plusminus, b.plusminus)) return false;
  if (a.times != b.times) return false;
  // This writes to the caller's lines. The change stays even if a later field differs, and does
  // not happen if an earlier field has already ended the comparison.
  if (a.estmult == 1.0f) a.estmult = 0;
  if (b.estmult == 1.0f) b.estmult = 0;
  if (a.estmult != b.estmult) return false;
  if (a.qty != b.qty) return false;
  if (!same(a.szgr, b.szgr)) return differ("Size/Grade are different");
  if (a.taglen != b.taglen) return differ("Taglengths are different");
  if (a.cutlen != b.cutlen) return differ("Cutlengths are different");
  if (a.taglenentered != b.taglenentered) return false;
  if (a.cutlenentered != b.cutlenentered) return false;
  if (!same(a.mark, b.mark)) return differ("Marks are different");
  if (!same(a.typ, b.typ)) return differ("Bend Types are different");
  if (!same(a.comment, b.comment)) return differ("Notes are different");
  if (!same(a.commentexpanded, b.commentexpanded)) return false;
  // sametierotated passes false here to compare everything but the dimensions first.
  if (withdimensions && !samedimensions(a, b)) return differ("Bend Dimension(s) are different");
  if (!same(a.markexists, b.markexists)) return false;
  if (a.varygroup != b.varygroup) return false;
  if (a.k9 != b.k9) return false;
  if (!same(a.rccode, b.rccode)) return false;
  if (a.rcshoplen != b.rcshoplen) return false;
  // Inputs count from 1; element 0 is not compared.
  for (std::size_t i = 1; i <= 49; ++i)
    if (a.dfinputs[i] != b.dfinputs[i]) return false;
  return true;
}

bool comparelineswithmessage(store::barline& a, store::barline& b, std::string& message) {
  return comparelines(a, b, message, true);
}

// For callers that need no reason. The estmult change of comparelines still reaches both lines.
bool samebarline(store::barline& a, store::barline& b) {
  std::string message;
  return comparelineswithmessage(a, b, message);
}

bool samelineignoringfrel(const store::barline& a, const store::barline& b) {
  store::barline ca = a, cb = b;
  ca.fab = blanks(ca.fab);
  cb.fab = blanks(cb.fab);
  ca.relindex = 0;
  cb.relindex = 0;
  return samebarline(ca, cb);
}

bool samedimensions(const store::barline& a, const store::barline& b) {
  for (std::size_t i = 1; i <= 12; ++i)
    if (a.dim[i] != b.dim[i]) return false;
  return true;
}

// Looks at type and dimensions alone, so marks, quantities and lengths may differ. A = 5, G = 8
// matches a bar with A = 8, G = 5 if the other ten dimensions agree.
bool samehookedbarreversed(const store::barline& a, const store::barline& b) {
  if (!same(a.typ, b.typ)) return false;
  const std::string t = core::ucase(core::trimvariant(a.typ));
  if (t != "1" && t != "2" && t != "T17") return false;
  // With equal hooks the exchange changes nothing, so the bar does not count as reversed.
  if (a.dim[1] == a.dim[7]) return false;
  store::barline ca = a;
  std::swap(ca.dim[1], ca.dim[7]);
  return samedimensions(ca, b);
}

bool sametierotated(const store::barline& a, const store::barline& b, std::string& message) {
  if (!same(a.typ, b.typ)) return false;
  const std::string t = core::ucase(core::trimvariant(a.typ));
  if (t != "T2" && t != "T1") return false;
  store::barline ca = a, cb = b;
  // A first pass without dimensions, so that a message from here names a difference that turning
  // the tie cannot explain.
  if (!comparelines(ca, cb, message, false)) return false;
  // With B equal to C the tie does not count as rotated; the message is then empty.
  if (ca.dim[2] == ca.dim[3]) return false;
  // Both pairs must be exchanged together: B, C, D, E of 10, 20, 10, 20 become 20, 10, 20, 10, the
  // same tie turned by a quarter.
  std::swap(ca.dim[2], ca.dim[3]);
  std::swap(ca.dim[4], ca.dim[5]);
  return comparelines(ca, cb, message, true);
}

bool islineblank(const store::barline& line) {
  // The zeroed fields may hold values on a line without a bar, and req, times, estmult and
  // varygroup would otherwise make the comparison fail.
  store::barline copy = line;
  copy.line = 0;
  copy.req = 0;
  copy.times = 0;
  copy.estmult = 0;
  copy.varygroup = 0;
  store::barline cleared;
  store::clearbarline(cleared);
  return samebarline(copy, cleared);
}

bool isblankexceptnote(const store::barline& line) {
  store::barline copy = line;
  copy.comment = blanks(copy.comment);
  return lines::islineblank(copy);
}

bool isnoteonlyline(const store::barline& line) {
  // Without this test a wholly blank line would pass as a note-only line, since the note is
  // blanked before the comparison.
  if (core::isblanktext(line.comment)) return false;
  store::barline copy = line;
  copy.comment = blanks(copy.comment);
  copy.fab = blanks(copy.fab);
  copy.lab = blanks(copy.lab);
  copy.ep = blanks(copy.ep);
  copy.relindex = 0;
  copy.callno = 0;
  copy.calloutondrawing = 0;
  return lines::islineblank(copy);
}

void clearlinebardata(store::barline& line) {
  // Built from a cleared record and assigned at the end, so a field not copied here is reset. A
  // new field that must survive has to be added to this list.
  store::barline kept;
  store::clearbarline(kept);
  kept.fab = line.fab;
  kept.adde = line.adde;
  kept.structure = line.structure;
  kept.req = line.req;
  kept.line = line.line;
  kept.times = line.times;
  kept.estmult = line.estmult;
  if (settings::gs.cadproductmode) {
    kept.cadentityhandle = line.cadentityhandle;
    kept.calloutondrawing = line.calloutondrawing;
    kept.functiongroup = line.functiongroup;
    kept.callno = line.callno;
  }
  line = kept;
}

bool stripcarets(store::barline& line) {
  bool found = false;
  // The note is rewritten only if it holds a caret. Removal shortens the text, so it is padded
  // back to 30 characters: "A^B" becomes "AB" and 28 blanks.
  if (line.comment.find('^') != std::string::npos) {
    line.comment = core::padright(core::replaceall(line.comment, "^", ""), 30);
    found = true;
  }
  // The same for the expanded note, whose width is 50.
  if (line.commentexpanded.find('^') != std::string::npos) {
    line.commentexpanded = core::padright(core::replaceall(line.commentexpanded, "^", ""), 50);
    found = true;
  }
  return found;
}

// The limit depends on the size system: size 10 is above it with imperial sizes and within it
// otherwise.
bool issizeuptofive(std::int32_t size, flag imperialsizes) {
  return imperialsizes ? size <= 5 : size <= 15;
}

}  // namespace lines
