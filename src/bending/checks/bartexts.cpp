/*
 * Builds the report texts for the longest bar and for the highest and widest bent bars of a bar
 * list. Each text starts with a scan from index 1 that keeps the index of the best line, and index
 * 0 means that no line qualified. Both longest-bar texts share one scan and end with the summary
 * text. Lengths are held in the unit the global length flags name, so showing the other unit takes
 * a conversion of the number and a short switch of those flags.
 */
#include "bending/checks/bartexts.h"

#include <algorithm>
#include <stdexcept>

#include "bending/lengths/solver.h"
#include "bending/types/bendtypes.h"
#include "bending/types/envelope.h"
#include "core/basic.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

using namespace dimslot;

settings::settingsglobals& gs() { return settings::gs; }

// Sets the two length flags for its lifetime and puts back what they were.
class lengthunit {
 public:
  // The old flags are copied in the initializer list, before the body overwrites them; the
  // destructor relies on those copies.
  explicit lengthunit(bool imperial)
      : imperial_(gs().isimperiallengths), metric_(gs().ismetriclengths) {
    gs().isimperiallengths = core::toflag(imperial);
    gs().ismetriclengths = core::toflag(!imperial);
  }
  // Runs on every way out of the scope, exceptions included, so a failed format cannot leave the
  // program in the wrong unit.
  ~lengthunit() {
    gs().isimperiallengths = imperial_;
    gs().ismetriclengths = metric_;
  }
  // A copy would put the flags back a second time, at the end of its own lifetime.
  lengthunit(const lengthunit&) = delete;
  lengthunit& operator=(const lengthunit&) = delete;

 private:
  settings::flag imperial_, metric_;
};

// Only the flags change here, not the number: the caller must pass a length already in the unit
// asked for. The text is built before the flags go back.
std::string formatin(std::int32_t length, bool imperial) {
  const lengthunit unit(imperial);
  return core::formatlength(length);
}

// The feet-inch text of a metric length, trimmed.
std::string feetinchesofmm(std::int32_t mm) {
  return core::trimvariant(formatin(core::mmtoquarterinches(mm), true));
}

// The stored 3-character bend type, trailing blanks kept.
std::string storedtype(const store::barline& line) { return core::padright(line.typ, 3); }

std::string summary(const std::string& text, const std::vector<store::barline>& lines,
                    std::int16_t f) {
  return stockrebarsummarytexthook(text, lines, f);
}

// The index of the longest counted line and its length; index 0 when no line counts.
std::size_t longestline(const std::vector<store::barline>& lines, std::int32_t& length) {
  std::size_t best = 0;
  length = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& l = lines[i];
    const std::string code = core::ucase(core::trimvariant(l.typ));
    if (code == "SP" || code == "T99" || code == "SPS" || code == "SPR") continue;
    std::int32_t len = l.taglen;
    if (linehasbendtype(l)) {
      // A bent line is measured by its O entry, then by its largest dimension when O is zero, and
      // last, subject to the FB test, by its tagged length. The search starts one past the
      // beginning because dimension entry 0 is not a dimension.
      len = l.dim[O];
      if (len == 0) len = *std::max_element(l.dim.begin() + 1, l.dim.end());
      if (len == 0 && core::sametextignorecase(code, "FB") != 0) len = l.taglen;
    }
    // The strict test keeps the first of equal lines and never accepts zero: lengths 480, 900, 900
    // give index 2. This is what makes index 0 a sure sign of no result.
    if (len > length) {
      length = len;
      best = i;
    }
  }
  return best;
}

// A size text read as a whole number, as the size part of the long-bar text needs it.
std::int16_t wholesize(const std::string& szgr) {
  const std::string t = core::trimvariant(szgr);
  std::int16_t n = 0;
  // Text that is not numeric or does not fit 16 bits throws, and the exception passes out through
  // longestbartext.
  if (!core::isnumeric(t) || !core::tryint16(core::val(t), n))
    throw std::invalid_argument("size text is not a whole number: " + t);
  return n;
}

}  // namespace

