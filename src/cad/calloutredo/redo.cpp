// Erasing a callout and making it again from its record at its place, the redo pending when the
// cursor leaves an edited line (with the callouts of the lines that share its mark), and the
// callouts of lines about to be deleted; every callout redone after the length mode switch.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bending/types/bendtypes.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/callouts/calloutadjust.h"
#include "cad/callouts/inserttextcallout.h"
#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/calloutfile.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/callouttext.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/menus/bulk.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/markgenerated.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

const std::string crlf = "\r\n";

std::vector<store::barline>& bars() { return detailing::dg.linearray; }

bool validline(std::int32_t i) { return i >= 1 && static_cast<std::size_t>(i) < bars().size(); }

store::barline& line(std::int32_t i) { return bars()[static_cast<std::size_t>(i)]; }

entity* lookup(const std::string& handle) {
  platform::cad::document* d = activedocument();
  const std::string h = core::trimvariant(handle);
  return d && !h.empty() ? d->byhandle(h) : nullptr;
}

// The hourglass for the length of a scope, also when a step throws.
struct hourglass {
  hourglass() { platform::ui().hourglass(true); }
  ~hourglass() { platform::ui().hourglass(false); }
  hourglass(const hourglass&) = delete;
  hourglass& operator=(const hourglass&) = delete;
};

std::string rtrimmed(const std::string& text) {
  std::size_t e = text.size();
  while (e > 0 && (text[e - 1] == ' ' || text[e - 1] == '\0')) --e;
  return text.substr(0, e);
}

bool calloutondrawing(std::int32_t callno) { return callno > 0 && detailing::Iscalloutondrawing(callno); }

std::int16_t formatof(std::int32_t callno) {
  const auto& callouts = ca.callouts;
  if (callno < 1 || static_cast<std::size_t>(callno) >= callouts.size()) return 0;
  return callouts[static_cast<std::size_t>(callno)].calloutformat;
}

// Where the line editor placed or picked the function line's structure (kept beside the record
// while the callout itself is not placed yet) becomes the record's, so that the redo draws
// the structure again instead of erasing it for good.
void takestructureplacement(calloutrecord& r, std::int32_t callno) {
  const auto& placements = detailing::cq.callouts;
  if (r.structureplaced || r.haspoint || callno < 1 || static_cast<std::size_t>(callno) >= placements.size()) return;
  const detailing::structureplacement& p = placements[static_cast<std::size_t>(callno)];
  if (!p.structureplaced && !p.entitylinked) return;
  r.structureplaced = p.structureplaced;
  r.pointx = p.structurex;
  r.pointy = p.structurey;
  r.rotation = p.structureangle;
  r.lineeditflag = p.lengthsideflag;
  r.haspoint = p.entitylinked;
  if (!core::isblanktext(p.handle1)) r.handle1 = core::padright(core::left(core::trimvariant(p.handle1), 8), 8);
  r.deletetest = p.structurepicked;
}

// The line's own text of a detailing callout rewritten in place; false when the line has none.
bool rewritelinetext(std::int32_t i, std::int32_t thiscallnotfcn, const calloutrecord& r) {
  if (!validline(i) || thiscallnotfcn == 0) return false;
  store::barline& l = line(i);
  const std::string t = core::trimvariant(l.cadentityhandle);
  if (r.calloutformat != 6 || t.empty() || !(cg.cadprefline12 || cg.cadprefline11)) return false;
  entity* e = lookup(t);
  if (!e) return false;
  auto& ch = cs.calloutchoices;
  const calloutrecordflags f = recordflags(r);
  ch.includenotes = f.includenotes;
  ch.includetimesfield = f.includetimesfield;
  const bool comment = functions::iscommentline(l);
  const flag keptcomments = ch.includecommentlines;
  if (comment) ch.includecommentlines = core::flagtrue;
  e->text = tickstocommas(accessoriestext(l, 1, " ", detailing::dg.lenmodereversed, callallreqone(bars(), i),
                                          callqtydigits(bars(), i)));
  if (comment) ch.includecommentlines = keptcomments;
  if (platform::cad::document* d = activedocument()) d->modified = true;
  return true;
}

// Where a text stands: the alignment point of a justified text on IntelliCAD, which is what the
// application reports; a left-aligned text's insertion point otherwise, since its alignment point
// means nothing and a drawing read back from its file leaves it at the origin.
platform::cad::point textpoint(const entity& t) {
  const bool justified = t.halign != 0 || t.valign != 0;
  if (cg.isintellicadhost && justified) return t.alignment;
  return t.points.empty() ? t.alignment : t.points[0];
}

