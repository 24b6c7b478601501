/*
 * Looks a bend type up in the row tables and expands its row into segment letters, bend directions
 * and bend angles. findrow picks the row; applyrow sizes the lists, copies the directions, takes
 * the named angles from the dimension fields, has the evaluator fill the angles and last runs the
 * row's finishing step, if it has one. The entry points differ in the tables they search and in
 * what an unknown type gets. Field texts are read in the layout core::savedimperiallengths holds
 * at that moment, so a pathfieldlayout must be alive before the call, not made after it.
 */
#include "bending/paths/segsequences.h"

#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>

#include "bending/paths/segsequences_rows.h"
#include "bending/types/angleexpressions.h"
#include "bending/types/bendtypes.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"

namespace bending {

namespace segsequence {

namespace {

// Runs of blanks yield no empty parts, so extra blanks between entries do not shift the bends
// after them.
std::vector<std::string> splitblanks(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The angle entries of a row: blank-separated, except inside parentheses ("(90-bend 3)").
std::vector<std::string> splitentries(const std::string& text) {
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Only a blank outside parentheses ends an entry, so "(90-bend 3) 090" gives two entries, not
    // three.
    if (c == ' ' && depth == 0) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// Works out the angle entries of one row; a bend named inside a formula is worked out on
// demand, so the order in which a row lists its bends does not matter.
class angleevaluator : public anglevalues {
 public:
  // Keeps references only, so the entries, names and angles must outlive it, and angles must
  // already have its final size. state_ has one slot more than there are entries because bends
  // count from 1.
  angleevaluator(const std::vector<std::string>& entries, const std::map<char, std::string>& named,
                 std::vector<std::string>& angles)
      : entries_(entries), named_(named), angles_(angles),
        state_(entries.size() + 1, pending) {}

  void evaluate(std::size_t k) {
    // Entries beyond the last bend are ignored, and a bend already worked out through another
    // one's formula is not done again.
    if (k < 1 || k > entries_.size() || k >= angles_.size() || state_[k] != pending) return;
    // Set before the formula is read: a formula that leads back to this bend then finds it busy
    // and stops, where pending would recurse without end.
    state_[k] = busy;
    const std::string& e = entries_[k - 1];
    if (e == "empty") {
      // left as the lists were sized: empty
    } else if (e.front() == '(') {
      const angleexpression x = readangleexpression(e);
      // The whole entry must be one parenthesised group, so "(90-a)+5" is refused. With a = "030",
      // "(90-a)" stores "060".
      if (!x.valid || x.terms.size() != 1 || x.terms[0].what != angleterm::group)
        throw std::logic_error("segment row: bad angle entry " + e);
      std::string text;
      // An angle that does not fit leaves its entry as it was.
      if (angletextof(anglesum(x.terms, *this), text)) angles_[k] = text;
    } else if (e.size() == 1 && std::islower(static_cast<unsigned char>(e[0]))) {
      angles_[k] = named(e[0]);
    } else {
      angles_[k] = e;
    }
    state_[k] = done;
  }

  std::string bend(std::size_t k) override {
    if (k < 1 || k > entries_.size()) throw std::logic_error("segment row: no such bend " + std::to_string(k));
    // A bend that refers back to itself reads what is stored, as a bend not yet set would.
    if (state_[k] == pending) evaluate(k);
    return k < angles_.size() ? angles_[k] : "";
  }

  std::string named(char name) override {
    const auto it = named_.find(name);
    if (it == named_.end()) throw std::logic_error(std::string("segment row: unnamed angle ") + name);
    return it->second;
  }

  // The rows name angles by their letters only.
  std::string slope(char longer, char side) override {
    throw std::logic_error(std::string("segment row: unnamed angle s") + longer + side);
  }

  double number(const std::string& text) override { return static_cast<double>(anglenumber(text)); }

 private:
  enum status { pending, busy, done };

  const std::vector<std::string>& entries_;
  const std::map<char, std::string>& named_;
  std::vector<std::string>& angles_;
  std::vector<status> state_;
};

// "a=DK b=CH": the angles whose sines are K / D and H / C.
std::map<char, std::string> namedangles(const char* vars, const std::vector<std::string>& fields) {
  std::map<char, std::string> named;
  if (!vars) return named;
  for (const std::string& v : splitblanks(vars)) {
    // Exactly four characters: name, equals sign and two dimension letters, the one for the sine's
    // divisor first. With D = 100 and K = 50, "a=DK" names an angle of "030".
    if (v.size() != 4 || v[1] != '=') throw std::logic_error("segment row: bad angle name " + v);
    named[v[0]] = core::sequencebendangle(v.substr(2, 1), v.substr(3, 1), fields);
  }
  return named;
}


}  // namespace

long anglenumber(const std::string& text) { return static_cast<long>(core::val(text)); }

bool angletextof(double degrees, std::string& out) {
  std::int16_t n = 0;
  // out is left untouched on failure, which lets the evaluator keep the entry empty instead of
  // storing a wrapped number.
  if (!core::tryint16(degrees, n)) return false;
  out = core::threedigitfield(n);
  return true;
}

int applyrow(const row& r, const std::vector<std::string>& fields, const std::string& bendtype,
             std::string& letters, std::vector<std::string>& directions,
             std::vector<std::string>& angles) {
  letters = r.letters;
  const std::size_t n = letters.size();
  // Entry 0 exists even without letters, so callers may loop from 1 to size() - 1 in any case.
  directions.assign(n == 0 ? 1 : n, "");
  angles.assign(n == 0 ? 1 : n, "");
  const std::vector<std::string> dirs = splitblanks(r.directions);
  for (std::size_t k = 1; k < n && k <= dirs.size(); ++k) directions[k] = dirs[k - 1];
  // vars101 replaces vars as a whole, so it has to name every angle the row's entries use.
  const char* vars = (r.vars101 && settings::gs.isvariant101 != 0) ? r.vars101 : r.vars;
  const std::vector<std::string> entries = splitentries(r.angles);
  const std::map<char, std::string> named = namedangles(vars, fields);
  angleevaluator evaluator(entries, named, angles);
  for (std::size_t k = 1; k < n && k <= entries.size(); ++k) evaluator.evaluate(k);
  // Runs last because it may read or change the finished letters, directions and angles; the count
  // returned still comes from the row's own letters.
  if (r.finish) {
    rowcontext context{fields, letters, directions, angles, bendtype, named};
    r.finish(context);
  }
  return static_cast<int>(n) - 1;
}

// The first match wins, in table order. The pointer leads into the table, so the table must
// outlive its use.
const row* findrow(const std::vector<const std::vector<row>*>& tables, const std::string& bendtype) {
  for (const auto* table : tables) {
    for (const row& r : *table) {
      const std::string_view codes(r.codes);
      std::size_t start = 0;
      while (start < codes.size()) {
        std::size_t end = codes.find(' ', start);
        if (end == std::string_view::npos) end = codes.size();
        // Whole codes are compared: in "G GT GP" the type "GT" matches but "T" does not. Codes
        // need single blanks between them, as a doubled one would match an empty type.
        if (codes.substr(start, end - start) == bendtype) return &r;
        start = end + 1;
      }
    }
  }
  return nullptr;
}

}  // namespace segsequence

// The old layout is saved before the body overwrites the global, so nested guards unwind correctly
// in reverse order.
pathfieldlayout::pathfieldlayout(core::flag imperialfields) : saved_(core::savedimperiallengths) {
  core::savedimperiallengths = imperialfields;
}

pathfieldlayout::~pathfieldlayout() { core::savedimperiallengths = saved_; }

void specialtypesegments(const std::string& bendtype, const std::vector<std::string>& fields,
                         std::string& letters, std::vector<std::string>& directions,
                         std::vector<std::string>& angles) {
  using namespace segsequence;
  const row* r = findrow({&firsttablerows(), &secondtablerows()}, bendtype);
  if (r) applyrow(*r, fields, bendtype, letters, directions, angles);
}

void s28s29segments(const std::string& bendtype, std::vector<std::string>& directions,
                    std::vector<std::string>& angles, std::int16_t& bendcount,
                    std::string& letters, const std::vector<std::string>& fields) {
  using namespace segsequence;
  const row* r = findrow({&s28s29rows()}, bendtype);
  if (!r) return;
  bendcount = static_cast<std::int16_t>(applyrow(*r, fields, bendtype, letters, directions, angles));
}

void shorttypesegments(const std::string& bendtype, std::vector<std::string>& directions,
                       std::vector<std::string>& angles, std::int16_t& bendcount,
                       std::string& letters) {
  using namespace segsequence;
  // Short types get no fields, so their rows cannot take angles from dimensions.
  const std::vector<std::string> nofields;
  if (const row* r = findrow({&shorttyperows()}, bendtype)) {
    bendcount = static_cast<std::int16_t>(applyrow(*r, nofields, bendtype, letters, directions, angles));
    return;
  }
  // A type of its own: the caller's letters, every bend a straight run.
  const std::string kept = letters;
  const row plain{"", kept.c_str(), "", "", ""};
  bendcount = static_cast<std::int16_t>(applyrow(plain, nofields, bendtype, letters, directions, angles));
  // Letters "ABC" give two bends, each "1" and "000"; entry 0 stays empty.
  for (std::size_t k = 1; k < directions.size(); ++k) {
    directions[k] = "1";
    angles[k] = "000";
  }
}

}  // namespace bending
