#include "cad/copying/copy.h"

#include <cmath>
#include <unordered_set>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/companion.h"
#include "cad/drawing/cadprefs.h"
#include "cad/library/library.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/cad.h"
#include "platform/cadtextink.h"
#include "platform/dialogs.h"
#include "store/records.h"
#include "units/quantities.h"

namespace cad {

namespace {

using detailing::dg;
using platform::cad::point;
const std::string crlf = "\r\n";
constexpr double twopi = 6.283185307179586;

bool samehandle(const std::string& a, const std::string& b) {
  const std::string x = core::trimvariant(a), y = core::trimvariant(b);
  return !x.empty() && core::sametextignorecase(x, y);
}

bool inselection(std::int32_t number) {
  platform::cad::document* d = activedocument();
  for (const auto& h : cpg.copyselection)
    if (!h.empty() && d && d->byhandle(h) && handlenumber(h) == number) return true;
  return false;
}

void append(const std::string& handle) {
  platform::cad::document* d = activedocument();
  if (!d) return;
  if (const entity* e = d->byhandle(core::trimvariant(handle))) cpg.copyselection.push_back(e->handle);
}

// The copy's own link text names its new callout, so the copy leads back to its own lines.
void relink(entity& e, std::int32_t callno) {
  auto it = e.xdata.find(cadappname);
  if (it == e.xdata.end()) return;
  for (auto& x : it->second)
    if (x.code == 1000 && x.text.find("HANDLE") == std::string::npos) x.text = std::to_string(callno);
}

bool istext(const entity& e) {
  return e.kind == platform::cad::entitykind::text || e.kind == platform::cad::entitykind::mtext;
}

// Where a text's letters lie in its own frame (along its baseline from where they start, and
// up from it as it stands), as the drawing window draws them in its face: the ink of the line,
// or of every line of a note (each 1.667 heights below the one before), widened by its width
// factor; a text without ink, its advance from the baseline to its height.
struct framebox {
  double left = 0, bottom = 0, right = 0, top = 0;
};

double widthfactorof(platform::cad::document& d, const entity& e) {
  const platform::cad::textstyle* st = d.style(e.style);
  return (e.scalefactor > 0 ? e.scalefactor : 1) * (st && st->widthfactor > 0 ? st->widthfactor : 1);
}

framebox textframebox(platform::cad::document& d, const entity& e) {
  const double wf = widthfactorof(d, e);
  framebox f;
  bool any = false;
  const std::string_view text(e.text);
  double below = 0;
  for (std::size_t at = 0;;) {
    const std::size_t next = e.kind == platform::cad::entitykind::mtext ? text.find("\\P", at) : std::string_view::npos;
    const platform::cad::textink ink =
        platform::cad::measuretextink(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at), e.height);
    if (ink.inked || !any) {
      const framebox line{ink.left * wf, ink.bottom - below, ink.right * wf, ink.top - below};
      f = any ? framebox{std::min(f.left, line.left), std::min(f.bottom, line.bottom), std::max(f.right, line.right),
                         std::max(f.top, line.top)}
              : line;
      any = ink.inked;
    }
    if (next == std::string_view::npos) break;
    at = next + 2;
    below += 1.667 * e.height;
  }
  return f;
}

// The text's frame: its baseline's direction and the direction its letters stand up in (a text
// of the plane that faces down stands below its baseline).
void textframe(const entity& e, double rotation, point& along, point& up) {
  const double side = e.extrusion.z < 0 ? -1 : 1;
  along = {std::cos(rotation), std::sin(rotation), 0};
  up = {-side * along.y, side * along.x, 0};
}

// The readable image of the source text in the line through a and b, written into its copy: the
// box of the copy's letters is the mirror image of the source's, its letters not mirror-written.
// A mirrored box is the same box turned the other way round, so the copy is turned by the
// mirrored direction of the source's baseline, or that reversed: whichever is nearer the
// source's own direction (a text reading upward still reads upward), and placed so that the
// middle of its box lands on the image of the source's middle. A second point (an aligned
// text's) keeps its place on the text.
void readableimage(platform::cad::document& d, const entity& source, entity& copy, const point& a, const point& b) {
  if (source.points.empty() || copy.points.empty()) return;
  const double lx = b.x - a.x, ly = b.y - a.y, len2 = lx * lx + ly * ly;
  if (len2 == 0) return;
  const auto reflect = [&](const point& p) {
    const double t = ((p.x - a.x) * lx + (p.y - a.y) * ly) / len2;
    return point{2 * (a.x + t * lx) - p.x, 2 * (a.y + t * ly) - p.y, p.z};
  };
  const framebox f = textframebox(d, source);
  const double midu = (f.left + f.right) / 2, midv = (f.bottom + f.top) / 2;
  point along, up;
  textframe(source, source.rotation, along, up);
  const point o = platform::cad::textorigin(source, widthfactorof(d, source));
  const point mid = reflect({o.x + midu * along.x + midv * up.x, o.y + midu * along.y + midv * up.y, o.z});
  // The turn from the source's direction to the mirrored one, and to that reversed.
  const double mirrored = 2 * std::atan2(ly, lx) - 2 * source.rotation;
  double turn = std::remainder(mirrored, twopi);
  const double reversed = std::remainder(mirrored + twopi / 2, twopi);
  if (std::fabs(reversed) < std::fabs(turn) - 1e-9 ||
      (std::fabs(reversed) <= std::fabs(turn) + 1e-9 && std::cos(source.rotation + reversed) > std::cos(source.rotation + turn) + 1e-9))
    turn = reversed;
  if (std::fabs(turn) < 1e-12) turn = 0;
  const double rotation = turn == 0 ? source.rotation : source.rotation + turn;
  point nalong, nup;
  textframe(source, rotation, nalong, nup);
  const point at{mid.x - midu * nalong.x - midv * nup.x, mid.y - midu * nalong.y - midv * nup.y, copy.points[0].z};
  // The copy reads against its image (a level text in an upright line, an upright one in a level
  // line): it is anchored by the opposite alignment (left becomes right, right left, a centre
  // stays) at the end that is the image of its source's anchored end, so that a renderer whose
  // letters are longer or shorter than the window's, growing from that point, draws the image of
  // what it draws for the source too, and the side its source kept free (where its leader or bar
  // is) stays free. Its letters start where the window draws the image of the source's.
  const double mx = lx / std::sqrt(len2), my = ly / std::sqrt(len2);
  const double imagex = 2 * (along.x * mx + along.y * my) * mx - along.x, imagey = 2 * (along.x * mx + along.y * my) * my - along.y;
  const bool anchored = source.kind == platform::cad::entitykind::text || source.kind == platform::cad::entitykind::attribute;
  if (anchored && nalong.x * imagex + nalong.y * imagey < 0 && (source.halign == 3 || source.halign == 5)) {
    // An aligned or fitted text's letters lie between its two points: their images, swapped.
    copy.points[0] = reflect(source.alignment);
    copy.alignment = reflect(source.points[0]);
    copy.rotation = rotation;
    d.modified = true;
    return;
  }
  if (anchored && nalong.x * imagex + nalong.y * imagey < 0 && source.halign <= 5) {
    copy.halign = source.halign == 0 ? 2 : source.halign == 2 ? 0 : source.halign;
    copy.rotation = rotation;
    copy.points[0] = at;
    // The alignment point that starts the letters at `at` (as textorigin reads it back).
    const double width = platform::cad::measuretextink(source.text, source.height).advance * widthfactorof(d, source);
    const double back = copy.halign == 2 ? width : copy.halign == 1 || copy.halign == 4 ? width / 2 : 0;
    const double down = copy.valign == 3 ? source.height : copy.valign == 2 || copy.halign == 4 ? source.height / 2 : 0;
    copy.alignment = {at.x + back * nalong.x + down * nup.x, at.y + back * nalong.y + down * nup.y, at.z};
    d.modified = true;
    return;
  }
  const double au = (source.alignment.x - o.x) * along.x + (source.alignment.y - o.y) * along.y;
  const double av = (source.alignment.x - o.x) * up.x + (source.alignment.y - o.y) * up.y;
  copy.points[0] = at;
  copy.alignment = {at.x + au * nalong.x + av * nup.x, at.y + au * nalong.y + av * nup.y, copy.alignment.z};
  copy.rotation = rotation;
  d.modified = true;
}

// The box in the drawing of a text's letters as the window draws them.
platform::cad::bbox letterbox(platform::cad::document& d, const entity& e) {
  const framebox f = textframebox(d, e);
  point along, up;
  textframe(e, e.rotation, along, up);
  const point o = e.points.empty() ? point{} : platform::cad::textorigin(e, widthfactorof(d, e));
  platform::cad::bbox b{o, o};
  bool first = true;
  for (const double u : {f.left, f.right})
    for (const double v : {f.bottom, f.top}) {
      const double x = o.x + u * along.x + v * up.x, y = o.y + u * along.y + v * up.y;
      b.min.x = first ? x : std::min(b.min.x, x), b.max.x = first ? x : std::max(b.max.x, x);
      b.min.y = first ? y : std::min(b.min.y, y), b.max.y = first ? y : std::max(b.max.y, y);
      first = false;
    }
  return b;
}

// How many texts of the copy stand over a text that was in the drawing before it (their letters'
// boxes overlap, by more than a hundredth of the smaller height either way).
std::int32_t textsovertexts(platform::cad::document& d, const calloutcopy& w) {
  std::unordered_set<std::string> made;
  for (const auto& [copy, from] : w.copyhandlemap) made.insert(copy);
  std::vector<std::pair<platform::cad::bbox, double>> before;
  for (const entity* e : d.inorder())
    if (e && e->visible && istext(*e) && !e->points.empty() && !made.count(e->handle)) before.emplace_back(letterbox(d, *e), e->height);
  std::int32_t over = 0;
  for (const auto& [copy, from] : w.copyhandlemap) {
    const entity* c = d.byhandle(copy);
    if (!c || !istext(*c) || c->points.empty()) continue;
    const platform::cad::bbox b = letterbox(d, *c);
    for (const auto& [o, h] : before) {
      const double gap = 0.01 * std::min(h, c->height);
      if (b.min.x + gap < o.max.x && o.min.x + gap < b.max.x && b.min.y + gap < o.max.y && o.min.y + gap < b.max.y) {
        ++over;
        break;
      }
    }
  }
  return over;
}

// Copies (plain) or mirrors the entity; the copy's handle, or "" when it failed.
std::string copyoneentity(calloutcopy& w, const std::string& source) {
  platform::cad::document* d = activedocument();
  if (!d) return {};
  entity* e = d->byhandle(source);
  if (!e) return {};
  std::string made;
  if (!w.mirror) {
    made = d->copy(e->handle);
    // A copy that cannot be moved exactly would lie on its original: it is not made, and told of.
    if (entity* c = made.empty() ? nullptr : d->byhandle(made); c && !d->move(*c, {0, 0, 0}, {w.dx, w.dy, 0})) {
      ++w.notmoved[platform::cad::dxfkind(*c)];
      d->erase(made);
      return {};
    }
  } else if (istext(*e)) {
    // A text keeps its reading direction: the box of its letters goes to the mirror image of the
    // source's box, however the text is turned or aligned and whichever way the line runs.
    const entity source_text = *e;
    made = d->copy(e->handle);
    if (entity* c = made.empty() ? nullptr : d->byhandle(made))
      readableimage(*d, source_text, *c, {w.x1, w.y1, 0}, {w.x2, w.y2, 0});
  } else {
    made = d->mirror(e->handle, {w.x1, w.y1, 0}, {w.x2, w.y2, 0});
    if (made.empty()) ++w.notmoved[platform::cad::dxfkind(*e)];
  }
  if (made.empty() || !d->byhandle(made)) return {};
  d->modified = true;
  w.copyhandlemap.emplace_back(made, e->handle);
  return made;
}

void newrecordpoints(const calloutcopy& w, const calloutrecord& old, calloutrecord& r) {
  if (!w.mirror) {
    if (old.hasplacement != 0 || old.calloutformat == 11) {
      r.placex = old.placex + w.dx;
      r.placey = old.placey + w.dy;
    }
    if (old.haspoint != 0) {
      r.pointx = old.pointx + w.dx;
      r.pointy = old.pointy + w.dy;
    }
    return;
  }
  double wd = 0, ht = 0;
  bool circle = false;
  platform::cad::document* d = activedocument();
  if (d && !core::isblanktext(old.handle1))
    if (const entity* e = d->byhandle(core::trimvariant(old.handle1))) {
      if (const auto box = d->boundingbox(*e)) {
        wd = box->max.x - box->min.x;
        ht = box->max.y - box->min.y;
      }
      circle = e->kind == platform::cad::entitykind::circle;
    }
  if (nearlyequal(w.x1, w.x2)) {
    if (old.hasplacement != 0) r.placex = 2 * w.x1 - old.placex;
    if (old.haspoint != 0) r.pointx = 2 * w.x1 - old.pointx - (circle ? 0 : wd);
  } else {
    if (old.hasplacement != 0) r.placey = 2 * w.y1 - old.placey;
    if (old.haspoint != 0) r.pointy = 2 * w.y1 - old.pointy - (circle ? 0 : ht);
  }
}

}  // namespace

