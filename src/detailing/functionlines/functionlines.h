#pragma once
// A function line and the lines it generates stand in the list as one function group (one
// functiongroup number, one call number, the function line first). When the function line's
// inputs change its derived lines are replaced by a fresh set: generated into dg.dwork,
// merged, numbered and marked, and only then put in the place of the old ones, so a set that
// cannot be made leaves the list as it was.
#include <cstdint>
#include <vector>

#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

// Services of the drawing side, filled by the drawing library at start-up. Both run on every
// regeneration, drawing open or not.
struct functionlineshookset {
  // Bend types of the generated lines replaced as the CAD preferences ask.
  platform::seam<void(std::vector<store::barline>& lines)> cadbendsubstitute{
      "detailing::functionlineshooks.cadbendsubstitute"};
  // The stock lengths of a RANG range's runs.
  platform::seam<void(store::barline& functionline, std::vector<store::barline>& lines)> cadrangstocklengths{
      "detailing::functionlineshooks.cadrangstocklengths"};
};
extern functionlineshookset functionlineshooks;
void resetfunctionlineshooks();

// Regenerates the derived lines of the function line dg.linearray[index]. False when the set
// could not be made: the old lines stay and the user was told.
bool zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(int index);
// The group of line startline: true with startline its first and endline its last line.
// Blank lines of no group between its lines join it; a line that holds a bar ends it.
bool functiongroupptrsidentify(int& startline, int& endline);
// Every line of dg.dwork gets the list's highest group plus 2 and the call number. Before the
// number would pass 32767 the list's groups are numbered again from 2.
void dworksetderivedindicatorandcallno(std::int16_t zcallno);
// Two lines of dg.dwork carry the same bar apart from their quantity.
bool zdworkhasmatchinglines();
// Such lines become one line with the sum of their quantities, in the place of the first.
void zaccumulatematchinglinesindwork();

// A drilled pier's spiral line (the group of a DRPR line, bend type "T99") after its lengths
// were worked out again: its tag length is the one its pier winds it to, and its cut length
// follows. Over zones of different pitches the spiral has no one pitch C, so its bend line alone
// would give it flat turns. Any other line, a typed tag length, or a spiral changed so that its
// pier no longer makes it, is left as it is. True when the line took its pier's length.
bool windpierspiral(int index);

// A new line whose mark another bar of the list uses gets the number after the highest of
// that mark's series in the list.
void renumberclashingmarks(std::vector<store::barline>& list, std::vector<store::barline>& newlines);
// The highest call number of the list.
std::int16_t Callnohigh();
// The highest label number of the list's plain bar lines.
std::int32_t Labelnohigh();
// Numbers the list's function groups again from 2, keeping which lines belong together.
void renumberfunctiongroups(std::vector<store::barline>& list);

}  // namespace detailing
