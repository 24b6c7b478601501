#pragma once
// The pieces of callout text that depend on the unit systems and on the CAD application: the
// bar size as a callout writes it, the size in the other size mode, the coating suffix, the
// quarter-inch fraction as a character of the CAD text font, and a note with its lengths in the
// other length unit. Text in, text out; nothing is drawn.
#include <cstdint>
#include <string>

#include "core/basic.h"

namespace cad {

using core::flag;

// "#5", "#5E", "20m" (hard metric; "#20" with setup line 384), "3SSM" or "3S" and the diameter
// sign (character 216) with an Arial text style; blank, mesh and material sizes unchanged.
std::string barsizecallouttext(const std::string& size);
// With the reversed size view on, a rebar size in the other size mode ("5" gives "16m");
// otherwise, and for alternate size names or a text that is no number, the text unchanged.
std::string barsizeunitstext(const std::string& size);
// The size without a leading "#", with the coating's suffix.
std::string sizegradetext(const std::string& coating, const std::string& size);
// The size with the suffix of the coating code ("EP" and "5" give "5E"); unknown codes and a
// blank size change nothing.
std::string coatingsuffixtext(const std::string& coating, const std::string& size);
// "1/4%%", "1/2%%" and "3/4%%" as the fraction characters of CAD preference lines 6 to 8.
std::string fractionstocadcodes(const std::string& text);
// A feet-inch text whose quarter digit is written as "%%" and the fraction character
// ("5-032" gives "5-03%%" and the one-half character; AutoCAD from class suffix 0.2 on without
// the "%%"). Texts of another shape come back trimmed.
std::string dimensiontextcad(const std::string& text);
// A feet-inch text with foot and inch signs (12-06 and a quarter: 12' 6 and the quarter
// character and "), with CAD preference line 138.
std::string dimensiontextmarked(const std::string& text);
// The note converted to the other length unit when the flag is set and it is not blank.
std::string calloutpiecewrap(flag convert, const std::string& text);
// The note with its inch values, feet-inch values (imperial job) or spacings and laps
// (metric job) written in the other length unit; at most 21 values of each kind.
std::string convertnotetext(const std::string& note);

// The scanners of convertnotetext: p1 and p2 are 1-based positions in text (0 when nothing is
// found), value the value read.
void findinchvalue(std::int32_t start, const std::string& text, std::int32_t& p1, std::int32_t& p2,
                   std::int32_t& value);
void findspacingvalue(std::int32_t start, const std::string& text, std::int32_t& p1, std::int32_t& p2,
                      std::int32_t& value);
void findfeetinchvalue(std::int32_t start, const std::string& text, std::int32_t& p1, std::int32_t& p2,
                       std::int32_t& value);

}  // namespace cad
