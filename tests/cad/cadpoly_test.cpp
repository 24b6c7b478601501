// Polylines, half circles, circles and ellipses, and a bar joined with its hooks.
#include "cadtextfixture.h"

#include <cmath>

#include "cad/drawing/cadpoly.h"

namespace {

using namespace cadtest;

// The point halfway along the arc of segment i (0-based) of a polyline.
point arcmidpoint(const entity& e, std::size_t i) {
  // The modulo takes the last segment of a closed polyline back to vertex 0: with three points,
  // segment 2 runs from point 2 to point 0.
  const point a = e.points[i], b = e.points[(i + 1) % e.points.size()];
  const double bulge = e.bulges[i];
  const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The sagitta, to the right of the chord for a positive bulge's clockwise counterpart.
  const double s = bulge * std::hypot(dx, dy) / 2;
  // Steps off the chord's midpoint at right angles, by the sagitta. From (0,0) to (2,0) with bulge
  // -1, s is -1 and the result is (1, 1). The two ends must differ, because the chord length is a
  // divisor.
  return {mx + dy / std::hypot(dx, dy) * s, my - dx / std::hypot(dx, dy) * s, 0};
}

class cadpoly : public cadprims {};

TEST_F(cadpoly, lightweightpolylines) {
  cad::cg.cadlayer3 = "REBAR";
  entity* e = nullptr;
  // Vertex lists are passed counting from 1, so the leading {} fills index 0 and this polyline has
  // two vertices. The 3 comes back as the text of the entity's link.
  cad::cadaddlwpoly(0, 0, 0, 0, 3, {{}, {0, 0, 0}, {10, 0, 0}}, 0, e, 0.5, 0, -1);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->closed);  // two vertices are never closed
  EXPECT_EQ(e->startwidths, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(e->layer, "0");  // colour and layer are the caller's
  EXPECT_EQ(links(e), std::vector<std::string>{"3"});
  EXPECT_EQ(cad::cadlastlwpolyline, e->handle);
  cad::cadaddpolylinepts(-1, 30, 0, 0, 0, {{}, {1, 1, 0}, {11, 1, 0}, {11, 5, 0}}, 0, e, 0, 0);
  EXPECT_TRUE(e->closed);
  EXPECT_TRUE(links(e).empty());
  near(e->points[0], 1, 1);
  // The 30 degrees turn the points about the first vertex, (1,1), which stays put. The vertex 10
  // units to its right lands near (9.66, 6).
  near(e->points[1], 1 + 10 * std::cos(30 * 3.14159 / 180), 1 + 10 * std::sin(30 * 3.14159 / 180));
  cad::cadaddoutline(4, {{}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}}, 90, e, 0, 0);
  EXPECT_TRUE(e->closed);
  near(e->points[1], 2, 2, 1e-4);  // turned about its first vertex
  host(false);
  // With AutoCAD as host the width goes into the single constantwidth and the per-vertex list
  // stays empty; under IntelliCAD, above, the width was repeated for each vertex.
  cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {0, 0, 0}, {1, 0, 0}}, 0, e, 0.25, 0, 0);
  EXPECT_EQ(e->constantwidth, 0.25);
  EXPECT_TRUE(e->startwidths.empty());
  // With this preference at 0 the width of 0.25 passed in is not applied.
  cad::cg.cadprefline52 = 0;
  cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {0, 0, 0}, {1, 0, 0}}, 0, e, 0.25, 0, 0);
  EXPECT_EQ(e->constantwidth, 0);
  // Starts out equal to e, so the comparison below shows that a refused call leaves the caller's
  // pointer alone instead of nulling it.
  entity* none = e;
  cad::cadaddlwpoly(0, 0, 0, 0, 5, {}, 0, none, 0, 0, 0);  // no vertex: nothing added
  EXPECT_EQ(none, e);
}

