/*
 * Settles the look of drawn text and entities: height, width factor, style, colour and layer.
 * Drawing settings 1 and 2 hold the height and width factor as text; the prompting and the silent
 * route both fill them and then push the height into the active text style. Switching to the
 * preference style carries that height over, so the two can run in either order. Colouring an
 * entity ends by giving it its layer, and changes to the drawing mark it modified.
 */
#include "cad/drawing/cadstyle.h"

#include <cstdio>
#include <cstdlib>

#include "cad/drawing/cadprefs.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

const std::string crlf = "\r\n";

std::string& dwgsetting(int n) { return detailing::dg.dwgsettings[static_cast<std::size_t>(n)]; }

// A single-precision setting as text: its seven significant digits, as it was typed (0.8, not
// the binary neighbour 0.800000011920929).
std::string numbertext(float x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(x));
  return core::numtext(std::strtod(buf, nullptr));
}

}  // namespace

void asktextheightwidth(flag skipprompts, flag allowcancel, flag& cancelled) {
  // Only the local copy of the flag changes; a view-only session takes the defaults without
  // prompting.
  if (settings::gs.isviewonly) skipprompts = core::flagtrue;
  // With prompts skipped the default replaces even a valid height; otherwise only a blank, zero or
  // negative one is replaced.
  if (skipprompts || core::isblanktext(dwgsetting(1)) || core::val(dwgsetting(1)) <= 0)
    dwgsetting(1) = numbertext(defaulttextheight());
  if (!skipprompts) {
    const std::string example = settings::gs.isimperiallengths ? "Example, for 4 inches tall letters, enter: 4"
                                                               : "Example, for 100 mm tall letters, enter: 100";
    for (;;) {
      const std::string answer = platform::inputbox("Enter the Text Height: " + crlf + crlf + example,
                                                    "Drawing Settings - Text Height", dwgsetting(1));
      // A blank answer counts as cancelling here, and the return leaves the style's height and the
      // width factor untouched. Without allowcancel, a blank answer keeps the height shown.
      if (allowcancel && core::val(dwgsetting(1)) > 0 && core::isblanktext(answer)) {
        cancelled = core::flagtrue;
        return;
      }
      // Inch marks are dropped, so 4" is kept as 4. The answer is stored before it is checked, so
      // a rejected one reappears as the next prompt's default.
      if (!core::isblanktext(answer)) dwgsetting(1) = core::replaceall(answer, "\"", "");
      if (core::val(dwgsetting(1)) > 0) break;
      core::playerrorsound();
    }
  }
  cadapplytextheight();
  if (skipprompts || core::isblanktext(dwgsetting(2))) dwgsetting(2) = numbertext(cg.cadtextwidthfactor);
  if (skipprompts) return;
  const std::string prompt = crlf + crlf + "The Text Width Scale Factor determines the" + crlf + crlf +
                             "relative width of your characters;" + crlf + crlf +
                             "suggested range is from .5 (narrower) to 1.5 (wider)." + crlf + crlf + crlf +
                             "Enter the Text Width Scale Factor: ";
  for (;;) {
    const std::string answer =
        core::trimvariant(platform::inputbox(prompt, "Drawing Settings - Text Width Scale Factor", dwgsetting(2)));
    if (!core::isblanktext(answer)) dwgsetting(2) = answer;
    // Setting and preference are both updated before the range check, so they hold a rejected
    // value such as 5 until the next answer. The accepted range, 0.2 to 4, is wider than the
    // suggested one, and a blank answer retests the value already held.
    cg.cadtextwidthfactor = static_cast<float>(core::val(dwgsetting(2)));
    if (!(cg.cadtextwidthfactor < 0.2f || cg.cadtextwidthfactor > 4.0f)) return;
    core::playerrorsound();
  }
}

