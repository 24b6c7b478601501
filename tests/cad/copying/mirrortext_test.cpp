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
// (a note: each further line 1.667 heights below the one before, as the window draws it), from
// where the letters start (an aligned text's measured back from its second point). Drawn
// `longer` times as long (a stroke font's letters), the same letters from the same alignment
// point: a left-aligned text's growing away from its start, a right-aligned one's toward it, a
// centred one's both ways.
std::vector<point> lettercorners(const entity& e, double widthfactor, double longer = 1) {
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
  // Where the letters start: the insertion point, or back from the alignment point along the
  // baseline by the whole line (right) or half of it (centre, middle), down from it by the
  // height (top) or half of it (middle).
  point o = e.points[0];
  double anchor = 0;
  if (e.kind == entitykind::text && (e.halign == 1 || e.halign == 2 || e.halign == 4 || (e.halign == 0 && e.valign >= 2))) {
    const double width = platform::cad::measuretextink(e.text, e.height).advance * widthfactor;
    anchor = e.halign == 2 ? width : e.halign == 1 || e.halign == 4 ? width / 2 : 0;
    const double down = (e.valign == 3 ? e.height : e.valign == 2 || e.halign == 4 ? e.height / 2 : 0) * up;
    o = {e.alignment.x - anchor * c + down * s, e.alignment.y - anchor * s - down * c, 0};
  }
  std::vector<point> out;
  for (const double u : {left * widthfactor, right * widthfactor})
    for (const double v : {bottom * up, top * up}) {
      const double l = anchor + (u - anchor) * longer;
      out.push_back({o.x + l * c - v * s, o.y + l * s + v * c, 0});
    }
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
      {"a right-aligned label", entitykind::text, "MK501-7", 0, 2, 0, 1, false},
      {"a label hung by its top", entitykind::text, "3 #4 x 5'-0\"", 0, 0, 3, 1, false},
      {"a label in the middle", entitykind::text, "Lj", 0, 4, 0, 1, false},
      {"a fitted text", entitykind::text, "FIT", 0, 5, 0, 1, false},
      {"a fitted text upright", entitykind::text, "FIT", 90, 5, 0, 1, false},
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
        if (t.halign == 5) e.alignment = {e.points[0].x + 20 * std::cos(e.rotation), e.points[0].y + 20 * std::sin(e.rotation), 0};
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
        // The image of each corner of the source's letters, as the window draws them and as a
        // stroke font does.
        const auto imageof = [&](const std::vector<point>& corners) {
          std::vector<point> image;
          for (const point& p : corners) {
            if (!m.mirror) {
              image.push_back({p.x + m.a.x, p.y + m.a.y, 0});
            } else if (std::fabs(m.a.x - m.b.x) < 1e-9) {
              image.push_back({2 * m.a.x - p.x, p.y, 0});
            } else {
              image.push_back({p.x, 2 * m.a.y - p.y, 0});
            }
          }
          return image;
        };
        const double vertical = std::fabs(m.a.x - m.b.x) < 1e-9 ? -1 : 1;
        const bool against = m.mirror && std::cos(copy.rotation) * std::cos(source.rotation) * vertical -
                                                 std::sin(copy.rotation) * std::sin(source.rotation) * vertical < 0;
        if (t.halign == 5 && against) {
          // Its letters lie between its two points, as other renderers fit them: the images of
          // the source's, swapped where the copy reads against its image.
          auto ends = imageof({source.points[0], source.alignment});
          if (std::fabs(copy.points[0].x - ends[0].x) + std::fabs(copy.points[0].y - ends[0].y) > 1e-9) std::swap(ends[0], ends[1]);
          near(copy.points[0], ends[0].x, ends[0].y);
          near(copy.alignment, ends[1].x, ends[1].y);
          const double c = std::cos(copy.rotation), s = std::sin(copy.rotation);
          EXPECT_GT((copy.alignment.x - copy.points[0].x) * c + (copy.alignment.y - copy.points[0].y) * s, 0);
          continue;
        }
        EXPECT_TRUE(samecorners(lettercorners(copy, t.widthfactor), imageof(lettercorners(source, t.widthfactor)), 1e-9))
            << "as the window draws it";
        // As a stroke font draws it, within what the face's side bearings move (the window's
        // ink is the exact image, so the alignment point stands off the image of the source's
        // by the difference of the line's two bearings).
        if (t.kind == entitykind::text) {
          EXPECT_TRUE(samecorners(lettercorners(copy, t.widthfactor, 1.13), imageof(lettercorners(source, t.widthfactor, 1.13)), 0.02 * e.height))
              << "as a stroke font draws it";
        }
        // Readable as its source: its baseline no more than a right angle from the source's
        // (a mirrored slope turns the other way), its plane, slant and flags its source's.
        EXPECT_GT(std::cos(copy.rotation - source.rotation), 0.1);
        if (!m.mirror || std::fmod(t.degrees, 90) == 0) {
          EXPECT_NEAR(std::remainder(copy.rotation - source.rotation, 2 * pi), 0, 1e-12);
        }
        EXPECT_EQ(copy.extrusion.z, source.extrusion.z);
        EXPECT_EQ(copy.generation, source.generation);
        // A centred text stays centred, an aligned or fitted one so, its second point where it
        // stood on the text (the letters between its two points).
        if (source.halign != 0 && source.halign != 2) EXPECT_EQ(copy.halign, source.halign);
        if (source.halign != 3 && source.halign != 5) continue;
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
