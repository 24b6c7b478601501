#pragma once
// The detailing screen's operations on a group of consecutive lines (first and last line
// number): deleting them with their drawing callouts, multiplying or dividing a count field, F
// field codes, mark prefixes; and find and replace in the notes and expanded comments. They
// share the group rule (clamped to 1..n), the "Are you SURE" question and the closing grid step
// (line column current, the page of the first line shown). The drawing callouts go through
// bulkhooks; the defaults leave the drawing alone and say so once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "detailing/gridstate.h"
#include "platform/seam.h"

namespace detailing {

struct bulkstate {
  // The last answer X, R or Q of the multiply/divide field question; emptied by C.
  std::string multiplydividechoice;
  // Read by the callout redo: the callout being redone is handled line by line (kind 6).
  flag redocalloutlinebyline = 0;
  // Find and replace: the last search text (upper case), the last replacement (trimmed), and
  // where the last jump went, from which a search with the same text goes on.
  std::string findtext, replacetext, lastfindtext;
  std::int32_t lastfoundline = 0;
};
inline bulkstate bk;
void resetbulkstate();

struct bulkhookset {
  // Removes from the drawing the callouts only lines first..last carry and redoes those they
  // share with other lines. False: no drawing is open, nothing was done.
  platform::seam<bool(int first, int last)> deletecalloutsfromdrawingorredoforlines{
      "detailing::bulkhooks.deletecalloutsfromdrawingorredoforlines"};
  // Erases a callout from the drawing and places it again from its lines. False: no drawing.
  platform::seam<bool(int callno)> CADeraseandredocallout{"detailing::bulkhooks.CADeraseandredocallout"};
  // The kind of a callout's record (6: redone line by line); 0 when unknown.
  platform::seam<int(int callno)> calloutkind{"detailing::bulkhooks.calloutkind"};
};
extern bulkhookset bulkhooks;
void resetbulkhooks();

inline const char* const nodrawingcallouts = "No drawing is open: the callouts in the drawing were not changed";

// The shared frame.
void grouprange(std::int32_t& startline, std::int32_t& endline);
bool areyousure(const std::string& title);
// " Lines  5 thru 9" (a number as its digits after one blank or a minus sign).
std::string grouptitle(std::int32_t startline, std::int32_t endline);
void closinggridstep(std::int32_t startline);

// Asks once, twice above 50 lines and three times above 200, then deletes.
void deletearraylinesask(std::int32_t startline, std::int32_t endline);
// Callouts first (while the lines still exist), then the lines; asks nothing.
void deletearraylinesandcallouts(std::int32_t startline, std::int32_t endline);
// The field (X times, R required, Q quantity) asked for; every line is checked before any
// changes, so a refusal leaves the whole group as it was.
void multiplydividelinesask(std::int32_t startline, std::int32_t endline, std::int32_t factor, bool mult);

// The F field code (REL number in REL field mode) set or cleared; prefix written back without blanks.
void SorTask(std::int32_t startline, std::int32_t endline, std::string& prefix, flag& add);
// A mark prefix added (at the front, or right after the size digits) or removed; prefix written
// back upper-cased without blanks. The marks are checked first: one that would grow beyond 8
// characters refuses the whole group.
void markprefixask(std::int32_t startline, std::int32_t endline, std::string& prefix, flag& add,
                   bool lettertorightofsize);

// Find (and maybe replace) a text in the notes and expanded comments, line after line.
void Findtextinnoteorcommentmaybereplace();

}  // namespace detailing
