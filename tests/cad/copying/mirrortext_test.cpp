// Texts copied and mirrored: the box of a copy's letters is the image of its source's (displaced,
// or mirrored in the line), whatever the text's turn, alignment, width or plane, for either
// kind of mirror line and on either host, and the copy reads as its source does (its letters
// not mirror-written, a text reading upward still reading upward). A copy placed over texts
// already drawn is told.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../cadtextfixture.h"

#include "cad/copying/copy.h"
#include "platform/cadtextink.h"

namespace {

using namespace cadtest;

constexpr double pi = 3.14159265358979323846;

// The four corners of a line's letters in the drawing, from the face's ink of the line alone
// (a note: each further line 1.667 heights below the one before, as the window draws it).
std::vector<point> lettercorners(const entity& e, double widthfactor) {
  double left = 0, right = 0, bottom = 0, top = 0;
  bool any = false;
  std::size_t at = 0;
  for (int line = 0;; ++line) {
    const std::size_t next = e.kind == entitykind::mtext ? e.text.find("\\P", at) : std::string::npos;
    const auto ink = platform::cad::measuretextink(e.text.substr(at, next == std::string::npos ? std::string::npos : next - at), e.height);
    const double down = 1.667 * e.height * line;
    if (ink.inked) {
      left = any ? std::min(left, ink.left) : ink.left, right = any ? std::max(right, ink.right) : ink.right;
      bottom = any ? std::min(bottom, ink.bottom - down) : ink.bottom - down, top = any ? std::max(top, ink.top - down) : ink.top - down;
      any = true;
    }
    if (next == std::string::npos) break;
    at = next + 2;
  }
  const double c = std::cos(e.rotation), s = std::sin(e.rotation), up = e.extrusion.z < 0 ? -1 : 1;
  std::vector<point> out;
  for (const double u : {left * widthfactor, right * widthfactor})
    for (const double v : {bottom * up, top * up})
      out.push_back({e.points[0].x + u * c - v * s, e.points[0].y + u * s + v * c, 0});
  return out;
}

// Whether two sets of corners are the same points, in any order.
bool samecorners(std::vector<point> a, std::vector<point> b, double tol) {
  const auto less = [](const point& p, const point& q) { return p.x < q.x - 1e-7 || (std::fabs(p.x - q.x) <= 1e-7 && p.y < q.y); };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > tol || std::fabs(a[i].y - b[i].y) > tol) return false;
  return a.size() == b.size();
}

class mirrortext : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    cad::resetcopyglobals();
  }
};

struct textcase {
  const char* said;
  entitykind kind;
  const char* text;
  double degrees;
  std::int16_t halign, valign;
  double widthfactor;
  bool facingdown;
};

struct edit {
  const char* said;
  bool mirror;
  point a, b;  // the mirror line, or (dx, dy) in a
};

