// The texts of bend sketches and of the label list.
#include "printing/sketch/sketchtexts.h"

#include <algorithm>
#include <cstring>

#include "bending/types/bendclass.h"
#include "bending/types/enddirections.h"
#include "bending/types/pins.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/sizelookups.h"
#include "platform/files.h"
#include "units/lengths.h"

namespace printing {

namespace {

// Builds and takes apart the short fixed-column strings used around a sketch, and reads its dot
// picture into an array. The functions keep no state between calls; sketchdimensiontext also
// depends on the shop settings, which decide whether and how a length is rewritten.
// labelpositionstring packs the label places that findlabelplace in sketch.cpp unpacks, so the
// widths and letter codes of the two must change together.
const std::string inchmark = "\"";

std::string withoutchar(const std::string& text, char drop) {
  std::string out;
  for (char c : text)
    if (c != drop) out += c;
  return out;
}

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

}  // namespace

// Cuts the text by column, so the marks must come out first. "   5062" gives feet "  5", inches
// "06" and quarter digit 2; that becomes "  5-06", then "  5-6", gets the glyph for 2 and loses
// its blanks. If both marks are present, "CR" replaces "FB".
std::string sketchdimensiontext(std::string s, const std::string& bendtype) {
  const auto& gs = settings::gs;
  std::string mark;
  if (contains(s, "FB")) {
    s = core::replaceall(s, "FB", "");
    mark = "FB";
  }
  if (contains(s, "CR")) {
    s = core::replaceall(s, "CR", "");
    mark = "CR";
  }
  const bool convert = core::imperiallengthsflagtest() || gs.pinfilevariant == 0 ||
                       gs.isvariant101 || gs.isvariant102;
  // Without conversion the columns stay as they are, blanks included, and only the mark moves to
  // the front.
  if (!convert) return mark + s;
  if (core::isblanktext(s)) return mark;
  if (gs.isvariant102 && contains(s, ".")) return mark + s;

  const std::string digit = core::mid(s, 7, 1);
  const double d = core::val(digit);
  // Digits 1 to 3 take their glyph from the settings, any higher digit stands for itself, and 0 or
  // a blank adds nothing.
  std::string g;
  if (d == 1) g = gs.parmsline5;
  else if (d == 2) g = gs.parmsline4;
  else if (d == 3) g = gs.parmsline6;
  else if (d > 0) g = digit;
  if (gs.isvariant101) g.clear();

  std::string t = core::mid(s, 2, 3) + "-" + core::mid(s, 5, 2);
  // Character 5 is the tens digit of the inches, just after three of feet and the dash, so "06"
  // loses its zero while "10" keeps both digits.
  if (core::mid(t, 5, 1) == "0") t.erase(4, 1);

  if (core::val(t) != 0) {
    if ((bending::isarcorstype(bendtype) || bending::istbtype(bendtype)) && gs.parmsline515) {
      // The rewritten length and the glyph may each carry an inch mark, so both are stripped and a
      // single one is put at the end.
      t = core::trimvariant(core::formatlengthwholeinches(core::parselength(t)));
      if (!g.empty()) t = withoutchar(t, '"') + withoutchar(g, '"') + inchmark;
    } else {
      t += g;
    }
  } else {
    // With 0 feet only the inches are shown: "  0-9" gives 9, the glyph and an inch mark. If the
    // inches are 0 too, the glyph stands alone, or nothing but the mark remains.
    const double inches = core::val(core::mid(t, 5));
    if (inches > 0) t = core::numtext(inches) + g + inchmark;
    else t = g.empty() ? "" : g + inchmark;
  }
  return mark + withoutchar(t, ' ');
}

// An entry is a letter, four position characters and "S" or "E". For type "12", "A2550S" gives "
// 12012550S". One malformed entry empties the whole result, so a type never has only some of its
// places. Whether the positions are digits is tested by findlabelplace, not here.
std::string labelpositionstring(const bending::shaperecord& record) {
  std::string out;
  bool valid = true;
  for (std::size_t i = 1; i <= 15 && valid; ++i) {
    const std::string entry = core::trimvariant(core::ucase(record.sketchlabels[i]));
    if (entry.empty()) continue;
    if (entry.size() != 6 || (entry.back() != 'S' && entry.back() != 'E')) {
      valid = false;
      break;
    }
    const char letter = entry[0];
    std::string code;
    if (letter >= 'A' && letter <= 'H') code = core::formatmask(letter - 'A' + 1, "00");
    else if (letter == 'K') code = "09";
    else if (letter == 'O') code = "10";
    else if (letter == 'J') code = "11";
    else if (letter == 'R') code = "00";
    else {
      valid = false;
      break;
    }
    out += code + entry.substr(1, 5);
  }
  if (!valid) return "";
  // The type is put in front only when there are entries; a type without label places gives an
  // empty string, not a bare prefix.
  if (!out.empty()) {
    const std::string type = core::trimvariant(core::ucase(record.bendtype));
    out = core::padleft(type, 3) + out;
  }
  return out;
}

std::string couplerdescription(const std::string& endcode) {
  const std::string c = core::ucase(core::trimvariant(endcode));
  if (!bending::enddirectioncode(c)) return "";
  struct row {
    const char* codes;
    const char* text;
  };
  static const row rows[] = {
      {" TR1 TR2 ", "THREADED"},
      {" DTS ", "TERM EE"},
      {" DTT MT ", "TERMINATOR BOTH ENDS"},
      {" DT DTB DTH RT GT DTF ", "TERMINATOR"},
      {" DA UA AA ", "STANDARD COUPLER"},
      {" UP AP DP DPB GP ", "POSITION COUPLER"},
      {" NC NCB ", "NATIONAL COARSE THREAD"},
      {" NLT ", "NATIONAL COARSE 1 END ONLY"},
      {" LKY ", "TERMINATOR TO LK"},
      {" LKZ ", "TERMINATOR TO LK9"},
      {" RLX RLY ", "SA FEMALE"},
  };
  for (const row& r : rows)
    if (std::strstr(r.codes, (" " + c + " ").c_str()) != nullptr) return r.text;
  return "";
}

void copysketchfields(const std::vector<std::string>& fields, const std::string& text,
                      sketchlabels& out) {
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  out = sketchlabels{};
  // R goes first, so that entries 0 to 11 follow the two-digit letter codes of
  // labelpositionstring: "00" is R, "01" is A, "11" is J.
  out[0] = field(26);
  for (std::size_t i = 1; i <= 11; ++i) out[i] = field(14 + i);
  out[12] = core::trimvariant(field(14));
  out[13] = text;
}

bool readdotpicturefile(const std::string& path, std::vector<std::int16_t>& records) {
  if (path.empty() || !core::fileexists(path)) return true;
  const auto length = platform::filelength(path);
  if (!length) return false;
  const std::size_t want = records.size() * 2;
  // Limited by both the file and the array, so neither is overrun. When it is 0 the read is
  // skipped and the result is still true.
  const std::size_t take = std::min<std::size_t>(want, static_cast<std::size_t>(*length));
  std::string bytes;
  if (take > 0 && !platform::readat(path, 0, take, bytes)) return false;
  // Whole records only: a trailing odd byte of a damaged file is not half a value.
  const std::size_t n = std::min(bytes.size(), take) / 2;
  for (std::size_t i = 0; i < n; ++i) {
    // Low byte first: 34 12 in hex is read as 1234, and FF FF as -1. Going through unsigned char
    // keeps a low byte above 7F from spreading its sign into the high one.
    const auto lo = static_cast<unsigned char>(bytes[2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
    records[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
  }
  return true;
}

std::string dotpicturefile(const std::string& bendtype) {
  const std::string type = core::trimvariant(bendtype);
  if (type.empty()) return "";
  // The ranges are spelled out, so the accepted characters do not vary with the locale as they
  // could with isalnum.
  for (unsigned char c : type)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "";
  return bending::bendpcspath(type) + "T" + type + ".PCS";
}

std::string trimtrailingunderscores(std::string text) {
  while (!text.empty() && text.back() == '_') text.pop_back();
  return text;
}

// "AB12X34-5" gives "34": the search goes back from the dash and stops at the first character that
// is not a digit. The result is also empty when no digit stands directly before the dash.
std::string digitsbeforedash(const std::string& text) {
  if (text.size() < 3) return "";
  const std::string part = text.substr(2);
  const std::size_t dash = part.find('-');
  if (dash == std::string::npos || dash == 0) return "";
  std::size_t start = dash;
  while (start > 0 && core::isdigitchar(part.substr(start - 1, 1))) --start;
  return part.substr(start, dash - start);
}

}  // namespace printing
