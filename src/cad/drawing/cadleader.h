#pragma once
// Leaders from a callout text towards its bars, and the mark label of a drawn bar placed
// beside its segment, drawn at once or collected for the range labels.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"

namespace cad {

// A leader's points: element i (1-based, element 0 unused) is point i.
using leaderpoints = std::vector<platform::cad::point>;

// One collected bar label. The fields after barcount are the range-label drawing's.
struct ranglabelrecord {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text = std::string(20, ' ');
  std::int16_t flag = 0;
  std::int32_t calloutindex = 0;
  bool kept = false;
  bool alongsegment = false;
  double gap = 0;
  double barwidth = 0;
  std::int32_t barcount = 0;
  double spacing = 0;
  std::string labelhandle = std::string(20, ' ');
  double lap = 0;
  double extravalue = 0;
  std::int32_t extracount = 0;
};

// ranglabels[1..ranglabelcount] (element 0 unused).
inline std::vector<ranglabelrecord> ranglabels = std::vector<ranglabelrecord>(1);
inline std::int32_t ranglabelcount = 0;
inline void resetranglabels() {
  ranglabels = std::vector<ranglabelrecord>(1);
  ranglabelcount = 0;
}

// Squares the points unless keeppoints (nearly level or plumb segments made exactly so), adds
// the leader with its arrow size and puts it on the layer of layerno.
void cadleaderdraw(leaderpoints& points, entity*& leader, double arrowsize, flag keeppoints, std::int32_t layerno);
// cadleaderdraw, then the leader linked to the call number.
void cadaddleader(leaderpoints& points, std::int32_t callno, flag linkflag, double arrowsize, flag keeppoints,
                  std::int32_t layerno);
// The mark label of the bar segment (x1, y1)-(x2, y2).
void cadmarklabeltext(flag collectonly, flag rangelabel, double x1, double y1, double x2, const double& y2,
                      std::string& labeltext, std::int16_t& flagvariable, double calloutindex, bool kept,
                      bool alongsegment, double gap, double barwidth, std::int16_t unused, std::string& handletext,
                      std::int32_t count, flag skipdrawing, double extravalue, std::int32_t extracount,
                      flag extraflag);

}  // namespace cad
