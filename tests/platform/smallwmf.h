#pragma once
// A small placeable Windows metafile written by the tests: a frame of width x height units
// (1440 to the inch) wholly filled by one rectangle of the colour given (0x00BBGGRR), drawn
// without an outline. Stretched to any box it colours the whole box.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace smallwmf {

inline void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
inline void put32(std::string& s, std::int64_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline std::string record(int function, std::initializer_list<int> params) {
  std::string s;
  put32(s, static_cast<std::int64_t>(3 + params.size()));
  put16(s, function);
  for (int p : params) put16(s, p);
  return s;
}

inline std::string filled(int width, int height, std::uint32_t colour) {
  std::string body;
  body += record(0x020B, {0, 0});                 // window origin
  body += record(0x020C, {height, width});        // window extent
  body += record(0x02FA, {5, 0, 0, 0, 0});        // pen: none
  body += record(0x012D, {0});
  body += record(0x02FC, {0, static_cast<int>(colour & 0xffff), static_cast<int>(colour >> 16), 0});  // brush
  body += record(0x012D, {1});
  body += record(0x041B, {height, width, 0, 0});  // rectangle: bottom, right, top, left
  body += record(0, {});
  std::string header;
  put16(header, 1);
  put16(header, 9);
  put16(header, 0x300);
  put32(header, static_cast<std::int64_t>((18 + body.size()) / 2));
  put16(header, 2);
  put32(header, 8);
  put16(header, 0);
  std::string placeable;
  put32(placeable, 0x9AC6CDD7);
  put16(placeable, 0);
  for (int v : {0, 0, width, height, 1440}) put16(placeable, v);
  put32(placeable, 0);
  put16(placeable, 0);
  return placeable + header + body;
}

}  // namespace smallwmf
