#pragma once
// The callout choices: one callout's settings, carried from the callout checks and the choices
// dialog to the callout text file writer and the placer, and kept as the preset of the next
// callout. Flags are -1 true, 0 false.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "platform/state.h"

namespace cad {

using core::flag;

struct calloutchoicesrecord {
  std::string heading;  // blank: no heading
  flag documentationonly = 0;
  flag drawboxes = 0;
  flag sortlines = 0;
  flag includenotes = 0;
  flag includecommentlines = 0;
  flag includebentbars = 0;
  flag includestraightbars = 0;
  flag includemarklines = 0;
  flag includeweight = 0;
  flag includetimesfield = 0;
  flag includetimesinqty = 0;
  flag selectbendschedlines = 0;
};

struct calloutsettings {
  std::int16_t calloutfirstline = 0;
  std::int16_t calloutlastline = 0;
  std::int16_t calloutlinecount = 0;
  flag calloutimperiallengths = -1;
  std::int16_t calloutformat = 0;  // 1..9; 0 none chosen
  calloutchoicesrecord calloutchoices;
  std::string calloutfvalue;  // "Skip All lines except F ="; "*" the lines without an F value
  flag calloutcancelled = 0;
  flag rangcondensedallowed = 0;
};
inline calloutsettings cs;
inline void resetcalloutsettings() { cs = calloutsettings{}; }
inline const int calloutsettingsreset = platform::registerstatereset(&resetcalloutsettings);

}  // namespace cad
