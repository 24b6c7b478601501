/*
 * Turns a bar line's pieces and length into feet and pounds, and a weight back into a length.
 * Lengths are worked in quarter-inches, 48 to the foot, with millimetres converted first. The
 * short overloads look up the material row and pass it on, and the weight then goes through the
 * decoded factor to the last overload, which does the arithmetic. Row 0 means that the size has no
 * material.
 */
#include "materials/lineweights.h"

#include <cmath>
#include <string_view>

#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "units/quantities.h"

namespace core {

namespace {
constexpr double mmtoquarters = 0.15748;
}

double linetotalfeet(const store::barline& line, flag imperiallengths) {
  return linetotalfeet(line, imperiallengths, materials::materialindexbysize(line.szgr));
}

double linetotalfeet(const store::barline& line, flag imperiallengths, std::int16_t row) {
  if (row == 0) return 0;
  double l = line.taglen;
  if (!imperiallengths) l *= mmtoquarters;
  // The total is rounded to whole quarter-inches before the division, not piece by piece: 3 pieces
  // of 1000 mm make 472.44, so 472 / 48 = 9.83 feet.
  return wholepart(linetotalpieces(line) * l + 0.5) / 48;
}

double lineweightbyweightfactor(const store::barline& line, flag imperiallengths) {
  return lineweightbyweightfactor(line, imperiallengths, materials::materialindexbysize(line.szgr));
}

weightfactor weightfactorof(const std::string& w) {
  if (isupperword(w, "Q")) return weightfactor::pieces;
  if (isupperword(w, "L") || isupperword(w, "F")) return weightfactor::length;
  if (isupperword(w, "B")) return weightfactor::bags;
  return weightfactor::none;
}

double lineweightbyweightfactor(const store::barline& line, flag imperiallengths, std::int16_t i) {
  const bool accessory = materials::isaccessoryline(line);
  if (i == 0) return accessory ? line.acclbs : 0;
  return lineweightbyweightfactor(line, imperiallengths, i,
                                  weightfactorof(materials::mg.materials[i].wtfactor), accessory);
}

double lineweightbyweightfactor(const store::barline& line, flag imperiallengths, std::int16_t i,
                                weightfactor factor, bool accessory) {
  if (i == 0) return accessory ? line.acclbs : 0;

  const auto& s = settings::gs;
  double l = 0;
  // A recut line weighs its shop length times the ship quantity.
  std::int32_t qty = line.qty;
  if (hasrecutvalues(line) && s.parmsline21) {
    // Code R leaves no length, so a length factor yields 0; piece and bag factors do not use the
    // length.
    if (ucase(trimvariant(line.rccode)) == "R") {
      l = 0;
    } else {
      l = line.rcshoplen;
      qty = line.k9;
      if (!imperiallengths) l *= mmtoquarters;
    }
  } else if (!imperiallengths) {
    l = line.taglen * mmtoquarters;
    if (s.parmsline285) l = materials::roundquarterstoinch(clng32(l), flagtrue, flagfalse);
  } else {
    l = line.taglen;
  }

  const double feet = l / 48;
  // Added before the fraction is dropped: 0.5 rounds to the nearest pound, 0.99999999 rounds up.
  // So 12.3 gives 12 or 13.
  const double a = s.parmsline614 == 2 ? 0.99999999 : 0.5;
  const double p = linetotalpieces(line, qty);
  const double u = materials::mg.materials[i].lbsperunit;
  double weight = 0;
  switch (factor) {
    case weightfactor::pieces:
      weight = wholepart(p * u + a);
      break;
    case weightfactor::length:
      weight = wholepart(p * feet * u + a);
      break;
    case weightfactor::bags:
      // Here the unit weight is per bag, and a part-filled bag counts whole: 25 pieces at 10 a bag
      // weigh as 3 bags.
      weight = wholepart(a + u * materials::bagsforpieces(clng32(p), i));
      break;
    case weightfactor::none:
      break;
  }
  // The entered weight replaces the computed one and is not rounded.
  if (accessory) weight = line.acclbs;
  return weight;
}

std::int32_t lengthfromweight(double pounds, const std::string& sizetext) {
  std::int16_t i = materials::materialindexbysize(sizetext);
  if (i <= 0 || i >= static_cast<std::int32_t>(materials::mg.materials.size())) return 0;
  double perfoot = materials::mg.materials[i].lbsperunit;
  if (perfoot == 0 || !std::isfinite(perfoot)) return 0;
  // The reverse of the length factor: 100 pounds at 0.5 a foot gives 9600 quarter-inches, or 200
  // feet. The row's own weight factor is not consulted.
  return clng32(pounds * 48 / perfoot);
}

}  // namespace core
