// Deleting and blinking the drawn entities of callouts through the release's link table.
#include <string>
#include <vector>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "functions/engine/functioncodes.h"
#include "store/datafile.h"

namespace cad {

namespace {

std::vector<store::barline>& bars() { return detailing::dg.linearray; }

// 0 stands both for a line outside the list and for a line without a callout; callers pass over
// either.
std::int32_t callnoofline(std::int32_t ln) {
  const auto& b = bars();
  if (ln < 1 || static_cast<std::size_t>(ln) >= b.size()) return 0;
  return b[static_cast<std::size_t>(ln)].callno;
}

std::string codeofline(std::int32_t ln) {
  const auto& b = bars();
  if (ln < 1 || static_cast<std::size_t>(ln) >= b.size()) return {};
  return core::ucase(core::trimvariant(b[static_cast<std::size_t>(ln)].code));
}

entity* lookup(const std::string& handle) {
  platform::cad::document* d = activedocument();
  const std::string h = core::trimvariant(handle);
  return d && !h.empty() ? d->byhandle(h) : nullptr;
}

// Function lines whose callouts are a structure with its runs: they blink once.
bool blinksonce(const std::string& code) { return functions::traitsofcode(code).blinksonce; }

}  // namespace

// Walks the whole link table, as nothing here relies on a callout's links standing together. The
// record is needed during the walk to recognise the picked structure, so it is cleared only
// afterwards; clearing it first would lose handle1 and deletetest, and the structure would be
// erased.
void erasecalloutcall(std::int32_t c, flag textcalloutonly, flag alsodeletetextcalloutparameters,
                      flag donotdeletemainstructure, flag donoteraseleader) {
  if (c <= 0) return;
  platform::cad::document* d = activedocument();
  auto& callouts = ca.callouts;
  const bool hasrecord = static_cast<std::size_t>(c) < callouts.size();
  bool deletedany = false;
  for (std::size_t k = 1; k < ca.calloutlinks.size(); ++k) {
    calloutlinkrecord& link = ca.calloutlinks[k];
    if (link.callno != c) continue;
    if (textcalloutonly && !link.textflag) continue;
    // Dropped ahead of the tests below, so a kept structure or leader loses its link too. With
    // textcalloutonly, links that are not texts never get this far and stay.
    link.callno = 0;
    if (core::isblanktext(link.handle)) continue;
    if (donotdeletemainstructure && hasrecord) {
      const calloutrecord& r = callouts[static_cast<std::size_t>(c)];
      // Only the entity named by handle1 is spared, and only when deletetest is set.
      if (r.deletetest && core::sametextignorecase(link.handle, r.handle1)) continue;
    }
    entity* e = lookup(link.handle);
    if (!e) continue;  // erased by the user already: the link is dropped all the same
    if (donoteraseleader && cadentitytype(*e) == cg.entitytypeleader) continue;
    if (d && d->erase(e->handle)) {
      d->modified = true;
      deletedany = true;
    }
  }
  if (hasrecord) {
    // With textcalloutonly alone the record stays whole, so a redo can still start from it. A
    // reset record keeps its slot, so the other call numbers do not shift.
    calloutrecord& r = callouts[static_cast<std::size_t>(c)];
    if (!textcalloutonly)
      r = calloutrecord{};
    else if (alsodeletetextcalloutparameters)
      r.calloutformat = 0;
  }
  if (deletedany) notifysoundmessage("Delete call" + std::to_string(c));
}

void deletecalloutsfromdrawingforlines(std::int32_t startline, std::int32_t endline, flag textcalloutonly,
                                       flag alsodeletetextcalloutparameters, flag donotdeletemainstructure,
                                       flag donoteraseleader) {
  std::int32_t prev = 0;
  for (std::int32_t ln = startline; ln <= endline; ++ln) {
    const std::int32_t c = callnoofline(ln);
    // Only neighbouring repeats are skipped: lines with callouts 5, 5, 7, 5 erase 5, then 7, then
    // 5 again, and that last call finds no qualifying link left.
    if (c > 0 && c != prev)
      erasecalloutcall(c, textcalloutonly, alsodeletetextcalloutparameters, donotdeletemainstructure,
                       donoteraseleader);
    prev = c;
  }
  // The drawing window shows the erase at once, not at its next zoom.
  platform::cad::app().notify();
}

void eraselinelesscallouts() {
  std::vector<bool> carried(ca.callouts.size(), false);
  for (std::size_t i = 1; i < bars().size(); ++i) {
    const std::int32_t c = bars()[i].callno;
    if (c > 0 && static_cast<std::size_t>(c) < carried.size()) carried[static_cast<std::size_t>(c)] = true;
  }
  for (std::size_t c = 1; c < ca.callouts.size(); ++c) {
    const std::int16_t format = ca.callouts[c].calloutformat;
    // Formats outside 1..9, such as a drawn bar's 11, are left alone. The erase below sets the
    // format to 0, so a later call passes the same record over.
    if (carried[c] || format < 1 || format > 9) continue;
    erasecalloutcall(static_cast<std::int32_t>(c), core::flagtrue, core::flagtrue, core::flagtrue, core::flagfalse);
  }
}

// Odd passes hide and even passes show; both pass counts are even, so an undisturbed run ends on a
// showing pass. The waits add up to 6 x 0.35 = 2.1 s, or 0.7 s for 2 passes, so the 5 s limit
// matters only when walking the lines and links is slow.
void blinkcalloutsfromdrawingforlines(std::int32_t startline, std::int32_t endline, flag textcalloutonly) {
  auto& ah = detailing::actionhooks;
  const double deadline = ah.timer() + 5;
  bool deadlinepassed = false;
  ah.hidescreen(true);
  const int passes = blinksonce(codeofline(startline)) ? 2 : 6;
  for (int p = 1; p <= passes; ++p) {
    bool visible = false;
    if (p % 2 == 0) {
      visible = true;
      (void)core::beepunlesssoundsoff();
    }
    bool restart = true;
    while (restart) {
      restart = false;
      for (std::int32_t ln = startline; ln <= endline && !restart; ++ln) {
        const std::int32_t c = callnoofline(ln);
        if (c <= 0) continue;
        bool endpass = false;
        for (std::size_t k = 1; k < ca.calloutlinks.size(); ++k) {
          if (!deadlinepassed && ah.timer() > deadline && p < passes) {
            // Out of time: this becomes the last pass, which shows everything again.
            p = passes;
            visible = true;
            deadlinepassed = true;
            // Starts the lines again from startline; deadlinepassed is already set, so the time
            // test cannot fire a second time.
            restart = true;
            break;
          }
          const calloutlinkrecord& link = ca.calloutlinks[k];
          if (link.callno != c || (textcalloutonly && !link.textflag) || core::isblanktext(link.handle)) continue;
          if (entity* e = lookup(link.handle)) {
            e->visible = visible;
            if (platform::cad::document* d = activedocument()) d->modified = true;
          }
          // A RANG line ends the pass at its first text link: links ahead of it in the table have
          // been switched, later links and lines have not.
          if (codeofline(ln) == "RANG" && link.textflag) {
            endpass = true;
            break;
          }
        }
        if (restart) break;
        if (endpass) break;
        if (deadlinepassed) {
          (void)core::beepunlesssoundsoff();
          break;
        }
      }
    }
    platform::cad::app().notify();
    store::datafilehooks.waitseconds(0.35);
  }
  ah.hidescreen(false);
}

}  // namespace cad
