#pragma once
// The drawing path of a bar line and the small routines every drawing of a bar to scale uses.
//
// A drawing path is made of 11-character items: the leg's letter (one of "ABCDEFGJOHKR", "*" for
// an arc, "X" for a chord put in by bend rounding), the length in millimetres in five digits (of
// an arc: its radius), the three-digit angle by which the bar turns after the leg (of an arc:
// its included angle; 500 + a turn marks a rounded bend's chord, 990 a semicircle), the turning
// sense ("2" clockwise, any other digit counter-clockwise) and "@". Bend types that the path
// builder treats specially (bending::isspecialpathtype) have a list of "@"-ended point offsets
// instead ("x120@y0@z-45@").
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace cad {

using core::flag;

// One item of a drawing path.
struct pathtoken {
  char letter = 'A';
  std::int32_t length = 0;
  std::int32_t angle = 0;
  char sense = '0';
  bool isarc() const { return letter == '*'; }
  bool clockwise() const { return sense == '2'; }
};

// The items of a path (a trailing piece shorter than an item is left out) and back. A length
// below 0 is written as 0, one above 99999 as 99999.
std::vector<pathtoken> pathtokens(const std::string& path);
std::string pathtext(const std::vector<pathtoken>& tokens);
std::string tokentext(const pathtoken& t);

// The drawing path of the line ("" with the error sound when its size is no rebar size). The
// path settings the drawing needs (millimetre lengths, a straight bar from its tag length, the
// job's length unit for the field texts) hold while the path is built; the settings the
// printouts' bend sketches use are as they were afterwards.
void barlinebenddims(store::barline& line, std::string& path);
std::string barlinebenddims(store::barline& line);

// Takes amount (the bar diameter: inches with imperial lengths, else millimetres) off the first
// item of the letters the bend type names that is longer than it; type B17 adds it instead.
void pathdeductbardiameter(std::string& path, const std::string& bendtype, double amount);
// The letters pathdeductbardiameter works on for the type ("*": arc radii); "" for none.
std::string deductletters(const std::string& bendtype);
// An item turns 180 degrees.
flag pathhas180bend(const std::string& path);
// Dimension J of the line for the bend types that carry their bend diameter there; else 0.
std::int32_t benddiameterfromj(const store::barline& line);
// The direction from (x1, y1) to (x2, y2), degrees from 0 up to 360, within 3 degrees of an
// axis snapped to it.
double lineangledegrees(const double& x1, const double& y1, const double& x2, const double& y2);

}  // namespace cad

namespace cad {
// The word (exact case) is one of the blank-separated words of the list.
bool inwordlist(const std::string& list, const std::string& word);
}  // namespace cad
