/*
 * Shows the active CAD document in a window and lets the user answer point, entity and selection
 * prompts with the mouse or the command line. addstrokes flattens entities into polylines, which
 * serve both the painting and the hit test. A pick sets mode_ and the prompt, then waits in a
 * nested event loop; the canvas and the command line report through clicked, dragged and typed,
 * which store the answer and call finish to end that loop. The application object holds the active
 * document, visibility, place and zoom, and fromapplication brings the window in line with it.
 * installcadwindow connects the two and needs a running QApplication.
 */
#include "platform/qt/cadwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "platform/cadtextink.h"
#include "platform/qt/typeahead.h"
#include "platform/qt/windowplace.h"
#include "platform/text.h"

namespace platform::cad {

namespace {

constexpr double twopi = 6.283185307179586;
constexpr double pickpixels = 5;  // how near a click must come to an entity
constexpr double dragpixels = 4;  // a press moved further than this is a drag
const QColor ground(30, 36, 44);

QString q(const std::string& cp1252) { return QString::fromStdString(cp1252toutf8(cp1252)); }

// A drawing's text as it shows: a character beyond code page 1252 (\U+XXXX) as itself.
QString textshown(const std::string& cp1252) {
  QString t = q(cp1252);
  for (qsizetype at = t.indexOf("\\U+", 0, Qt::CaseInsensitive); at >= 0 && at + 7 <= t.size();
       at = t.indexOf("\\U+", at + 1, Qt::CaseInsensitive)) {
    bool ok = false;
    // The four hex digits after the three characters of the mark: \U+2300 shrinks from seven
    // characters to one. Values below 0x20 stay as written, so no control character enters the
    // text. The search goes on behind the replaced character.
    const uint c = t.mid(at + 3, 4).toUInt(&ok, 16);
    if (ok && c >= 0x20) t.replace(at, 7, QChar(static_cast<char16_t>(c)));
  }
  return t;
}

// Points along an arc from angle s to t, in radians: a circle or upright ellipse from rx and ry,
// or, with ellipse set, one given by its major axis vector and the ratio of the minor to it.
std::vector<point> chords(const point& c, double rx, double ry, const point& major, double ratio, double s, double t,
                          bool ellipse) {
  std::vector<point> out;
  // Arcs run counter-clockwise, so an end below the start lies past the zero direction: from 5.5
  // to 0.5 becomes 5.5 to about 6.78.
  if (t < s) t += twopi;
  // 96 chords make a full turn and no arc has fewer than 8: a quarter turn gets 24 chords and so
  // 25 points, both ends included.
  const int n = std::max(8, static_cast<int>(std::ceil((t - s) / twopi * 96)));
  for (int k = 0; k <= n; ++k) {
    const double a = s + (t - s) * k / n;
    if (ellipse) {
      // The minor axis is the major one turned a quarter left and shortened by ratio. The angle a
      // is the ellipse's parameter, not the direction seen from its centre.
      const double minx = -major.y * ratio, miny = major.x * ratio;
      out.push_back({c.x + major.x * std::cos(a) + minx * std::sin(a), c.y + major.y * std::cos(a) + miny * std::sin(a), c.z});
    } else {
      out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a), c.z});
    }
  }
  return out;
}

// The arc of a polyline segment with a bulge, as chords from p to q (both included).
void bulgechords(std::vector<point>& out, const point& p, const point& q, double bulge) {
  // Appends the points after p; the caller has already put p into out. A bulge near zero is a
  // straight segment, whose radius below would need a division by zero.
  if (std::abs(bulge) < 1e-9) {
    out.push_back(q);
    return;
  }
  const double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
  if (chord < 1e-12) {
    out.push_back(q);
    return;
  }
  // A bulge is the tangent of a quarter of the included angle. Bulge 1 gives 4 * atan(1), a half
  // circle: r is half the chord, d is practically 0, the centre is the chord's midpoint and n is
  // about 48.
  const double theta = 4 * std::atan(bulge);  // included angle, counter-clockwise when positive
  const double r = chord / (2 * std::sin(theta / 2));
  // The centre lies on the chord's perpendicular bisector.
  const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
  // r carries the sign of the bulge, and so does d, which puts the centre on the other side of the
  // chord for a clockwise arc. The points themselves are then laid out with the magnitude of r.
  const double d = r * std::cos(theta / 2);
  const double cx = mx - dy / chord * d, cy = my + dx / chord * d;
  const double a0 = std::atan2(p.y - cy, p.x - cx);
  const int n = std::max(4, static_cast<int>(std::ceil(std::abs(theta) / twopi * 96)));
  for (int k = 1; k <= n; ++k) {
    const double a = a0 + theta * k / n;
    out.push_back({cx + std::abs(r) * std::cos(a), cy + std::abs(r) * std::sin(a), p.z});
  }
  // The computed last point may differ from q by rounding; the exact value lets the next segment
  // start where this one ends.
  out.back() = q;
}

struct textframe {
  point origin;  // the left end of the baseline
  double width = 0, height = 0, rotation = 0, widthfactor = 1;  // a height below 0: below the baseline
};

// Works out where a text stands and how large it is, for both its drawing and its pick frame. An
// entity without points gives an empty frame.
textframe frameof(const document& doc, const entity& e) {
  textframe f;
  if (e.points.empty()) return f;
  const textstyle* st = const_cast<document&>(doc).style(e.style);
  // The factors of the entity and its style multiply, 0.8 and 0.5 giving 0.4; a missing or
  // non-positive one counts as 1.
  f.widthfactor = (e.scalefactor > 0 ? e.scalefactor : 1) * (st && st->widthfactor > 0 ? st->widthfactor : 1);
  // The entity's own height comes first, then the style's, then 1. It has to be settled before the
  // lines are measured with it, and it turns negative only after that.
  f.height = e.height > 0 ? e.height : (st && st->height > 0 ? st->height : 1);
  f.rotation = e.rotation;
  // The frame's width: the widest line's advance in the face, as its letters are drawn.
  double widest = 0;
  const std::string_view text(e.text);
  for (std::size_t at = 0;;) {
    // Only an mtext breaks into lines, at each \P. Other texts are measured whole, with npos
    // ending the loop after one round.
    const std::size_t next = e.kind == entitykind::mtext ? text.find("\\P", at) : std::string_view::npos;
    widest = std::max(widest, measuretextink(text.substr(at, next == std::string_view::npos ? next : next - at), f.height).advance);
    if (next == std::string_view::npos) break;
    at = next + 2;
  }
  f.width = widest * f.widthfactor;
  // A text of the plane facing down stands below its baseline, its letters mirrored.
  if (e.extrusion.z < 0) f.height = -f.height;
  // An aligned text hangs from its second point, its letters measured as they are drawn.
  f.origin = textorigin(e, f.widthfactor);
  return f;
}

