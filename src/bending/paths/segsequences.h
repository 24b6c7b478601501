#pragma once
// Segment sequences of the bar drawing path: for the bend types whose shape the path builder
// cannot take from a plain sum of legs, the walk along the bar as segment letters (one
// dimension letter per straight segment, in path order), the sense of each bend ("1" turns
// counter-clockwise, "2" clockwise) and the angle of each bend in whole degrees as three digits
// ("090"). Both lists have entries 0 to n-1 for n letters; entry i belongs to the bend between
// segment i and segment i+1 and entry 0 is always the empty text.
//
// The field texts are the bar's field array as the path builder prepares it (dimension texts
// at the entries bending::dimletterindexab gives, A to G in 15 to 21, H 22, K 23, O 24, J 25,
// R 26). Their layout follows core::savedimperiallengths: the drawing code sets it to the job's
// imperial-lengths flag before it builds a bar's path (pathfieldlayout does so for a caller
// with fields of a known layout). Bend angles worked out from two letters X and Y are the angle
// whose sine is Y / X (core::sequencebendangle), "000" when the dimensions give none.
//
// Bend types are compared exactly: case and blanks count (the path builder trims them).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"

namespace bending {

// For the time of its life the field texts are read in the given layout (feet-inch fields when
// imperialfields is set, millimetre texts otherwise); the previous layout comes back after.
class pathfieldlayout {
 public:
  explicit pathfieldlayout(core::flag imperialfields);
  ~pathfieldlayout();
  pathfieldlayout(const pathfieldlayout&) = delete;
  pathfieldlayout& operator=(const pathfieldlayout&) = delete;

 private:
  core::flag saved_;
};

// The five-digit length code the path string carries for one dimension text. Hold ("FB") and
// critical ("CR") markers are ignored and a leading character that is not a digit is dropped.
// Then, by settings::gs.parmsline327 (millimetre codes) and core::savedimperiallengths:
//   327 off, imperial   feet, inches and quarter from characters 3 to 7, blanks as zeros
//   327 off, metric     millimetres; a text with a point is metres ("2.5" -> "02500")
//   327 on,  imperial   the feet-inch text converted to millimetres ("5021" -> "01581")
//   327 on,  metric     the digits without any point ("1.25" -> "00125")
// Always five characters; a longer code keeps its last five. A metre text whose millimetres do
// not fit 32 bits throws std::overflow_error (the path builder then leaves the segment's code
// out, as it does for any failing step).
std::string dimensionfieldcode(std::string text);

// The special bend types with a row of their own (86 codes: "T7G", "14", "19", "4A", "T52",
// ...). For a matching type the letters are set and both lists are rebuilt from them (former
// contents dropped); every bend is set except where the dimensions give no valid shape
// ("4A", "T7D", "T47", "T58" then leave some angles empty). A type without a row leaves all
// three outputs as they were. The field texts are only read.
void specialtypesegments(const std::string& bendtype, const std::vector<std::string>& fields,
                         std::string& letters, std::vector<std::string>& directions,
                         std::vector<std::string>& angles);

// "S28" and "S29": letters "ABCDEG", five bends of direction "1"; the end bends 135 (S28) or
// 180 (S29) degrees, the middle ones from the slopes C on H and D on R. Any other type leaves
// every output unchanged.
void s28s29segments(const std::string& bendtype, std::vector<std::string>& directions,
                    std::vector<std::string>& angles, std::int16_t& bendcount,
                    std::string& letters, const std::vector<std::string>& fields);

// The short type codes "E", "G", "GT", "GP", "M", "MT", "N" and "W": fixed letters and angles,
// every direction "1". Any other type keeps the caller's letters and gets one bend per pair of
// them, each "1" and "000"; empty letters give a bend count of -1 and lists with entry 0 only.
void shorttypesegments(const std::string& bendtype, std::vector<std::string>& directions,
                       std::vector<std::string>& angles, std::int16_t& bendcount,
                       std::string& letters);

}  // namespace bending