std::string longestbartext(const std::vector<store::barline>& lines, std::int16_t feetinches,
                           std::int16_t barnumber, const std::string& summarytext,
                           std::int16_t summaryflag) {
  std::int32_t length = 0;
  const std::size_t at = longestline(lines, length);
  // With no counted line the result is empty, without even the summary text.
  if (at == 0) return std::string();
  const store::barline& l = lines[at];
  const bool imperialsizes = gs().isimperialsizes != 0;
  const bool metriclengths = gs().ismetriclengths != 0;

  std::string text = "Long bar is:  size ";
  if (barnumber != 0) {
    text += "#";
    text += imperialsizes ? core::trimvariant(l.szgr)
                          : std::to_string(core::sizenumbercurrentmode(l.szgr));
  } else {
    if (imperialsizes) {
      // Fraction names are sorted out first, because wholesize takes numeric text only.
      const std::int16_t bar = core::isfractionsizename(l.szgr) != 0
                                   ? core::fractionsizenumber(l.szgr)
                                   : wholesize(l.szgr);
      text += std::to_string(core::softmetricsizeforbar(bar));
    } else {
      text += core::trimvariant(l.szgr);
    }
    text += " mm";
  }
  text += linehasbendtype(l) ? ", type " + storedtype(l) : std::string(", Str");
  text += ", ";
  // The stored length is millimetres under the metric flag and quarter-inches otherwise, so it is
  // converted only when the wanted unit differs. For example, 480 quarter-inches are 120 inches,
  // shown as 3048 mm.
  if (feetinches != 0) {
    text += metriclengths ? feetinchesofmm(length) : core::trimvariant(core::formatlength(length));
  } else {
    text += metriclengths ? core::trimvariant(core::formatlength(length))
                          : core::trimvariant(formatin(core::quarterinchestomm(length), false));
    text += " mm";
  }
  text += summary(summarytext, lines, summaryflag);
  return text;
}

std::string longestbartext2(const std::vector<store::barline>& lines, std::string& summarytext,
                            std::int16_t summaryflag) {
  std::int32_t length = 0;
  const std::size_t at = longestline(lines, length);
  if (at == 0) return std::string();
  const store::barline& l = lines[at];
  std::string text = "Longest bar is:  size " + core::trimvariant(l.szgr);
  text += linehasbendtype(l) ? ", type " + storedtype(l) : std::string(", Straight");
  text += ", " + core::formatlength(length);
  // A metric list shows both units, the stored millimetres first and the feet-inch text in
  // brackets.
  if (gs().ismetriclengths != 0) text += "mm  (" + feetinchesofmm(length) + ")";
  text += summary(summarytext, lines, summaryflag);
  return text;
}

std::string widestbarreport(const std::vector<store::barline>& lines, std::int16_t barnumber) {
  std::size_t highest = 0, widest = 0;
  std::int32_t maxh = 0, maxwidth = 0;
  // Height and width are separate searches over the same lines, so the two parts of the report may
  // describe different bars. Unlike the longest-bar scan, this one skips no bend type.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].dim[H] > maxh) {
      maxh = lines[i].dim[H];
      highest = i;
    }
    const std::int32_t w = bentbarenvelope(lines[i]);
    if (w > maxwidth) {
      maxwidth = w;
      widest = i;
    }
  }
  const bool metric = gs().ismetriclengths != 0;
  std::string text;
  if (highest != 0) {
    const store::barline& l = lines[highest];
    text = "Largest h (arc):  size ";
    text += barnumber != 0 ? std::to_string(core::sizenumberformode(l.szgr, "S"))
                           : core::trimvariant(l.szgr);
    text += linehasbendtype(l) ? "  type " + storedtype(l) : std::string("  Straight");
    text += "  " + core::formatlength(maxh);
    if (metric) text += "mm  (" + feetinchesofmm(maxh) + ")";
  }
  if (widest != 0) {
    const store::barline& l = lines[widest];
    // The gap is added only when the height part was written, so a report with the width alone has
    // no leading blanks.
    if (core::isblanktext(text) == 0) text += "   ";
    text += "Widest Bent Bar:  Mark=" + core::trimvariant(l.mark) + "   type=" + storedtype(l) +
            "   Width=";
    // The width is always in quarter-inches; with metric lengths it is shown like the arc
    // height, in millimetres with the feet-inch text after it.
    if (metric) {
      // The width is already in quarter-inches, so it goes to formatin directly; the height above
      // is in millimetres and needs feetinchesofmm.
      text += core::formatlength(core::quarterinchestomm(maxwidth)) + "mm  (" +
              core::trimvariant(formatin(maxwidth, true)) + ")";
    } else {
      text += core::formatlength(maxwidth);
    }
  }
  return text;
}

}  // namespace bending
