/*
 * Connects the hook for generating varying bars to the calculation function, converting its bool
 * arguments to flags on the way.
 */
#include "detailing/macros/install.h"

#include "detailing/editing/codeqty.h"
#include "detailing/gridstate.h"
#include "functions/varying/varybetween.h"

namespace detailing::macros {

void installvaryingbars() {
  codeqtyhooks.generatevaryingbars = [](bool wholeinch, bool longestfirst, bool evenlyh, std::int16_t& total,
                                        std::int16_t& variance, std::vector<store::barline>& work,
                                        std::int16_t& generated, bool towardsshorter) {
    // The open list goes in by address at each call, so its present vary groups are the ones
    // looked at.
    functions::generatevaryingbars(core::toflag(wholeinch), core::toflag(longestfirst), core::toflag(evenlyh), total,
                                   variance, work, generated, core::toflag(towardsshorter), &dg.linearray);
  };
}

}  // namespace detailing::macros