void cadsettextheightwidth(float height) {
  if (height > 0)
    dwgsetting(1) = numbertext(height);
  else if (core::isblanktext(dwgsetting(1)) || core::val(dwgsetting(1)) <= 0)
    dwgsetting(1) = numbertext(defaulttextheight());
  cadapplytextheight();
  // Setting 2 is overwritten from the preference factor, whatever it held before.
  dwgsetting(2) = numbertext(cg.cadtextwidthfactor);
}

void cadapplytextheight() {
  platform::cad::document* d = activedocument();
  if (!d) return;
  if (platform::cad::textstyle* s = d->style(d->activestyle)) {
    s->height = core::val(dwgsetting(1));
    d->modified = true;
  }
}

void cadapplytextheightwrap() { cadapplytextheight(); }

void cadensuretextstyle() {
  if (core::isblanktext(cg.cadtextstyle)) return;
  platform::cad::document* d = activedocument();
  if (!d) return;
  platform::cad::textstyle* found = nullptr;
  for (auto& s : d->textstyles)
    if (core::sametextignorecase(s.name, cg.cadtextstyle)) {
      found = &s;
      break;
    }
  const std::string name = core::trimvariant(cg.cadtextstyle);
  if (!found) {
    // A name the drawing refuses leaves the previous active style in force.
    if (!platform::cad::document::validtablename(name)) return;
    found = &d->addstyle(name);
  }
  // Read before the active style is switched, so the height in force carries over to the
  // preference style. If that style is already active, it gets its own height back.
  double height = 0;
  if (const platform::cad::textstyle* active = d->style(d->activestyle)) height = active->height;
  found->font = cg.cadtextfont;
  found->height = height;
  found->lastheight = height;
  found->widthfactor = 1.0;
  // The search ignores case, so the style found may be spelled differently; on IntelliCAD it takes
  // the preference's spelling.
  if (cg.isintellicadhost) found->name = name;
  d->activestyle = found->name;
  d->modified = true;
}

void cadsetentitycolor(entity* e, std::int32_t kind) {
  if (!e) return;
  // Zero means no colour is set for the kind, and the entity then keeps its own.
  std::int32_t colour = 0;
  if (kind == 1) colour = cg.cadcolour1;
  else if (kind == 3) colour = cg.cadcolour3;
  else if (kind == 2) {
    colour = cg.cadcolour2;
    if (!core::isblanktext(cadcoatingcode)) {
      const std::string code = core::ucase(core::trimvariant(cadcoatingcode));
      // Code B keeps the plain callout colour, E takes the epoxy colour, and another non-blank
      // code takes the coated colour. An override of 0 falls back to the callout colour.
      if (code == "B") {
      } else if (code == "E") {
        if (cg.cadepoxytextcolour > 0) colour = cg.cadepoxytextcolour;
      } else if (cg.cadcoatedtextcolour > 0) {
        colour = cg.cadcoatedtextcolour;
      }
    }
  }
  if (colour > 0) {
    e->color = colour;
    if (platform::cad::document* d = activedocument()) d->modified = true;
  }
  cadsetlayer(e, kind);
}

void cadsetlayer(entity* e, std::int32_t kind) {
  if (!e || kind == 0) return;
  std::string name;
  if (kind == 1) name = cg.cadlayer1;
  else if (kind == 2) name = cg.cadlayer2;
  else if (kind == 3) name = cg.cadlayer3;
  name = core::trimvariant(name);
  if (core::isblanktext(name)) return;
  platform::cad::document* d = activedocument();
  platform::cad::layer* l = d ? d->findlayer(name) : nullptr;
  if (!l && d && platform::cad::document::validtablename(name)) l = &d->addlayer(name);
  // On failure the entity stays on the layer it had, and the user is told which name could not be
  // added.
  if (!l) {
    const std::string text =
        std::string(cg.isintellicadhost ? "Unable to add IntelliCAD drawing layer " : "Unable to add AutoCAD drawing layer ") +
        name;
    platform::msgbox(text, platform::exclamation, text);
    return;
  }
  // A layer can only have come from an open drawing, so d is not null here. The layer's stored
  // spelling is used, not the preference's.
  e->layer = l->name;
  d->modified = true;
}

}  // namespace cad
