// Path rules of the out-of-plane leg types: 2A, 2B, 2D, 2E, 26, 26A, 26B, 74A, 6B and 6C. Each
// bar is written as its legs in space (one point table row per leg: the leg's extent along x,
// y and z, x and y spanning the plane of the main legs) and drawn from the point list. With
// parmsline439 the drawing wants flat paths: all of them but the 26 group then build a plain
// segment run that replaces the point list.
#include <cmath>
#include <stdexcept>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "bending/types/envelope.h"
#include "core/mathconst.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

// Lengths are held in single precision, as the sketch geometry reads them.
void addrow(pathwork& work, double x, double y, double z) { work.addpoint() = {x, y, z}; }

bool sametype(const pathwork& work, const char* type) { return work.bendtype == type; }

// The flat segment run of the table part (letters, angles and directions already set) replaces
// the point list when the drawing asks for flat paths.
void flatrunifasked(pathwork& work) {
  if (settings::gs.parmsline439 != 0) assemblesegmentpath(work);
}

// End legs A and G along z (opposite senses for 6B and 6C), B and D along x, and C rising by H
// in the plane.
bool sixbstep(pathwork& work) {
  const float a = len(work, "A"), b = len(work, "B"), c = len(work, "C"), d = len(work, "D"),
              g = len(work, "G"), h = len(work, "H"), k = len(work, "K");
  const bool sixb = sametype(work, "6B");
  if (c > 0 && h > 0 && k > 0 && c > h && c > k) {
    if (a > 0) addrow(work, 0, 0, sixb ? -a : a);
    if (b > 0) addrow(work, b, 0, 0);
    addrow(work, std::sqrt(static_cast<double>(c * c - h * h)), h, 0);
    if (d > 0) addrow(work, d, 0, 0);
    if (g > 0) addrow(work, 0, 0, sixb ? g : -g);
    assemblepointlist(work);
  }
  flatrunifasked(work);
  return true;
}

// The whole degrees nearest to the arc sine of the ratio; a ratio with no arc sine gives 0.
std::int32_t arcsindegrees(double ratio) {
  try {
    return static_cast<std::int32_t>(core::roundhalfeven(core::degreesperradian * arcsinratio(ratio)));
  } catch (const std::domain_error&) {
    return 0;
  }
}

// Leg B up along z, a peak K wide and H high as two half rows, then leg E along x.
bool seventyfourastep(pathwork& work) {
  const float b = len(work, "B"), c = len(work, "C"), d = len(work, "D"), e = len(work, "E"),
              h = len(work, "H"), k = len(work, "K");
  if (c > 0 && d > 0 && h > 0 && k > 0 && c > h) {
    if (b > 0) addrow(work, 0, 0, b);
    addrow(work, k * 0.5f, h * 0.5f, 0);
    addrow(work, k * 0.5f, -h * 0.5f, 0);
    if (e > 0) addrow(work, e, 0, 0);
    assemblepointlist(work);
  }
  if (settings::gs.parmsline439 == 0) return true;
  // Bends 2 and 3 of the peak need both slopes; without them the peak is written as no bend
  // (the angles stay "000", so every item keeps its width).
  if (c != 0 && d != 0) {
    const std::int32_t alpha = arcsindegrees(static_cast<double>(h) / c);
    const std::int32_t beta = arcsindegrees(static_cast<double>(h) / d);
    work.angles[2] = core::threedigitfield(static_cast<std::int16_t>(180 - alpha - beta));
    work.angles[3] = core::threedigitfield(static_cast<std::int16_t>(beta));
  } else {
    work.angles[1] = work.angles[2] = work.angles[3] = "000";
  }
  assemblesegmentpath(work);
  return true;
}

// A U in the plane (C up, D across, E down) with leg B along +z at its start and leg F along z
// at its end; 26B's bottom leg drops by H. No flat form.
bool twentysixstep(pathwork& work) {
  const float b = len(work, "B"), c = len(work, "C"), d = len(work, "D"), e = len(work, "E"),
              f = len(work, "F");
  const bool twentysixb = sametype(work, "26B");
  const float h = twentysixb ? len(work, "H") : 0.0f;
  if (!(c > 0 && d > 0 && e > 0)) return true;
  if (b > 0) addrow(work, 0, 0, b);
  addrow(work, 0, c, 0);
  addrow(work, d, twentysixb ? -h : 0.0f, 0);
  addrow(work, 0, -e, 0);
  if (f > 0) addrow(work, 0, 0, sametype(work, "26A") ? -f : f);
  assemblepointlist(work);
  return true;
}

// Leg A down along y, leg B along x, leg G along +z (2A) or -z (2B).
bool twoastep(pathwork& work) {
  const float a = len(work, "A"), b = len(work, "B"), g = len(work, "G");
  if (a > 0) addrow(work, 0, -a, 0);
  addrow(work, b, 0, 0);
  if (g > 0) addrow(work, 0, 0, sametype(work, "2A") ? g : -g);
  assemblepointlist(work);
  flatrunifasked(work);
  return true;
}

// Leg A down along y, leg B along x, leg C along +z (2D) or -z (2E), then leg D down along y.
bool twodstep(pathwork& work) {
  const float a = len(work, "A"), b = len(work, "B"), c = len(work, "C"), d = len(work, "D");
  if (a > 0) addrow(work, 0, -a, 0);
  addrow(work, b, 0, 0);
  if (c > 0) addrow(work, 0, 0, sametype(work, "2D") ? c : -c);
  if (d > 0) addrow(work, 0, -d, 0);
  assemblepointlist(work);
  flatrunifasked(work);
  return true;
}

}  // namespace

void addoutofplanepathrules(pathregistry& registry) {
  // The table part is the flat run; the steps decide whether it is drawn.
  registry.add("2A 2B", {"ABG", "11", {"090", "090"}, twoastep, pathfinish::none});
  registry.add("2D 2E", {"ABCD", "111", {"090", "090", "090"}, twodstep, pathfinish::none});
  registry.add("26 26A 26B", {"", "", {}, twentysixstep, pathfinish::none});
  registry.add("74A", {"BCDE", "121", {"090"}, seventyfourastep, pathfinish::none});
  registry.add("6B 6C", {"ABCDG", "2211", {"090", "sCH", "sCH", "090"}, sixbstep, pathfinish::none});
}

}  // namespace bending
