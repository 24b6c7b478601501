/*
 * Plays a metafile's records one after another on a QPainter, and gives a widget that shows either
 * a metafile or a bitmap. Each record is matched by its function number: it draws at once, changes
 * the drawing state, or fills, selects or frees a slot in the object table. Coordinates stay in
 * the metafile's own units, and the painter's transform stretches them to the target, so a change
 * of window origin or extent must reset that transform before anything more is drawn. The order of
 * the records matters, since later ones rely on the state and slots left by earlier ones.
 */
#include "platform/qt/wmfplayer.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <vector>

#include "platform/text.h"

namespace platform::qt {

namespace {

// Red is the low byte of the first word, green its high byte, blue the low byte of the second:
// 0x80FF and 0x0010 give red 255, green 128, blue 16.
QColor colorref(std::int16_t lo, std::int16_t hi) {
  const auto l = static_cast<std::uint16_t>(lo), h = static_cast<std::uint16_t>(hi);
  return QColor(l & 0xff, (l >> 8) & 0xff, h & 0xff);
}

struct wmfobject {
  enum kindtype { none, pen, brush, font } kind = none;
  QPen qpen;
  QBrush qbrush;
  QFont qfont;
  std::int16_t escapement = 0;
};

// Held by value in one piece, so that SAVEDC and RESTOREDC are plain copies; pen, brush and font
// are copies too, independent of the object table.
struct dcstate {
  QPen pen{Qt::black};
  QBrush brush{Qt::white};
  QFont font;
  std::int16_t escapement = 0;
  QColor textcolor{Qt::black};
  std::uint16_t textalign = 0;
  QPointF position;
  Qt::FillRule fill = Qt::OddEvenFill;
  QPointF org, ext;
  bool haveorg = false, haveext = false;
};

// Unpacks two bytes a word, low byte first, and stops early where the parameters end. Three bytes
// from 0x4241, 0x0043 give "ABC"; the odd last word gives its low half alone.
std::string bytesof(const std::vector<std::int16_t>& p, std::size_t from, std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t w = from + i / 2;
    if (w >= p.size()) break;
    const auto word = static_cast<std::uint16_t>(p[w]);
    s += static_cast<char>(i % 2 == 0 ? word & 0xff : word >> 8);
  }
  return s;
}

class player {
 public:
  // Until the records say otherwise the window is the picture's frame, and the font is a sixth of
  // an inch high: 240 units at 1440 to the inch.
  player(QPainter& painter, const picture& pic, const QRectF& target, const wmffontfamily& family)
      : p_(painter), pic_(pic), target_(target), family_(family) {
    dc_.org = QPointF(pic.left, pic.top);
    dc_.ext = QPointF(pic.right - pic.left, pic.bottom - pic.top);
    dc_.font.setFamily(family_ ? family_("Arial") : QStringLiteral("Arial"));
    dc_.font.setPixelSize(std::max(1, pic.unitsperinch / 6));
  }

  void play() {
    p_.save();
    base_ = p_.worldTransform();
    // The clip is set while the caller's transform still holds, because the target is in the
    // caller's coordinates; after apply() it would be read in metafile units.
    p_.setClipRect(target_, Qt::IntersectClip);
    apply();
    for (const wmfrecord& r : pic_.records) record(r);
    p_.restore();
  }

 private:
  // A point is moved by the origin, scaled, then moved to the target, the reverse of the order
  // written. With origin 0,0, extent 1000 x 500 and a target of 200 x 100 at 10,20, the point
  // 500,250 lands on 110,70. Starting from base_ each time keeps successive window changes from
  // piling up.
  void apply() {
    QTransform t;
    t.translate(target_.x(), target_.y());
    if (dc_.ext.x() != 0 && dc_.ext.y() != 0) t.scale(target_.width() / dc_.ext.x(), target_.height() / dc_.ext.y());
    t.translate(-dc_.org.x(), -dc_.org.y());
    p_.setWorldTransform(t * base_);
    p_.setPen(dc_.pen);
    p_.setBrush(dc_.brush);
  }

  QPointF pt(std::int16_t x, std::int16_t y) const { return QPointF(x, y); }

  // A slot number outside the table is ignored. A font is only noted in the state, since text()
  // hands it to the painter when it draws.
  void select(std::size_t i) {
    if (i >= objects_.size()) return;
    const wmfobject& o = objects_[i];
    if (o.kind == wmfobject::pen) dc_.pen = o.qpen;
    else if (o.kind == wmfobject::brush) dc_.brush = o.qbrush;
    else if (o.kind == wmfobject::font) {
      dc_.font = o.qfont;
      dc_.escapement = o.escapement;
    }
    p_.setPen(dc_.pen);
    p_.setBrush(dc_.brush);
  }

