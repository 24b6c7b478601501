#pragma once
// The rows of the segment sequence tables (internal to src/bending).
//
// A row is data: its codes, its segment letters, one direction per bend and one angle entry
// per bend, both blank-separated, and the angles it works out from two dimension letters.
// An angle entry is one of (read by bending/types/angleexpressions.h)
//   "090"            stored as it stands
//   "a"              the angle named in vars, stored as its text
//   "(90-a+b)"       worked out in whole degrees: numbers, named angles, "bend k" (the number
//                    of the text of bend k, worked out first when not yet set), + and -, and
//                    parentheses; written back as three digits (a negative one keeps its sign,
//                    minus five as "0-5", which the path draws as a straight run)
//   "empty"          left unset, for the row's finishing step or for good
// vars names the angles: "a=DK b=CH" is a = the angle whose sine is K / D, b the one of H / C.
// A few rows end with a finishing step in code, for what a table cannot say.
#include <map>
#include <string>
#include <vector>

namespace bending::segsequence {

struct rowcontext;
using finishstep = void (*)(rowcontext&);

struct row {
  const char* codes;       // one code, or several blank-separated codes sharing the row
  const char* letters;
  const char* directions;
  const char* angles;
  const char* vars;
  finishstep finish = nullptr;
  // The angles of vars when settings::gs.isvariant101 is on (only "19" has other ones then).
  const char* vars101 = nullptr;
};

// What a finishing step works on: the row's outputs as the table part left them.
struct rowcontext {
  const std::vector<std::string>& fields;
  std::string& letters;
  std::vector<std::string>& directions;
  std::vector<std::string>& angles;
  const std::string& bendtype;
  // The angles the row's vars name, by name ('a', 'b', ...).
  const std::map<char, std::string>& named;
};

// The rows of specialtypesegments, in two tables; every code is in exactly one row.
const std::vector<row>& firsttablerows();
const std::vector<row>& secondtablerows();
// The rows of s28s29segments and of shorttypesegments.
const std::vector<row>& s28s29rows();
const std::vector<row>& shorttyperows();

// Fills the outputs of a row: letters, lists sized to entries 0 to n-1 (former contents
// dropped), directions, angles, then the finishing step. Returns n - 1, the bend count.
int applyrow(const row& r, const std::vector<std::string>& fields, const std::string& bendtype,
             std::string& letters, std::vector<std::string>& directions,
             std::vector<std::string>& angles);

// The row whose codes hold the type exactly, from the given tables; nullptr when none.
const row* findrow(const std::vector<const std::vector<row>*>& tables, const std::string& bendtype);

// The number a stored angle text holds ("0-5" reads as 0, "-15" as -15, "" as 0).
long anglenumber(const std::string& text);
// A whole number of degrees as the three-digit text; false when it does not fit 16 bits.
bool angletextof(double degrees, std::string& out);

}  // namespace bending::segsequence
