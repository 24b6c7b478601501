#pragma once
// Reading back the answers of the structure-element lines (COLM, DRPR, FCON, FPAD, BEAM). Such
// a line keeps questions 1 to 49 in its function inputs and the further ones in fixed-column
// text fields of its 50-character expanded comment or, packed, in its bend dimensions; the
// unpackers here give the engine, the generators and the outline one view of them. Arrays of
// parameters are indexed by question number (element 0 unused). Where each answer is written
// is in functions/structurestore.h.
#include <array>
#include <cstdint>
#include <string>

#include "store/records.h"

namespace functions {

// --- the expanded comment ---

// The comment as the text fields are cut from: trailing NULs and blanks gone, blank counting
// as empty, padded with blanks to 50 characters.
std::string structurecomment(const store::barline& line);
// Characters start .. start + width - 1 of that comment, stripped of NULs and blanks.
std::string structurecommentfield(const store::barline& line, std::int16_t start, std::int16_t width);

// Start column and width of a DRPR (51..64) / COLM (51..54) comment question; a question
// outside the table leaves both as they were.
void piercommentfields(std::int16_t question, std::int16_t& start, std::int16_t& width);
void columncommentfields(std::int16_t question, std::int16_t& start, std::int16_t& width);

// The whole number a comment field stands for: its leading number rounded, halves to even;
// 0 for an empty field or one that holds no number.
std::int32_t commentfieldnumber(const std::string& field);

// --- COLM ---

struct columninputs {
  std::array<std::int32_t, 48> p{};  // 1..47 as stored (47 possibly replaced, below)
  std::string tietype;               // question 34 from its character codes
  std::string wbeamdesignation;      // 51: upper case, at most 7 characters
  std::int32_t wbeamclearance = 0;   // 52
  bool nocrank = false;              // 53 begins with N
  std::int32_t zonetiespacing = 0;   // 54: tie spacing over the lap
};
// With no crank and a zone spacing s above 0 the alignment ties (47) are Int((L - 1) / s + 1),
// L being question 31 when above 0, else 15; the line keeps what was typed.
columninputs detailinginputs(const store::barline& line);

// --- DRPR ---

struct pierinputs {
  std::array<std::int32_t, 65> p{};  // 1..48 and the comment questions 51..64 (53 stays 0)
  // The three bar sets (1 = questions 7..18, 2 = 19..30, 3 = the centre bars 31..42), item k.
  std::array<std::array<std::int32_t, 13>, 4> bars{};
  std::string tietype;  // 53: one of T1 T2 T3 T3A T3B T4 T12 T99, else empty
};
pierinputs tietypeinputs(const store::barline& line);
// A typed tie type as the pier reads it: upper case, "T" put in front, valid or empty.
std::string piertietype(const std::string& text);

// --- FCON ---

struct footinginputs {
  std::array<std::int32_t, 59> p{};  // 1, 3, 4, 6..9, 11..20, 22..24, 26..47 and 51..58
  std::string footingid;             // question 2 from its character codes
};
// Completed after reading: dowel bend type (40) not 1, 2 or 8 -> 2; style (1) 0 -> 1 when the
// slab elevation (35) is above 0, else 3; dowel faces (26) and the hook A length (29, the
// standard hook of the dowel bend type) and the standee type (43) from their bars when 0; the
// wall length (32) 0 -> the footing length (33). The line is not changed.
footinginputs footingwallinputs(const store::barline& line);

// --- FPAD ---

struct padinputs {
  std::array<std::int32_t, 33> p{};  // 3..5, 7..10, 12..18, 20..22, 26..32
  std::string name;                  // question 1 from its character codes
};
// Outside estimating mode, with width (3) and length (4) given, clearances 20, 21 and 22 left 0
// are first written into the line as 2, 3 and 3 inches.
padinputs structureinputs(store::barline& line);

// --- BEAM spans ---

// The two halves of a packed span slot: high x 10000 + low.
std::int32_t paramhigh(std::int32_t value);  // value / 10000 rounded down
std::int32_t paramlow(std::int32_t value);   // the remainder, with the value's sign

// 1 to 13: the spans of a style 1 or 2 beam run on while the packed slots have clear spans.
std::int16_t beamspancount(const store::barline& line);

// One span of a beam, the last one seen from the beam's right end.
struct beamspan {
  std::int32_t beamnumber = 0, styledigit = 0, endclearance = 0;
  std::int32_t leftsupport = 0, clearspan = 0, rightsupport = 0;
  std::int32_t toplap = 0, bottomlap = 0, toplengthoverride = 0, topsize = 0, bottomsize = 0;
  std::int32_t hooklength = 0, nextclearspan = 0, tiesize = 0, beamwidth = 0, beamdepth = 0;
  std::array<std::int32_t, 4> tieclearances{};  // left side, right side, top, bottom
  std::int32_t outerleftqty = 0, outerleftspacing = 0, nextleftqty = 0, nextleftspacing = 0;
  std::int32_t outerrightqty = 0, outerrightspacing = 0, nextrightqty = 0, nextrightspacing = 0;
  std::int32_t remainingspacing = 0;
  double spanfraction = 0;  // question 26 / 100, 33 counting as a third
  std::int32_t priorclearspan = 0, topcount = 0, bottomcount = 0;
  std::int32_t centrecount = 0, centresize = 0, centreoverride = 0;
  std::int32_t endspan = 0;  // -1 when the span keeps an end clearance
  std::int32_t styledigit2 = 0;
};
beamspan beamspanparams(std::int16_t span, std::int16_t spancount, const store::barline& line);

}  // namespace functions
