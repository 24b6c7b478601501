/*
 * Decides where an answer of a structure-element line is kept and writes it there.
 * structurestoragefor turns code and question into a small descriptor, and storestructureinput
 * acts on that descriptor, so the layout is described apart from the writing. Checks come before
 * the write, which leaves the line as it was when an answer is refused. The remaining functions
 * read packed beam rows back and handle the draw choice, whose negative values block further
 * storing.
 */
#include "functions/inputs/structurestore.h"

#include "core/basic.h"
#include "core/text.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/structureinputs.h"

namespace functions {

namespace {

// A low part of 10000 or more would carry into the high part.
constexpr std::int32_t lowlimit = 9999;
// The high part times 10000 plus any low part stays within 32 bits.
constexpr std::int32_t highlimit = 214747;

// start counts columns from 1; storetextfield subtracts 1 for the string position.
structurestorage field(std::int16_t start, std::int16_t width, fieldreading reading) {
  structurestorage s;
  s.kind = structurestoragekind::textfield;
  s.start = start;
  s.width = width;
  s.reading = reading;
  return s;
}

structurestorage indexed(structurestoragekind kind, int index) {
  structurestorage s;
  s.kind = kind;
  s.index = index;
  return s;
}

// Fields are six columns wide and adjoin: question 51 starts at column 1, 52 at 7 and 58 at 43.
// Dimensions 1 to 8 hold the zone or opening values, 9 the switch that tells which of the two they
// are, and 12 the grade.
structurestorage panelstorage(int q) {
  if (q >= 51 && q <= 58) {
    const fieldreading r = q == 52 ? fieldreading::number : q >= 57 ? fieldreading::text : fieldreading::length;
    return field(static_cast<std::int16_t>((q - 51) * 6 + 1), 6, r);
  }
  if (q == 59) return indexed(structurestoragekind::dimcodes, 12);
  if (q == 62) return indexed(structurestoragekind::zoneswitch, 9);
  if (q >= 63 && q <= 70) return indexed(structurestoragekind::dimension, q - 62);
  return {};
}

// Uses the same six-column steps as the panel. Bar sizes count as numbers here, as does the
// quantity in 53.
structurestorage footingstorage(int q) {
  if (q < 51 || q > 58) return {};
  const fieldreading r = q == 53 || q == 54 || q == 57 ? fieldreading::number : fieldreading::length;
  return field(static_cast<std::int16_t>((q - 51) * 6 + 1), 6, r);
}

structurestorage pierstorage(int q) {
  // Tested before the range check, which would otherwise drop question 65.
  if (q == 65) return indexed(structurestoragekind::dimcodes, 12);
  if (q < 51 || q > 64) return {};
  std::int16_t start = 0, width = 0;
  piercommentfields(static_cast<std::int16_t>(q), start, width);
  fieldreading r = fieldreading::number;
  if (q == 51 || q == 58 || q == 59 || q == 60 || q == 62) r = fieldreading::length;
  if (q == 53) r = fieldreading::text;
  return field(start, width, r);
}

// The range check also protects the readings lookup, which has just four entries.
structurestorage columnstorage(int q) {
  if (q < 51 || q > 54) return {};
  std::int16_t start = 0, width = 0;
  columncommentfields(static_cast<std::int16_t>(q), start, width);
  static const fieldreading readings[4] = {fieldreading::text, fieldreading::length, fieldreading::firstletter,
                                           fieldreading::length};
  return field(start, width, readings[q - 51]);
}

// A blank answer means 0 and skips the length calculation, so clearing a cell clears the stored
// length.
std::int32_t typedlength(const std::string& answer) {
  std::string t = core::trimvariant(answer);
  return core::isblanktext(t) ? 0 : inputs::lengthcalcwrap(t);
}

// The span a packed row belongs to, as the detailer sees it.
std::string spanrowname(int row) {
  if (row % 2 == 1) return "Span" + core::numstr((row - 49) / 2 + 1) + " right support width";
  return "Span" + core::numstr((row - 50) / 2 + 2) + " clear span";
}

// Replaces one half of a dimension and keeps the other. With 120 as low part, typing 240 for the
// high part stores 240 * 10000 + 120 = 2400120; typing 80 for the low part then gives 2400080.
inputs::storeresult storepacked(store::barline& line, int row, bool high, int index, const std::string& answer) {
  const std::int32_t value = typedlength(answer);
  const std::int32_t limit = high ? highlimit : lowlimit;
  if (value < 0 || value > limit)
    return {false, spanrowname(row) + " must be from 0 to" + core::numstr(limit) +
                       " length units; the beam is kept as it was"};
  auto& slot = line.dim[static_cast<std::size_t>(index)];
  const std::int64_t oldhigh = paramhigh(slot);
  // Taken as the remainder, so that the two parts always add up to the old slot value exactly.
  const std::int64_t oldlow = static_cast<std::int64_t>(slot) - oldhigh * 10000;
  const std::int64_t packed = high ? static_cast<std::int64_t>(value) * 10000 + oldlow : oldhigh * 10000 + value;
  // The limit above covers only the typed half; this catches a slot whose other half is out of
  // range. The sum is formed in 64 bits so that it can be tested before narrowing.
  if (packed > INT32_MAX || packed < INT32_MIN)
    return {false, spanrowname(row) + " does not fit beside the other length of its slot"};
  slot = static_cast<std::int32_t>(packed);
  return {};
}

// With a width of 6, "12-6 1/2" is refused as a length, but a longer plain text is cut to its
// first six characters.
inputs::storeresult storetextfield(store::barline& line, const structurestorage& s, const std::string& answer) {
  const std::string text = core::trimvariant(answer);
  const auto width = static_cast<std::size_t>(s.width);
  // A number or a length cut to its field would read back as another value.
  if ((s.reading == fieldreading::length || s.reading == fieldreading::number) && text.size() > width)
    return {false, "This answer takes at most" + core::numstr(static_cast<double>(width)) + " characters"};
  std::string comment = structurecomment(line);
  // The replacement has exactly the field's width, so later fields keep their columns.
  // std::string::replace throws if the comment ends before the field starts.
  comment.replace(static_cast<std::size_t>(s.start - 1), width, core::padright(text, width));
  line.commentexpanded = comment;
  return {};
}

}  // namespace

// The first switch filters out codes that are not structure elements, because the rule for
// questions 1 to 49 applies to all seven alike. Question 50 and numbers below 1 end up as not
// kept.
structurestorage structurestoragefor(std::int16_t codeindex, int question) {
  switch (codeindex) {
    case inputs::beamindex:
    case inputs::panlindex:
    case inputs::drprindex:
    case inputs::colmindex:
    case inputs::fconindex:
    case inputs::stifindex:
    case inputs::fpadindex:
      break;
    default:
      return {};
  }
  if (question >= 1 && question <= 49) return indexed(structurestoragekind::input, question);
  switch (codeindex) {
    case inputs::beamindex:
      if (question >= 51 && question <= 73)
        return question % 2 == 1 ? indexed(structurestoragekind::packedlow, (question - 49) / 2)
                                 : indexed(structurestoragekind::packedhigh, (question - 50) / 2);
      return {};
    case inputs::panlindex:
      return panelstorage(question);
    case inputs::fconindex:
      return footingstorage(question);
    case inputs::drprindex:
      return pierstorage(question);
    case inputs::colmindex:
      return columnstorage(question);
    default:
      return {};
  }
}

inputs::storeresult storestructureinput(store::barline& line, std::int16_t codeindex, int question,
                                        std::int16_t prompttype, const std::string& answer) {
  // Must come first: the draw choice has a number below 50 and would otherwise be stored as an
  // ordinary input, overwriting the mark that it was drawn.
  if (question == drawchoicequestion(codeindex) && drawchoicekept(line, codeindex)) return {};
  const structurestorage s = structurestoragefor(codeindex, question);
  switch (s.kind) {
    case structurestoragekind::none:
      return {};
    case structurestoragekind::input:
      return inputs::storefunctioninput(line, codeindex, question, prompttype, answer);
    case structurestoragekind::textfield:
      return storetextfield(line, s, answer);
    case structurestoragekind::packedlow:
    case structurestoragekind::packedhigh:
      return storepacked(line, question, s.kind == structurestoragekind::packedhigh, s.index, answer);
    case structurestoragekind::dimension:
      line.dim[static_cast<std::size_t>(s.index)] = typedlength(answer);
      return {};
    case structurestoragekind::dimcodes: {
      // The packing and its checks are those of a text-code input.
      store::barline scratch;
      const inputs::storeresult r =
          inputs::storefunctioninput(scratch, codeindex, 1, inputs::textcodetype, answer);
      if (r.ok) line.dim[static_cast<std::size_t>(s.index)] = scratch.dfinputs[1];
      return r;
    }
    case structurestoragekind::zoneswitch:
      line.dim[static_cast<std::size_t>(s.index)] = core::val(core::trimvariant(answer)) > 0 ? 1 : 0;
      return {};
  }
  return {};
}

// The reading side of the packed rows; its index and parity rules must stay the same as in
// structurestoragefor.
std::int32_t beamspanrow(const store::barline& line, int row) {
  if (row < 51 || row > 73) return 0;
  if (row % 2 == 1) return paramlow(line.dim[static_cast<std::size_t>((row - 49) / 2)]);
  return paramhigh(line.dim[static_cast<std::size_t>((row - 50) / 2)]);
}

int drawchoicequestion(std::int16_t codeindex) { return traitsofindex(codeindex).drawchoice; }

std::int32_t drawchoice(const store::barline& line, std::int16_t codeindex) {
  const int q = drawchoicequestion(codeindex);
  // A code without a draw choice must not fall through to input 0.
  return q == 0 ? 0 : line.dfinputs[static_cast<std::size_t>(q)];
}

std::string drawchoicelabel(std::int16_t codeindex, std::int32_t value) {
  // Only drawn states have a label; 0, 1 and 2 are still open answers and give an empty string.
  if (value != -1 && value != -2) return {};
  const bool bars = value == -2;
  switch (codeindex) {
    case inputs::beamindex:
      return bars ? "Draw Beam and Bars : " : "Draw Beam Only  : ";
    case inputs::stifindex:
      return bars ? "Draw Stiffener+Bars: " : "Draw Stiffener Only: ";
    case inputs::fconindex:
    case inputs::fpadindex:
      return bars ? "Draw Footing + Bars: " : "Draw Footing Only  : ";
    case inputs::colmindex:
      return bars ? "Draw Column + Bars : " : "Draw Column  Only  : ";
    case inputs::drprindex:
      return bars ? "Draw Dr Pier + Bars: " : "Draw Dr Pier Only  : ";
    case inputs::panlindex:
      return bars ? "Draw Panel and Bars: " : "Draw Panel Only : ";
    default:
      return {};
  }
}

bool drawchoicekept(const store::barline& line, std::int16_t codeindex) {
  return drawchoicequestion(codeindex) != 0 && drawchoice(line, codeindex) < 0;
}

}  // namespace functions
