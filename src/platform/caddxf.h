#pragma once
// What the DXF reader and writer of the drawing share (caddxf.cpp, caddxfread.cpp,
// caddxfwrite.cpp); private to those files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad.h"

namespace platform::cad::dxf {

inline constexpr double degrees = 180.0 / 3.14159265358979323846;
inline constexpr unsigned long modelspacerecord = 0x1F;  // the block record dxflib writes for *Model_Space
inline constexpr unsigned long paperspacerecord = 0x1B;  // and for *Paper_Space
inline constexpr unsigned long secondpaperrecord = 0x23;  // and for *Paper_Space0 (its layout is 0x26)

// The characters 0x80..0x9F of code page 1252 (0: none); the rest of its upper half is Latin-1.
inline constexpr std::uint16_t cp1252high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

inline unsigned long handlenumber(const std::string& h) {
  unsigned long n = 0;
  const auto [p, ec] = std::from_chars(h.data(), h.data() + h.size(), n, 16);
  return ec == std::errc() ? n : 0;
}

// A kept group's value naming by name what the save gives a handle of its own: this mark, a
// kind (S a text style, L a linetype, B a block record, Y a layer, D a dimension style, O a kept
// object or record by the handle its file gave it) and the name. No value read holds a line end.
inline constexpr std::string_view handlemark = "\n\x01\x02";
// The groups whose values name an object by handle (a record's own handle, 5 or 105, apart).
inline bool ispointercode(int gc) {
  return (gc >= 320 && gc <= 369) || (gc >= 390 && gc <= 399) || gc == 480 || gc == 481 || gc == 1005;
}

// The groups whose values are real numbers.
inline bool isrealcode(int gc) {
  return (gc >= 10 && gc <= 59) || (gc >= 110 && gc <= 149) || (gc >= 210 && gc <= 239) || (gc >= 460 && gc <= 469) ||
         (gc >= 1010 && gc <= 1059);
}

// A drawing's text as the program holds texts (see text.h): code page 1252, with \U+XXXX for a
// character beyond it. Empty when the text needs nothing of it.
std::string programtext(std::string_view text);

// The groups of an R12 entity in the order of the subclass markers an R2000 reader expects
// (the groups as read when it has markers of its own, or is of a kind without them).
std::vector<dxfgroup> withsubclasses(std::string_view type, int flags, std::vector<dxfgroup> groups);

// A text as the program holds it (code page 1252 bytes, \U+XXXX beyond, a pair of escapes for a
// character beyond 16 bits) in UTF-8 at p, which has room for three bytes a byte; the end. A
// surrogate without its other half stays an escape.
char* utf8(std::string_view v, char* p);
// Whether any text of the drawing holds a character beyond 16 bits.
bool beyond16bits(const document& doc);

// Whether an entity's plane faces down ((0, 0, -1): a mirrored entity of another CAD program).
inline bool facingdown(const point& extrusion) { return extrusion.x == 0 && extrusion.y == 0 && extrusion.z < 0; }
// Whether the kind's points are given in its plane's own coordinates in a DXF file (the others'
// are the drawing's whatever their plane).
bool planecoordinates(entitykind kind);
// The entity's coordinates turned between the drawing's and those of the plane that faces down
// (the same turn both ways): x and z change sign, angles run the other way about the y axis.
void turnplane(entity& e);

// The dimension-style override of a leader's arrow size alone, as the save writes a leader's
// own (ACAD's DSTYLE list).
inline xdatalist leaderoverride(double arrowsize) {
  return {{1000, "DSTYLE", 0}, {1002, "{", 0}, {1070, "", 41}, {1040, "", arrowsize}, {1002, "}", 0}};
}

// What the window draws of a kept entity, into its points and k's strokes.
void keptstrokes(entity& e, keptentity& k);

}  // namespace platform::cad::dxf
