#pragma once
// The pictures of the standard bend types, drawn by the program itself: a new drive has no
// pictures in its bend picture folder, and without them the bend types list is empty and the
// detailing screen shows no shape beside the dimension grid.
//
// A picture is the bar's drawing path (bending/paths/barpath.h) at sample dimensions, fitted
// into a frame 2.7 times as wide as high (the shape of the screen's picture box) with each
// dimension letter beside the middle of its leg, written as a placeable Windows metafile.
#include <string>
#include <vector>

namespace bending {

// The standard bend types a picture is drawn for: the built-in types the path builder draws.
std::vector<std::string> standardpicturetypes();

// The placeable metafile of the bend type's picture; empty when the path builder draws no path
// for the type.
std::string bendpicturemetafile(const std::string& bendtype);

// On a drive whose bend picture folder (the system misc folder's "bendswmf\") holds no picture
// yet: writes the picture of every standard bend type there, named by the type and ".WMF". A
// folder that already holds pictures is left as it is (a site's own pictures, or ones it took
// away, stay so). False when a picture could not be written; the failure is said with its file.
// Called where the pictures are looked for (the picture beside the dimension grid, the bend
// types list), so the few hundred files are written once per drive, when first wanted.
bool writedefaultbendpictures();

}  // namespace bending
