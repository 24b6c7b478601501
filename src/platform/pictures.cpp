/*
 * Turns the bytes of a BMP or WMF file into a checked picture, or null when its structure does not
 * fit its length. decodepicture chooses the decoder by the first two bytes; loadpicture reads the
 * file and hands its bytes on. A bitmap keeps its raw bytes once header, palette and pixel sizes
 * have been checked, while a metafile is taken apart into records. Both decoders also work out the
 * size in inches and in pixels.
 */
#include "platform/pictures.h"

#include <cstdlib>

#include "platform/files.h"

namespace platform {

namespace {

// Little-endian. The caller must have checked that at + 3 lies inside b. Each byte goes through
// unsigned char first, since a negative char would spread its sign into the upper bits.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}
std::int16_t s16(const std::string& b, std::size_t at) { return static_cast<std::int16_t>(u16(b, at)); }
std::int32_t s32(const std::string& b, std::size_t at) { return static_cast<std::int32_t>(u32(b, at)); }

std::shared_ptr<const picture> decodebmp(const std::string& b) {
  const std::size_t n = b.size();
  if (n < 14 + 12) return nullptr;
  const std::uint32_t dataoffset = u32(b, 10);
  const std::uint32_t headersize = u32(b, 14);
  // n is at least 26 here, so n - 14 cannot wrap. After this test and the one for 40 below, the
  // header fields read lie inside b.
  if (headersize < 12 || headersize > n - 14) return nullptr;
  std::int64_t width = 0, height = 0;
  std::uint16_t planes = 0, bits = 0;
  std::uint32_t compression = 0, colours = 0;
  std::int32_t xppm = 0, yppm = 0;
  if (headersize == 12) {
    width = u16(b, 18);
    height = s16(b, 20);
    planes = u16(b, 22);
    bits = u16(b, 24);
  } else {
    if (headersize < 40) return nullptr;
    width = s32(b, 18);
    height = s32(b, 22);
    planes = u16(b, 26);
    bits = u16(b, 28);
    compression = u32(b, 30);
    xppm = s32(b, 38);
    yppm = s32(b, 42);
    colours = u32(b, 46);
  }
  // A negative height marks a bitmap stored top row first; only its magnitude matters for the
  // checks and the size.
  height = std::llabs(height);
  if (planes != 1 || width <= 0 || height <= 0 || width > picturemaxside || height > picturemaxside)
    return nullptr;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
  // Palette entries lie between the header and the pixels.
  const std::uint64_t entry = headersize == 12 ? 3 : 4;
  std::uint64_t palette = bits <= 8 ? (colours ? colours : (1u << bits)) : colours;
  if (bits <= 8 && palette > (1u << bits)) return nullptr;
  if (compression == 3 || compression == 6) palette = 0;  // bit masks sit in the header or behind it
  const std::uint64_t masks = headersize == 40 && compression == 3 ? 12 : 0;
  // Header, masks and palette must end at or before the pixels: an 8-bit file with a 40-byte
  // header and 256 colours needs a dataoffset of at least 14 + 40 + 1024 = 1078.
  if (14 + headersize + masks + palette * entry > dataoffset || dataoffset >= n) return nullptr;
  // Rows are padded to whole units of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
  // = 8 units, so 32 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  switch (compression) {
    case 0:
    case 3:
    case 6:
      if (dataoffset + stride * static_cast<std::uint64_t>(height) > n) return nullptr;
      break;
    case 1:  // run-length coded: the decoder stops at the end of the data
      if (bits != 8) return nullptr;
      break;
    case 2:
      if (bits != 4) return nullptr;
      break;
    default:
      return nullptr;
  }
  auto p = std::make_shared<picture>();
  p->kind = picture::bmp;
  p->bytes = b;
  p->pixelwidth = static_cast<std::int32_t>(width);
  p->pixelheight = static_cast<std::int32_t>(height);
  // Pixels per metre become dots per inch: 3780 gives about 96, which is also taken when the field
  // is zero or negative.
  const double xdpi = xppm > 0 ? xppm * 0.0254 : 96;
  const double ydpi = yppm > 0 ? yppm * 0.0254 : 96;
  p->ownwidth = static_cast<double>(width) / xdpi;
  p->ownheight = static_cast<double>(height) / ydpi;
  return p;
}

constexpr std::uint32_t placeablekey = 0x9AC6CDD7;

// Walks the records once and copies each into params. The window's origin and extent are noted on
// the way, since a file without the placeable header has its frame from them.
std::shared_ptr<const picture> decodewmf(const std::string& b) {
  const std::size_t n = b.size();
  auto p = std::make_shared<picture>();
  p->kind = picture::wmf;
  std::size_t at = 0;
  bool placeable = false;
  if (n >= 22 && u32(b, 0) == placeablekey) {
    p->left = s16(b, 6);
    p->top = s16(b, 8);
    p->right = s16(b, 10);
    p->bottom = s16(b, 12);
    p->unitsperinch = u16(b, 14);
    placeable = true;
    at = 22;
  }
  if (n < at + 18) return nullptr;
  const std::uint16_t type = u16(b, at), headerwords = u16(b, at + 2);
  if ((type != 1 && type != 2) || headerwords != 9) return nullptr;
  at += 18;
  bool ended = false;
  bool haveorg = false, haveext = false;
  std::int16_t orgx = 0, orgy = 0, extx = 0, exty = 0;
  while (at + 6 <= n) {
    const std::uint32_t words = u32(b, at);
    const std::uint16_t function = u16(b, at + 4);
    // The count is in 16-bit words and includes the record's own head of three. Below 3 the resize
    // would wrap; above the words left, the reads would leave b.
    if (words < 3 || words > (n - at) / 2) return nullptr;
    if (function == 0) {
      ended = true;
      break;
    }
    wmfrecord r;
    r.function = function;
    r.params.resize(words - 3);
    for (std::size_t i = 0; i < r.params.size(); ++i) r.params[i] = s16(b, at + 6 + 2 * i);
    // Both records hold y before x, and a later one replaces an earlier one.
    if (function == 0x020B && r.params.size() >= 2) {
      orgy = r.params[0];
      orgx = r.params[1];
      haveorg = true;
    } else if (function == 0x020C && r.params.size() >= 2) {
      exty = r.params[0];
      extx = r.params[1];
      haveext = true;
    }
    p->records.push_back(std::move(r));
    at += static_cast<std::size_t>(words) * 2;
  }
  if (!ended) return nullptr;  // a file cut short at a record boundary still lacks its end record
  if (!placeable) {
    // Without the placeable header the window gives the frame, in twips.
    if (!haveext) return nullptr;
    p->left = haveorg ? orgx : 0;
    p->top = haveorg ? orgy : 0;
    p->right = static_cast<std::int16_t>(p->left + extx);
    p->bottom = static_cast<std::int16_t>(p->top + exty);
    p->unitsperinch = 1440;
  }
  // Corners may come in either order, so the frame's size is the magnitude of the difference.
  const double w = std::abs(static_cast<int>(p->right) - p->left);
  const double h = std::abs(static_cast<int>(p->bottom) - p->top);
  if (p->unitsperinch == 0 || w == 0 || h == 0) return nullptr;
  p->ownwidth = w / p->unitsperinch;
  p->ownheight = h / p->unitsperinch;
  // The limit is tested at 600 dots per inch: 17 inches give 10200 and still pass.
  if (p->ownwidth * 600 > picturemaxside || p->ownheight * 600 > picturemaxside) return nullptr;
  p->pixelwidth = static_cast<std::int32_t>(p->ownwidth * 96 + 0.5);
  p->pixelheight = static_cast<std::int32_t>(p->ownheight * 96 + 0.5);
  return p;
}

}  // namespace

std::shared_ptr<const picture> decodepicture(const std::string& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decodebmp(bytes);
  return decodewmf(bytes);
}

std::shared_ptr<const picture> loadpicture(const std::string& winpath) {
  std::string bytes;
  if (!platform::readall(winpath, bytes)) return nullptr;
  return decodepicture(bytes);
}

}  // namespace platform
