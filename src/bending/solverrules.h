#pragma once
// The rule groups of the dependent-dimension solver, one function per group, called by the
// solver frame (bending/solver.cpp) in its fixed order. Each group tests the bend type itself
// (st.type exact and case-sensitive unless the group says otherwise, st.leadingnumber) and
// does nothing for the types it does not know. A group that returns true ends what its comment
// names: the triangle block (the frame goes on with the shapes-file formulas) or the per-type
// stage (the frame goes on with the keep rule for O). Right triangles go through
// solverighttriangle(st, ...), a built-up overall length through storerunningvalue(st).
//
// A type with a shapes-file record never reaches the triangle-block groups (its record's
// triangles replace the block) nor the groups after the formula slots.
#include "bending/solver.h"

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

}  // namespace bending
