// Comment lines and their text boxes.
#include "detailing/comments.h"

#include <vector>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "lines/compare.h"
#include "platform/grid.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"

namespace detailing {

namespace {

namespace k = platform::gridkeys;

int top() { return dg.vsbCurrenttopindex.value; }
int rpp() { return dg.rowsperpage; }
bool withinpage(int row) { return row >= 1 && row <= rpp(); }
commentbox* box(int row) {
  if (row < 1 || row >= static_cast<int>(dg.txtComment.size())) return nullptr;
  return &dg.txtComment[static_cast<std::size_t>(row)];
}
// Reads entry 131 of the CAD parameter lines from position 41, as "r,g,b" or as a colour name.
// "255,128,0" gives 255 + 256 * 128 + 0 = 33023, the same value ORANGE has in the table. The
// result 0 means no colour of its own, so BLACK also leaves commentboxgeometry with the grid's
// text colour.
std::int32_t commenttextcolour() {
  auto& lines = settings::prefscreenhooks.cadparmslines();
  if (lines.size() <= 131) return 0;
  const std::string v = core::trimvariant(core::mid(lines[131], 41));
  if (v.empty()) return 0;
  std::vector<std::string> parts(1);
  for (char ch : v) {
    if (ch == ',') parts.emplace_back();
    else parts.back() += ch;
  }
  if (parts.size() == 3)
    return static_cast<std::int32_t>(core::val(parts[0])) + 256 * static_cast<std::int32_t>(core::val(parts[1])) +
           65536 * static_cast<std::int32_t>(core::val(parts[2]));
  static const std::pair<const char*, std::int32_t> names[] = {
      {"GREEN", 0x00FF00}, {"PURPLE", 0x800080}, {"BLUE", 0xFF0000}, {"ORANGE", 0x0080FF}, {"YELLOW", 0x00FFFF},
      {"BROWN", 0x2A2AA5}, {"RED", 0x0000FF}, {"BLACK", 0}, {"WHITE", 0xFFFFFF}};
  for (const auto& [name, c] : names)
    if (core::sametextignorecase(v, name)) return c;
  return 0;
}

// Notes the call number of an edited comment's line for the callout redo.
void notecallno(int index) {
  // Noting the call number clears the flag, so the lost-focus handler does not note it again. A
  // line without a call number leaves the flag set.
  if (!ag.commentchanged) return;
  const auto* l = lineat(indexofgridrow(index));
  if (l && l->callno > 0) {
    dg.editedcallno = l->callno;
    ag.commentchanged = 0;
  }
}

// An edit pending in the box is stored before a key takes the cursor to another page; the
// lost-focus step that follows then has nothing left to store.
void storebeforeleaving(int index) {
  if (withinpage(index) && ag.commentchanged) aroweditedperformallchanges(indexofgridrow(index), -1);
  // The first flag tells txtComment_LostFocus that nothing is left to store, the second that the
  // key itself places the cursor.
  ag.commentleftbykey = -1;
  ag.commentkeymoved = -1;
}

}  // namespace

commentgeometry commentboxgeometry(int k) {
  commentgeometry gm;
  gm.top = dg.gridrect.top + 21 + k * 1440.0 * 4.94 / 25.0;
  // The two corrections add up: rows 30 to 39 sit 5 twips lower, rows from 40 on 15 twips lower.
  if (k > 29) gm.top += 5;
  if (k > 39) gm.top += 10;
  gm.left = dg.gridrect.left + (settings::gs.parmsline600 ? 2.72 : 3.33) * 1440;
  gm.height = 1440 * 4.57 / 25;
  gm.width = 4.7 * 1440;
  auto& g = dg.zgrid;
  // Both colours start from the active cell or the grid, not from row k, so the background matches
  // while row k is the active row.
  gm.backcolor = g.cellbackcolor(g.activerow(), g.activecol());
  gm.forecolor = gridtextcolor();
  const std::int32_t c = commenttextcolour();
  if (c > 0) gm.forecolor = c;
  gm.enabled = !settings::gs.isviewonly;
  return gm;
}

void Settxtcomment(int k) {
  auto* b = box(k);
  if (!b) return;
  b->visible = true;
  b->row = k;
  auto& g = dg.zgrid;
  g.setcellforecolor(g.activerow(), g.activecol(), gridtextcolor());
}

void Savecommentexpanded(int k) {
  auto* b = box(k);
  const int i = indexofgridrow(k);
  auto* l = lineat(i);
  if (!b || !l) return;
  std::string s = core::trimrightnulsandblanks(b->text);
  const std::string shown = core::trimrightnulsandblanks(Shorthandmaybe(l->commentexpanded));
  if (iscommentline(*l) && s == shown) {
    arraylinetogridrow(i);  // unchanged: the stored text (with its markers) stays as it is
    return;
  }
  lines::clearlinebardata(*l);
  l->code = core::padright("C", 4);
  // Expansion comes before the cut to 50 characters, so the tail of a long expanded text is
  // dropped. Without a backslash the text is stored as typed, fractions included.
  if (settings::gs.parmsline56 && s.find('\\') != std::string::npos) s = Shorthandmaybe(s);
  l->commentexpanded = core::padright(core::left(s, 50), 50);
  arraylinetogridrow(i);
}

std::string Shorthandmaybe(const std::string& text) {
  std::string s = text;
  if (settings::gs.parmsline56 && s.find('\\') != std::string::npos) {
    // \1 to \9 take the parameter texts 57 to 65. One digit is read, so \12 becomes text 1
    // followed by "2". The loop runs upward, so a \5 inside text 1 is expanded too, but a \1
    // inside text 5 is not.
    for (int n = 1; n <= 9; ++n) s = core::replaceall(s, "\\" + std::to_string(n), settings::parmstext(56 + n));
  }
  return actionhooks.fractionstocadcodes(s);
}

void txtComment_Change(int) { ag.commentchanged = -1; }

void txtComment_Click(int index) {
  dg.currentgridrow = index;
  dg.zgrid.setactivecell(index, dg.zgrid.activecol());
}

void txtComment_GotFocus(int index) {
  // The flags describe one visit to one box; a value left from the previous box would make the
  // lost-focus handler skip a store or a move.
  ag.commentchanged = 0;
  ag.commentleftbykey = 0;
  ag.commentkeymoved = 0;
  ag.activecontrol = "txtComment";
  ag.focusedcomment = index;
}

void txtComment_KeyDown(int index, int& key, int) {
  auto& g = dg.zgrid;
  const int left = Leftmostcolpermode();
  if (key == k::enter) key = k::down;
  switch (key) {
    case k::down: {
      gridtakesfocus();
      key = 0;
      ag.lastkeycode = 0;
      ag.commentleftbykey = -1;
      const int i = indexofgridrow(index);
      if (withinpage(index)) aroweditedperformallchanges(i, -1);
      notecallno(index);
      if (index != rpp() || i == dg.n()) {
        zactivaterowcol(g.activerow() + 1, left);
        ag.commentkeymoved = -1;
      }
      return;
    }
    case k::up: {
      gridtakesfocus();
      // The index is taken before the cursor moves, since the same grid row may show another line
      // afterwards.
      const int i = indexofgridrow(g.activerow());
      if (g.activerow() == 1) {
        // Stored now: the move below shows the page above, where this row is another line.
        aroweditedperformallchanges(i, -1);
        ag.commentleftbykey = -1;
      }
      ag.commentkeymoved = -1;
      key = 0;
      ag.lastkeycode = 0;
      if (withinpage(g.activerow())) {
        notecallno(index);
        zactivateindex(i - 1, left);
      }
      return;
    }
    case k::home:
    case k::end: {
      // The first press goes to the first or last row of the page, a second press in a row to the
      // first or last page. Typing a character in between resets lastkeycode and breaks the pair.
      const bool twice = ag.lastkeycode == key;
      storebeforeleaving(index);
      gridtakesfocus();
      if (twice) showgridpageofindex(key == k::home ? 1 : dg.n());
      notecallno(index);
      zactivaterowcol(key == k::home ? 1 : rpp(), left);
      ag.lastkeycode = key;
      key = 0;
      return;
    }
    case k::pagedown:
    case k::pageup: {
      storebeforeleaving(index);
      gridtakesfocus();
      ag.lastkeycode = key;
      const bool down = key == k::pagedown;
      key = 0;
      const int t = top();
      if (down) {
        if (dg.n() > t + rpp() - 1) {
          dg.vsbCurrenttopindex.setvalue(t + rpp());
          notecallno(index);
          zactivaterowcol(1, left);
        }
      } else {
        if (t > rpp()) showgridpageofindex(t - rpp());
        notecallno(index);
        zactivaterowcol(1, left);
      }
      return;
    }
    default: return;
  }
}

void txtComment_KeyPress(int index, int& ascii) {
  ag.lastkeycode = 0;
  if (ascii == 13) {
    ascii = 0;
    return;
  }
  // With this setting on, plus works as a key that stores the comment and goes down a row, so it
  // cannot be typed into the text.
  if (ascii == '+' && settings::gs.parmsline147) {
    ascii = 0;
    storebeforeleaving(index);
    gridtakesfocus();
    zactivaterowcol(dg.zgrid.activerow() + 1, Leftmostcolpermode());
  }
}

void txtComment_LostFocus(int index) {
  if (ag.commentchanged) {
    const auto* l = lineat(indexofgridrow(index));
    if (l && l->callno > 0) dg.editedcallno = l->callno;
  }
  // The flag is copied and cleared at once, so it cannot suppress the move of a later visit.
  const bool keymoved = ag.commentkeymoved != 0;
  ag.commentkeymoved = 0;
  if (ag.commentleftbykey) {
    ag.commentleftbykey = 0;
  } else if (withinpage(index)) {
    aroweditedperformallchanges(indexofgridrow(index), -1);
  }
  if (ag.activecontrol == "txtComment" && ag.focusedcomment == index) gridtakesfocus();
  // When no key chose a target, leaving the box leads on to the next line, unless the cursor is
  // already on the row below.
  if (!keymoved && dg.zgrid.activerow() != index + 1) zactivateindex(indexofgridrow(index) + 1, Leftmostcolpermode());
}

void zordertext(bool tofront) {
  for (std::size_t i = 1; i < dg.txtComment.size(); ++i)
    if (dg.txtComment[i].visible) dg.txtComment[i].zorder = tofront ? 1 : -1;
}

}  // namespace detailing
