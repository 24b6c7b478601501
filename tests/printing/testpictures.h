#pragma once
// Small picture files written by the tests: a 24-bit bitmap and a placeable metafile that uses
// every record the player knows.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace testpictures {

inline void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
inline void put32(std::string& s, std::int64_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The DIB part (header and pixels) of a w x h 24-bit bitmap, red left, blue right.
inline std::string dib(int w, int h) {
  std::string s;
  put32(s, 40);
  put32(s, w);
  put32(s, h);
  put16(s, 1);
  put16(s, 24);
  put32(s, 0);
  const int stride = (w * 3 + 3) / 4 * 4;
  put32(s, stride * h);
  put32(s, 3780);
  put32(s, 3780);
  put32(s, 0);
  put32(s, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool left = x < w / 2;
      s += static_cast<char>(left ? 0 : 255);  // blue
      s += static_cast<char>(0);
      s += static_cast<char>(left ? 255 : 0);  // red
    }
    s.append(static_cast<std::size_t>(stride - w * 3), '\0');
  }
  return s;
}

inline std::string bmpfile(int w, int h) {
  const std::string d = dib(w, h);
  std::string s = "BM";
  put32(s, static_cast<std::int64_t>(14 + d.size()));
  put32(s, 0);
  put32(s, 54);
  return s + d;
}

inline std::string record(int function, std::initializer_list<int> params, const std::string& tail = "") {
  std::string s;
  put32(s, static_cast<std::int64_t>(3 + params.size() + tail.size() / 2));
  put16(s, function);
  for (int p : params) put16(s, p);
  return s + tail;
}

// A 2 x 1 inch placeable metafile (1440 units to the inch).
inline std::string wmffile() {
  std::string body;
  body += record(0x020B, {0, 0});          // window origin
  body += record(0x020C, {1440, 2880});    // window extent
  body += record(0x02FA, {0, 20, 0, 0x00FF, 0});  // pen: solid, 20 wide, red
  body += record(0x012D, {0});
  body += record(0x02FC, {0, 0xFF00, 0x0000, 0});  // brush: green
  body += record(0x012D, {1});
  std::string face = "Arial";
  face.resize(32, '\0');
  body += record(0x02FB, {-200, 0, 0, 0, 700, 0, 0, 0, 0}, face);
  body += record(0x012D, {2});
  body += record(0x041B, {700, 1400, 100, 100});   // rectangle: bottom, right, top, left
  body += record(0x0418, {1300, 2800, 800, 1500}); // ellipse
  body += record(0x0325, {3, 100, 1400, 1400, 800, 2800, 1400});
  body += record(0x0324, {3, 1500, 100, 2000, 700, 2500, 100});
  body += record(0x0214, {1420, 0});
  body += record(0x0213, {1420, 2880});
  body += record(0x0209, {0, 0x00FF});
  body += record(0x0521, {3}, std::string("WMF") + '\0' + std::string("\x64\x00\x64\x00", 4));
  body += record(0x0F43, {0x0020, 0x00CC, 0, 4, 8, 0, 0, 400, 800, 900, 100}, dib(8, 4));
  body += record(0x01F0, {0});
  body += record(0, {});
  std::string header;
  put16(header, 1);
  put16(header, 9);
  put16(header, 0x300);
  put32(header, static_cast<std::int64_t>((18 + body.size()) / 2));
  put16(header, 3);
  put32(header, 100);
  put16(header, 0);
  std::string placeable;
  put32(placeable, 0x9AC6CDD7);
  put16(placeable, 0);
  for (int v : {0, 0, 2880, 1440, 1440}) put16(placeable, v);
  put32(placeable, 0);
  put16(placeable, 0);
  return placeable + header + body;
}

}  // namespace testpictures