// What step R tells its caller.
enum class redoresult { placed, stop };

// The callout made again from the working record: the choices loaded, then the drawn bar or
// the callout text written and placed at the record's position.
redoresult redofromrecord(const calloutrecord& r, std::int32_t first, std::int32_t last) {
  cs.calloutfirstline = static_cast<std::int16_t>(first);
  cs.calloutlastline = static_cast<std::int16_t>(last);
  cs.calloutformat = r.calloutformat;
  auto& ch = cs.calloutchoices;
  ch.heading = rtrimmed(r.callouttext);
  const calloutrecordflags f = recordflags(r);
  ch.drawboxes = f.drawboxes;
  ch.sortlines = f.sortlines;
  ch.includenotes = f.includenotes;
  ch.includecommentlines = f.includecommentlines;
  ch.includebentbars = f.includebentbars;
  ch.includemarklines = f.includemarklines;
  ch.includestraightbars = f.includestraightbars;
  ch.includeweight = f.includeweight;
  ch.includetimesfield = f.includetimesfield;
  ch.includetimesinqty = f.includetimesinqty;
  std::vector<std::int32_t> mcallnos;
  if (r.calloutformat == 0) return redoresult::placed;
  if (r.calloutformat == 11 && first == last) {
    if (!validline(first)) {
      core::playerrorsound();
      return redoresult::stop;
    }
    const std::string d = barlinebenddims(line(first));
    if (d.size() < 6) {
      core::playerrorsound();
      platform::msgbox("This particular Bend type can not be drawn!" + crlf + crlf + "Bend Type " +
                           core::trimvariant(line(first).typ),
                       platform::okonly + platform::exclamation, "Bend type can not be drawn");
      return redoresult::placed;
    }
    // Drawn again where it stood, at its stored angle and in its stored view (no question asked),
    // its label linked to the call as before.
    drawbaroptions o;
    o.callout = core::flagtrue;
    o.reuse = core::flagtrue;
    o.angle = r.rotation;
    o.link = core::flagtrue;
    o.askview = true;
    entity* drawn = nullptr;
    std::string none;
    caddrawbentbar(d, line(first), r.placex, r.placey, 0, 0, o, drawn, none);
    (void)core::beepunlesssoundsoff();
    return redoresult::stop;
  }
  // A record whose lines are all gone has nothing to place (and no writer's question to ask);
  // one that keeps no point (a structure whose callout text was never placed) has no place.
  if (first < 1 || r.hasplacement == 0) return redoresult::placed;
  std::string activatethisafter;
  flag written = 0;
  std::vector<std::string> rows;
  // Placed whatever the writer reported: an empty callout (every line left out) draws nothing.
  CADcreatecallouttxtfile(activatethisafter, written, mcallnos, rows);
  double x = r.placex, y = r.placey;
  flag placed = 0;
  inserttextcallout(x, y, mcallnos, 0, placed, 0, r.extraoffset, 0, lapschedule{}, rows);
  return redoresult::placed;
}

// The kept bar of callout c's line (a bar drawn as the line's callout before a text callout
// took its number) drawn again as the line now stands, at its insertion point, angle and view,
// after the text callout's redo. Nothing is done when c keeps no such bar; a line whose bend type
// can no longer be drawn keeps the bar as it was.
void redrawkeptbar(std::int32_t c) {
  platform::cad::document* d = activedocument();
  if (!d || c < 1 || static_cast<std::size_t>(c) >= ca.callouts.size()) return;
  auto& links = ca.calloutlinks;
  const auto kept = [&](const calloutlinkrecord& l) { return l.callno == c && iskeptbarlink(l); };
  if (std::none_of(links.begin() + std::min<std::size_t>(1, links.size()), links.end(), kept)) return;
  const std::int32_t first = Lastorfirstlineofcallout(c, core::flagtrue);
  if (!validline(first)) return;
  store::barline& l = line(first);
  const std::string path = barlinebenddims(l);
  if (path.size() < 6) return;
  for (std::size_t k = 1; k < links.size(); ++k) {
    if (!kept(links[k])) continue;
    links[k].callno = 0;
    if (entity* e = lookup(links[k].handle)) d->erase(e->handle);
  }
  const calloutrecord r = ca.callouts[static_cast<std::size_t>(c)];
  // The first new link fills the last record when that one is empty.
  const std::size_t from = links.size() > 1 && core::isblanktext(links.back().handle) ? links.size() - 1 : links.size();
  drawbaroptions o;
  o.kept = core::flagtrue;
  o.link = core::flagtrue;
  o.angle = r.rotation;
  o.askview = true;
  entity* drawn = nullptr;
  std::string none;
  const std::int16_t callno = l.callno;
  caddrawbentbar(path, l, r.pointx, r.pointy, 0, 0, o, drawn, none);
  for (std::size_t k = from; k < links.size(); ++k)
    if (links[k].callno == callno && links[k].textflag == 0) markkeptbarlink(links[k]);
  d->modified = true;
}

}  // namespace

