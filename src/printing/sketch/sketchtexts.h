#pragma once
// The small texts of a bend sketch: a dimension's display text with its quarter-inch glyph and
// its FB (held) or CR (critical) mark, the label-position string of a shop-defined bend type,
// the description of a coupler or thread end code, the label array of a sketch, the dot-picture
// reader, and two text helpers of the label list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bending/types/shapes.h"

namespace printing {

// A dimension text as the sketch field array holds it (character 1 not read, 2 to 4 the feet,
// 5 and 6 the inches, 7 the quarter digit; "FB" or "CR" anywhere) as it is printed beside its
// leg: "5-6" and the half glyph, 9 and an inch mark, the mark in front ("FB5-6").
std::string sketchdimensiontext(std::string text, const std::string& bendtype);

// The bend type right-justified in 3 characters followed by 7 characters per label entry (the
// two-digit letter code and characters 2 to 6 of the entry); empty when all entries are blank
// or any entry is malformed.
std::string labelpositionstring(const bending::shaperecord& record);

// "THREADED", "TERMINATOR", ... for the end codes that carry one; empty otherwise.
std::string couplerdescription(const std::string& endcode);

// The label array of a sketch, entries 0 to 14: 0 field 26, 1 to 11 fields 15 to 25, 12 the
// bend type (field 14 trimmed), 13 the caller's text, 14 empty. The field array is 1-based.
using sketchlabels = std::array<std::string, 15>;
void copysketchfields(const std::vector<std::string>& fields, const std::string& text,
                      sketchlabels& out);

// Fills the prepared array from the start of the file with what the file holds; a short file
// fills only its part, a missing one leaves the array as it was. Nothing is read past the end
// of the file or of the array. False when the file exists but cannot be read.
bool readdotpicturefile(const std::string& path, std::vector<std::int16_t>& records);

// The dot picture of a bend type: the pix folder's "T" + type + ".PCS"; empty for a type that is
// not made of letters and digits only, so a typed text cannot lead outside the folder.
std::string dotpicturefile(const std::string& bendtype);

// The text without its trailing "_" characters.
std::string trimtrailingunderscores(std::string text);

// The digits that stand just before the first "-" found from the third character on; empty when
// there is no such "-" or it is the third character.
std::string digitsbeforedash(const std::string& text);

}  // namespace printing