void calloutcopy::mark(std::int32_t c) {
  if (c < 1) return;
  if (calloutcopymarks.size() <= static_cast<std::size_t>(c)) calloutcopymarks.resize(static_cast<std::size_t>(c) + 1);
  calloutcopymarks[static_cast<std::size_t>(c)][0] = 1;
}

std::string copyweighttext(double pounds, bool metric) {
  const std::string imperial = core::formatmask(std::floor(pounds), "##,###,##0") + " lbs " + "= " +
                               core::formatmask(pounds * 0.0005, "##,###,##0.0") + " tons";
  const std::string kg = core::formatmask(std::floor(pounds / 2.2046), "##,###,##0") + " kg " + "= " +
                         core::formatmask(pounds * 0.001 / 2.2046, "##,###,##0.0") + " metric tons";
  return (metric ? kg : imperial) + "\n\n" + "( " + (metric ? imperial : kg) + " )";
}

void copycalloutentities(calloutcopy& w) {
  cadstatuspleasewait();
  auto& links = ca.calloutlinks;
  auto& callouts = ca.callouts;
  for (std::size_t k = 1; k < links.size(); ++k)
    if (w.marked(links[k].callno) && !core::isblanktext(links[k].handle) && !inselection(handlenumber(links[k].handle)))
      append(links[k].handle);
  for (int i = 1; i <= dg.n(); ++i) {
    const auto& l = dg.linearray[static_cast<std::size_t>(i)];
    if (!w.marked(l.callno) || core::ucase(core::trimvariant(l.code)) != "RANG") continue;
    if (static_cast<std::size_t>(l.callno) >= callouts.size()) continue;
    const std::string h1 = core::trimvariant(callouts[static_cast<std::size_t>(l.callno)].handle1);
    if (!h1.empty() && !inselection(handlenumber(h1))) append(h1);
  }
  const std::int32_t base = Callnohigh();
  std::int32_t made = 0;
  const std::size_t linksbefore = links.size();
  platform::cad::document* d = activedocument();
  for (std::size_t s = 0; s < cpg.copyselection.size(); ++s) {
    const std::string source = cpg.copyselection[s];
    const entity* e = d && !source.empty() ? d->byhandle(source) : nullptr;
    if (!e) continue;
    const std::int32_t number = handlenumber(e->handle);
    std::size_t found = 0;
    for (std::size_t k = 1; k < linksbefore && !found; ++k)
      if (w.marked(links[k].callno) && handlenumber(links[k].handle) == number) found = k;
    if (!found) {
      copyoneentity(w, source);
      continue;
    }
    const std::int32_t old = links[found].callno;
    std::int32_t& fresh = w.calloutcopymarks[static_cast<std::size_t>(old)][1];
    if (fresh == 0) {
      fresh = base + ++made;
      if (callouts.size() <= static_cast<std::size_t>(fresh)) callouts.resize(static_cast<std::size_t>(fresh) + 1);
      const calloutrecord source_record =
          static_cast<std::size_t>(old) < callouts.size() ? callouts[static_cast<std::size_t>(old)] : calloutrecord{};
      calloutrecord r = source_record;
      r.handle2 = std::string(8, ' ');
      r.textdx = r.textdy = 0;
      newrecordpoints(w, source_record, r);
      callouts[static_cast<std::size_t>(fresh)] = r;
    }
    const std::int32_t newno = fresh;
    calloutlinkrecord link;
    link.callno = newno;
    link.textflag = links[found].textflag;
    const std::string copyhandle = copyoneentity(w, source);
    // A copy that failed gets no link: the record would name no entity.
    if (copyhandle.empty()) continue;
    if (entity* c = d->byhandle(copyhandle)) relink(*c, newno);
    link.handle = core::padright(core::left(copyhandle, 8), 8);
    links.push_back(link);
    if (static_cast<std::size_t>(old) < callouts.size() && samehandle(e->handle, callouts[static_cast<std::size_t>(old)].handle1))
      callouts[static_cast<std::size_t>(newno)].handle1 = link.handle;
  }
  if (!d) return;
  platform::cad::tellnotmoved(*d, w.notmoved, w.mirror ? "mirrored copy" : "copy");
  // A copy placed over what is drawn leaves a muddle the detailer must see to mend.
  w.overtexts = textsovertexts(*d, w);
  if (w.overtexts > 0) {
    const std::string note = std::to_string(w.overtexts) + (w.overtexts == 1 ? " label of the " : " labels of the ") +
                             (w.mirror ? "mirrored copy" : "copy") + (w.overtexts == 1 ? " stands" : " stand") +
                             " over texts already drawn.";
    d->readnotes.push_back(note);
    if (platform::cad::app().picks) platform::cad::app().picks->prompt(note);
  }
}