// The corners are set out along the baseline (a) and across it (u), then turned by the rotation.
// The first corner is repeated at the end, so the outline closes when drawn as a polyline.
std::vector<point> framebox(const textframe& f) {
  const double c = std::cos(f.rotation), s = std::sin(f.rotation);
  auto at = [&](double a, double u) { return point{f.origin.x + a * c - u * s, f.origin.y + a * s + u * c, f.origin.z}; };
  return {at(0, 0), at(f.width, 0), at(f.width, f.height), at(0, f.height), at(0, 0)};
}

bool istext(const entity& e) {
  return e.kind == entitykind::text || e.kind == entitykind::mtext || e.kind == entitykind::attribute;
}

// The point is projected on the line and held between the ends. For a segment from (0,0) to (10,0)
// and the point (13,4), t is 1.3, held to 1, and the distance is 5. A segment without length
// measures to a.
double segmentdistance(const point& p, const point& a, const point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd rule: a ray to the right of p flips the answer at each edge it crosses. The first test
// lets through only edges whose ends differ in y, so the division below does not meet zero. An
// empty polygon contains nothing.
bool insidepolygon(const point& p, const std::vector<point>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if (((poly[i].y > p.y) != (poly[j].y > p.y)) &&
        (p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x))
      in = !in;
  }
  return in;
}

std::string upperof(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Gives a number from 1 to 255. 256 and negative numbers take the layer's colour, by magnitude as
// a layer's number may be negative; a missing layer, 0 and numbers above 255 end as 7.
std::int32_t colourof(const document& doc, const entity& e) {
  std::int32_t c = e.color;
  if (c == 256 || c < 0) {
    const layer* l = const_cast<document&>(doc).findlayer(e.layer);
    c = l ? std::abs(l->color) : 7;
  }
  if (c == 0 || c > 255) c = 7;
  return c;
}

}  // namespace

// The origin is the world point at the lower left corner, and y is turned over because the screen
// counts downwards. With origin 0,0, scale 2 and height 400, the point (10,20) lands at (20,360).
// The height has to match the canvas for this to hold.
QPointF viewtransform::toscreen(const point& p) const {
  return {(p.x - originx) * scale, height - (p.y - originy) * scale};
}

// The inverse of toscreen, with z set to 0. The scale must not be zero.
point viewtransform::toworld(const QPointF& s) const {
  return {originx + s.x() / scale, originy + (height - s.y()) / scale, 0};
}

// The numbers 10 to 249 are computed: the tens give the hue in steps of 15 degrees, the last digit
// the brightness, and an odd digit halves the saturation. 94 has hue (9 - 1) * 15 = 120, full
// saturation and brightness 0.6, a darker green. Numbers outside 1 to 255 give white.
QColor colornumber(std::int32_t aci) {
  static const QColor basic[] = {QColor(0, 0, 0),       QColor(255, 0, 0),     QColor(255, 255, 0),
                                 QColor(0, 255, 0),     QColor(0, 255, 255),   QColor(0, 0, 255),
                                 QColor(255, 0, 255),   QColor(255, 255, 255), QColor(128, 128, 128),
                                 QColor(192, 192, 192)};
  if (aci >= 1 && aci <= 9) return basic[aci];
  if (aci >= 250 && aci <= 255) {
    static const int grey[] = {51, 91, 132, 173, 214, 255};
    const int g = grey[aci - 250];
    return {g, g, g};
  }
  if (aci >= 10 && aci <= 249) {
    const int hue = ((aci / 10) - 1) * 15;
    const int variant = aci % 10;
    static const double value[] = {1.0, 1.0, 0.8, 0.8, 0.6, 0.6, 0.5, 0.5, 0.3, 0.3};
    const double saturation = variant % 2 ? 0.5 : 1.0;
    return QColor::fromHsvF(hue / 360.0, saturation, value[variant]).toRgb();
  }
  return basic[7];
}

namespace {
// Blocks placed in blocks are drawn this deep at most (a drawing from elsewhere may place a
// block in itself through others).
constexpr int deepestblock = 8;
constexpr std::int32_t mostcopies = 100000;  // of one array insert

// Appends the polylines of one entity to out, calling itself for the contents of blocks. An entity
// without the points it needs adds nothing. depth counts the blocks already entered and stops the
// recursion at deepestblock, without which a block containing itself would never end.
void addstrokes(const document& doc, const entity& e, std::vector<std::vector<point>>& out, int depth) {
  const auto& pts = e.points;
  switch (e.kind) {
    case entitykind::line:
      if (pts.size() >= 2) out.push_back({pts[0], pts[1]});
      break;
    case entitykind::lwpolyline:
    case entitykind::polyline:
    case entitykind::polyline3d: {
      if (pts.empty()) break;
      std::vector<point> s{pts[0]};
      const std::size_t n = pts.size();
      // A closed polyline has one segment more, from the last point back to the first through the
      // modulo: four points give segments 0 to 3 when closed and 0 to 2 when open. A bulge belongs
      // to the segment starting at its point, and a missing one is 0. A lone point stays a stroke
      // of one point.
      for (std::size_t i = 0; i + 1 < n + (e.closed ? 1 : 0); ++i) {
        const double b = i < e.bulges.size() ? e.bulges[i] : 0;
        bulgechords(s, pts[i], pts[(i + 1) % n], b);
      }
      out.push_back(std::move(s));
      break;
    }
    case entitykind::circle:
      if (!pts.empty()) out.push_back(chords(pts[0], e.radius, e.radius, {}, 1, 0, twopi, false));
      break;
    case entitykind::arc:
      if (!pts.empty()) out.push_back(chords(pts[0], e.radius, e.radius, {}, 1, e.startangle, e.endangle, false));
      break;
    case entitykind::ellipse: {
      if (pts.empty()) break;
      double s = e.startangle, t = e.endangle;
      // Equal angles also get a full turn here, so an ellipse that starts and ends at the same
      // angle is drawn whole.
      if (t <= s) t += twopi;
      out.push_back(chords(pts[0], 0, 0, e.majoraxis, e.ratio, s, t, true));
      break;
    }
    case entitykind::text:
    case entitykind::mtext:
    case entitykind::attribute:
      if (!pts.empty()) out.push_back(framebox(frameof(doc, e)));
      break;
    case entitykind::leader:
      if (pts.size() >= 2) out.push_back(pts);
      break;
    case entitykind::face3d:
      if (!pts.empty()) {
        std::vector<point> s = pts;
        s.push_back(pts[0]);
        out.push_back(std::move(s));
      }
      break;
    case entitykind::blockref:
      if (pts.empty()) break;
      if (const blockdef* b = doc.block(e.blockname)) {
        // Every copy of an array, row by row (of a runaway array from elsewhere, the first
        // mostcopies).
        if (depth < deepestblock)
          for (std::int32_t row = 0, drawn = 0; row < std::max<std::int32_t>(1, e.rows); ++row)
            for (std::int32_t col = 0; col < std::max<std::int32_t>(1, e.columns) && drawn++ < mostcopies; ++col) {
              // The insert is first reduced to the one copy in this column and row, then each
              // entity of the block is placed by it. An insert inside the block comes back here
              // one level deeper.
              const entity copy = insertcopy(e, col, row);
              for (const entity& inner : b->entities) addstrokes(doc, placedblockentity(copy, *b, inner), out, depth + 1);
            }
      } else {
        // A block the drawing does not define leaves a single point at its place, so it still has
        // something to be picked by.
        out.push_back({pts[0]});
      }
      break;
    case entitykind::kept:
      if (!e.kept) break;
      if (e.kept->type == "DIMENSION") {
        // A dimension is drawn by its block, in the drawing's own coordinates.
        if (const blockdef* b = doc.block(e.blockname); b && depth < deepestblock) {
          entity place;
          place.kind = entitykind::blockref;
          place.points = {b->base};
          place.layer = e.layer;
          place.color = e.color;
          for (const entity& inner : b->entities) addstrokes(doc, placedblockentity(place, *b, inner), out, depth + 1);
        }
        break;
      }
      // All strokes share one list of points, and kept->strokes holds their lengths: 2 and 3 mean
      // points 0 to 1 and points 2 to 4. A length reaching past the points ends the loop, as the
      // iterators would leave the list.
      for (std::size_t at = 0, i = 0; i < e.kept->strokes.size(); ++i) {
        const std::size_t n = e.kept->strokes[i];
        if (at + n > pts.size()) break;
        out.emplace_back(pts.begin() + static_cast<std::ptrdiff_t>(at), pts.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
      }
      break;
    case entitykind::xref:
      break;
  }
}
}  // namespace

std::vector<std::vector<point>> entitystrokes(const document& doc, const entity& e) {
  std::vector<std::vector<point>> out;
  addstrokes(doc, e, out, 0);
  return out;
}

// Distance in drawing units. Anywhere inside a text's frame counts as 0, so a text can be picked
// between its letters. An entity without strokes gives infinity and is never within reach.
double entitydistance(const document& doc, const entity& e, const point& p) {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& s : entitystrokes(doc, e)) {
    if (istext(e) && s.size() > 2 && insidepolygon(p, s)) return 0;
    if (s.size() == 1) best = std::min(best, std::hypot(p.x - s[0].x, p.y - s[0].y));
    for (std::size_t i = 0; i + 1 < s.size(); ++i) best = std::min(best, segmentdistance(p, s[i], s[i + 1]));
  }
  return best;
}