void CADeraseandredocallout(std::int32_t thiscallnotfcn, std::int32_t thiscallfcn, std::int32_t linenomodified,
                            flag donotdeletemainstructure, flag donoteraseleader) {
  auto& bulk = detailing::bk;
  struct clearafter {
    flag& f;
    ~clearafter() { f = 0; }
  } textsonlyends{bulk.redocalloutlinebyline};
  // The drawing window shows the redone callout as soon as the redo ends, however it ends.
  struct showafter {
    ~showafter() { platform::cad::app().notify(); }
  } shown;
  const bool fcn = thiscallfcn != 0;
  const std::int32_t c = fcn ? thiscallfcn : thiscallnotfcn;
  // A text callout's line with a kept bar: the bar is drawn again with the line, however the
  // callout's own redo ends (its texts rewritten in place included).
  struct keptbarafter {
    std::int32_t c;
    ~keptbarafter() { redrawkeptbar(c); }
  } keptbar{fcn ? 0 : c};
  if (c < 1) {
    detailing::dg.zgrid.setfocus();
    return;
  }
  auto& callouts = ca.callouts;
  if (static_cast<std::size_t>(c) >= callouts.size()) callouts.resize(static_cast<std::size_t>(c) + 1);
  const auto at = static_cast<std::size_t>(c);
  if (fcn && callouts[at].calloutformat == 11) callouts[at].calloutformat = 0;
  if (fcn) takestructureplacement(callouts[at], c);
  calloutrecord r = callouts[at];
  detailing::dg.calloutpickmode = 0;  // a redo ends the wait for line clicks
  std::int32_t first = Lastorfirstlineofcallout(c, core::flagtrue);
  std::int32_t last = Lastorfirstlineofcallout(c, core::flagfalse);

  if (bulk.redocalloutlinebyline) {
    bool rewrote = false;
    for (std::int32_t i = first; i <= last && i > 0; ++i)
      if (line(i).callno == c) rewrote = rewritelinetext(i, thiscallnotfcn, r) || rewrote;
    // A detailing callout without texts of its own is redone whole, or its texts would stay
    // as they were before the change.
    if (rewrote) return;
  } else if (rewritelinetext(linenomodified, thiscallnotfcn, r)) {
    return;
  }

  // A text callout whose record keeps no point is placed where its first text stands; when the
  // drawing does not show that either, the callout is left as it is rather than drawn again at
  // the origin.
  if (!fcn && first >= 1 && r.calloutformat != 0 && r.calloutformat != 11 && r.hasplacement == 0) {
    entity* t = core::isblanktext(r.handle2) ? nullptr : lookup(r.handle2);
    if (!t) {
      platform::msgbox("Callout " + std::to_string(c) +
                           " was not redone: the drawing does not show where it stands. Erase it and place it again.",
                       platform::okonly + platform::exclamation, "Callout not redone");
      return;
    }
    const platform::cad::point p = textpoint(*t);
    r.placex = p.x + r.textdx;
    r.placey = p.y + r.textdy;
    r.hasplacement = core::flagtrue;
  }
  if (r.calloutformat != 11) {
    if (!core::isblanktext(r.handle2)) {
      // A schedule the user moved is redone where it now stands, wherever that is.
      if (entity* t = lookup(r.handle2); t && r.choiceflags[1]) {
        const platform::cad::point p = textpoint(*t);
        r.placex = p.x + r.textdx;
        r.placey = p.y + r.textdy;
      }
    }
    r.handle2 = std::string(8, ' ');
  }
  // Only this callout goes: the lines of another callout placed over a part of its lines (a
  // schedule of some of a structure's bars) keep theirs.
  if (first >= 1) erasecalloutcall(c, core::toflag(!fcn), 0, donotdeletemainstructure, donoteraseleader);
  // A structure's lines made again carry its number: a callout of the lines they replace has
  // nothing left to show.
  if (fcn) eraselinelesscallouts();
  platform::cad::app().notify();
  callouts[at] = r;
  if (redofromrecord(r, first, last) == redoresult::stop) return;

  if (fcn && validline(first)) {
    const bool rang = core::ucase(core::trimvariant(line(first).code)) == "RANG";
    if (r.structureplaced) {
      entity* outline = nullptr;
      cadstructureoutline(r.pointx, r.pointy, r.rotation, line(first), outline, r.lineeditflag);
      if (outline) r.handle1 = core::padright(core::left(outline->handle, 8), 8);
    }
    if (r.haspoint) {
      auto& work = detailing::dg.dwork;
      work.assign(1, store::barline{});
      cadstructuredispatch(lookup(r.handle1), first, bars(), work, r.lineeditflag);
      if (rang) {
        detailing::cq.pickedentity = detailing::cadentity{};
        if (work.size() >= 2 && (!core::isblanktext(work[1].szgr) || functions::iscommentline(work[1]))) {
          functions::markgeneratedlines(first, work, bars());
          rangbentlabelsdraw(work);
          detailing::codeqtyhooks.rangstocklengths(line(first), work);
          if (cg.cadprefline110)
            for (std::size_t k = 1; k < work.size(); ++k)
              if (work[k].req > 1) {
                work[k].qty = work[k].req * work[k].qty;
                work[k].req = 0;
              }
          detailing::insertarraylines(first + 1);
          work.assign(1, store::barline{});
          if (first == last) {
            first = Lastorfirstlineofcallout(c, core::flagtrue);
            last = Lastorfirstlineofcallout(c, core::flagfalse);
            if (last > first) {
              calloutrecord again = r;
              again.handle2 = std::string(8, ' ');
              callouts[at] = again;
              (void)redofromrecord(again, first, last);
            }
          }
        }
      }
    }
    // The view goes to the structure; the drawing is in this process, so nothing is waited for.
    if ((r.structureplaced || r.haspoint) && validline(first)) zoomcallout(line(first).callno);
    if (r.haspoint && rang) {
      cadstatusalldone();
      auto& report = detailing::cq.structurerunsreport;
      if (!core::isblanktext(report)) {
        detailing::dg.zgrid.setfocus();
        core::playdonesound();
        platform::msgbox(report, platform::okonly, "");
        report.clear();
      }
    }
  }
  // Only the first text's handle and offsets are new; the rest of the record is as it was. The
  // offsets are the point the callout was placed at minus its first text's point: the placer's
  // own reference lies one character to the right of that point when boxes are drawn, and a
  // boxed schedule would creep right by that much on every redo.
  const calloutrecord& now = callouts[at];
  r.handle2 = now.handle2;
  r.textdx = now.textdx;
  r.textdy = now.textdy;
  if (entity* t = lookup(now.handle2); t && !t->points.empty()) {
    const platform::cad::point p = textpoint(*t);
    r.textdx = r.placex - p.x;
    r.textdy = r.placey - p.y;
  }
  callouts[at] = r;
}