TEST_F(cadpoly, twoandthreedimensionalpolylines) {
  entity* e = nullptr;
  // A 3D polyline takes neither the bulge of 0.7 nor the width of 1, though both are passed; the
  // link is still written.
  cad::cadaddpolyline3dwrap(6, {{}, {0, 0, 0.5}}, {0, 0.7}, 0, e, 1, 0, -1, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, entitykind::polyline3d);
  EXPECT_TRUE(e->bulges.empty() || e->bulges[0] == 0);
  EXPECT_TRUE(e->startwidths.empty());
  EXPECT_EQ(links(e), std::vector<std::string>{"6"});
  // Bulges count from 1 like the vertices, so {0, 0, 1, 0.3, 0.9} gives segments 0 to 2 the values
  // 0, 1 and 0.3.
  cad::cadaddpolyline3d(0, 0, 0, 0, 0, {{}, {0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, {0, 0, 1, 0.3, 0.9}, 45, e, 0.5, 0, 0, 0);
  EXPECT_EQ(e->kind, entitykind::polyline);
  EXPECT_EQ(e->bulges, (std::vector<double>{0, 1, 0.3}));  // index 4 is no segment: refused
  EXPECT_EQ(e->startwidths, (std::vector<double>{0.5, 0.5, 0.5}));
  near(e->points[1], 5 * std::cos(45 * 3.14159 / 180), 5 * std::sin(45 * 3.14159 / 180));
  EXPECT_TRUE(links(e).empty());
  cad::cadaddpolyline3d(0, 0, 0, 0, 0, {{}, {0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, {}, 0, e, 0, 0, -1, 0);
  EXPECT_TRUE(e->closed);
}

// A bulge is the tangent of a quarter of the arc's angle, so a half circle has 1 or -1, the sign
// giving the direction. With -1 the arc from (0,0) to (2,0) peaks at (1,1).
TEST_F(cadpoly, halfcirclesandhoops) {
  cad::cg.cadlayer3 = "REBAR";
  cad::cg.cadcolour3 = 1;
  entity* up = nullptr;
  cad::cadaddhalfcircle(8, 0, 0, 2, 0, 0.25, 0, up);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->bulges[0], -1);
  near(arcmidpoint(*up, 0), 1, 1);
  EXPECT_EQ(up->layer, "REBAR");
  EXPECT_EQ(up->color, 1);
  EXPECT_EQ(links(up), std::vector<std::string>{"8"});
  // The same half circle with its ends swapped: running from (2,0) to (0,0) puts the arc on the
  // other side, at (1,-1). This form hands back no entity, so last() fetches it.
  cad::cadaddhalfcirclewrap(0, 2, 0, 0, 0, 0, 0);
  near(arcmidpoint(*last(), 0), 1, -1);
  EXPECT_TRUE(links(last()).empty());
}

TEST_F(cadpoly, circlesandellipses) {
  cad::cg.cadlayer2 = "CALLOUTS";
  entity* c = nullptr;
  const double r = 1.5;
  cad::cadaddcircle(1, 2, r, c);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->xdata.empty());
  EXPECT_EQ(c->layer, "0");
  // The -1 flag adds "  SA" to the link text, and the closing 2 picks cadlayer2, hence CALLOUTS.
  // The plain cadaddcircle above sets neither link nor layer.
  cad::cadaddcirclelayer(12, 3, 3, r, c, 0, 0, -1, 2);
  EXPECT_EQ(links(c), std::vector<std::string>{"12  SA"});
  EXPECT_EQ(c->layer, "CALLOUTS");
  // Number 0 means no link at all, even with the flag still set.
  cad::cadaddcirclelayer(0, 3, 3, r, c, 0, 0, -1, 2);
  EXPECT_TRUE(links(c).empty());
  entity* el = nullptr;
  const double semimajor = 10;
  cad::cadaddellipse(5, 5, 5, semimajor, el, -1, -1, 2);
  ASSERT_NE(el, nullptr);
  const auto box = doc->boundingbox(*el);
  ASSERT_TRUE(box);
  // The minor half axis is 0.33 of the major one: 10 gives 3.3, so y runs from 5 - 3.3 = 1.7 to 5
  // + 3.3 = 8.3 while x spans 5 - 10 to 5 + 10.
  near(box->min, -5, 1.7, 1e-9);
  near(box->max, 15, 8.3, 1e-9);
  EXPECT_EQ(el->layer, "CALLOUTS");
  EXPECT_EQ(links(el), std::vector<std::string>{"5"});
  EXPECT_EQ(cad::ca.calloutlinks.back().textflag, -1);
}

TEST_F(cadpoly, abarjoinedwithitshooks) {
  entity* start = nullptr;
  entity* bar = nullptr;
  entity* end = nullptr;
  cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {-1, 5, 0}, {0, 0, 0}}, 0, start, 0, 0, 0);
  start->bulges[0] = 0.4;
  cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {0, 0, 0}, {10, 0, 0}}, 0, bar, 0, 0, 0);
  cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {10, 0, 0}, {11, 5, 0}}, 0, end, 0, 0, 0);
  end->bulges[0] = -0.4;
  entity* joined = nullptr;
  // The pieces share the corners (0,0) and (10,0), so six vertices become four.
  cad::cadjoinbarpolyline(start, bar, end, joined);
  ASSERT_NE(joined, nullptr);
  ASSERT_EQ(joined->points.size(), 4u);
  near(joined->points[0], -1, 5);
  near(joined->points[3], 11, 5);
  // One bulge per vertex, each for the segment that starts there. The last vertex starts no
  // segment, so its value is 0.
  EXPECT_EQ(joined->bulges, (std::vector<double>{0.4, 0, -0.4, 0}));
  EXPECT_TRUE(joined->xdata.empty());
  EXPECT_EQ(doc->count(), 4u);  // the pieces stay

  // A start piece drawn the other way round runs backwards; a far end within 0.5 snaps.
  entity* back = nullptr;
  cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {0, 0, 0}, {-1, 5, 0}}, 0, back, 0, 0, 0);
  back->bulges[0] = 0.4;
  cad::cadjoinbarpolyline(back, bar, nullptr, joined);
  EXPECT_EQ(joined->points.size(), 3u);
  near(joined->points[0], -1, 5);
  // Walking an arc from its other end changes the direction of its turn, so reversing the piece
  // must also flip the bulge from 0.4 to -0.4.
  EXPECT_EQ(joined->bulges[0], -0.4);
  // The hook's far end is compared with the bar end at x = 0: 0.3 is near enough to become 0,
  // while 0.6 stays.
  for (const auto& [x, expect] : {std::pair{0.3, 0.0}, std::pair{0.6, 0.6}}) {
    entity* hook = nullptr;
    cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {x, 5, 0}, {0, 0, 0}}, 0, hook, 0, 0, 0);
    cad::cadjoinbarpolyline(hook, bar, nullptr, joined);
    near(joined->points[0], expect, 5);
  }
  entity* three = nullptr;
  cad::cadaddlwpoly(0, 0, 0, 0, 0, {{}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0, three, 0, 0, 0);
  entity* kept = joined;
  // A piece of three vertices is not joined, and the out pointer keeps the earlier result. The
  // same holds below when no piece is given.
  cad::cadjoinbarpolyline(three, bar, nullptr, joined);
  EXPECT_EQ(joined, kept);
  cad::cadjoinbarpolyline(nullptr, nullptr, nullptr, joined);
  EXPECT_EQ(joined, kept);
}