// --- the canvas ---

class cadcanvas : public QWidget {
 public:
  explicit cadcanvas(cadwindow* w) : QWidget(w), window_(w) {
    // Move events must arrive without a button held, or the pick box and the line from the base
    // point would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(320, 200);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  viewtransform view;
  // The document and entity count of the last paint; paintEvent compares against them to decide
  // whether the view has to be fitted again.
  const document* lastdoc = nullptr;
  std::size_t lastcount = 0;
  bool fitted = false;
  // Widget positions: the pointer, where the left button went down, and the last point of a pan.
  // Empty means not seen yet, not pressed and not panning.
  std::optional<QPointF> mouse, press, panfrom;

  // Fits the view to the joint box of all visible entities, with a margin of 5 percent on each
  // side.
  void fit() {
    const document* doc = window_->shown();
    view.height = height();
    bool any = false;
    bbox all;
    if (doc)
      for (const std::string& h : doc->order()) {
        const entity* e = doc->byhandle(h);
        if (!e || !e->visible) continue;
        const auto b = doc->boundingbox(*e);
        if (!b) continue;
        if (!any) {
          all = *b;
          any = true;
        } else {
          all.min.x = std::min(all.min.x, b->min.x);
          all.min.y = std::min(all.min.y, b->min.y);
          all.max.x = std::max(all.max.x, b->max.x);
          all.max.y = std::max(all.max.y, b->max.y);
        }
      }
    // With nothing to measure, a square of 100 units stands in, so the scale is still usable.
    if (!any) all = {{0, 0, 0}, {100, 100, 0}};
    fitbox(all, 0.05);
  }

  // The view centred on the box, the whole box in sight with the margin (a share of each side).
  void fitbox(const bbox& all, double margin) {
    view.height = height();
    double w = all.max.x - all.min.x, h = all.max.y - all.min.y;
    // A box without width or height, such as that of a vertical line, would make the scale below a
    // division by zero.
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    // The smaller scale wins, so both sides fit. A box from 0,0 to 100,100 with margin 0.05 on a
    // canvas of 800 by 400 gets min(800 / 110, 400 / 110), about 3.64, and the origin goes to
    // -60,-5 to centre it.
    view.scale = std::min(width() / (w * (1 + 2 * margin)), height() / (h * (1 + 2 * margin)));
    view.originx = (all.min.x + all.max.x) / 2 - width() / view.scale / 2;
    view.originy = (all.min.y + all.max.y) / 2 - height() / view.scale / 2;
    fitted = true;
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Only the first size fits the drawing. Later ones update the height alone, which keeps the
    // scale and the world point at the lower left corner.
    if (!fitted) fit();
    view.height = height();
  }

  void paintEvent(QPaintEvent*) override {
    const document* doc = window_->shown();
    // Fits again for another document, for a view never fitted, and when the first entities arrive
    // in an empty drawing. Entities added after that leave the user's view alone.
    if (doc != lastdoc || !fitted || (doc && doc->count() != lastcount && lastcount == 0)) {
      lastdoc = doc;
      fit();
    }
    lastcount = doc ? doc->count() : 0;
    view.height = height();
    QPainter p(this);
    p.fillRect(rect(), ground);
    p.setRenderHint(QPainter::Antialiasing);
    if (doc) {
      const auto& chosen = window_->chosen();
      for (const std::string& h : doc->order()) {
        const entity* e = doc->byhandle(h);
        if (!e || !e->visible) continue;
        // A layer that is off, frozen or has a negative colour number hides its entities; an
        // entity naming an unknown layer is drawn.
        if (const layer* l = const_cast<document*>(doc)->findlayer(e->layer); l && (!l->on || l->frozen || l->color < 0)) continue;
        const bool highlighted = std::find(chosen.begin(), chosen.end(), e->handle) != chosen.end();
        draw(p, *doc, *e, highlighted);
      }
    }
    if (!doc || doc->count() == 0) {
      // An empty drawing says so, so the window never looks broken.
      p.setPen(QColor(140, 140, 140));
      p.drawText(rect(), Qt::AlignCenter, doc ? QString("%1: no entities yet").arg(q(doc->name))
                                              : QString("No drawing is open"));
    }
    drawpick(p);
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::MiddleButton) {
      panfrom = e->position();
      return;
    }
    // Nothing is answered on the press: only the release can tell a click from a drag.
    if (e->button() == Qt::LeftButton) press = e->position();
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    mouse = e->position();
    if (panfrom) {
      window_->pan(e->position().x() - panfrom->x(), e->position().y() - panfrom->y());
      // The start moves along with the pointer, so each event pans by its own step and not by the
      // whole way again.
      panfrom = e->position();
    }
    update();
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::MiddleButton) {
      panfrom.reset();
      return;
    }
    // A right click during a pick is the Enter of a CAD program's mouse: it ends a selection
    // and answers a point prompt with nothing ("Rt-click if done").
    if (e->button() == Qt::RightButton) {
      if (window_->picking()) window_->typed();
      return;
    }
    // A release without a press seen by the canvas answers nothing.
    if (e->button() != Qt::LeftButton || !press) return;
    const QPointF from = *press;
    // Cleared before the window is told, so the selection band is gone from the next paint; the
    // position lives on in from.
    press.reset();
    const QPointF d = e->position() - from;
    if (std::hypot(d.x(), d.y()) > dragpixels)
      window_->dragged(from, e->position());
    else
      window_->clicked(e->position());
    update();
  }

  void wheelEvent(QWheelEvent* e) override {
    // A usual wheel notch is 120 units and zooms by 1.25. Finer wheels give fractions of a step:
    // 60 units zoom by the square root of 1.25, about 1.12.
    const double steps = e->angleDelta().y() / 120.0;
    if (steps != 0) window_->zoomby(std::pow(1.25, steps), e->position());
  }

 private:
  cadwindow* window_;

  QPolygonF screenpolygon(const std::vector<point>& s) const {
    QPolygonF poly;
    for (const point& pt : s) poly << view.toscreen(pt);
    return poly;
  }

  // The dashes of the entity's linetype (its own, or its layer's) at the view's scale, in
  // pixels: dash, gap, dash...; empty for a continuous line.
  QVector<qreal> dashes(const document& doc, const entity& e) const {
    std::string name = e.linetype;
    if (name.empty() || upperof(name) == "BYLAYER")
      if (const layer* l = const_cast<document&>(doc).findlayer(e.layer)) name = l->linetype;
    // Without a name or without kept linetypes the line is continuous, and so is one whose name is
    // not found in the loop below.
    if (name.empty() || doc.keptlinetypes.empty()) return {};
    const std::string wanted = upperof(name);
    for (const dxfrecord& r : doc.keptlinetypes) {
      const auto named = std::find_if(r.groups.begin(), r.groups.end(), [](const dxfgroup& g) { return g.code == 2; });
      if (named == r.groups.end() || upperof(named->value) != wanted) continue;
      // From the pattern's drawing units to pixels, stretched by the entity's own linetype scale
      // when it has one.
      const double k = (e.linetypescale > 0 ? e.linetypescale : 1) * view.scale;
      QVector<qreal> out;
      for (const dxfgroup& g : r.groups) {
        // The groups with code 49 hold the parts of the pattern: positive is a dash, negative a
        // gap, zero a dot. At k = 40 the parts 0.5, -0.25, 0, -0.25 become 20, 10, 1, 10.
        if (g.code != 49) continue;
        const double v = std::strtod(g.value.c_str(), nullptr);
        const bool gap = v < 0;
        // A dot (0) is a pixel; a part too small to see, one pixel too.
        const qreal length = std::max(1.0, std::fabs(v) * k);
        // Qt reads the list as dash, gap, dash, so a part's kind follows from its index. An even
        // size means the last part was a gap; another gap is then added to it, as an own entry
        // would turn into a dash. The same holds for two dashes.
        if (!out.empty() && (out.size() % 2 == 0) == gap) out.back() += length;  // two of a kind in a row
        else if (out.empty() && gap) out.push_back(0.001), out.push_back(length);
        else out.push_back(length);
      }
      // Qt wants an even number of entries, so a pattern ending in a dash gets a gap of one pixel.
      if (out.size() % 2) out.push_back(1);
      // A pattern finer than the screen's pixels looks continuous: drawn so.
      qreal total = 0;
      for (const qreal x : out) total += x;
      if (total < out.size() * 1.5) return {};
      return out;
    }
    return {};
  }

  // Goes from the special cases to the general one: texts, unknown blocks and solid bars are
  // finished in their own branch and return, and what is left is drawn from its strokes.
  void draw(QPainter& p, const document& doc, const entity& e, bool highlighted) {
    // A colour of its own before its colour number.
    const QColor colour = e.truecolor >= 0 ? QColor::fromRgb(static_cast<QRgb>(e.truecolor) | 0xFF000000u)
                                           : colornumber(colourof(doc, e));
    // An entity that is not highlighted needs a pen of width 1: Qt counts a dash pattern in pen
    // widths, while dashes() gives pixels.
    QPen pen(colour, highlighted ? 2.0 : 1.0);
    if (highlighted) pen.setStyle(Qt::DashLine);
    else if (const QVector<qreal> pattern = dashes(doc, e); !pattern.isEmpty()) pen.setDashPattern(pattern);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (istext(e)) {
      drawtext(p, doc, e, colour);
      if (highlighted)
        for (const auto& s : entitystrokes(doc, e)) p.drawPolyline(screenpolygon(s));
      return;
    }
    // An insert of an unknown block shows as a cross, with arms of 4 pixels at any zoom.
    if (e.kind == entitykind::blockref && !doc.block(e.blockname)) {
      if (e.points.empty()) return;
      const QPointF c = view.toscreen(e.points[0]);
      p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
      p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
      return;
    }
    // A radius of 0.25 at scale 40 gives a pen of 20 pixels. A highlighted bar skips this branch
    // and shows its path with the thin dashed pen, so that the choice can be seen.
    if (const double radius = sweptbarradius(e); radius > 0 && !highlighted) {
      // A solid bar shows as its path drawn as wide as the bar, at least one pixel.
      QPen wide(colour, std::max(1.0, 2 * radius * view.scale));
      wide.setCapStyle(Qt::RoundCap);
      wide.setJoinStyle(Qt::RoundJoin);
      p.setPen(wide);
      for (const auto& s : entitystrokes(doc, e)) p.drawPolyline(screenpolygon(s));
      return;
    }
    if ((e.kind == entitykind::lwpolyline || e.kind == entitykind::polyline) && haswidth(e)) {
      drawwide(p, e, colour);
      if (!highlighted) return;
    }
    for (const auto& s : entitystrokes(doc, e)) {
      if (s.size() == 1) {
        // A point: a small cross, seen at any zoom.
        const QPointF c = view.toscreen(s[0]);
        p.drawLine(c + QPointF(-2, -2), c + QPointF(2, 2));
        p.drawLine(c + QPointF(-2, 2), c + QPointF(2, -2));
      } else {
        p.drawPolyline(screenpolygon(s));
      }
    }
    if (e.kind == entitykind::leader && e.points.size() >= 2) drawarrow(p, e, colour);
  }

  static bool haswidth(const entity& e) {
    if (e.constantwidth > 0) return true;
    for (double w : e.startwidths)
      if (w > 0) return true;
    for (double w : e.endwidths)
      if (w > 0) return true;
    return false;
  }

  // Each segment of a wide polyline as a band, tapered from its start width to its end width.
  void drawwide(QPainter& p, const entity& e, const QColor& colour) {
    const std::size_t n = e.points.size();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (std::size_t i = 0; i + 1 < n + (e.closed ? 1 : 0); ++i) {
      const point& a = e.points[i];
      const point& b = e.points[(i + 1) % n];
      // A width at the segment's own ends wins when it is above zero; otherwise the constant width
      // of the polyline applies.
      const double w0 = i < e.startwidths.size() && e.startwidths[i] > 0 ? e.startwidths[i] : e.constantwidth;
      const double w1 = i < e.endwidths.size() && e.endwidths[i] > 0 ? e.endwidths[i] : e.constantwidth;
      std::vector<point> centre{a};
      bulgechords(centre, a, b, i < e.bulges.size() ? e.bulges[i] : 0);
      // The left edge is collected forwards and the right edge backwards, so that joined they run
      // once around the band as a polygon.
      QPolygonF left, right;
      for (std::size_t k = 0; k < centre.size(); ++k) {
        const point& c = centre[k];
        // The direction at a point is taken between its neighbours, and at the two ends from the
        // one neighbour there is. The edges of a curved band therefore follow the bend without
        // notches.
        const point& c0 = centre[k == 0 ? 0 : k - 1];
        const point& c1 = centre[k + 1 < centre.size() ? k + 1 : k];
        double dx = c1.x - c0.x, dy = c1.y - c0.y;
        const double len = std::hypot(dx, dy);
        if (len < 1e-12) continue;
        dx /= len;
        dy /= len;
        // The width changes evenly from point to point: from 2 to 4, the middle point has t = 0.5
        // and a half width of 1.5.
        const double t = centre.size() > 1 ? static_cast<double>(k) / (centre.size() - 1) : 0;
        const double half = (w0 + (w1 - w0) * t) / 2;
        left << view.toscreen({c.x - dy * half, c.y + dx * half, 0});
        right.prepend(view.toscreen({c.x + dy * half, c.y - dx * half, 0}));
      }
      QPolygonF band = left + right;
      if (band.size() >= 3) p.drawPolygon(band);
      // A segment without width has no area to fill, so its centre line is drawn one pixel wide.
      // The pen is taken away again afterwards, or the next band would get an outline.
      if (w0 <= 0 && w1 <= 0) {
        QPen pen(colour, 1.0);
        pen.setCosmetic(true);
        p.setPen(pen);
        QPolygonF line;
        for (const point& c : centre) line << view.toscreen(c);
        p.drawPolyline(line);
        p.setPen(Qt::NoPen);
      }
    }
    p.setBrush(Qt::NoBrush);
  }

  // The tip is the leader's first point, and the caller has made sure there are two. Coinciding
  // points give no direction and so no arrow.
  void drawarrow(QPainter& p, const entity& e, const QColor& colour) {
    const point& tip = e.points[0];
    const point& next = e.points[1];
    double size = e.arrowsize > 0 ? e.arrowsize : 0;
    double dx = next.x - tip.x, dy = next.y - tip.y;
    const double len = std::hypot(dx, dy);
    if (len < 1e-12) return;
    dx /= len;
    dy /= len;
    // Without a size of its own the arrow takes a third of the first segment, but at most 12
    // pixels on the screen.
    if (size <= 0) size = std::min(len / 3, 12 / view.scale);
    const point back{tip.x + dx * size, tip.y + dy * size, 0};
    // Half the width of the head, which is thus three times as long as wide: a size of 6 gives a
    // head 2 wide.
    const double half = size / 6;
    QPolygonF head;
    head << view.toscreen(tip) << view.toscreen({back.x - dy * half, back.y + dx * half, 0})
         << view.toscreen({back.x + dy * half, back.y - dx * half, 0});
    p.setBrush(colour);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
  }

  void drawtext(QPainter& p, const document& doc, const entity& e, const QColor& colour) {
    const textframe f = frameof(doc, e);
    // Text less than half a pixel high could not be read and is skipped.
    if (std::fabs(f.height) * view.scale < 0.5) return;
    p.save();
    const QPointF o = view.toscreen(f.origin);
    p.translate(o);
    // Rotations are radians counter-clockwise, while Qt turns clockwise in degrees on a screen
    // whose y points down, hence the sign.
    p.rotate(-f.rotation * 360 / twopi);
    // A font of 100 pixels has a capital height of about 72: scaled so capitals stand the
    // text's height.
    const double k = f.height * view.scale / 72.0;
    // Only the vertical scale keeps the sign of the height, so a negative one turns the letters
    // over below the baseline without reversing their order. A height of 0.5 at scale 72 gives k =
    // 0.5, a font of 50 pixels.
    p.scale(std::fabs(k) * f.widthfactor, k);
    QFont font("Liberation Sans");
    font.setPixelSize(100);
    p.setFont(font);
    p.setPen(colour);
    QString text = textshown(e.text);
    if (e.kind == entitykind::mtext) text.replace("\\P", "\n");
    const QStringList lines = text.split('\n');
    // y is the baseline of each line, the first at 0. The step is 1.667 times the capital height
    // of 72, about 120 units before scaling.
    for (int i = 0; i < lines.size(); ++i) p.drawText(QPointF(0, i * 100 * 1.667 * 0.72), lines[i]);
    p.restore();
  }

  void drawpick(QPainter& p) {
    if (!window_->picking() || !mouse) return;
    QPen pen(QColor(255, 255, 255, 200), 1.0);
    pen.setCosmetic(true);
    // In a point pick with a base point, a line is stretched from there to the pointer.
    if (window_->mode_ == cadwindow::mode::point && window_->base_) {
      p.setPen(pen);
      p.drawLine(view.toscreen(*window_->base_), *mouse);
    }
    if (window_->mode_ == cadwindow::mode::select && press) {
      // Dragging to the left makes a crossing window, shown green and dashed; to the right it is
      // blue and solid. cadwindow::dragged decides by the same comparison, so the two must change
      // together.
      const bool crossing = mouse->x() < press->x();
      QPen band(crossing ? QColor(120, 255, 120) : QColor(120, 160, 255), 1.0);
      if (crossing) band.setStyle(Qt::DashLine);
      p.setPen(band);
      p.setBrush(crossing ? QColor(0, 255, 0, 40) : QColor(0, 80, 255, 40));
      p.drawRect(QRectF(*press, *mouse).normalized());
      p.setBrush(Qt::NoBrush);
    }
    // The pick box at the pointer.
    p.setPen(pen);
    // Outside a point pick, the half side of the box equals the reach clicked() gives to
    // nearest(), so it shows how far a click catches.
    const double b = window_->mode_ == cadwindow::mode::point ? 10 : pickpixels;
    if (window_->mode_ == cadwindow::mode::point) {
      p.drawLine(*mouse + QPointF(-b, 0), *mouse + QPointF(b, 0));
      p.drawLine(*mouse + QPointF(0, -b), *mouse + QPointF(0, b));
    } else {
      p.drawRect(QRectF(*mouse - QPointF(b, b), *mouse + QPointF(b, b)));
    }
  }
};