void redopendingcallout() {
  auto& dg = detailing::dg;
  if (!activedocument()) return;
  const std::int32_t a = dg.editedcallno, b = dg.pendingcallno;
  if (a <= 0 && b <= 0) return;
  dg.editedcallno = dg.pendingcallno = 0;
  if (!calloutondrawing(a) && b <= 0 && !calloutondrawing(b)) return;
  hourglass busy;
  CADeraseandredocallout(a, b, 0, core::flagtrue, core::toflag(b == 0));
}

void leavinglineredocalloutmaybe(std::int32_t ix) {
  auto& dg = detailing::dg;
  auto& note = detailing::eds.changedmatchingmark;
  if (!activedocument()) {
    // Nothing placed can be kept in step without the drawing.
    dg.editedcallno = dg.pendingcallno = 0;
    note.clear();
    return;
  }
  const std::int32_t a = dg.editedcallno, b = dg.pendingcallno;
  std::int32_t redone = 0;
  if (a > 0 || b > 0) {
    dg.editedcallno = dg.pendingcallno = 0;
    if (calloutondrawing(a) || b > 0 || calloutondrawing(b)) {
      hourglass busy;
      // A structure the user picked in the drawing is the user's own and nothing draws it again:
      // it is kept also when a function line's callout is redone.
      CADeraseandredocallout(a, b, ix, core::flagtrue, core::toflag(b == 0));
      if (ix > 0) detailing::showgridpageofindex(ix);
    }
    redone = b > 0 ? b : a;
  }
  if (validline(ix) && !note.empty()) {
    const store::barline& l = line(ix);
    const std::string mark = core::trimvariant(l.mark);
    if (bending::linehasbendtype(l) && !mark.empty()) {
      std::vector<std::int32_t> list;
      for (std::int32_t j = 1; validline(j); ++j) {
        if (j == ix) continue;
        const store::barline& o = line(j);
        if (!core::sametextignorecase(o.mark, mark) || o.calloutondrawing == 0 || o.callno <= 0) continue;
        if (formatof(o.callno) == 6 || o.callno == redone) continue;
        if (std::find(list.begin(), list.end(), o.callno) == list.end()) list.push_back(o.callno);
      }
      if (!list.empty()) {
        const std::string title = "Mark = " + mark + " Change Matching Mark Callouts on Drawing?";
        const std::string text = "Mark = " + mark + crlf + crlf + "There are " + std::to_string(list.size()) +
                                 " (non-detailing format) Callouts on the Drawing with this Mark" + crlf + crlf +
                                 "Do you want to Re-generate all of these cad Drawing text callouts?" + crlf + crlf;
        if (platform::msgbox(text, platform::yesno + platform::question, title) == platform::resyes) {
          hourglass busy;
          for (const std::int32_t c : list) CADeraseandredocallout(c, 0, 0, core::flagtrue, core::flagtrue);
        }
      }
    }
  }
  note.clear();
}

