// Deleting the drawn entities of callouts through their links, and the blink.
#include <map>

#include "cad/calloutredo/redofixture.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadprefs.h"
#include "store/datafile.h"

namespace {

using namespace redotest;

class erase : public redoroad {
 protected:
  // An entity of that kind linked to the call number (textflag: one of the callout's texts).
  entity* linked(entitykind kind, std::int32_t callno, flag textflag) {
    entity e;
    e.kind = kind;
    e.points = {{0, 0, 0}, {1, 1, 0}};
    if (kind == entitykind::text) e.text = "T";
    entity* p = &doc->add(std::move(e));
    cad::cadlinkentity(p, std::to_string(callno), textflag);
    return p;
  }
  bool indrawing(const std::string& handle) { return doc->byhandle(handle) != nullptr; }
  static bool haslink(const std::string& handle) {
    for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k)
      if (cad::ca.calloutlinks[k].callno != 0 && core::sametextignorecase(cad::ca.calloutlinks[k].handle, handle))
        return true;
    return false;
  }
};

// Callout 5 on lines 1 and 2: two texts, a drawn bar, a leader and the structure outline the
// user picked; each way of deleting keeps what its flags ask for.
TEST_F(erase, eachflagkeepswhatitsays) {
  struct kept {
    bool indrawing, linked;
  };
  struct deletecase {
    const char* name;
    flag textonly, alsoparameters, keepstructure, keepleader;
    kept text, bar, leader, outline;
    std::int16_t format;  // the record's format afterwards (0 cleared)
  };
  const std::vector<deletecase> cases = {
      {"texts only", -1, 0, -1, 0, {false, false}, {true, true}, {true, true}, {true, true}, 1},
      {"texts and their parameters", -1, -1, -1, 0, {false, false}, {true, true}, {true, true}, {true, true}, 0},
      {"everything, leaders kept", 0, 0, 0, -1, {false, false}, {false, false}, {true, false}, {false, false}, 0},
      {"everything, the picked structure kept", 0, 0, -1, 0, {false, false}, {false, false}, {false, false},
       {true, false}, 0},
  };
  for (const deletecase& c : cases) {
    SCOPED_TRACE(c.name);
    cad::resetcalloutarrays();
    release(3);
    line(1).callno = line(2).callno = 5;
    entity* t1 = linked(entitykind::text, 5, -1);
    entity* t2 = linked(entitykind::text, 5, -1);
    entity* bar = linked(entitykind::lwpolyline, 5, 0);
    entity* leader = linked(entitykind::leader, 5, 0);
    entity* outline = linked(entitykind::lwpolyline, 5, 0);
    const std::string h1 = t1->handle, h2 = t2->handle, hb = bar->handle, hl = leader->handle, ho = outline->handle;
    cad::ca.callouts.resize(6);
    cad::ca.callouts[5].calloutformat = 1;
    cad::ca.callouts[5].handle1 = core::padright(ho, 8);
    cad::ca.callouts[5].deletetest = -1;  // the user picked the outline
    cad::deletecalloutsfromdrawingforlines(1, 3, c.textonly, c.alsoparameters, c.keepstructure, c.keepleader);
    for (const auto& [h, k] : std::vector<std::pair<std::string, kept>>{
             {h1, c.text}, {h2, c.text}, {hb, c.bar}, {hl, c.leader}, {ho, c.outline}}) {
      EXPECT_EQ(indrawing(h), k.indrawing) << h;
      EXPECT_EQ(haslink(h), k.linked) << h;
    }
    EXPECT_EQ(record(5).calloutformat, c.format);
  }
}

// Lines 3 to 5 of callout 7 and line 6 of callout 8: each callout is deleted once, another
// callout's entities stay.
TEST_F(erase, eachcalloutofthelinesonce) {
  cad::cg.cadprefline2 = -1;  // the notification of each deleted callout
  release(7);
  for (int i = 3; i <= 5; ++i) line(i).callno = 7;
  line(6).callno = 8;
  line(7).callno = 9;
  linked(entitykind::text, 7, -1);
  linked(entitykind::text, 8, -1);
  entity* other = linked(entitykind::text, 9, -1);
  int told = 0;
  platform::cad::app().changed = [&] { ++told; };
  cad::deletecalloutsfromdrawingforlines(3, 6, -1, 0, -1, 0);
  EXPECT_GT(told, 0) << "the drawing window shows the erase at once";
  platform::cad::app().changed = nullptr;
  std::map<std::string, int> notices;
  for (const std::string& s : dialogs->transcript())
    if (s.find("Delete call") != std::string::npos) ++notices[s];
  EXPECT_EQ(notices, (std::map<std::string, int>{{"displaybox: Delete call7", 1}, {"displaybox: Delete call8", 1}}));
  EXPECT_NE(doc->byhandle(other->handle), nullptr);
  EXPECT_EQ(linkcount(9), 1);
}

class blink : public erase {
 protected:
  double clock = 1000;
  double step = 0.35;
  std::vector<bool> seen;  // the text's visibility at each pause
  entity* text = nullptr;
  std::vector<bool> hidden;
  void SetUp() override {
    erase::SetUp();
    detailing::actionhooks.timer = [this] { return clock; };
    detailing::actionhooks.hidescreen = [this](bool h) { hidden.push_back(h); };
    store::datafilehooks.waitseconds = [this](double) {
      seen.push_back(doc->byhandle(text->handle)->visible);
      clock += step;
    };
  }
};

TEST_F(blink, structurelinesblinkonceotherlinesthreetimesendingvisible) {
  struct blinkcase {
    const char* code;
    std::vector<bool> pauses;
  };
  const std::vector<blinkcase> cases = {
      {"DNUT", {false, true}},
      {"panl", {false, true}},
      {"", {false, true, false, true, false, true}},
  };
  for (const blinkcase& c : cases) {
    SCOPED_TRACE(c.code);
    seen.clear();
    hidden.clear();
    cad::resetcalloutarrays();
    release(2);
    line(1).code = core::padright(c.code, 4);
    line(1).callno = line(2).callno = 4;
    text = linked(entitykind::text, 4, -1);
    entity* leader = linked(entitykind::leader, 4, 0);
    cad::blinkcalloutsfromdrawingforlines(1, 2, 0);
    EXPECT_EQ(seen, c.pauses);
    EXPECT_TRUE(text->visible);
    EXPECT_TRUE(leader->visible);
    EXPECT_EQ(hidden, (std::vector<bool>{true, false}));  // the screen comes back
  }
}

// Three seconds a pause: the limit comes in the third pass, a hiding one, which is made the
// last and shows the callout again.
TEST_F(blink, thetimelimitendswiththecalloutvisible) {
  step = 3;
  release(1);
  line(1).callno = 4;
  text = linked(entitykind::text, 4, -1);
  cad::blinkcalloutsfromdrawingforlines(1, 1, 0);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(text->visible);
}

}  // namespace