// --- the window ---

cadwindow::cadwindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("cadwindow");
  // The program ends with the detailing screen, whether the drawing is on screen or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  canvas_ = new cadcanvas(this);
  canvas_->setObjectName("cadcanvas");
  history_ = new QLabel(this);
  history_->setObjectName("cadhistory");
  promptlabel_ = new QLabel("Command:", this);
  promptlabel_->setObjectName("cadprompt");
  input_ = new QLineEdit(this);
  input_->setObjectName("cadcommandline");
  QFont mono("Liberation Mono");
  mono.setStyleHint(QFont::Monospace);
  history_->setFont(mono);
  promptlabel_->setFont(mono);
  input_->setFont(mono);
  history_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  // Room for two lines, the number addline() shows.
  history_->setMinimumHeight(QFontMetrics(mono).lineSpacing() * 2 + 4);
  // A long message in the history is cut at the window's edge rather than widening the window
  // past the place the program gives it.
  history_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(4, 0, 4, 4);
  bottom->addWidget(promptlabel_);
  bottom->addWidget(input_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(canvas_, 1);
  layout->addWidget(history_);
  layout->addLayout(bottom);
  // The window sees the keys before the line edit does and can take those meant for the view. With
  // the focus proxy below, focus given to the window lands in the command line.
  input_->installEventFilter(this);
  setFocusProxy(input_);
  resize(900, 640);
  // Comes last because it uses the canvas, the labels and the layout built above.
  fromapplication();
}

