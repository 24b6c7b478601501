#include "bending/solverrules.h"

// The rule groups are filled in group by group; until a group is, it knows no bend type.

namespace bending {

void targetmodestep(solverstate&) {}

bool cxrule(solverstate&) { return false; }
void t1t2rule(solverstate&) {}

bool offsetkrules(solverstate&) { return false; }
bool triangletypesfirst(solverstate&) { return false; }
bool diagonaltierules(solverstate&) { return false; }
bool triangletypeshalfk(solverstate&) { return false; }
bool offsetcrules(solverstate&) { return false; }
bool inclinedcrule(solverstate&) { return false; }
bool triangletypeslater(solverstate&) { return false; }
bool offsetendrules(solverstate&) { return false; }
bool t18rule(solverstate&) { return false; }
bool latetriangleblock(solverstate&) { return false; }

bool specialtyperules(solverstate&) { return false; }
bool arcspiralloopstage(solverstate&) { return false; }
void dispatchtail(solverstate&) {}

}  // namespace bending