int copycalloutbarlines(calloutcopy& w, int p, const std::string& title) {
  auto& buffer = dg.dwork;
  buffer.assign(2, store::barline{});
  const store::barline blank;
  auto& callouts = ca.callouts;
  for (int v = 1; v <= dg.n(); ++v) {
    const auto& src = dg.linearray[static_cast<std::size_t>(v)];
    const std::int32_t c = src.callno;
    if (!w.marked(c)) continue;
    if (!store::islineblank(buffer.back())) buffer.emplace_back();
    store::barline& l = buffer.back();
    l = src;
    l.callno = static_cast<std::int16_t>(w.calloutcopymarks[static_cast<std::size_t>(c)][1]);
    l.cadentityhandle = blank.cadentityhandle;
    l.fab = blank.fab;
    l.relindex = 0;
    const std::string h = core::trimvariant(src.cadentityhandle);
    if (!h.empty())
      for (const auto& [copy, from] : w.copyhandlemap)
        if (core::sametextignorecase(from, h))
          l.cadentityhandle = core::padright(core::left(core::ucase(core::trimvariant(copy)), 8), 8);
    if (core::ucase(core::trimvariant(l.code)) == "RANG" && l.callno > 0 &&
        static_cast<std::size_t>(c) < callouts.size()) {
      const std::string h1 = core::trimvariant(callouts[static_cast<std::size_t>(c)].handle1);
      if (callouts.size() <= static_cast<std::size_t>(l.callno)) callouts.resize(static_cast<std::size_t>(l.callno) + 1);
      for (const auto& [copy, from] : w.copyhandlemap)
        if (!h1.empty() && core::sametextignorecase(from, h1))
          callouts[static_cast<std::size_t>(l.callno)].handle1 =
              core::padright(core::left(core::ucase(core::trimvariant(copy)), 8), 8);
    }
  }
  // Each run of one function line's generated lines gets its own group above those in use.
  std::int32_t g = core::highestfunctiongroupno(dg.linearray) + 1;
  for (std::size_t i = 1; i < buffer.size();) {
    const std::int16_t f = buffer[i].functiongroup;
    if (f <= 0) {
      ++i;
      continue;
    }
    while (i < buffer.size() && buffer[i].functiongroup == f) buffer[i++].functiongroup = static_cast<std::int16_t>(g);
    if (i < buffer.size()) ++g;
  }
  const int used = static_cast<int>(store::lastusedbarline(dg.linearray));
  if (!cpg.addtoendquitasking && p >= 1 && p <= used) {
    const auto answer = platform::msgbox(
        "Currently, the TrilkCAD screen has highlighted Line " + std::to_string(p) + " of " + std::to_string(used) +
            " Total Lines" + crlf + crlf + "These " + std::to_string(w.linestocopy) +
            " new lines you're adding would be inserted BEFORE line " + std::to_string(p) + crlf + crlf +
            "Instead, would you prefer that these new Lines be added at the END of the file?" + crlf + crlf,
        platform::yesno, title);
    if (answer == platform::resyes) {
      if (used == dg.n()) {
        int count = dg.n() + 1;
        detailing::resetarraytotallines(count);
      }
      p = dg.n();
    } else if (!cpg.addtoendasked) {
      if (platform::msgbox("For the duration of this TrilkCAD session (until you exit TrilkCAD):" + crlf + crlf +
                               "Do you want to quit being asked 'Add lines to End of File'?",
                           platform::yesno + platform::defaultbutton2,
                           "'Add lines to End of File' - Quit asking?") == platform::resyes)
        cpg.addtoendquitasking = -1;
      cpg.addtoendasked = -1;
    }
  }
  if (p < 1) p = dg.n();
  // Nothing marked (a later copy of a selection whose callouts are gone) inserts nothing.
  dg.skipsingleblankinsert = -1;
  detailing::insertarraylines(p);
  return p;
}