cadwindow::~cadwindow() {
  // A pick may still be waiting in runloop; its loop is told to end, since no answer can come from
  // this window any more.
  if (loop_) loop_->quit();
}

document* cadwindow::shown() const { return app().active.get(); }
const viewtransform& cadwindow::view() const { return canvas_->view; }

void cadwindow::zoomextents() {
  canvas_->fit();
  canvas_->update();
}

void cadwindow::zoomto(const bbox& window) {
  // The program's zoom window is the view itself: no margin of its own.
  canvas_->fitbox(window, 0);
  // Noting the document and its count keeps the next paint from seeing a new document and fitting
  // the view over the window asked for here.
  canvas_->lastdoc = shown();
  canvas_->lastcount = shown() ? shown()->count() : 0;
  canvas_->update();
}

void cadwindow::zoomby(double factor, const QPointF& about) {
  auto& v = canvas_->view;
  v.height = canvas_->height();
  // The world point under the pointer keeps its place: the origin is solved from it after the
  // scale has changed. With origin 0, scale 1, x at 100 and factor 2, the origin becomes 100 - 100
  // / 2 = 50, and (100 - 50) * 2 is 100 again.
  const point fixed = v.toworld(about);
  v.scale *= factor;
  v.originx = fixed.x - about.x() / v.scale;
  v.originy = fixed.y - (v.height - about.y()) / v.scale;
  canvas_->update();
}

