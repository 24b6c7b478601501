#pragma once
// The angle expressions of the rule tables: the bending sequence rules (bending/sequences),
// the drawing path rules and the segment sequence rows (bending/paths) all write a bend's angle
// as one of these and read it here. An expression is a left-to-right sum and difference of
// terms, each one of
//   "090", "135"       a number (digits, maybe a point), kept as written when it stands alone
//   "sCH", "tCH"       the angle whose sine is H / C (the table gives the letters, the caller
//                      works it out)
//   "b2", "bend 2"     the angle of bend 2 of the same rule, worked out by the caller
//   "a"                an angle the rule names (a lone lower-case letter)
//   "(...)"            a sum in parentheses
// ("90-tCH", "180-b1-b2", "sCJ-90+sDR", "(90-bend 1-bend 2)"). What each caller makes of a
// term, and how it writes a worked-out sum back as an angle text, stays the caller's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bending {

struct angleterm {
  enum kind { number, slope, bend, named, group };
  kind what = number;
  bool subtracted = false;       // written after a minus
  std::string text;              // the term as written
  char first = 0, second = 0;    // slope: the two letters; named: first
  std::size_t bendnumber = 0;    // bend
  std::vector<angleterm> terms;  // group: the sum inside the parentheses
};

struct angleexpression {
  bool valid = false;  // false: the text is not an expression of the form above
  std::vector<angleterm> terms;
  // One term, not in parentheses and not negated: its text stands for the angle as it is.
  bool single() const {
    return valid && terms.size() == 1 && !terms[0].subtracted && terms[0].what != angleterm::group;
  }
};

angleexpression readangleexpression(const std::string& text);
// The number a text of one to nine digits and nothing else writes; false for any other text
// (the tables' angles and the sequences' length fields are mostly such texts).
inline bool readdigits(std::string_view text, std::int32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  std::int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

// What the caller gives the terms that name something.
class anglevalues {
 public:
  virtual ~anglevalues() = default;
  virtual std::string slope(char longer, char side) = 0;
  virtual std::string bend(std::size_t k) = 0;
  // The default: a rule with no named angles; the caller's own check reports one.
  virtual std::string named(char name);
  // The number of an angle text as the caller reads it (default core::val).
  virtual double number(const std::string& text);
};

// The angle text of a term that is not a group: a number as written, else what the caller
// gives for it.
std::string angletermtext(const angleterm& term, anglevalues& values);
// The sum of the terms, left to right: numbers as core::val reads them, the other terms by
// anglevalues::number of their texts.
double anglesum(const std::vector<angleterm>& terms, anglevalues& values);

}  // namespace bending
