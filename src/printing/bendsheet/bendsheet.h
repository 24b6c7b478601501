#pragma once
// The bend types sheet: the bend-type pictures in a grid of captioned cells, printed as a sheet
// of its own from the setup menu (all bend types or those of a prefix, sorted by family) or
// appended by a release printout to its open document (the bend types of its lines, with a
// release heading). The form state below is what the Qt form shows and edits; the routines run
// without a screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/basic.h"
#include "platform/pictures.h"
#include "platform/seam.h"

namespace printing {

using core::flag;

struct bendtypesformstate {
  std::string subset = "ALL";     // txtSubset
  std::string folder, pattern;    // File1's folder and pattern
  std::vector<std::string> files; // File1's names, in list order
  std::string label2 = "Type: ";  // Label2
  bool labelsvisible = true;      // Label1, Label2, Label3
  std::string caption = "Bendtypes";
  flag activated = 0;             // the first activation in a release printout happened
  std::shared_ptr<const platform::picture> preview;  // Picture1
  bool unloaded = false;          // the form asked to close
};
inline bendtypesformstate btf;
inline std::string pickedbendtype;

struct bendsheethookset {
  // The points (twips from the picture's top left, every step twips) where a picture shown at
  // its own size in a 3615 x 1815 twips box differs from its background (Qt: the bend types
  // form's install). Nothing to give: the picture is drawn whole.
  platform::seam<std::optional<std::vector<std::pair<int, int>>>(const platform::picture&, int step)> dotpattern{
      "printing::bendsheethooks.dotpattern"};
};
inline bendsheethookset bendsheethooks;

void resetbendsheet();

// The family key the sheet of all bend types is sorted by.
std::string bendsheetsortkey(const std::string& filename);

// --- the form ---
void bendtypesformload();
void bendtypesformactivate();
void resetfile1(bool printing);
void bendtypessubsetchanged(const std::string& text);
void bendtypesfileclicked(const std::string& name);
void cmdPrintbendtypes_Click();
// Lays the sheet out over the pictures named (index 0 unused); false when the user declined
// the print count question (the form then stays open).
bool Printbendtypes(std::vector<std::string> filelist);

// The release printout's sheet of its lines' bend types (bendtypeslist), into its document.
void printreleasebendsheet();

}  // namespace printing
