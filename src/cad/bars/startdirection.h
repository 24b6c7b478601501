#pragma once
// The direction of a bar's first leg by bend type, so that every bar of a type is drawn in the
// same orientation before it is turned to its alignment angle.
#include <string>

namespace cad {

// Degrees counter-clockwise from the x axis. startletter is the first letter of the path before
// preparation ('A' or 'B' for the paths that start there); path is the prepared path, whose
// first four token angles some types read. 0 for a type the table does not name.
double startdirection(const std::string& bendtype, char startletter, const std::string& path);

// One row of the table: the value when the path starts at A ("A"), at B ("B") or always (""),
// the value otherwise, the path length it needs (the value holds only above it), and the types.
struct startdirectionrow {
  const char* when;
  const char* value;
  const char* otherwise;
  int longerthan;
  const char* types;
};
extern const startdirectionrow startdirectionrows[];
extern const std::size_t startdirectionrowcount;

// The value of a row's expression: numbers, a1..a4 (the token angles), + - * / and brackets.
double startdirectionexpression(const std::string& expression, const double (&angles)[5]);

}  // namespace cad
