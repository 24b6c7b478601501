#pragma once
// Pictures of printed pages and screens: Windows bitmaps (.BMP) and Windows metafiles (.WMF).
// Loading checks the file's structure against its length (logos and bend pictures come from
// shared folders), so a damaged file is refused instead of being drawn wrongly; the renderers
// then decode the checked bytes (the page renderer, the metafile player platform/qt/wmfplayer.h).
// Nothing here uses Qt.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The largest side a picture may have, in pixels or metafile units: the largest paper (17
// inches) at 600 dots per inch.
constexpr std::int32_t picturemaxside = 17 * 600;

struct wmfrecord {
  std::uint16_t function = 0;
  std::vector<std::int16_t> params;  // the record's parameter words
};

struct picture {
  enum kindtype : std::uint8_t { bmp, wmf } kind = bmp;
  std::string bytes;              // the file as read (bitmaps; the renderer decodes it)
  std::int32_t pixelwidth = 0, pixelheight = 0;
  double ownwidth = 0, ownheight = 0;  // inches: its own size when drawn without a size
  // Metafiles: the logical frame of the placeable header and its records, each checked
  // against the file's length.
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  std::uint16_t unitsperinch = 1440;
  std::vector<wmfrecord> records;
};

// The picture in the bytes, by its content (a bitmap starts "BM", a placeable metafile with its
// key); null when it is neither, damaged, or larger than picturemaxside.
std::shared_ptr<const picture> decodepicture(const std::string& bytes);
// Reads exactly the path given (a program path, drive letter and all); null when it is missing
// or cannot be decoded.
std::shared_ptr<const picture> loadpicture(const std::string& winpath);

}  // namespace platform