  // Takes the lowest free slot, because later records name an object by its slot number: with
  // slots 0 to 2 filled and 1 deleted, the next object must become 1. The table stops growing at
  // 4096.
  void addobject(wmfobject o) {
    for (auto& slot : objects_)
      if (slot.kind == wmfobject::none) {
        slot = std::move(o);
        return;
      }
    if (objects_.size() < 4096) objects_.push_back(std::move(o));
  }

  QPolygonF polygon(const std::vector<std::int16_t>& a, std::size_t from, std::size_t count) const {
    QPolygonF poly;
    for (std::size_t i = 0; i < count && from + 2 * i + 1 < a.size(); ++i)
      poly << pt(a[from + 2 * i], a[from + 2 * i + 1]);
    return poly;
  }

  // The painter is saved around the drawing so that the font, the text colour and the rotation do
  // not reach the shapes that follow.
  void text(std::int16_t x, std::int16_t y, const std::string& s) {
    if (s.empty()) return;
    p_.save();
    p_.setFont(dc_.font);
    p_.setPen(dc_.textcolor);
    const QString q = QString::fromStdString(platform::cp1252toutf8(s));
    const QFontMetricsF m(dc_.font);
    QPointF at = pt(x, y);
    const double w = m.horizontalAdvance(q);
    // Centred is 6 and right-aligned 2, so the full mask is tested first; otherwise centred text
    // would pass for right-aligned.
    if ((dc_.textalign & 6) == 6) at.rx() -= w / 2;
    else if (dc_.textalign & 2) at.rx() -= w;
    // drawText places the baseline, so baseline alignment (24) needs no shift, bottom (8) goes up
    // by the descent, and top goes down by the ascent.
    if ((dc_.textalign & 24) == 24) {
    } else if (dc_.textalign & 8) {
      at.ry() -= m.descent();
    } else {
      at.ry() += m.ascent();
    }
    // Escapement is in tenths of a degree counterclockwise while Qt turns clockwise, so 900
    // becomes -90. The turn is about the record's own point, not the aligned one.
    if (dc_.escapement != 0) {
      p_.translate(pt(x, y));
      p_.rotate(-dc_.escapement / 10.0);
      p_.translate(-pt(x, y));
    }
    p_.drawText(at, q);
    p_.restore();
  }

