#pragma once
// The link from a drawn entity back to its bar line or callout: a text under the application
// name "TrilkCAD" in the entity's extended data, and a record in the release's link table
// (`ca.calloutlinks`, the .DEE file). Library marks ("HANDLE = ... - LIB = ...") travel in the
// same extended data.
#include <string>

#include "cad/drawing/cadentities.h"

namespace cad {

inline const std::string cadappname = "TrilkCAD";

// Appends the link text to the entity's extended data and records it in the link table; a link
// text whose number is 0 (empty, zero, not a number) links nothing.
void cadlinkentity(entity* e, const std::string& linktext, flag textflag);
// The three uses: link (linkmode set), library mark (both modes off, the library drawing's
// name given) and removal of every library mark (removemode set).
void cadentityxdata(entity* e, const std::string& linktext, flag textflag, flag linkmode, flag removemode,
                    const std::string& libraryname);
// The last link text and the last library mark of the entity; both empty when it has none.
void cadreadcalloutxdata(const entity* e, std::string& othertext, std::string& handletext);

}  // namespace cad
