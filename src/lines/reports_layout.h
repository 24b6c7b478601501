#pragma once
// What the totals reports share: the fixed-width report line, the report being collected,
// row labels and the number cells. Internal to the report writers.
#include <cstdint>
#include <string>
#include <vector>

#include "lines/totals.h"
#include "platform/files.h"

namespace lines::reportlayout {

// A line of a fixed number of blanks; a field written at a 1-based column overwrites what
// lies under it and is cut at the end of the line, never lengthening it.
class reportline {
 public:
  explicit reportline(std::size_t width) : text_(width, ' ') {}
  void put(std::size_t column, const std::string& field);
  void clear() { text_.assign(text_.size(), ' '); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The lines of a report, written to the temporary report file at the end.
struct report {
  std::vector<std::string> lines;
  // Set when the last line is left open: the file then ends without a line end.
  bool lastopen = false;
  void write(const std::string& line) { lines.push_back(line); }
  platform::fileresult save() const;
};

// A title cut so that its centred start column, (width - length) / 2, is at least 1.
std::string fittedtitle(const std::string& title, std::size_t width);
// Centred title line; with the stamp ending at the last column.
std::string titleline(const std::string& title, std::size_t width, bool stamp);

// "LBS", " KG" or "TON".
std::string unittext(bool tons);

// Label of material row m: by index (lookup) or by its short name; a rebar row described with
// a grade (found by short name) reads "#5 Gr 60".
std::string materiallabel(std::int32_t m, bool lookup);

// A weight cell of 7 characters: tons "#####.0" right-aligned, blank for 0; else the rounded
// whole number, blank for 0.
std::string weightcell(double value, bool tons);
// A whole-number cell of 7: the rounded value, 0 shown.
std::string countcell(double value);

}  // namespace lines::reportlayout
