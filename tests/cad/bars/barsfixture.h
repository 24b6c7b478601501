#pragma once
// The bars' fixture: the drawing fixture with a few rebar sizes in the materials table, imperial
// lengths and sizes, a drawing text height, and bar lines made from a type and its dimensions.
#include <initializer_list>
#include <string>
#include <utility>

#include "bending/types/bendtypes.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/cadtextfixture.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "platform/os.h"

namespace barstest {

using namespace cadtest;

class bars : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    auto& mg = materials::mg;
    const char* sizes[] = {"4", "5", "6", "16", "MESH"};
    const char* cats[] = {"R", "R", "R", "R", "M"};
    for (int i = 0; i < 5; ++i) {
      mg.materials[static_cast<std::size_t>(i + 1)].mat6 = sizes[i];
      mg.materials[static_cast<std::size_t>(i + 1)].category = cats[i];
    }
    mg.materialcount = 6;
    imperial(true);
    detailing::dg.dwgsettings[1] = "4";
    platform::setsoundplayer([this](platform::sound s) {
      if (s == platform::sound::error) ++errorsounds;
    });
    drive.write("C:\\windows\\media\\ir_begin.wav", "RIFF");
  }
  int errorsounds = 0;
  // The entities of a kind, in drawing order.
  std::vector<entity*> ofkind(entitykind k) {
    std::vector<entity*> out;
    for (entity* e : all())
      if (e->kind == k) out.push_back(e);
    return out;
  }
  static void imperial(bool on) {
    settings::gs.isimperiallengths = on ? -1 : 0;
    settings::gs.isimperialsizes = on ? -1 : 0;
  }
  // A line of the type with dimensions by letter (stored units: quarter-inches or millimetres).
  static store::barline line(const std::string& type, const std::string& size,
                             std::initializer_list<std::pair<char, std::int32_t>> dims, std::int32_t taglen = 0) {
    store::barline l;
    l.typ = type;
    l.szgr = size;
    l.qty = 1;
    l.taglen = taglen;
    for (const auto& [letter, v] : dims)
      l.dim[static_cast<std::size_t>(bending::dimensionletterindex(std::string(1, letter)))] = v;
    return l;
  }
  // Draws the line's bar from (x1, y1) towards (x2, y2) with the options; the drawn entity.
  entity* draw(store::barline& l, const cad::drawbaroptions& o, double x1 = 0, double y1 = 0, double x2 = 10,
               double y2 = 0) {
    entity* e = nullptr;
    std::string none;
    cad::caddrawbentbar(cad::barlinebenddims(l), l, x1, y1, x2, y2, o, e, none);
    return e;
  }
};

}  // namespace barstest
