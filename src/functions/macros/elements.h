#pragma once
// Single steps of the element functions: the staggered radial bars, the placement note of
// polygon mat bars, the lengths of ellipse bars, the polygon mat inputs, mesh sheets and rolls,
// the joining of continuous beam bars across spans, tie and stirrup hooks, and the pier's
// coating. Generated-line arrays are 1-based with a 32-bit count.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace functions {

// The longest bar about half and the middle one about a quarter of the total (within 15 %).
bool radialstaggertest(std::int32_t total, std::int32_t length1, std::int32_t length2, std::int32_t length3);

// The bars of a radial set as the list cuts them: the count along the outer edge (of the
// sector when 5 to 359 degrees are given), the inner radii largest first with a radius not
// given last, and how many bars start at each. Three radii in the half and three-quarter
// stagger give half the bars to the largest radius; otherwise a third; the rest is shared
// between the other two, the smaller radius taking the odd bar. Two radii share the bars half
// and half, the smaller radius taking the odd bar. The drawing lays these same groups.
struct radialgroups {
  std::int32_t count = 0;
  std::array<std::int32_t, 3> radius{};
  std::array<std::int32_t, 3> bars{};
  std::int32_t radii = 0;   // radii given
  bool staggered = false;   // the half and three-quarter stagger
};
radialgroups radialgroupsof(std::int32_t radius, std::int32_t spacing, std::int32_t clearance,
                            std::array<std::int32_t, 3> inner, std::int32_t degrees);

// The 30-character note of a polygon mat bar: its offset from the centre, or the spacing with
// the first bar's place, and the lap when the bar is made of more than one piece. Nothing when
// count1 or count2 is below 1.
void circularplacementtext(store::barline& line, double centreoffset, std::int32_t pieces1, std::int32_t pieces2,
                           double lap, double spacing, bool fromcentreline, std::int32_t unused, bool laponly,
                           std::int32_t count1, std::int32_t count2);

// Two passes over lines 1..count: lengths solved, the type 9 ship-straight question, the arc
// split offer (rememberedlap goes to the arc splitter).
void circularrunlengths(std::vector<store::barline>& lines, std::int32_t& rememberedlap);

// Inputs 1 to 11 of a polygon mat line; 5, 7, 8 and 9 are whole numbers.
struct polygonparams {
  double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
  std::int32_t p5 = 0;
  double p6 = 0;
  std::int32_t p7 = 0, p8 = 0, p9 = 0;
  double p10 = 0, p11 = 0;
};
void structparamsshort(const store::barline& functionline, polygonparams& params);
// The same; edgebars is true when input 13 is 1.
void structparamslong(const store::barline& functionline, polygonparams& params, bool& edgebars);

// Sheets (input 6) and rolls (input 7) of a mesh area; the line's quantity is the rolls for a
// roll size (an "R" in the size), else the sheets, and one line with it is appended. A
// material without square feet per unit and no default in setup lines 11/12 is refused with a
// message naming it: false, and the line and lines are left as they were. A clearance that
// leaves no net length or width gives counts of 0 and no line.
bool meshgenerate(store::barline& functionline, std::int32_t& count, std::vector<store::barline>& lines);
// MESH in the engine: meshgenerate on the function line, nothing else.
void registermeshhandler();

// Joins the continuous top (kind 1), bottom (2) and centre (3) bars of consecutive spans while
// the joined bar stays shorter than input 25 and the stock length. spanlines[kind] lists the
// line numbers of that kind's bars in span order (a 0 ends a list). The joined lines replace
// lines (count shrinks) and are copied to fg.structurelines; when nothing is joined that holds
// one empty line.
void beamcontinuousbarsjoin(const store::barline& functionline, std::int16_t style, std::int32_t spancount,
                            std::vector<store::barline>& lines, std::int32_t& count,
                            const std::array<std::vector<std::int32_t>, 4>& spanlines,
                            const std::string& topsize, std::int32_t toplap, const std::string& bottomsize,
                            std::int32_t bottomlap, const std::string& centresize);

// Hook lengths at A and G of a tie leg of the bend type (sizes from the line's size-grade).
void tieleglengths(double& hooka, double& hookg, const std::string& bendtype, const store::barline& line);
// Dimension H (S1, S2, S2A, S3, T1) or J (S7, S8, S9) of a generated stirrup.
void stirrupdims(store::barline& line, const store::barline& functionline, const std::string& bendtype);
// A CTIS tie (index 13) becomes "T3A" with seismic hooks at A and G.
void seismictiehooks(std::int16_t codeindex, const store::barline& functionline, std::vector<store::barline>& lines,
                     std::int32_t index);
// The pier's coating code goes to every generated line with a quantity.
void piercoatingcopy(const store::barline& functionline, std::vector<store::barline>& lines);

}  // namespace functions
