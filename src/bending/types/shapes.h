#pragma once
// The shapes file KURVATOR.DAT: bend types that a shop defines outside the built-in rules, made
// by a separate shape-design tool and only read here. Every part of the program that knows bend
// types asks the shapes table first; a type found there wins wherever its record answers.
//
// The record is packed as the file holds it (831 bytes, text blank padded, integers
// little-endian, no padding). Array fields are 1-based: element 0 is not used and not written.
// Text fields hold the file's characters; readers trim them of NULs and blanks.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/pack.h"

namespace bending {

constexpr std::size_t shaperecordsize = 831;

// One shop-defined bend type.
struct shaperecord {
  std::string bendtype = std::string(3, ' ');        // the lookup key
  std::string classflag = std::string(1, ' ');       // "L": second bend class at every size
  std::string dimletters = std::string(12, ' ');     // letters used, any order; blank = built-in
  std::string taglenformula = std::string(20, ' ');  // tag length expression, first part
  std::array<std::string, 11> segments;              // 1..10, 30 each: drawing path segments
  std::array<std::string, 6> triangles;              // 1..5, 3 each: slanted leg, projections
  std::array<std::string, 6> dimformulas;            // 1..5, 20 each: "X=expression"
  std::array<std::string, 16> sketchlabels;          // 1..15, 6 each: label placements
  std::array<std::string, 11> spare1;                // 1..10, 9 each: not read
  std::array<std::string, 3> hookcodes;              // 1..2, 4 each: letter and angle ("G135")
  std::array<std::int16_t, 10> benddirections{};     // 1..9: side of the bend after segment k
  std::string taglenformula2 = std::string(20, ' '); // tag length expression, continuation
  std::string spare2 = std::string(154, ' ');        // not read

  shaperecord();
};

// Byte offsets of the fields that other readers locate by position.
constexpr std::size_t shapeoffsethookcodes = 631;
constexpr std::size_t shapeoffsetbenddirections = 639;
constexpr std::size_t shapeoffsettaglenformula2 = 657;

void pack(const shaperecord& r, core::packer& p);
void unpack(core::unpacker& u, shaperecord& r);
std::string packshaperecord(const shaperecord& r);
shaperecord unpackshaperecord(const std::string& bytes, std::size_t offset = 0);

// The shapes file of the data drive when path is blank. Fills the table (1-based, element 0
// unused, at least one record) from the file: a missing file leaves one blank record; a file
// last changed before today is first copied to the same name with ".BAK". A step that fails is
// tried again a few times, 0.001 s apart; when it still fails, a message names the file and
// the table keeps what was read (at least one blank record). Returns false then.
[[nodiscard]] bool loadshapes(std::vector<shaperecord>& table, const std::string& path);

// Index of the type's record in the program's shapes table (bs.shapes), 0 when the text is
// blank or no record has it. Trimmed of NULs and blanks and compared ignoring case; the first
// matching record wins.
std::int32_t shaperecordfortype(const std::string& bendtype);

// The same look-up through a map of the records' types made once: for a whole-list recompute,
// which asks it for every line of a table it does not change (bending/lengths/linelengths.h
// keeps one for the run).
class shapesindex {
 public:
  shapesindex();  // of bs.shapes as it stands
  std::int32_t find(const std::string& bendtype) const;

 private:
  std::unordered_map<std::string, std::int32_t> records_;  // trimmed upper-cased type -> first record
};

}  // namespace bending
