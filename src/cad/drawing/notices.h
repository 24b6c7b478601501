#pragma once
// The one-time notices about features of the program, shown at start until their marker file
// exists (mx1..mx16 in the ACAD folder, mx6 in the misc folder). The first also offers the
// per-job drawing folders (CAD preference line 36) and copies the drawings into them.
#include <string>

namespace cad {

// The prompt of notice k (1..16) as it is shown; for k = 1 its first question.
std::string cadnoticetext(int k);
// The marker file of notice k.
std::string cadnoticemarker(int k);
// Shows every notice whose marker is missing, in order, writing its marker first.
void cadfeaturenotices();

}  // namespace cad