void cadwindow::pan(double dx, double dy) {
  auto& v = canvas_->view;
  // The drawing follows the pointer: 50 pixels to the right at scale 2 move the origin 25 units to
  // the left. y has the other sign because the screen counts it downwards.
  v.originx -= dx / v.scale;
  v.originy += dy / v.scale;
  canvas_->update();
}

// Brings title, place, visibility and zoom in line with the application's state. It runs on every
// change the application reports, so each part acts only on what differs from the last time or
// from the window's present state.
void cadwindow::fromapplication() {
  application& a = app();
  const document* d = shown();
  setWindowTitle(q(a.caption + (d ? " - [" + d->name + "]" : std::string())));
  // The program's place is applied when it changes; in between the user may move the window.
  const std::array<int, 4> place{a.windowleft, a.windowtop, a.windowwidth, a.windowstate};
  const bool placed = place != lastplace_;
  lastplace_ = place;
  if (placed && a.windowwidth > 0) {
    // The program's place is from the top left of the desktop's free area, as tall as it.
    QRect free(0, 0, a.windowwidth, std::max(height(), 480));
    if (QScreen* s = screen()) free = s->availableGeometry();
    // The position is the frame's, the size the inside's.
    const int w = std::min(a.windowwidth, free.width());
    // The title bar and borders take part of the height, but are known only once the window is on
    // screen. With 1040 free, top 0 and a frame of 31, the inside gets 1009.
    const int vframe = isVisible() ? frameGeometry().height() - height() : 0;
    platform::qt::placewindow(this, QPoint(free.left() + a.windowleft, free.top() + a.windowtop),
                              QSize(w, free.height() - a.windowtop - vframe));
  }
  // Showing the drawing never takes the keyboard from the window the user types in: only a
  // pick (runloop) brings the drawing window forward with the focus.
  QWidget* typing = QApplication::focusWidget();
  QWidget* active = QApplication::activeWindow();
  // Taken before the window is shown, as are the active window and its focus widget; afterwards
  // the answers could be different.
  const bool appearing = a.visible && !isVisible();
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  // The minimized and maximized states are applied only together with a changed place, so a window
  // the user has restored stays so through later calls.
  if (!a.visible) {
    hide();
  } else if (placed && a.windowstate == 2) {
    showMinimized();
  } else if (placed && a.windowstate == 3) {
    showMaximized();
  } else if (!isVisible()) {
    show();
  }
  // Set only around the calls above: when a pick shows the window, it has to become active.
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  // A counter rather than the window is compared, so asking for the same window twice zooms again
  // after the user has moved the view.
  if (a.zoomcount != lastzoom_) {
    lastzoom_ = a.zoomcount;
    if (a.zoomedwindow) zoomto(*a.zoomedwindow);
  }
  if (appearing && !picking()) platform::qt::showsbeside(windowHandle());
  // Should the window have taken the activation all the same, it is handed back, together with the
  // focus inside the former window.
  if (appearing && !picking() && active && active != this) {
    active->activateWindow();
    if (typing && typing->window() == active) typing->setFocus(Qt::OtherFocusReason);
  }
  if (a.visible) tellnotes();
  canvas_->update();
}

