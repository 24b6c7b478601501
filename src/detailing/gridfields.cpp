// The text each grid slot shows of a bar line, and how typed text is stored back.
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "units/lengths.h"
#include "core/numbers.h"
#include "units/sizes.h"
#include "core/text.h"
#include "detailing/comments.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridscreen.h"
#include "functions/engine/functioncodes.h"
#include "lines/relfield.h"
#include "detailing/screenhooks.h"
#include "materials/materials.h"
#include "data/settingsstate.h"

namespace detailing {

namespace {

std::string upper(const std::string& t) { return core::ucase(core::trimvariant(t)); }
std::string fixed(const std::string& t, std::size_t width) { return core::padright(t, width); }

std::string quantity(std::int32_t v) {
  std::string t = std::to_string(v);
  return core::trimrightnulsandblanks(core::quantitytext(t));
}

std::string lengthtext(std::int32_t v) { return core::formatlengthotherunit(v, dg.lenmodereversed); }

// Halves go to the even neighbour: a typed 2.5 is stored as 2 and 3.5 as 4.
std::int32_t roundedvalue(const std::string& t) {
  return static_cast<std::int32_t>(core::roundhalfeven(core::val(t)));
}

std::string linenumbertext(std::int32_t number) {
  std::string t = std::to_string(number);
  const int every = settings::gs.parmsline125 == 0 ? 22 : settings::gs.parmsline125;
  if (number >= 1 && number <= 9999 && (number - 1) % every == 0) {
    if (number > 999) return ">";
    std::string marked = core::padright(t, 3);
    marked.push_back('>');
    return marked;
  }
  return t;
}

// Rebar sizes of up to four characters get two blanks in front, which keeps them within the six
// that setupgrid allows in slot 16. Fraction sizes and other materials stay as stored.
std::string sizetext(const store::barline& l) {
  std::string s = core::trimvariant(l.szgr);
  if (materials::materialisrebar(s) && !core::isfractionsizename(s)) {
    if (dg.reversesizemode) s = screenhooks.barsizeunitstext(s);
    if (s.size() <= 4) s = "  " + s;
  }
  return s;
}

}  // namespace

bool relmode() { return lines::relmode(); }

std::string relorftext(const store::barline& l) { return lines::relorftext(l); }

bool relorfempty(const store::barline& l) { return lines::relorfempty(l); }

// Writes just the field of the current mode; the other one keeps its value. relindex holds the
// text in encoded form, while fab is cut or padded to two characters.
void setrelorffield(store::barline& l, const std::string& text) {
  if (relmode()) l.relindex = core::encodecharcodes(text);
  else l.fab = fixed(text, 2);
}

// The replacement is case-sensitive, so both spellings of the column name are handled, and both
// become "REL Col".
std::string ftorelcoltext(const std::string& text) {
  if (!relmode()) return text;
  return core::replaceall(core::replaceall(text, "F Col", "REL Col"), "F col", "REL Col");
}

std::string ftorelfieldtext(const std::string& text) { return lines::ftorelfieldtext(text); }

// Ep, X and Rq are tested before the switch because their slots move with the settings. With
// line600, slot 13 is caught by timescolfcn and a times of 1 shows blank; without it, slot 13
// reaches its own case and shows the 1. An index outside the list gives an empty text.
std::string gridcelltextbycolumn(int index, int slot) {
  if (index < 1 || index > dg.n()) return "";
  auto& l = dg.linearray[static_cast<std::size_t>(index)];
  const bool hasfunction = materials::linehasfunctioncode(l);
  std::string t;
  if (slot == Epcolindex()) t = l.ep;
  else if (slot == timescolfcn()) { if (l.times != 1) t = quantity(l.times); }
  else if (slot == reqcolfcn()) { if (l.req != 1) t = quantity(l.req); }
  else switch (slot) {
    case 1: t = relorftext(l); break;
    case 2: t = l.lab; break;
    case 5:
      // A generated line shows the star even if it has a callout number.
      if (isgeneratedline(l)) t.push_back('*');
      else if (l.callno != 0) t = std::to_string(l.callno);
      break;
    case 6:
      if (l.calloutondrawing != 0) t.push_back('X');
      break;
    case 9: t = linenumbertext(l.line); break;
    case 11: {
      std::string c = l.code;
      if (core::isblanktext(c) && settings::gs.parmsline130) c = l.detlabel;
      // Asking for the text changes the line here: a code that begins with NONE is blanked in the
      // line itself, not just in the cell.
      if (core::ucase(core::left(c, 4)) == "NONE") {
        c.clear();
        l.code = fixed("", 4);
      }
      t = c;
      break;
    }
    case 12: t = l.plusminus; break;
    case 13: t = quantity(l.times); break;
    case 15: t = quantity(l.qty); break;
    case 16: t = sizetext(l); break;
    case 18: t = lengthtext(l.taglen); break;
    case 19: t = lengthtext(l.cutlen); break;
    case 20: t = l.mark; break;
    case 21: t = l.typ; break;
    case 23: t = l.comment; break;
    case 37: t = std::to_string(l.lineweightlbs); break;
    case 38: t = l.accunits; break;
    case 39: t = l.qty == 0 ? "" : std::to_string(l.acclbs); break;
    case 40: t = l.accdesc; break;
    case 41: t = l.rccode; break;
    case 42: t = l.k9 == 0 ? "" : std::to_string(l.k9); break;
    default:
      // Slot 25 shows dim 1 and slot 36 dim 12. On a line with a function code these cells stay
      // empty, whatever the line holds.
      if (slot >= 25 && slot <= 36) t = hasfunction ? "" : lengthtext(l.dim[static_cast<std::size_t>(slot - 24)]);
      break;
  }
  return core::trimrightnulsandblanks(t);
}

// Stores by the same slot order as gridcelltextbycolumn, so a new movable column must be added to
// both. The text is passed by reference because a refused R/I entry is cleared for the caller too.
void gridcelltexttobarline(int index, std::string& text, int slot) {
  if (index < 1 || index > dg.n()) return;
  auto& l = dg.linearray[static_cast<std::size_t>(index)];
  const std::string up = upper(text), trimmed = core::trimvariant(text);
  // Works on a copy, so the caller's text stays as typed.
  auto quantityof = [&] {
    std::string q = trimmed;
    return core::quantitytext(q);
  };
  if (slot == Epcolindex()) l.ep = fixed(up, 2);
  else if (slot == timescolfcn()) l.times = core::numtextint16(quantityof());
  else if (slot == reqcolfcn()) l.req = core::numtextint16(quantityof());
  else switch (slot) {
    case 1: setrelorffield(l, up); break;
    case 2: l.lab = fixed(up, 2); break;
    // Slots 5 and 6 show callno and the callout mark, but text stored through them goes to adde
    // and structure. Writing a shown cell back therefore cannot alter the callout.
    case 5: l.adde = fixed(up, 3); break;
    case 6: l.structure = fixed(up, 15); break;
    // The typed text is ignored: a line's number is its place in the list.
    case 9: l.line = index; break;
    case 11: {
      std::string c = text;
      // A backslash marks shorthand, which is expanded first and then cut to the four characters
      // that the code field holds.
      if (c.find('\\') != std::string::npos) c = core::ucase(core::trimvariant(core::left(Shorthandmaybe(c), 4)));
      const std::string cu = upper(c);
      // Text counts as a label only if it is no function abbreviation, the setting is on, and the
      // line is neither a comment nor given Z. The line is tested as it was before this entry, so
      // text typed over an existing function code goes to code. Either way the other field is
      // blanked, and the two are not both filled.
      const bool label = functions::functioncodefromabbreviation(c) == 0 && !materials::linehasfunctioncode(l) &&
                         settings::gs.parmsline130 && !iscommentline(l) && cu != "Z";
      if (label) {
        l.code = fixed("", 4);
        l.detlabel = fixed(cu, 4);
      } else {
        l.code = fixed(cu, 4);
        l.detlabel = fixed("", 4);
      }
      break;
    }
    case 12: l.plusminus = fixed(trimmed, 1); break;
    case 13: l.times = core::numtextint16(quantityof()); break;
    case 15: l.qty = core::numtextint32(quantityof()); break;
    case 16: l.szgr = fixed(up, 12); break;
    case 18: {
      std::string t = trimmed;
      l.taglen = lengthcalcwrap(t);
      break;
    }
    case 19: {
      std::string t = trimmed;
      l.cutlen = lengthcalcwrap(t);
      break;
    }
    case 20: l.mark = fixed(up, 8); break;
    case 21: l.typ = fixed(up, 3); break;
    // Only blanks at the end are dropped; leading blanks and the case of the letters stay, unlike
    // in the fields stored from up.
    case 23: l.comment = fixed(core::trimrightnulsandblanks(Shorthandmaybe(text)), 30); break;
    case 37: l.lineweightlbs = roundedvalue(trimmed); break;
    case 38: l.accunits = fixed(trimmed, 5); break;
    case 39: l.acclbs = roundedvalue(trimmed); break;
    case 40: l.accdesc = fixed(trimmed, 30); break;
    case 41:
      if (up == "R" || up == "I" || up.empty()) {
        l.rccode = fixed(up, 1);
      } else {
        core::playerrorsound();
        text.clear();
        l.rccode = fixed("", 1);
      }
      break;
    case 42: l.k9 = roundedvalue(quantityof()); break;
    default:
      if (slot >= 25 && slot <= 36) {
        std::string t = trimmed;
        l.dim[static_cast<std::size_t>(slot - 24)] = lengthcalcwrap(t);
      }
      break;
  }
}

// Reads a given line by fixed slot numbers: Ep is slot 3, times 7 and req 8, whatever the column
// settings say. Quantities of 1 are written out and lengths ignore the reversed length mode. On
// false the caller's text is left as it was.
bool barlinefieldtext(std::string& text, store::barline& l, int slot) {
  auto tv = [](const std::string& s) { return core::trimvariant(s); };
  const bool est = settings::gs.isestimatingmode != 0;
  switch (slot) {
    case 1: text = tv(l.fab); return true;
    case 2: text = tv(l.lab); return true;
    case 3: text = tv(l.ep); return true;
    case 7: {
      // to_string writes six decimals, so 1.500000 becomes 1.5, and 2.000000 loses its zeros and
      // then the point to give 2.
      if (est) {
        std::string s = std::to_string(l.estmult);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        text = s;
      } else {
        text = std::to_string(l.times);
      }
      return true;
    }
    case 8: text = std::to_string(l.req); return true;
    // A code that is no function code is not returned; such a line gives its label, even a blank
    // one.
    case 11: text = tv(materials::linehasfunctioncode(l) ? l.code : l.detlabel); return true;
    case 13:
      // While estimating, slot 7 gives estmult, so times is had from slot 13. Otherwise slot 7
      // gives times and this slot has no text.
      if (!est) return false;
      text = std::to_string(l.times);
      return true;
    case 15: text = std::to_string(l.qty); return true;
    case 16: text = tv(l.szgr); return true;
    case 18: text = tv(core::formatlength(l.taglen)); return true;
    case 19: text = tv(core::formatlength(l.cutlen)); return true;
    case 20: text = tv(l.mark); return true;
    case 21: text = tv(l.typ); return true;
    case 23: text = tv(l.comment); return true;
    default:
      if (slot >= 25 && slot <= 36) {
        // Unlike the grid cell, this gives the dimension of a function line too.
        text = tv(core::formatlength(l.dim[static_cast<std::size_t>(slot - 24)]));
        return true;
      }
      return false;
  }
}

}  // namespace detailing
