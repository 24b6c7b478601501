#pragma once
// Text measuring shared by the page model and the renderers, so a right-aligned or centred text
// ends on paper where the layout put it. Font names of the printouts map to three installed
// faces (Liberation Sans, Mono, Serif; the first two are metric-compatible with Arial and Courier
// New). Advances are design metrics with kerning off, which is how the renderers draw, so a
// text's width is the sum of its characters' advances times the point size.
//
// The advances come from tables generated from the font files (scripts/gen-facetables.py); a
// test checks them against Qt's own metrics. A face provider may replace them (tests).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace printing {

enum class fontface : std::uint8_t { sans, mono, serif };

// "Arial", "Courier", "Courier New", "roman-8", ... to the face that prints them; unknown names
// print in the sans face.
fontface facefor(const std::string& fontname);
// The installed family of a face: "Liberation Sans", "Liberation Mono", "Liberation Serif".
const char* familyname(fontface face);

// One face in one style at a size of 1 point: advance of every Windows-1252 byte, ascent and
// descent, all in points.
struct facemetrics {
  std::array<double, 256> advance{};
  double ascent = 0.9, descent = 0.2;
};

// Fills the metrics of the face in that style; false when it cannot (the fallback is used).
using faceprovider = std::function<bool(fontface, bool bold, bool italic, facemetrics&)>;
// Installs the provider and drops every cached face.
void setfaceprovider(faceprovider provider);
// Counts the drops of the cached faces: a reference to a face's metrics kept from before is
// gone once the count has moved.
std::uint32_t facegeneration();
bool hasfaceprovider();

// The cached metrics of a face and style.
const facemetrics& metricsfor(fontface face, bool bold, bool italic);
// The same for a font name (the face that prints it).
const facemetrics& metricsfor(const std::string& fontname, bool bold, bool italic);
// Printed width of a Windows-1252 text in points at that size, from the face's metrics.
inline double textwidthpoints(const facemetrics& m, double points, std::string_view text) {
  double w = 0;
  for (unsigned char c : text) w += m.advance[c];
  return w * points;
}
// Line height in points at that size, from the face's metrics.
inline double lineheightpoints(const facemetrics& m, double points) { return (m.ascent + m.descent) * points; }

// Printed width of a Windows-1252 text, in points, at that size.
double textwidthpoints(const std::string& fontname, double points, bool bold, bool italic,
                       std::string_view text);
inline double textwidthtwips(const std::string& fontname, double points, bool bold, bool italic,
                             std::string_view text) {
  return textwidthpoints(fontname, points, bold, italic, text) * 20;
}
// Distance from the top of a text's line to its baseline, in points.
double ascentpoints(const std::string& fontname, double points, bool bold, bool italic);
// Height of a line of that font (ascent plus descent), in points.
double lineheightpoints(const std::string& fontname, double points, bool bold, bool italic);

}  // namespace printing
