#pragma once
// Pin sizes and bend pictures. The pin size tables (bs.pinsizes, bs.pinsizes90) give the
// developed-length rules the bending pin per bar size; they are read once at start-up from
// PINSIZES.TXT and PINSIZ90.TXT in the data drive's bending folder. The picture services find
// the files that show a bend type: dot pictures of printed sketches, the pictures of the screen
// and of the bend-type sheet, their labour-code variants, and the distinct pictures or drawing
// blocks the bent lines of a range need.
//
// Bend types and labour codes come from what users type; only texts of letters and digits are
// used to name picture files, so a typed text can never point a path outside its folder.
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace bending {

// Fills bs.pinsizes and bs.pinsizes90 from the pin size files: numbers separated by commas or
// line ends, column 1 rows 1..18, then column 2, then column 3; without the site's pin file
// variant only the rows of the standard bar sizes 2..11, 14 and 18 are in the files. A missing
// file is first written with the program's default pins (the values the developed length falls
// back to), so a fresh drive computes as before. A value that is not a number leaves its entry 0
// and is reported with the file and line; a file that stays unreadable after a few tries leaves
// its table 0 and is reported. Returns false when anything was reported.
[[nodiscard]] bool loadpinsizes();

// Writes the default pin size files that are missing from the data drive's bending folder;
// false when one could not be written (the failure is said with its file).
bool writedefaultpinsizefiles();

// Folder of the type's dot picture ("T" + type + ".PCS" is appended by the caller).
std::string bendpcspath(const std::string& bendtype);
// Folder of the type's picture (type + ".wmf" is appended by the caller). With listpicture the
// list pictures of the bending folder are preferred, copied from the program drive to the data
// drive on first use.
std::string bendpicturepath(const std::string& bendtype, std::int16_t listpicture);
// The labour-code variant of a picture when it exists, else the text unchanged. kind 1: text is
// a full picture path with its extension; kind 2: text is a bend type and the variant a list
// picture; kind 3: text is a bend type and the variant a drawing block.
std::string bendblockpath(const std::string& text, const std::string& labourcode, std::int32_t kind);
// The distinct picture names (printout set: list pictures) or block names (clear: drawing
// blocks) of the bent lines first..last of lines (1-based). The first name found replaces
// names[1]; later new names are appended. names is 1-based and holds at least one entry.
void bentlinesinrange(const std::vector<store::barline>& lines, std::int32_t first, std::int32_t last,
                      std::vector<std::string>& names, std::int16_t printout);

}  // namespace bending
