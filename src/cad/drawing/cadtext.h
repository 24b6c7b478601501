#pragma once
// The text and line primitives: every callout text, label, schedule text and straight line
// the program draws. New entities take the preference text style, width factor, colour and
// layer, are linked to their bar line or callout, and a callout's first text is named in its
// callout record.
#include <cstdint>
#include <string>

#include "cad/drawing/cadentities.h"

namespace cad {

// A text at (x, y); for a callout number within the callout table whose record names no text
// yet, the record gets the text's handle and the offsets of the reference point from it. An
// angle above 0 (radians) turns it about (x, y). A blank text draws nothing.
void cadaddtext(double refx, const double& refy, double x, double y, const std::string& text, double height,
                flag& errorflag, std::int16_t colour, std::int32_t callno, std::string& handle, flag textflag,
                double angle);
void cadaddtextwrap(double refx, const double& refy, double x, double y, const std::string& text, double height,
                    flag& errorflag, std::int16_t colour, std::int32_t callno, std::string& handle);
// A text shown only at its final place; not linked. e receives it (unchanged for a blank text).
void cadaddtextvisible(double x, double y, const std::string& text, double height, std::int16_t colour, entity*& e);
// The width and height of the text's box at that height in the current style and width factor.
void cadmeasuretext(const std::string& text, double height, double& width, double& textheight);
// A line, linked and layered; okflag set only when it was added.
void cadaddline(double x1, double y1, double x2, double y2, flag& okflag, std::int16_t colour, std::int32_t linkno,
                flag textflag, std::int32_t kind);
// The four sides of the axis-parallel rectangle; okflag set only when none failed.
void cadaddrectangle(const double& x1, const double& y1, const double& x2, const double& y2, flag& okflag,
                     std::int16_t colour, std::int32_t linkno, flag textflag, std::int32_t kind);

// The description of the failure of an add when no drawing is open.
inline const std::string nodrawingerror = "No drawing is open in the CAD window.";

}  // namespace cad
