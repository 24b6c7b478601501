#pragma once
// Gathering drawing entities into lists: the user's selection with counts by kind and name
// matching, the callout entities inside a rectangle, the combined extents of entities, the
// entity of a handle, the collection numbering of the application and the command-line prompt.
// The working selection set is "SX", emptied before each use.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"

namespace cad {

inline const std::string workingselectionset = "SX";

// Every selection set of the drawing deleted, the last one first (AutoCAD; nothing on IntelliCAD).
void caddeleteselectionsets();
// The user selects on the screen; entities, names and counts continue from what was passed
// (arrays 1-based, element 0 unused; counts 1..11 by kind). A colour above 0 recolours them.
void cadselectbyname(const std::string& name, std::vector<entity*>& entities, std::vector<std::string>& names,
                     std::array<std::int32_t, 12>& counts, std::int32_t& total, std::int32_t& namematches,
                     std::int32_t& blockmatches, std::int32_t colour);
// The selection's count report, as the misc menu shows it.
void cadcountentities(std::string& report, std::int32_t& total, const std::string& name);
// The callout entities of the window whose reference point lies inside it, appended (1-based).
void cadselectcalloutsinarea(const void* unused, std::vector<entity*>& entities, std::int32_t& count, double& x1,
                             double& y1, double& x2, double& y2, flag& anypolyline, flag& includetexts);
// The combined box of the entities (handles); four zeros when none has a box.
void cadentitiesextents(const std::vector<std::string>& handles, double& minx, double& miny, double& maxx,
                        double& maxy);
// The entity of the trimmed handle; e is left as it was for a blank or unknown handle.
void cadentitybyhandle(const std::string& handle, entity*& e);
// A 1-based index in the numbering of the current application's collections.
std::int32_t cadindexbase(std::int32_t i);
// The text on the command line.
void cadprompt(const std::string& text);

}  // namespace cad
