/*
 * Measures text in three typefaces. A font name is matched to a face, face and style pick one of
 * twelve cache slots, and a slot is filled on first use from the provider or, failing that, from
 * the built-in tables. Widths, ascents and line heights are the slot's one-point figures times the
 * size. Installing a provider empties the slots and raises the generation count, so code that
 * keeps a reference to metrics has to compare the count before using it again.
 */
#include "printing/metrics.h"

#include <map>
#include <memory>
#include <mutex>

#include "core/text.h"

namespace printing {

namespace detail {
struct facetable {
  int unitsperem, ascent, descent;
  unsigned short advance[256];
};
extern const facetable facetables[12];
}  // namespace detail

namespace {

faceprovider& provider() {
  static faceprovider p;
  return p;
}

struct facecache {
  std::array<std::unique_ptr<facemetrics>, 12> faces;  // face x bold x italic
};
facecache& cache() {
  static facecache c;
  return c;
}

// The built-in tables of the installed faces (facetables.cpp, generated).
void tablemetrics(std::size_t index, facemetrics& m) {
  const detail::facetable& t = detail::facetables[index];
  // Font units become sizes at 1 point: an advance of 1024 with 2048 units per em is 0.5, or 5
  // points wide at size 10.
  for (std::size_t c = 0; c < 256; ++c) m.advance[c] = static_cast<double>(t.advance[c]) / t.unitsperem;
  m.ascent = static_cast<double>(t.ascent) / t.unitsperem;
  m.descent = static_cast<double>(t.descent) / t.unitsperem;
}

}  // namespace

fontface facefor(const std::string& fontname) {
  std::string n = core::trimvariant(fontname);
  for (char& c : n) c = static_cast<char>(core::upperbytes()[static_cast<unsigned char>(c)]);
  if (n.find("COURIER") != std::string::npos || n.find("MONO") != std::string::npos ||
      n.find("CONSOL") != std::string::npos || n.find("LINEPRINTER") != std::string::npos)
    return fontface::mono;
  // A name with both words, such as "MS Sans Serif", counts as sans.
  if (n.find("ROMAN") != std::string::npos || n.find("TIMES") != std::string::npos ||
      n.find("SERIF") != std::string::npos)
    return n.find("SANS") != std::string::npos ? fontface::sans : fontface::serif;
  return fontface::sans;
}

const char* familyname(fontface face) {
  switch (face) {
    case fontface::mono: return "Liberation Mono";
    case fontface::serif: return "Liberation Serif";
    default: return "Liberation Sans";
  }
}

namespace {
std::uint32_t facedrops = 0;
}

void setfaceprovider(faceprovider p) {
  provider() = std::move(p);
  for (auto& f : cache().faces) f.reset();
  ++facedrops;
}

std::uint32_t facegeneration() { return facedrops; }

bool hasfaceprovider() { return static_cast<bool>(provider()); }

const facemetrics& metricsfor(fontface face, bool bold, bool italic) {
  // Four styles per face: serif is 2, so serif bold italic is 8 + 2 + 1 = 11, the last slot. The
  // built-in tables are read with the same index and must keep this order.
  const std::size_t index = static_cast<std::size_t>(face) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
  auto& slot = cache().faces[index];
  if (!slot) {
    auto m = std::make_unique<facemetrics>();
    // A provider that fails may have filled part of the metrics, so they are reset before the
    // table is loaded.
    if (!provider() || !provider()(face, bold, italic, *m)) {
      *m = facemetrics{};
      tablemetrics(index, *m);
    }
    slot = std::move(m);
  }
  return *slot;
}

namespace {
// Printouts measure thousands of texts in one font in a row, and the renderers draw them so:
// remember the last name's face rather than read the name again for every text.
fontface cachedface(const std::string& fontname) {
  // A name's face does not depend on the provider, so setfaceprovider can leave this memory alone.
  static std::string lastname = "\x01";
  static fontface lastface = fontface::sans;
  if (fontname != lastname) {
    lastface = facefor(fontname);
    lastname = fontname;
  }
  return lastface;
}
}  // namespace

const facemetrics& metricsfor(const std::string& fontname, bool bold, bool italic) {
  return metricsfor(cachedface(fontname), bold, italic);
}

double textwidthpoints(const std::string& fontname, double points, bool bold, bool italic,
                       std::string_view text) {
  return textwidthpoints(metricsfor(cachedface(fontname), bold, italic), points, text);
}

double ascentpoints(const std::string& fontname, double points, bool bold, bool italic) {
  return metricsfor(cachedface(fontname), bold, italic).ascent * points;
}

double lineheightpoints(const std::string& fontname, double points, bool bold, bool italic) {
  return lineheightpoints(metricsfor(cachedface(fontname), bold, italic), points);
}

}  // namespace printing
