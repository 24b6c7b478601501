// The user's selection counted by kind and name, callout entities inside a rectangle, the
// extents of entities and the small helpers.
#include "cadtextfixture.h"

#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadselect.h"

namespace {

using namespace cadtest;

class cadselect : public cadprims {
 protected:
  // Sets size fields for any kind, so that a circle, text or ellipse has an extent without the
  // test spelling it out; for a block reference the text serves as its name. The pointer returned
  // is used after further entities are added, so the document must keep its entities in place.
  entity* add(entitykind k, std::vector<point> pts, const std::string& text = "", bool closed = false) {
    entity e;
    e.kind = k;
    e.points = std::move(pts);
    e.text = text;
    e.height = 1;
    e.radius = 1;
    e.closed = closed;
    e.majoraxis = {2, 0, 0};
    e.ratio = 0.5;
    if (k == entitykind::blockref) e.blockname = text;
    return &doc->add(e);
  }
  // Skips index 0 by default, because the selection arrays are filled from index 1. A higher start
  // picks out what a later call appended.
  std::vector<std::string> handles(const std::vector<entity*>& es, std::size_t from = 1) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < es.size(); ++i) out.push_back(es[i]->handle);
    return out;
  }
};

TEST_F(cadselect, countreportbykindandname) {
  std::vector<std::string> chosen;
  for (int i = 0; i < 2; ++i) chosen.push_back(add(entitykind::line, {{0, 0, 0}, {1, 1, 0}})->handle);
  chosen.push_back(add(entitykind::text, {{0, 0, 0}}, "F12")->handle);
  chosen.push_back(add(entitykind::mtext, {{0, 0, 0}}, "f1")->handle);
  chosen.push_back(add(entitykind::blockref, {{0, 0, 0}}, "widget")->handle);
  chosen.push_back(add(entitykind::face3d, {{0, 0, 0}})->handle);
  chosen.push_back(add(entitykind::ellipse, {{0, 0, 0}})->handle);
  // Queues the same selection again for each name, so that the reports differ only by the name
  // asked for. The total stays 7, since the name filters just the closing line.
  const auto run = [&](const std::string& name) {
    picks->selections = {chosen};
    std::string report;
    std::int32_t total = 0;
    cad::cadcountentities(report, total, name);
    EXPECT_EQ(total, 7);
    return report;
  };
  const std::string head = "7 = Total entities you just Selected\r\n\r\n2 Lines found\r\n1 Ellipses found\r\n"
                           "1 Text entities found\r\n1 Mtext entities found\r\n1 Block references found\r\n"
                           "1 Other entities found\r\n";
  EXPECT_EQ(run("*"), head);
  // The name is trimmed and compared in capitals. The closing * asks for a substring, which finds
  // both F12 and f1; without it, below, only f1 matches.
  EXPECT_EQ(run(" f1* "), head + "\r\n2 Text/Mtext Entities included the substring F1\r\n");
  EXPECT_EQ(run("F1"), head + "\r\n1 Text/Mtext Entities matched the string F1\r\n");
  EXPECT_EQ(run("block widget"), head + "\r\n1 Total Blocks with Name = WIDGET\r\n");
  EXPECT_TRUE(doc->selectionset("SX").empty());

  picks->selections = {std::nullopt};  // cancelled
  std::string report;
  std::int32_t total = 0;
  cad::cadcountentities(report, total, "");
  // A cancelled selection still gives a report, with a total of 0 and no lines by kind.
  EXPECT_EQ(report, "0 = Total entities you just Selected\r\n\r\n");
}

// An array insert (4 x 3 copies) counts as the twelve block references it places.
TEST_F(cadselect, anarrayinsertcountseachcopy) {
  entity* array = add(entitykind::blockref, {{0, 0, 0}}, "widget");
  array->columns = 4;
  array->rows = 3;
  const std::string plain = add(entitykind::blockref, {{5, 0, 0}}, "WIDGET")->handle;
  picks->selections = {std::vector<std::string>{array->handle, plain}};
  std::string report;
  std::int32_t total = 0;
  cad::cadcountentities(report, total, "BLOCK WIDGET");
  // The total counts selected entities, so the array is one of two. The lines by kind and by name
  // count copies: 4 x 3 + 1 = 13.
  EXPECT_EQ(total, 2);
  EXPECT_EQ(report, "2 = Total entities you just Selected\r\n\r\n13 Block references found\r\n"
                    "\r\n13 Total Blocks with Name = WIDGET\r\n");
}

TEST_F(cadselect, selectionarrayscontinueandrecolour) {
  host(false);
  // A set left from before, there to show that it is removed.
  doc->selectionset("OLD").push_back("1");
  const std::string t = add(entitykind::text, {{0, 0, 0}}, "A1")->handle;
  const std::string c = add(entitykind::circle, {{0, 0, 0}})->handle;
  picks->selections = {std::vector<std::string>{t, c}};
  std::vector<entity*> es(3, nullptr);
  std::vector<std::string> names(3);
  std::array<std::int32_t, 12> counts{};
  counts[4] = 9;
  // A total of 2 says that indexes 1 and 2 are taken, so the two new entities go to 3 and 4 and
  // the arrays grow with them.
  std::int32_t total = 2, nm = 0, bm = 0;
  cad::cadselectbyname("", es, names, counts, total, nm, bm, 4);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(handles(es, 3), (std::vector<std::string>{t, c}));
  EXPECT_EQ(names[3], "A1");
  EXPECT_EQ(names[4], "");
  // The counts are cleared on entry: the 9 put in above is gone, and just the kinds in this
  // selection are counted.
  EXPECT_EQ(counts[4], 0);
  EXPECT_EQ(counts[7], 1);
  EXPECT_EQ(counts[6], 1);
  // The last argument, 4, is the colour given to the selected entities.
  EXPECT_EQ(doc->byhandle(c)->color, 4);
  EXPECT_EQ(doc->selectionsets.count("OLD"), 0u);  // AutoCAD's sets were deleted first
}