void cadwindow::setprompt(const QString& text) {
  // Kept as given, even when empty, while the label falls back to its default text; answered() and
  // showcount() build on this plain prompt.
  currentprompt_ = text;
  promptlabel_->setText(text.isEmpty() ? QString("Command:") : text);
  if (layout()) layout()->activate();
}
QString cadwindow::prompttext() const { return promptlabel_->text(); }
QStringList cadwindow::history() const { return lines_; }

namespace {
// Keeps the last 200 lines for history() and shows the newest two in the label.
void addline(QStringList& lines, QLabel* label, const QString& text) {
  lines << text;
  while (lines.size() > 200) lines.removeFirst();
  label->setText(lines.mid(std::max<qsizetype>(0, lines.size() - 2)).join('\n'));
}
}  // namespace

void cadwindow::tellnotes() {
  document* d = shown();
  if (!d || d->readnotestold) return;
  // The mark sits on the document, so its notes are told once however often it is shown.
  d->readnotestold = true;
  for (const std::string& note : d->readnotes) addline(lines_, history_, q(note));
}

// Shows the window with the keyboard in the command line and blocks until finish() ends the loop,
// while events are still handled. The caller must have set mode_ and the prompt before. The answer
// is left in accepted_ and the picked members.
void cadwindow::runloop() {
  show();
  platform::qt::bringsforward(windowHandle());
  raise();
  activateWindow();
  input_->setFocus();
  // Text left over from before the prompt must not count as its answer.
  input_->clear();
  QEventLoop loop;
  loop_ = &loop;
  accepted_ = false;
  finishing_ = false;
  QPointer<cadwindow> alive(this);
  loop.exec();
  // The pointer turns null when the window is deleted while the loop runs; the members written
  // below would then be gone.
  if (!alive) return;
  loop_ = nullptr;
  finishing_ = false;
  mode_ = mode::none;
  setprompt("");
  canvas_->update();
}

void cadwindow::finish(bool accepted) {
  // The first answer counts: an Enter the command line passes on after answering is no second.
  if (!loop_ || finishing_) return;
  // quit() takes effect only once control is back in the loop, so until then this flag marks the
  // pick as answered.
  finishing_ = true;
  accepted_ = accepted;
  loop_->quit();
}

void cadwindow::cancelpick() {
  if (picking() && !finishing_) {
    answered("*Cancel*");
    finish(false);
  }
}

void cadwindow::answered(const QString& answer) {
  addline(lines_, history_, currentprompt_ + (answer.isEmpty() ? QString() : " " + answer));
}

std::optional<point> cadwindow::getpoint(const std::string& prompt, const point* base) {
  // One pick at a time: a second one would overwrite the mode and answer of the one still waiting.
  if (picking()) return std::nullopt;
  mode_ = mode::point;
  base_ = base ? std::optional<point>(*base) : std::nullopt;
  pickedpoint_.reset();
  setprompt(q(prompt));
  runloop();
  base_.reset();
  // Escape and an empty Enter both end a point pick unaccepted, so the caller cannot tell them
  // apart.
  if (!accepted_ || !pickedpoint_) return std::nullopt;
  return pickedpoint_;
}

std::optional<std::pair<std::string, point>> cadwindow::getentity(const std::string& prompt) {
  if (picking()) return std::nullopt;
  mode_ = mode::entity;
  pickedentity_.clear();
  pickedpoint_.reset();
  setprompt(q(prompt));
  runloop();
  // Returns the handle together with the point clicked, which need not lie exactly on the entity.
  if (!accepted_ || pickedentity_.empty() || !pickedpoint_) return std::nullopt;
  return std::make_pair(pickedentity_, *pickedpoint_);
}

std::optional<std::vector<std::string>> cadwindow::select(const std::string& prompt) {
  if (picking()) return std::nullopt;
  mode_ = mode::select;
  chosen_.clear();
  setprompt(q(prompt));
  runloop();
  std::vector<std::string> out;
  // chosen_ is emptied so that the highlighting goes with the next paint. Enter without a choice
  // returns an empty list, a cancelled selection nullopt.
  out.swap(chosen_);
  canvas_->update();
  if (!accepted_) return std::nullopt;
  return out;
}

std::string cadwindow::nearest(const QPointF& at, double pixels) const {
  const document* doc = shown();
  if (!doc) return "";
  const point w = canvas_->view.toworld(at);
  // The reach is fixed on the screen, so it shrinks in drawing units as the view zooms in: 5
  // pixels at scale 2 are 2.5 units.
  const double limit = pixels / canvas_->view.scale;
  std::string best;
  double bestd = std::numeric_limits<double>::infinity();
  // The last drawn is on top: it wins a tie.
  for (const std::string& h : doc->order()) {
    const entity* e = doc->byhandle(h);
    if (!e || !e->visible) continue;
    const double d = entitydistance(*doc, *e, w);
    if (d <= limit && d <= bestd) {
      bestd = d;
      best = e->handle;
    }
  }
  return best;
}

// Takes one click according to the running pick. A point or entity ends the pick, a selection goes
// on collecting until Enter, and without a pick nothing happens.
void cadwindow::clicked(const QPointF& at) {
  const point w = canvas_->view.toworld(at);
  switch (mode_) {
    case mode::point:
      pickedpoint_ = w;
      // The history shows four decimals, while pickedpoint_ keeps the full value.
      answered(QString("%1,%2").arg(w.x, 0, 'f', 4).arg(w.y, 0, 'f', 4));
      finish(true);
      break;
    case mode::entity: {
      const std::string h = nearest(at, pickpixels);
      if (h.empty()) {
        // A miss leaves the pick waiting for another try.
        addline(lines_, history_, "Nothing picked: pick an entity, or Escape to cancel.");
        break;
      }
      pickedentity_ = h;
      pickedpoint_ = w;
      answered("1 found");
      finish(true);
      break;
    }
    case mode::select: {
      const std::string h = nearest(at, pickpixels);
      if (h.empty()) break;
      const auto it = std::find(chosen_.begin(), chosen_.end(), h);
      // Shift takes an entity out of the selection, a plain click adds it. One already chosen is
      // not added twice, so the count shown stays right.
      if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        if (it != chosen_.end()) chosen_.erase(it);
      } else if (it == chosen_.end()) {
        chosen_.push_back(h);
      }
      showcount();
      break;
    }
    case mode::none:
      break;
  }
}

void cadwindow::dragged(const QPointF& from, const QPointF& to) {
  if (mode_ != mode::select) {
    // When a point or an entity is asked for, a hand that moved during the click still answers,
    // with the place of release.
    if (mode_ == mode::point || mode_ == mode::entity) clicked(to);
    return;
  }
  const document* doc = shown();
  if (!doc) return;
  const bool crossing = to.x() < from.x();
  const auto found = doc->inwindow(canvas_->view.toworld(from), canvas_->view.toworld(to), crossing);
  for (const std::string& h : found)
    if (std::find(chosen_.begin(), chosen_.end(), h) == chosen_.end()) chosen_.push_back(h);
  showcount();
}