void deletecalloutsfromdrawingorredoforlines(std::int32_t startline, std::int32_t endline) {
  std::int32_t ln = startline;
  while (ln <= endline) {
    if (!validline(ln)) {
      ++ln;
      continue;
    }
    const std::int32_t c = line(ln).callno;
    if (c == 0) {
      ++ln;
      continue;
    }
    const std::int32_t first = ln;
    bool partial = false, functionline = false;
    if (Lastorfirstlineofcallout(c, core::flagtrue) == ln)
      functionline = functions::iscalcfunctionline(line(ln));
    else
      partial = true;
    std::int32_t last = Lastorfirstlineofcallout(c, core::flagfalse);
    if (endline < last) {
      last = endline;
      partial = true;
    }
    if (c >= 1 && static_cast<std::size_t>(c) < ca.callouts.size()) {
      if (partial) {
        // The writer leaves out lines of quantity -1: the callout comes back without them.
        for (std::int32_t i = first; i <= last; ++i)
          if (validline(i)) line(i).qty = -1;
        if (functionline)
          CADeraseandredocallout(0, c, 0, core::flagtrue, core::flagfalse);
        else
          CADeraseandredocallout(c, 0, 0, core::flagtrue, core::flagfalse);
      } else {
        deletecalloutsfromdrawingforlines(first, last, core::toflag(!functionline), 0, core::flagtrue,
                                          core::flagfalse);
      }
    }
    ln = std::max(last, first) + 1;
  }
}

void switchcallsimperialtofrommetric(flag) {
  platform::ui().hourglass(true);
  struct pointerback {
    ~pointerback() { platform::ui().hourglass(false); }
  } back;
  const auto& lines = detailing::dg.linearray;
  std::int32_t count = 0;
  for (std::size_t c = 1; c < ca.callouts.size(); ++c) count += ca.callouts[c].calloutformat != 0 ? 1 : 0;
  if (count > 0) platform::ui().displaybox("Redoing " + std::to_string(count) + " callouts in the drawing", 1);
  // The table may grow while callouts are redone; only those there at the start are redone.
  const std::size_t high = ca.callouts.size();
  for (std::size_t c = 1; c < high; ++c) {
    const auto callno = static_cast<std::int32_t>(c);
    if (ca.callouts[c].calloutformat == 6) {
      for (std::size_t ln = 1; ln < lines.size(); ++ln)
        if (lines[ln].callno == callno)
          CADeraseandredocallout(callno, 0, static_cast<std::int32_t>(ln), core::flagtrue, core::flagtrue);
    } else {
      CADeraseandredocallout(callno, 0, 0, core::flagtrue, core::flagtrue);
    }
  }
}

}  // namespace cad