TEST_F(cadselect, calloutsinarectangle) {
  auto linked = [&](entity* e, const std::string& text) {
    cad::cadlinkentity(e, text, 0);
    return e->handle;
  };
  // A mixture in which each entity tests one rule. With both flags off, the closed polyline, the
  // circle and the ellipse with plain links pass; the open polyline, the circle on the bar layer,
  // the "SA" link and the text do not.
  const std::string closedlw =
      linked(add(entitykind::lwpolyline, {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}, "", true), "1");
  const std::string openlw = linked(add(entitykind::lwpolyline, {{4, 4, 0}, {5, 4, 0}}), "2");
  const std::string circle = linked(add(entitykind::circle, {{6, 6, 0}}), "3");
  entity* barcircle = add(entitykind::circle, {{6, 2, 0}});
  barcircle->layer = "rebar-bar";
  const std::string skipped = linked(add(entitykind::circle, {{2, 6, 0}}), "4  SA");
  const std::string ellipse = linked(add(entitykind::ellipse, {{5, 8, 0}}), "5");
  const std::string text = add(entitykind::text, {{1, 8, 0}}, "X")->handle;
  add(entitykind::line, {{1, 1, 0}, {2, 2, 0}});
  const std::string poly = add(entitykind::polyline, {{8, 8, 0}, {9, 9, 0}})->handle;
  const std::string outside = add(entitykind::circle, {{50, 50, 0}})->handle;
  (void)outside;

  double x1 = 0, y1 = 0, x2 = 10, y2 = 10;
  flag any = 0, texts = 0;
  std::vector<entity*> es(1, nullptr);
  std::int32_t count = 0;
  cad::cadselectcalloutsinarea(nullptr, es, count, x1, y1, x2, y2, any, texts);
  EXPECT_EQ(handles(es), (std::vector<std::string>{closedlw, circle, ellipse}));
  EXPECT_EQ(count, 3);
  any = texts = -1;
  // count is the last index in use, so this run appends: three entities from before and six more
  // make 9. The flags now let in the open polylines, linked or not, and the text, while the line,
  // the bar-layer circle and the "SA" circle still stay out.
  cad::cadselectcalloutsinarea(nullptr, es, count, x1, y1, x2, y2, any, texts);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(handles(es, 4), (std::vector<std::string>{closedlw, openlw, circle, ellipse, text, poly}));
  // Nine by another route: it is the number of entities drawn inside the rectangle, chosen or not,
  // which leaves out the circle at (50,50).
  EXPECT_EQ(doc->selectionset("SX").size(), 9u);  // the set keeps what the window held
  // Corners the wrong way round: only texts pass, they skip the point test.
  x1 = 10, x2 = 0;
  std::vector<entity*> none(1, nullptr);
  count = 0;
  cad::cadselectcalloutsinarea(nullptr, none, count, x1, y1, x2, y2, any, texts);
  EXPECT_EQ(handles(none), std::vector<std::string>{text});
}

TEST_F(cadselect, extentsandhelpers) {
  double a = 1, b = 1, c = 1, d = 1;
  // The outputs start at 1 to show that an empty list sets them to 0 instead of leaving them.
  cad::cadentitiesextents({}, a, b, c, d);
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>(4, 0));
  const std::string zero = add(entitykind::line, {{0, 0, 0}, {0, 0, 0}})->handle;
  // A handle that no entity has is passed over without an error.
  cad::cadentitiesextents({zero, "FFFF"}, a, b, c, d);
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>(4, 0));
  const std::string l1 = add(entitykind::line, {{-2, 3, 0}, {4, 5, 0}})->handle;
  const std::string l2 = add(entitykind::line, {{1, -1, 0}, {2, 9, 0}})->handle;
  cad::cadentitiesextents({zero, l1, l2}, a, b, c, d);
  // The order is least x, least y, greatest x, greatest y. The first line gives -2 and 4, the
  // second -1 and 9.
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({-2, -1, 4, 9}));

  entity* e = nullptr;
  // Blanks around a handle are ignored.
  cad::cadentitybyhandle(" " + l1 + " ", e);
  EXPECT_EQ(e, doc->byhandle(l1));
  // Neither an empty nor an unknown handle clears the pointer, so a caller can't tell a failed
  // search by testing for null unless it was null before.
  cad::cadentitybyhandle("", e);
  cad::cadentitybyhandle("ABCDEF", e);
  EXPECT_EQ(e, doc->byhandle(l1));
  // Collections count from 1 under IntelliCAD and from 0 under AutoCAD, so a loop over them has to
  // start from this value.
  EXPECT_EQ(cad::cadindexbase(1), 1);
  host(false);
  EXPECT_EQ(cad::cadindexbase(1), 0);
  cad::cadprompt("Select the callout: ");
  EXPECT_EQ(picks->transcript.back(), "prompt: Select the callout: ");
}

}  // namespace