void cadwindow::showcount() {
  // Written to the label and not through setprompt(), which would make the count part of
  // currentprompt_ and repeat it with every click.
  promptlabel_->setText(QString("%1 %2 found").arg(currentprompt_).arg(chosen_.size()));
  if (layout()) layout()->activate();
}

// Handles Enter and, during a pick, the right mouse button. The line is cleared first, so whatever
// it held is used once or dropped.
void cadwindow::typed() {
  const QString text = input_->text().trimmed();
  input_->clear();
  if (mode_ == mode::none) {
    // Without a pick only the zoom to the whole drawing is understood, in either case of letters;
    // other text is dropped.
    if (text.compare("Z", Qt::CaseInsensitive) == 0 || text.compare("ZE", Qt::CaseInsensitive) == 0 ||
        text.compare("Z E", Qt::CaseInsensitive) == 0)
      zoomextents();
    return;
  }
  if (mode_ == mode::point && !text.isEmpty()) {
    const QStringList parts = text.split(',');
    bool okx = false, oky = false;
    // Parts after the second are ignored, so 1,2,3 gives the point 1,2 with z at 0. Text that does
    // not parse leaves the pick open with a hint.
    if (parts.size() >= 2) {
      const double x = parts[0].trimmed().toDouble(&okx), y = parts[1].trimmed().toDouble(&oky);
      if (okx && oky) {
        pickedpoint_ = point{x, y, 0};
        answered(text);
        finish(true);
        return;
      }
    }
    addline(lines_, history_, "Type a point as x,y, or click in the drawing.");
    return;
  }
  // Enter ends a selection; on a point or entity prompt it answers nothing.
  if (!finishing_) answered(mode_ == mode::select ? QString("%1 found").arg(chosen_.size()) : QString());
  // Only a selection is accepted by Enter; an entity prompt ends without an answer, whatever was
  // typed.
  finish(mode_ == mode::select);
}

void cadwindow::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      if (picking() && !finishing_) {
        answered("*Cancel*");
        finish(false);
      }
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      typed();
      return;
    case Qt::Key_Home:
      zoomextents();
      return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      // Zooms about the middle of the canvas. The 0.8 of the minus key is the inverse of 1.25, so
      // plus and minus undo each other.
      zoomby(1.25, QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0));
      return;
    case Qt::Key_Minus:
      zoomby(0.8, QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0));
      return;
    // The arrow keys move the view an eighth of the canvas; the drawing itself shifts the opposite
    // way, so Left pans it to the right.
    case Qt::Key_Left: pan(canvas_->width() / 8.0, 0); return;
    case Qt::Key_Right: pan(-canvas_->width() / 8.0, 0); return;
    case Qt::Key_Up: pan(0, canvas_->height() / 8.0); return;
    case Qt::Key_Down: pan(0, -canvas_->height() / 8.0); return;
    default: QWidget::keyPressEvent(e);
  }
}

bool cadwindow::eventFilter(QObject* watched, QEvent* event) {
  // The command line passes the view keys on while nothing is typed in it.
  if (watched == input_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Enter answers once, here, with what was typed.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      typed();
      return true;
    }
    // Escape, Home, Up and Down have no use in a one-line input and always go to the view. Left
    // and Right move the cursor once something is typed, so they pass only while the line is
    // empty.
    const bool view = k->key() == Qt::Key_Escape || k->key() == Qt::Key_Home || k->key() == Qt::Key_Up ||
                      k->key() == Qt::Key_Down ||
                      (input_->text().isEmpty() && (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus ||
                                                    k->key() == Qt::Key_Equal || k->key() == Qt::Key_Left ||
                                                    k->key() == Qt::Key_Right));
    if (view) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void cadwindow::closeEvent(QCloseEvent* e) {
  // A pick still waiting is cancelled first, since a hidden window could not be answered.
  cancelpick();
  // Closing the window hides the application; the program shows it again when it needs it.
  app().visible = false;
  QWidget::closeEvent(e);
}

// --- the picker ---

namespace {
// The window picks in the document it shows: the one asked about becomes the active one.
cadwindow* showing(document& doc) {
  application& a = app();
  // The list is searched for the shared pointer that owns doc, as the active document is held by
  // one. A document not in the list leaves the active one as it is.
  if (a.active.get() != &doc)
    for (const auto& d : a.documents)
      if (d.get() == &doc) a.active = d;
  // Has to be set before fromapplication(), which would otherwise hide the window.
  a.visible = true;
  cadwindow* w = drawingwindow();
  w->fromapplication();
  return w;
}
}  // namespace

std::optional<point> qtpicker::getpoint(document& doc, const std::string& prompt, const point* base) {
  return showing(doc)->getpoint(prompt, base);
}

std::optional<std::pair<std::string, point>> qtpicker::getentity(document& doc, const std::string& prompt) {
  return showing(doc)->getentity(prompt);
}

std::optional<std::vector<std::string>> qtpicker::select(document& doc, const std::string& prompt) {
  return showing(doc)->select(prompt);
}

void qtpicker::prompt(const std::string& text) {
  // Escape characters cancel what runs, as typed at the command line.
  if (!text.empty() && text.find_first_not_of('\x1b') == std::string::npos) {
    drawingwindow()->cancelpick();
    return;
  }
  drawingwindow()->setprompt(q(text));
}

void qtpicker::regenerate(document&) { drawingwindow()->canvas()->update(); }

cadwindow* drawingwindow() {
  // The pointer turns null if the window is ever deleted, and the next call then makes a new one.
  static QPointer<cadwindow> window;
  if (!window) window = new cadwindow;
  return window;
}

// Hooks the window into the application: picks go to a qtpicker, and each reported change brings
// the window up to date. The window is created at once, not at the first pick.
void installcadwindow() {
  application& a = app();
  a.picks = std::make_shared<qtpicker>();
  (void)drawingwindow();
  a.changed = [] { drawingwindow()->fromapplication(); };
  a.activatewindow = [](const std::string& caption) {
    const QString title = q(caption);
    // The drawing window comes back when it is asked for, also after the user closed it.
    cadwindow* w = drawingwindow();
    // The title is the caption followed by the document's name in brackets, so the caption alone
    // matches as its beginning. Making the window visible here lets the search below find it.
    if (!title.isEmpty() && w->windowTitle().startsWith(title)) {
      app().visible = true;
      w->fromapplication();
    }
    QWidget* match = nullptr;
    // An exact title is preferred; only without one does a title beginning with the caption count.
    // Hidden windows are passed over, and no match returns false.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == title) match = w;
    if (!match)
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().startsWith(title)) match = w;
    if (!match) return false;
    platform::qt::bringsforward(match->windowHandle());
    match->raise();
    match->activateWindow();
    return true;
  };
}

}  // namespace platform::cad
