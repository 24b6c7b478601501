// A text's ink measured by the face's table (cadinktable.cpp).
#include "platform/cadtextink.h"

#include <algorithm>
#include <cmath>

#include "platform/cad.h"
#include <iterator>

namespace platform::cad {
namespace detail {
// Each row of inktable belongs to one byte value of the text: the advance first, then the ink's
// left, right, bottom and top, in units of the em. A row of inkkern is the left byte, the right
// byte and the change to the pen.
extern const int inkunitsperem;
extern const short inktable[256][5];
extern const int inkkerncount;
extern const short inkkern[][3];
}  // namespace detail
}  // namespace platform::cad

namespace platform::cad {

namespace {

// The kerning of the pair (0 for most), from the sorted table.
int kerning(unsigned char left, unsigned char right) {
  const short(*begin)[3] = detail::inkkern, (*end)[3] = detail::inkkern + detail::inkkerncount;
  // The search relies on rows sorted by left byte, then right. It stops at the first row not below
  // the pair, which may be another pair's, hence the equality test after it.
  const auto at = std::lower_bound(begin, end, std::pair{left, right}, [](const short(&p)[3], const auto& k) {
    return p[0] != k.first ? p[0] < k.first : p[1] < k.second;
  });
  return at != end && (*at)[0] == left && (*at)[1] == right ? (*at)[2] : 0;
}

}  // namespace

textink measuretextink(std::string_view text, double height) {
  const double k = height * emperheight / detail::inkunitsperem;
  textink t;
  double pen = 0;
  unsigned char previous = 0;
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    const short* g = detail::inktable[b];
    // Kerning moves the pen before the letter is placed, so it shifts the ink as well as the
    // advance. Zero stands for no letter before.
    if (previous) pen += kerning(previous, b);
    previous = b;
    // A glyph of no ink (a blank) only moves the pen.
    if (g[1] != g[2] || g[3] != g[4]) {
      const double l = pen + g[1], r = pen + g[2];
      // The first inked letter sets the box outright; grown from the initial zeros, it would
      // always take in the insertion point.
      if (!t.inked) t.left = l, t.right = r, t.bottom = g[3], t.top = g[4];
      t.left = std::min(t.left, l), t.right = std::max(t.right, r);
      t.bottom = std::min(t.bottom, static_cast<double>(g[3])), t.top = std::max(t.top, static_cast<double>(g[4]));
      t.inked = true;
    }
    pen += g[0];
  }
  t.advance = pen * k;
  // Returns before the scaling below, as the advance and the height are already in drawing units.
  if (!t.inked) {
    t.right = t.advance, t.top = height;
    return t;
  }
  t.left *= k, t.right *= k, t.bottom *= k, t.top *= k;
  return t;
}

point textorigin(const entity& e, double wf) {
  if (e.points.empty()) return e.alignment;
  const bool hangs = (e.kind == entitykind::text || e.kind == entitykind::attribute) &&
                     (e.halign == 1 || e.halign == 2 || e.halign == 4 || ((e.halign == 0 || e.halign > 5) && (e.valign == 2 || e.valign == 3)));
  if (!hangs) return e.points[0];
  const double width = measuretextink(e.text, e.height).advance * wf;
  double along = 0, up = 0;
  if (e.halign == 1 || e.halign == 4) along = width / 2;
  if (e.halign == 2) along = width;
  if (e.valign == 2 || e.halign == 4) up = e.height / 2;
  if (e.valign == 3) up = e.height;
  // A text of the plane facing down stands below its baseline.
  if (e.extrusion.z < 0) up = -up;
  const double c = std::cos(e.rotation), s = std::sin(e.rotation);
  // The offset is turned with the text. With alignment (50, 20), width 10, height 2, halign 2 and
  // valign 3, no rotation gives (40, 18) and a quarter turn gives (52, 10).
  return {e.alignment.x - along * c + up * s, e.alignment.y - along * s - up * c, e.alignment.z};
}

bool textinkbox(const entity& e, double wf, double& minx, double& miny, double& maxx, double& maxy) {
  if (e.points.empty()) return false;
  const textink ink = measuretextink(e.text, e.height);
  if (!ink.inked) return false;
  const double up = e.extrusion.z < 0 ? -1 : 1;
  const double c = std::cos(e.rotation), s = std::sin(e.rotation);
  const point o = textorigin(e, wf);
  bool first = true;
  // All four corners are turned, since under a rotation any of them can be the extreme one. The
  // width factor stretches only along the baseline.
  for (const double u : {ink.left * wf, ink.right * wf})
    for (const double v : {up * ink.bottom, up * ink.top}) {
      const double x = o.x + u * c - v * s, y = o.y + u * s + v * c;
      minx = first ? x : std::min(minx, x), maxx = first ? x : std::max(maxx, x);
      miny = first ? y : std::min(miny, y), maxy = first ? y : std::max(maxy, y);
      first = false;
    }
  return true;
}

}  // namespace platform::cad
