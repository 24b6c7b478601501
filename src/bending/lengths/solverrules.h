#pragma once
// The rule groups of the dependent-dimension solver, one function per group, called by the
// solver frame (bending/lengths/solver.cpp) in its fixed order. Each group tests the bend type itself
// (st.type exact and case-sensitive unless the group says otherwise, st.leadingnumber) and
// does nothing for the types it does not know. A group that returns true ends what its comment
// names: the triangle block (the frame goes on with the shapes-file formulas) or the per-type
// stage (the frame goes on with the keep rule for O). Right triangles go through
// solverighttriangle(st, ...), a built-up overall length through storerunningvalue(st). A
// rule that must end the whole call as it stands (the spiral question answered No) clears
// st.savedo as well, so that the keep rule for O has nothing to restore.
//
// A type with a shapes-file record never reaches the triangle-block groups (its record's
// triangles replace the block) nor the groups after the formula slots.
#include "bending/lengths/solver.h"

namespace bending {

// Before the per-type stage: the target-mode step of the offset types (B or D from O).
void targetmodestep(solverstate& st);

// Per-type stage, order 2: type "CX", C from B. True ends the stage.
bool cxrule(solverstate& st);
// Order 3: ties "T1", "T1A", "T2", copies of opposite sides.
void t1t2rule(solverstate& st);

// Order 4, the built-in triangle block, in this order. True ends the block.
// Positions 1 and 2: K from O of the offset types 3 to 6.
bool offsetkrules(solverstate& st);
// Positions 3 to 12: plain triangles of "T48" to leading number 34.
bool triangletypesfirst(solverstate& st);
// Positions 13 and 14: ties "T4", "T4A", "T21", "T54".
bool diagonaltierules(solverstate& st);
// Positions 15 to 19: "26B" and the like, the half-K rules, "74", "S20", "S21".
bool triangletypeshalfk(solverstate& st);
// Positions 20 to 22: inclined C of leading numbers 3, 4 and 7; "7C", "7D" (may end the block).
bool offsetcrules(solverstate& st);
// Position 23: inclined C from H and K of the type-3 family, leading numbers 5, 6, 27, 33, 36
// and the listed S and T types.
bool inclinedcrule(solverstate& st);
// Positions 24 to 29: "S9E" to the "T3C" family.
bool triangletypeslater(solverstate& st);
// Positions 30 and 31: the type-3 family ends the block; E from H and K of leading numbers 3, 4.
bool offsetendrules(solverstate& st);
// Position 32: "T18".
bool t18rule(solverstate& st);
// Positions 33 to 57: the later triangle block.
bool latetriangleblock(solverstate& st);

// Order 6: overall-length and circle rules of the special types "S34" to "T3F". True ends the
// stage.
bool specialtyperules(solverstate& st);
// Order 7: arcs, spirals, counted loops and summed lengths ("T36" to "14X"), including the
// filter that ends the stage for types no later group knows. True ends the stage.
bool arcspiralloopstage(solverstate& st);
// Order 8: the dispatch tail ("6A" to "12") with its summed and inclined-leg overall lengths.
void dispatchtail(solverstate& st);

// --- diagonals of diamond ties ---

// The two corrections a diagonal of a tie is enlarged by, from the bar size and the ratio
// first / second of two lengths (14 classes of side ratios): size (grows with the bar number
// above #3) and ratio. They are in the job's length unit (quarter-inches, or millimetres with
// metric lengths); both 0 when setup line 129 is "Y". False, with nothing written, when the
// second length is 0.
bool sideratiocorrection(std::int16_t size, double first, double second, double& sizecorr,
                         double& ratiocorr);
// Half the diagonal of the rectangle side1 x side2 (in either order) plus both corrections of
// the half sides, rounded half up to a whole length. False, with length unchanged, when both
// sides are 0.
bool diagonalcorrectedlength(std::int16_t size, std::int32_t side1, std::int32_t side2,
                             std::int32_t& length);
// length minus half the diagonal of the rectangle width1 x width2.
double cornerdiagonaloffset(double width1, double width2, double length);

// --- arcs ---

// Completes an arc from any two of its arc length, radius, chord and rise (> 0 given, exactly 0
// missing), in one unit. With three given the rise (else the chord) is dropped and recomputed;
// with four, or fewer than two, nothing changes. Arc length with rise or chord is found by a
// search over the central angle. False when the computation breaks down (an arc length with a
// chord too long for any radius up to 32000); what was written before stays.
bool arcsolve(double& length, double& radius, double& chord, double& rise);
// The same on whole numbers; all four are written back rounded (halves to even) when it works.
bool arcsolveint(std::int32_t& length, std::int32_t& radius, std::int32_t& chord,
                 std::int32_t& rise);
// Chord and rise of an arc of this length and radius.
void chordrise(double length, double radius, double& chord, double& rise);
// The closed forms: arc length and chord from radius and rise (both 0 unless the rise is
// above 0 and below the radius); arc length and rise from radius and chord (both 0 when half
// the chord exceeds the radius); arc length and radius from chord and rise.
void arcfromradiusrise(double& length, double radius, double& chord, double rise);
void arcfromradiuschord(double& length, double radius, double chord, double& rise);
void arcfromchordrise(double& length, double& radius, double chord, double rise);
// The searches over the central angle (1/16 degree steps with the rise, 1/8 with the chord, up
// to 179 degrees): the best angle and its radius; both stay as they were until an angle fits
// better than an error of 32000. With the rise, a radius not above the rise becomes 0.
void arcfromlengthrise(double& angle, double& radius, double length, double rise);
void arcfromlengthchord(double& angle, double& radius, double length, double chord);
// How far an arc of this length at this central angle misses the given rise (rise and length
// errors added) or chord; radius gets length / angle. 32000 when that radius is over 32000 (or,
// with the chord, when the angle is not above 0, radius then untouched).
void lengthriseerror(double& error, double angle, double length, double rise, double& radius);
void lengthchorderror(double& error, double angle, double length, double chord,
                      double& radius);

// --- messages of the arc and spiral rules ---

// Sounds the error sound, blanks every "<" and ">" in both lines and shows them as one box.
void showbendwarning(std::string& line1, std::string& line2);

// --- spirals (A height, C pitch, D turns; counts as feet with imperial lengths) ---

// Turns of a circular spiral in stored count units: the pitches the height needs (a rest below
// a thousandth of a pitch dropped) plus 3; 0 without a pitch.
double spiralturns(const dimarray& dims);
// The given turns D look wrong: more than three turns, or more than 40 %, away from
// spiralturns. False when A is 0.
bool spiralturnsoff(const dimarray& dims);

// --- arc-and-tangent types ---

// Type 13 (a leg tangent to an arc): offset K, arc length C, leg B and height H from what is
// given; O = D + R when O is empty (D is only read). diameter is the bar's, in the same unit.
void type13geometry(std::int32_t& b, std::int32_t& k, std::int32_t& r, std::int32_t& c,
                    std::int32_t& h, std::int32_t& o, const std::int32_t& d, double diameter);
// The largest whole number not above x; false, with out unchanged, beyond the 32-bit range.
bool floortolong(double x, std::int32_t& out);
// Type 32 (an arc starting tangent to the leg B): height H, chord K, the arc and O or B.
void type32geometry(std::int32_t& c, std::int32_t& r, std::int32_t& k, std::int32_t& j,
                    std::int32_t& b, std::int32_t& o, std::int32_t& h);

}  // namespace bending