TEST_F(cadpoly, everyshapesurvivesasaveandanopen) {
  cad::cg.cadlayer3 = "REBAR";
  entity* lw = nullptr;
  cad::cadaddlwpoly(0, 0, 0, 0, 21, {{}, {0, 0, 0}, {10, 0, 0}, {10, 4, 0}}, 0, lw, 0.5, 0, -1);
  lw->bulges[1] = 0.25;
  entity* p2 = nullptr;
  cad::cadaddpolyline3d(0, 0, 0, 0, 22, {{}, {0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, {0, 0, -0.5}, 0, p2, 0.3, 0, 0, 0);
  entity* p3 = nullptr;
  cad::cadaddpolyline3dwrap(23, {{}, {0, 0, 0}, {5, 0, 2}}, {}, 0, p3, 0, 0, 0, 0);
  // Switching the host here puts both forms of width into one drawing: per-vertex for lw and p2,
  // constant for acadlw.
  host(false);
  entity* acadlw = nullptr;
  cad::cadaddlwpoly(0, 0, 0, 0, 24, {{}, {0, 0, 0}, {3, 0, 0}}, 0, acadlw, 0.75, 0, 0);
  entity* hoop = nullptr;
  cad::cadaddhalfcircle(25, 0, 0, 2, 0, 0, 0, hoop);
  entity* c = nullptr;
  const double r = 2;
  cad::cadaddcirclelayer(26, 1, 1, r, c, 0, 0, 0, 3);
  entity* el = nullptr;
  cad::cadaddellipse(27, 5, 5, r, el, 0, 0, 3);

  platform::cad::document back;
  const std::string report = saveandopen(back);
  // The blank after the handle matters: without it, handle 2A would also be found in a record for
  // 2AB. Both the 2D and the 3D polyline are reported as POLYLINE, so their kinds are checked
  // separately below.
  for (const auto& [kind, e] : {std::pair{"LWPOLYLINE", lw}, {"POLYLINE", p2}, {"POLYLINE", p3}, {"LWPOLYLINE", hoop},
                                {"CIRCLE", c}, {"ELLIPSE", el}})
    EXPECT_NE(report.find(std::string(kind) + " " + e->handle + " "), std::string::npos) << kind << "\n" << report;
  EXPECT_NE(report.find("CIRCLE " + c->handle + " REBAR ['26']"), std::string::npos) << report;
  // Handles survive the save, which lets each entity be looked up in the reopened document by the
  // handle it had before.
  const entity* blw = back.byhandle(lw->handle);
  ASSERT_NE(blw, nullptr);
  EXPECT_TRUE(blw->closed);
  EXPECT_EQ(blw->startwidths, (std::vector<double>{0.5, 0.5, 0.5}));
  EXPECT_EQ(blw->bulges, (std::vector<double>{0, 0.25, 0}));
  const entity* b2 = back.byhandle(p2->handle);
  EXPECT_EQ(b2->kind, entitykind::polyline);
  // The list passed in was {0, 0, -0.5}, counted from 1: segment 0 gets 0, segment 1 gets -0.5,
  // and the missing third value is filled with 0.
  EXPECT_EQ(b2->bulges, (std::vector<double>{0, -0.5, 0}));
  EXPECT_EQ(b2->startwidths, (std::vector<double>{0.3, 0.3, 0.3}));
  EXPECT_EQ(back.byhandle(p3->handle)->kind, entitykind::polyline3d);
  EXPECT_EQ(back.byhandle(p3->handle)->points[1].z, 2);
  EXPECT_EQ(back.byhandle(acadlw->handle)->constantwidth, 0.75);
  EXPECT_EQ(back.byhandle(hoop->handle)->bulges[0], -1);
  const entity* bel = back.byhandle(el->handle);
  EXPECT_NEAR(bel->ratio, 0.33, 1e-12);
  EXPECT_EQ(bel->majoraxis.x, 2);
  EXPECT_EQ(links(bel), std::vector<std::string>{"27"});
}

}  // namespace
