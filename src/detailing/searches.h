#pragma once
// The matching-line search of a right click in TagLen (same size and tag length) or Mark
// (same size and mark): each match shown and asked about, the total pieces of the matches, and
// in a mark search the renaming of the mark after the same-bar check.
namespace detailing {

// False when the user stopped at a match (that line stays current and nothing more runs);
// true when the right click's last step (the clicked cell made current) is to run.
bool matchinglinesearch(int row, int col);

}  // namespace detailing
