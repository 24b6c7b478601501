/*
 * Turns an angle text such as "180-b1-b2" into a tree of signed terms by recursive descent, and
 * works such a tree out as a number. The reader moves forward through the text and never goes
 * back: sum takes the signs and hands each term to one, which calls sum again for parentheses.
 * Evaluation walks the same tree, reads plain numbers itself and asks the caller's anglevalues for
 * the other terms.
 */
#include "bending/types/angleexpressions.h"

#include <cstdint>

#include <cctype>

#include "core/basic.h"

namespace bending {

namespace {

bool isdigitat(const std::string& t, std::size_t i) {
  return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]));
}
bool isupperat(const std::string& t, std::size_t i) {
  return i < t.size() && std::isupper(static_cast<unsigned char>(t[i]));
}
bool isalnumat(const std::string& t, std::size_t i) {
  return i < t.size() && std::isalnum(static_cast<unsigned char>(t[i]));
}

class reader {
 public:
  explicit reader(const std::string& text) : t_(text) {}

  // The sum must also end where the text ends; otherwise "90)" would pass on the strength of its
  // first two characters.
  bool all(std::vector<angleterm>& terms) { return sum(terms, 0) && pos_ == t_.size(); }

 private:
  // Deep enough for any table; a text nested deeper is no expression.
  static constexpr int maxdepth = 16;

  bool sum(std::vector<angleterm>& terms, int depth) {
    // The outermost sum has depth 0, so sixteen nested pairs of parentheses are read and a
    // seventeenth fails.
    if (depth > maxdepth) return false;
    bool subtracted = false;
    // One leading sign is allowed; in "--90" the second minus reaches one, which rejects it.
    if (pos_ < t_.size() && (t_[pos_] == '-' || t_[pos_] == '+')) subtracted = t_[pos_++] == '-';
    for (;;) {
      angleterm term;
      if (!one(term, depth)) return false;
      term.subtracted = subtracted;
      terms.push_back(std::move(term));
      if (pos_ >= t_.size() || (t_[pos_] != '+' && t_[pos_] != '-')) return true;
      subtracted = t_[pos_++] == '-';
    }
  }

  // On success pos_ stands just past the term. On failure pos_ and the term may be half advanced,
  // so callers must give up at once.
  bool one(angleterm& term, int depth) {
    const std::size_t start = pos_;
    if (pos_ >= t_.size()) return false;
    const char c = t_[pos_];
    if (c == '(') {
      ++pos_;
      term.what = angleterm::group;
      if (!sum(term.terms, depth + 1) || pos_ >= t_.size() || t_[pos_] != ')') return false;
      ++pos_;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      term.what = angleterm::number;
      while (isdigitat(t_, pos_) || (pos_ < t_.size() && t_[pos_] == '.')) ++pos_;
    } else if (c == 'b' && (isdigitat(t_, pos_ + 1) || t_.compare(pos_, 5, "bend ") == 0)) {
      // The digit test tells "b2" (skip 1) from "bend 2" (skip 5).
      pos_ += isdigitat(t_, pos_ + 1) ? 1 : 5;
      if (!isdigitat(t_, pos_)) return false;
      term.what = angleterm::bend;
      while (isdigitat(t_, pos_)) {
        // A bend number past any rule's bends reads as no bend at all.
        if (term.bendnumber < 100000) term.bendnumber = term.bendnumber * 10 + static_cast<std::size_t>(t_[pos_] - '0');
        ++pos_;
      }
    } else if ((c == 's' || c == 't') && isupperat(t_, pos_ + 1) && isupperat(t_, pos_ + 2) &&
               !isalnumat(t_, pos_ + 3)) {
      term.what = angleterm::slope;
      term.first = t_[pos_ + 1];
      term.second = t_[pos_ + 2];
      pos_ += 3;
    } else if (std::islower(static_cast<unsigned char>(c)) && !isalnumat(t_, pos_ + 1)) {
      // A lone b, s or t also ends up here, once the bend and slope forms have not matched.
      term.what = angleterm::named;
      term.first = c;
      ++pos_;
    } else {
      return false;
    }
    term.text = t_.substr(start, pos_ - start);
    return true;
  }

  // Held by reference, so the text must outlive the reader.
  const std::string& t_;
  std::size_t pos_ = 0;
};

}  // namespace

angleexpression readangleexpression(const std::string& text) {
  angleexpression e;
  reader r(text);
  e.valid = r.all(e.terms);
  // Drops the terms read before the failure, so an invalid expression has none.
  if (!e.valid) e.terms.clear();
  return e;
}

std::string anglevalues::named(char) { return ""; }

double anglevalues::number(const std::string& text) { return core::val(text); }

std::string angletermtext(const angleterm& term, anglevalues& values) {
  switch (term.what) {
    case angleterm::slope: return values.slope(term.first, term.second);
    case angleterm::bend: return values.bend(term.bendnumber);
    case angleterm::named: return values.named(term.first);
    case angleterm::number:
    case angleterm::group: break;
  }
  return term.text;
}

namespace {
// core::val of a number term; the tables mostly write whole degrees, read here directly.
double termnumber(const std::string& text) {
  // Nine digits at most fit an int32; "22.5" or a longer text goes on to core::val.
  std::int32_t v = 0;
  if (readdigits(text, v)) return v;
  return core::val(text);
}
}  // namespace

double anglesum(const std::vector<angleterm>& terms, anglevalues& values) {
  double total = 0;
  for (const angleterm& term : terms) {
    double x = 0;
    // The group is summed first and its sign applied after: "180-(90-30)" gives 180 - 60 = 120.
    if (term.what == angleterm::group) x = anglesum(term.terms, values);
    else if (term.what == angleterm::number) x = termnumber(term.text);
    else x = values.number(angletermtext(term, values));
    total = term.subtracted ? total - x : total + x;
  }
  return total;
}

}  // namespace bending