TEST_F(mirrortext, aCopysLettersStandOnTheImageOfItsSourcesAndReadAsItsSourceDoes) {
  const textcase texts[] = {
      {"a label", entitykind::text, "12 #5 x 8'-4\" @ 12", 0, 0, 0, 1, false},
      {"a label reading upward", entitykind::text, "9 #4 x 20'-0\" @ 9", 90, 0, 0, 1, false},
      {"a label upside down", entitykind::text, "MK501-7 (2)", 180, 0, 0, 1, false},
      {"a label reading downward", entitykind::text, "Structure below: (j)", 270, 0, 0, 1, false},
      {"a label along a slope", entitykind::text, "4 #6 x 6'-2\" @ 18", 30, 0, 0, 1, false},
      {"a steep label", entitykind::text, "gypsy", 117, 0, 0, 1, false},
      {"a centred text", entitykind::text, "Ty", 0, 1, 0, 1, false},
      {"a right-aligned text turned", entitykind::text, "A1", 90, 2, 3, 1, false},
      {"a narrow text", entitykind::text, "NARROW (Qj)", 0, 0, 0, 0.7, false},
      {"a text of the plane facing down", entitykind::text, "Dq", 20, 0, 0, 1, true},
      {"a note of two lines", entitykind::mtext, "FIRST LINE\\Pand a longer second", 0, 0, 0, 1, false},
      {"a note turned", entitykind::mtext, "one\\Ptwo", 90, 0, 0, 1, false},
  };
  const edit edits[] = {
      {"a vertical mirror line", true, {10, 0, 0}, {10, 5, 0}},
      {"a vertical mirror line picked downward", true, {-4, 5, 0}, {-4, -3, 0}},
      {"a horizontal mirror line", true, {0, -3, 0}, {8, -3, 0}},
      {"a horizontal mirror line picked leftward", true, {50, 7.5, 0}, {-2, 7.5, 0}},
      {"a copy", false, {7, -4, 0}, {}},
  };
  for (const bool intellicad : {true, false}) {
    host(intellicad);
    for (const textcase& t : texts)
      for (const edit& m : edits) {
        SCOPED_TRACE(std::string(t.said) + ", " + m.said + (intellicad ? ", IntelliCAD" : ", AutoCAD"));
        for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
        entity e;
        e.kind = t.kind;
        e.text = t.text;
        e.height = 6;
        e.rotation = t.degrees * pi / 180;
        e.points = {{23.5, 41.25, 0}};
        e.halign = t.halign, e.valign = t.valign;
        e.alignment = t.halign || t.valign ? point{27, 40, 0} : e.points[0];
        e.scalefactor = t.widthfactor;
        if (t.facingdown) e.extrusion = {0, 0, -1};
        const entity source = doc->add(e);
        cad::calloutcopy w;
        w.mirror = m.mirror;
        if (m.mirror) w.x1 = m.a.x, w.y1 = m.a.y, w.x2 = m.b.x, w.y2 = m.b.y;
        else w.dx = m.a.x, w.dy = m.a.y;
        cad::cpg.copyselection = {source.handle};
        cad::copycalloutentities(w);
        ASSERT_EQ(doc->count(), 2u);
        const entity& copy = *all()[1];
        // The image of each corner of the source's letters.
        std::vector<point> image;
        for (const point& p : lettercorners(source, t.widthfactor)) {
          if (!m.mirror) {
            image.push_back({p.x + m.a.x, p.y + m.a.y, 0});
          } else if (std::fabs(m.a.x - m.b.x) < 1e-9) {
            image.push_back({2 * m.a.x - p.x, p.y, 0});
          } else {
            image.push_back({p.x, 2 * m.a.y - p.y, 0});
          }
        }
        EXPECT_TRUE(samecorners(lettercorners(copy, t.widthfactor), image, 1e-9));
        // Readable as its source: its baseline no more than a right angle from the source's
        // (a mirrored slope turns the other way), its plane, slant and flags its source's.
        EXPECT_GT(std::cos(copy.rotation - source.rotation), 0.1);
        if (!m.mirror || std::fmod(t.degrees, 90) == 0) {
          EXPECT_NEAR(std::remainder(copy.rotation - source.rotation, 2 * pi), 0, 1e-12);
        }
        EXPECT_EQ(copy.extrusion.z, source.extrusion.z);
        EXPECT_EQ(copy.generation, source.generation);
        EXPECT_EQ(copy.halign, source.halign);
        // An aligned text's second point stays where it stood on the text.
        const auto onthetext = [](const entity& x) {
          const double c = std::cos(x.rotation), s = std::sin(x.rotation);
          const double dx = x.alignment.x - x.points[0].x, dy = x.alignment.y - x.points[0].y;
          return point{dx * c + dy * s, -dx * s + dy * c, 0};
        };
        near(onthetext(copy), onthetext(source).x, onthetext(source).y);
        EXPECT_EQ(copy.text, source.text);
      }
  }
}

// A copy displaced onto texts already drawn is told, in the drawing's notes and on the command
// line, with how many of its texts stand over them; a copy clear of them says nothing.
TEST_F(mirrortext, aCopyOverTextsAlreadyDrawnIsTold) {
  const auto text = [&](double x, double y, const std::string& words) {
    entity e;
    e.kind = entitykind::text;
    e.text = words;
    e.height = 6;
    e.points = {{x, y, 0}};
    e.alignment = e.points[0];
    return doc->add(e).handle;
  };
  const std::string a = text(0, 0, "12 #5 @ 12"), b = text(0, 12, "4 #6 @ 18");
  text(60, 0, "OTHER");
  text(60, 12.5, "LABELS");
  struct copycase {
    const char* said;
    bool mirror;
    double dx, dy;  // a copy's displacement; a mirror's line: the horizontal through (0, dy)
    bool onlyfirst;
    std::int32_t over;
    const char* note;
  };
  const copycase cases[] = {
      {"a copy onto the other labels", false, 62, 1, false, 2, "2 labels of the copy stand over texts already drawn."},
      {"a copy a little off its source", false, 3, 0, false, 2, "2 labels of the copy stand over texts already drawn."},
      {"a copy onto its neighbour", false, 0, 12, false, 1, "1 label of the copy stands over texts already drawn."},
      {"a copy beside them", false, 0, 30, false, 0, ""},
      {"a mirror onto the label above", true, 0, 9, true, 1, "1 label of the mirrored copy stands over texts already drawn."},
      {"a mirror below them", true, 0, -2, false, 0, ""},
  };
  for (const copycase& c : cases) {
    SCOPED_TRACE(c.said);
    const std::size_t notes = doc->readnotes.size();
    cad::calloutcopy w;
    w.mirror = c.mirror;
    if (c.mirror) w.y1 = w.y2 = c.dy, w.x2 = 10;
    else w.dx = c.dx, w.dy = c.dy;
    cad::cpg.copyselection = {a};
    if (!c.onlyfirst) cad::cpg.copyselection.push_back(b);
    cad::copycalloutentities(w);
    EXPECT_EQ(w.overtexts, c.over);
    if (c.over == 0) {
      EXPECT_EQ(doc->readnotes.size(), notes);
    } else {
      ASSERT_EQ(doc->readnotes.size(), notes + 1);
      EXPECT_EQ(doc->readnotes.back(), c.note);
      EXPECT_EQ(picks->transcript.back(), std::string("prompt: ") + c.note);
    }
    for (const auto& [copy, from] : w.copyhandlemap) doc->erase(copy);
  }
}

}  // namespace