void cmdCopycalloutsSUB(core::flag& tfcopymade, std::int32_t copycount) {
  tfcopymade = 0;
  const std::string title = "Copy/Mirror Callout(s) from Cad Screen selection. Copy # " + std::to_string(copycount);
  int p = detailing::indexofgridrow(dg.zgrid.activerow());
  platform::cad::document* d = activedocument();
  if (copycount == 1) {
    detailing::actionhooks.hidescreen(true);
    cpg.copyselection.clear();
    std::vector<entity*> chosen(1, nullptr);
    std::vector<std::string> names(1);
    std::array<std::int32_t, 12> counts{};
    std::int32_t total = 0, namematches = 0, blockmatches = 0;
    cadselectbyname("", chosen, names, counts, total, namematches, blockmatches, 0);
    for (std::size_t i = 1; i < chosen.size() && static_cast<std::int32_t>(i) <= total; ++i)
      if (chosen[i]) cpg.copyselection.push_back(chosen[i]->handle);
    cpg.copyselectioncount = cpg.copyselection.size();
    detailing::actionhooks.hidescreen(false);
  }
  if (cpg.copyselectioncount == 0 || !d) {
    core::playerrorsound();
    platform::msgbox("No Callouts Selected!", platform::okonly, title);
    detailing::gridtakesfocus();
    detailing::showgridpageofindex(dg.n());
    return;
  }
  platform::ui().hourglass(true);
  calloutcopy w;
  w.calloutcopymarks.assign(std::max<std::size_t>(ca.callouts.size(), 1), {0, 0});
  auto& links = ca.calloutlinks;
  for (std::size_t s = 0; s < cpg.copyselectioncount && s < cpg.copyselection.size(); ++s) {
    const std::string h = core::trimvariant(cpg.copyselection[s]);
    if (h.empty()) continue;
    const std::int32_t number = handlenumber(h);
    for (std::size_t k = 1; k < links.size(); ++k)
      if (links[k].callno > 0 && !core::isblanktext(links[k].handle) && handlenumber(links[k].handle) == number)
        w.mark(links[k].callno);
    for (std::size_t c = 1; c < ca.callouts.size(); ++c)
      if (samehandle(ca.callouts[c].handle1, h)) w.mark(static_cast<std::int32_t>(c));
  }
  std::int32_t callouts = 0, first = 0, last = 0;
  double pounds = 0;
  for (std::size_t c = 1; c < w.calloutcopymarks.size(); ++c) {
    if (!w.marked(static_cast<std::int32_t>(c))) continue;
    ++callouts;
    for (int i = 1; i <= dg.n(); ++i) {
      auto& l = dg.linearray[static_cast<std::size_t>(i)];
      if (l.callno != static_cast<std::int32_t>(c)) continue;
      ++w.linestocopy;
      if (first == 0 || i < first) first = i;
      if (i > last) last = i;
      if (!materials::linehasfunctioncode(l)) pounds += lines::lineweightplain(l);
    }
  }
  std::string result;
  bool copied = false;
  std::int16_t orthomode = 0, mirrtext = 0;
  bool savedmodes = false;
  auto picks = [&]() -> bool {
    detailing::actionhooks.hidescreen(true);
    flag ok = 0;
    if (cpg.copyismirror) {
      cadpickpoint(w.x1, w.y1, ok, "Mirror Copy - Pick first of 2 Points");
      if (ok) cadpickpointfull(w.x2, w.y2, ok, "Mirror Copy - Pick second of 2 Points", w.x1, w.y1);
    } else {
      ok = -1;
      if (copycount == 1) cadpickpoint(cpg.copybasex, cpg.copybasey, ok, "Copy Bars - Pick a BASE POINT");
      double x = 0, y = 0;
      if (ok) cadpickpointfull(x, y, ok, "Copy Bars - Pick a DISPLACEMENT POINT", cpg.copybasex, cpg.copybasey);
      w.dx = x - cpg.copybasex;
      w.dy = y - cpg.copybasey;
    }
    detailing::actionhooks.hidescreen(false);
    return ok != 0;
  };
  bool go = true;
  if (copycount == 1) {
    const std::string weight = core::replaceall(copyweighttext(pounds, settings::gs.ismetriclengths != 0), "\n", " ");
    const auto answer = platform::msgbox(
        std::to_string(callouts) + " = Total Callouts you selected to be Copied" + crlf + crlf +
            std::to_string(w.linestocopy) + " = Total Barlist Lines which will be Copied" + crlf + crlf +
            "The Lines from which you are Copying fall into this range of Line Numbers: " + std::to_string(first) +
            " thru " + std::to_string(last) + crlf + crlf + weight + " = Weight of All Lines to be Copied" + crlf,
        platform::okcancel, title);
    if (answer != platform::resok || callouts == 0) {
      result = "Procedure canceled";
      go = false;
    }
    if (go) {
      cpg.copyismirror = 0;
      if (platform::msgbox("You can COPY all objects," + crlf + crlf + "--OR--" + crlf + crlf +
                               "you can COPY and MIRROR all objects." + crlf + crlf + crlf +
                               "If you choose to Copy objects, you will select a base pont and a displacement "
                               "point for the Copy." + crlf + crlf +
                               "If you choose to Mirror objects, you will select 2 points to define the Mirroring "
                               "Line." + crlf + crlf + crlf +
                               "Do you want to Copy rather than Copy and Mirror all objects?" + crlf + crlf,
                           platform::yesno, "Copy --OR-- Copy and Mirror?") == platform::resno)
        cpg.copyismirror = -1;
    }
  }
  if (go) {
    w.mirror = cpg.copyismirror != 0;
    if (w.mirror) {
      cadsetorthomode(orthomode, 0);
      std::int16_t one = 1;
      cadsetorthomode(one, -1);
      if (const auto v = d->getvariable("MIRRTEXT"))
        if (const auto* i = std::get_if<std::int32_t>(&*v)) mirrtext = static_cast<std::int16_t>(*i);
      d->setvariable("MIRRTEXT", std::int32_t{0});
      savedmodes = true;
    }
    if (!picks()) {
      result = "Points not picked; Procedure canceled.";
    } else {
      copycalloutentities(w);
      p = copycalloutbarlines(w, p, title);
      copied = true;
      tfcopymade = -1;
      result = "Procedure Successfully Completed";
    }
  }
  platform::msgbox(result, platform::okonly, title);
  if (savedmodes) {
    cadsetorthomode(orthomode, -1);
    d->setvariable("MIRRTEXT", static_cast<std::int32_t>(mirrtext));
  }
  platform::ui().hourglass(false);
  detailing::gridtakesfocus();
  int count = dg.n();
  detailing::resetarraytotallines(count);
  if (copied) {
    const int at = std::min(p + static_cast<int>(dg.dwork.size()) - 1, dg.n());
    detailing::showgridpageofindex(at);
    detailing::zactivateindex(at, detailing::Leftmostcolpermode());
  }
  dg.dwork.assign(2, store::barline{});
}

void cmdCopycallouts_Click() {
  dg.controls["cmdCopycallouts"].enabled = false;
  std::int32_t n = 1;
  for (;;) {
    core::flag made = 0;
    cmdCopycalloutsSUB(made, n);
    if (!made) break;
    const std::string done = n == 1 ? std::string("One copy of the original callout(s) has just been made.")
                                    : std::to_string(n) + " copies of the original callout(s) have been made.";
    if (platform::msgbox(done + crlf + crlf + "Would you like to make ANOTHER COPY of these same bars?",
                         platform::yesno + platform::defaultbutton2,
                         "Copy/Mirror Callout(s) from Cad Screen selection") != platform::resyes)
      break;
    ++n;
  }
  dg.controls["cmdCopycallouts"].enabled = true;
  // The picks left the drawing window in front: the keys go back to the detailing screen.
  detailing::actionhooks.hidescreen(false);
  detailing::gridtakesfocus();
}

void installcopying() { detailing::actionhooks.cmdCopycallouts_Click = cmdCopycallouts_Click; }

}  // namespace cad