  // `dibfrom` is the word where the bitmap header starts; it must lie inside the parameters, as
  // the callers check, or the size subtraction would wrap.
  void dib(const std::vector<std::int16_t>& a, std::size_t dibfrom, QRectF dest) {
    // The bitmap gets a file header so the checked bitmap reader sees its whole layout.
    const std::string info = bytesof(a, dibfrom, (a.size() - dibfrom) * 2);
    if (info.size() < 40) return;
    const std::uint32_t headersize = static_cast<unsigned char>(info[0]) | static_cast<unsigned char>(info[1]) << 8;
    const std::uint16_t bits = static_cast<unsigned char>(info[14]) | static_cast<unsigned char>(info[15]) << 8;
    std::uint32_t colours = static_cast<unsigned char>(info[32]) | static_cast<unsigned char>(info[33]) << 8;
    // A colour count of 0 means a full palette: at 8 bits, 256 entries, so with a 40-byte header
    // the pixels start at 14 + 40 + 1024 = 1078.
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    if (bits > 8) colours = 0;
    const std::uint32_t offset = 14 + headersize + colours * 4;
    std::string file = "BM";
    const std::uint32_t total = static_cast<std::uint32_t>(14 + info.size());
    for (int i = 0; i < 4; ++i) file += static_cast<char>((total >> (8 * i)) & 0xff);
    file += std::string(4, '\0');
    for (int i = 0; i < 4; ++i) file += static_cast<char>((offset >> (8 * i)) & 0xff);
    file += info;
    if (!decodepicture(file)) return;
    QImage img = QImage::fromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()), "BMP");
    if (img.isNull()) return;
    p_.drawImage(dest.normalized(), img);
  }

  // Most parameters come in the reverse of the Windows call's order, so y stands before x and the
  // bottom right corner before the top left. Point lists are the exception and keep x first.
  void record(const wmfrecord& r) {
    const auto& a = r.params;
    const std::size_t n = a.size();
    switch (r.function) {
      case 0x020B:  // SETWINDOWORG
        if (n >= 2) {
          dc_.org = QPointF(a[1], a[0]);
          apply();
        }
        break;
      case 0x020C:  // SETWINDOWEXT
        // A zero extent is ignored and the earlier one kept, as apply() divides by it.
        if (n >= 2 && a[0] != 0 && a[1] != 0) {
          dc_.ext = QPointF(a[1], a[0]);
          apply();
        }
        break;
      case 0x0209:  // SETTEXTCOLOR
        if (n >= 2) dc_.textcolor = colorref(a[0], a[1]);
        break;
      case 0x012E:  // SETTEXTALIGN
        if (n >= 1) dc_.textalign = static_cast<std::uint16_t>(a[0]);
        break;
      case 0x0106:  // SETPOLYFILLMODE
        if (n >= 1) dc_.fill = a[0] == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
      case 0x02FA:  // CREATEPENINDIRECT
        if (n >= 5) {
          wmfobject o;
          o.kind = wmfobject::pen;
          const int style = a[0] & 0x0f;
          if (style == 5) o.qpen = QPen(Qt::NoPen);
          else {
            o.qpen = QPen(colorref(a[3], a[4]));
            o.qpen.setWidthF(std::abs(static_cast<int>(a[1])));
            o.qpen.setStyle(style == 1 ? Qt::DashLine : style == 2 ? Qt::DotLine : style == 3 ? Qt::DashDotLine
                                      : style == 4 ? Qt::DashDotDotLine : Qt::SolidLine);
          }
          addobject(o);
        }
        break;
      case 0x02FC:  // CREATEBRUSHINDIRECT
        if (n >= 3) {
          wmfobject o;
          o.kind = wmfobject::brush;
          o.qbrush = a[0] == 1 ? QBrush(Qt::NoBrush) : QBrush(colorref(a[1], a[2]));
          addobject(o);
        }
        break;
      case 0x02FB:  // CREATEFONTINDIRECT
        if (n >= 9) {
          wmfobject o;
          o.kind = wmfobject::font;
          const std::string face = bytesof(a, 9, std::min<std::size_t>(32, (n - 9) * 2));
          const std::string name = face.substr(0, face.find('\0'));
          o.qfont.setFamily(family_ ? family_(name) : QString::fromStdString(cp1252toutf8(name)));
          // The height may be negative, so its size alone counts, held to 1..32000 because Qt
          // refuses a pixel size of 0. Widening to int first lets -32768 be negated.
          o.qfont.setPixelSize(std::max(1, std::min(32000, std::abs(static_cast<int>(a[0])))));
          o.qfont.setBold(a[4] >= 600);
          o.qfont.setItalic((a[5] & 0xff) != 0);
          o.qfont.setUnderline((a[5] >> 8) != 0);
          o.qfont.setStrikeOut((a[6] & 0xff) != 0);
          o.escapement = a[2];
          addobject(o);
        }
        break;
      case 0x00F7:  // CREATEPALETTE: takes a slot
      case 0x01F9:  // CREATEPATTERNBRUSH
      case 0x0142:  // DIBCREATEPATTERNBRUSH
      case 0x06FF:  // CREATEREGION
        {
          // Nothing is drawn from these objects, but without the slot every later object would get
          // a number the records do not expect. Selected, it leaves shapes unfilled.
          wmfobject o;
          o.kind = wmfobject::brush;
          o.qbrush = QBrush(Qt::NoBrush);
          addobject(o);
        }
        break;
      case 0x012D:  // SELECTOBJECT
        if (n >= 1) select(static_cast<std::uint16_t>(a[0]));
        break;
      case 0x01F0:  // DELETEOBJECT
        // Emptying the slot lets addobject use it again; a pen or brush already selected goes on
        // drawing from its copy.
        if (n >= 1 && static_cast<std::uint16_t>(a[0]) < objects_.size())
          objects_[static_cast<std::uint16_t>(a[0])] = wmfobject{};
        break;
      case 0x001E:  // SAVEDC
        if (saved_.size() < 256) saved_.push_back(dc_);
        break;
      case 0x0127:  // RESTOREDC
        if (!saved_.empty()) {
          dc_ = saved_.back();
          saved_.pop_back();
          apply();
        }
        break;
      case 0x0214:  // MOVETO
        if (n >= 2) dc_.position = pt(a[1], a[0]);
        break;
      case 0x0213:  // LINETO
        if (n >= 2) {
          p_.drawLine(dc_.position, pt(a[1], a[0]));
          dc_.position = pt(a[1], a[0]);
        }
        break;
      case 0x0325:  // POLYLINE
        if (n >= 1 && a[0] > 0 && static_cast<std::size_t>(a[0]) * 2 + 1 <= n) p_.drawPolyline(polygon(a, 1, a[0]));
        break;
      case 0x0324:  // POLYGON
        if (n >= 1 && a[0] > 0 && static_cast<std::size_t>(a[0]) * 2 + 1 <= n)
          p_.drawPolygon(polygon(a, 1, a[0]), dc_.fill);
        break;
      case 0x0538:  // POLYPOLYGON
        // The polygon count comes first, then each polygon's point count, then the points: for
        // polygons of 4 and 3 points they start at words 3 and 11 and end after 17.
        if (n >= 1 && a[0] > 0 && static_cast<std::size_t>(a[0]) + 1 <= n) {
          std::size_t at = 1 + static_cast<std::size_t>(a[0]);
          QPainterPath path;
          path.setFillRule(dc_.fill);
          for (int k = 0; k < a[0]; ++k) {
            const int count = a[1 + k];
            // One bad count drops the whole record, since the path is drawn only after the loop. A
            // single path lets the fill rule cut holes where polygons overlap.
            if (count <= 0 || at + 2 * static_cast<std::size_t>(count) > n) return;
            path.addPolygon(polygon(a, at, static_cast<std::size_t>(count)));
            path.closeSubpath();
            at += 2 * static_cast<std::size_t>(count);
          }
          p_.drawPath(path);
        }
        break;
      case 0x041B:  // RECTANGLE
        if (n >= 4) p_.drawRect(QRectF(pt(a[3], a[2]), pt(a[1], a[0])).normalized());
        break;
      case 0x0418:  // ELLIPSE
        if (n >= 4) p_.drawEllipse(QRectF(pt(a[3], a[2]), pt(a[1], a[0])).normalized());
        break;
      case 0x0521:  // TEXTOUT
        if (n >= 1 && a[0] > 0) {
          const std::size_t count = static_cast<std::size_t>(a[0]);
          const std::size_t words = (count + 1) / 2;
          // The text is padded to whole words, with y and x after it: 5 characters fill words 1 to
          // 3, y is word 4 and x word 5.
          if (1 + words + 2 <= n) text(a[1 + words + 1], a[1 + words], bytesof(a, 1, count));
        }
        break;
      case 0x0A32:  // EXTTEXTOUT
        if (n >= 4 && a[2] > 0) {
          const std::size_t count = static_cast<std::size_t>(a[2]);
          // Either option bit (opaque or clipped) means a rectangle of four words stands before
          // the text; it is stepped over.
          const std::size_t from = (a[3] & 0x6) ? 8 : 4;
          if (from + (count + 1) / 2 <= n) text(a[1], a[0], bytesof(a, from, count));
        }
        break;
      case 0x0F43:  // STRETCHDIB
        if (n > 11) dib(a, 11, QRectF(pt(a[10], a[9]), QSizeF(a[8], a[7])));
        break;
      case 0x0B41:  // DIBSTRETCHBLT
        if (n > 10) dib(a, 10, QRectF(pt(a[9], a[8]), QSizeF(a[7], a[6])));
        break;
      default:
        break;
    }
  }

  QPainter& p_;
  const picture& pic_;
  QRectF target_;
  const wmffontfamily& family_;
  QTransform base_;
  dcstate dc_;
  std::vector<dcstate> saved_;
  std::vector<wmfobject> objects_;
};

}  // namespace

void playwmf(QPainter& painter, const picture& pic, const QRectF& target, const wmffontfamily& family) {
  if (pic.kind != picture::wmf) return;
  player(painter, pic, target, family).play();
}

pictureimage::pictureimage(QWidget* parent) : QWidget(parent) {}

void pictureimage::setpicture(std::shared_ptr<const picture> pic) {
  // The same picture again causes no repaint; the test is on the pointer, not the contents.
  if (pic == pic_) return;
  pic_ = std::move(pic);
  update();
}

void pictureimage::paintEvent(QPaintEvent*) {
  if (!pic_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  if (pic_->kind == picture::wmf) {
    playwmf(painter, *pic_, box);
    return;
  }
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(pic_->bytes.data()),
                                        static_cast<int>(pic_->bytes.size()), "BMP");
  if (!image.isNull()) painter.drawImage(box, image);
}

}  // namespace platform::qt
