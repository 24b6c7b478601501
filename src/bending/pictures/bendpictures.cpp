#include "bending/pictures/bendpictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>

#include "bending/paths/barpath.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

// The metafile's frame, in its own units (1440 to the inch).
constexpr int framewidth = 2700, frameheight = 1000;
constexpr int margin = 170;       // room for the letters at the frame's edges
constexpr int letterheight = 150;  // the letters' height
constexpr int penwidth = 30;

const char* const fieldletters = "ABCDEFGHKOJR";  // the field array's dimension places 15 to 26

struct point {
  double x = 0, y = 0;
};

struct leg {
  point a, b;
  std::string letter;
};

// A length in the field array's imperial form: a blank, the feet in 3, the inches in 2, the
// quarter digit.
std::string fieldtext(std::int32_t quarters) {
  const std::int32_t feet = quarters / 48, rest = quarters % 48;
  return " " + core::padleft(std::to_string(feet), 3) + core::formatmask(rest / 4, "00") + std::to_string(rest % 4);
}

// The sample length of a letter, quarter inches: hooks and offsets shorter than the legs.
std::int32_t samplelength(char letter) {
  switch (letter) {
    case 'A':
    case 'G':
    case 'H':
    case 'K':
    case 'J':
    case 'O': return 24;
    default: return 48;
  }
}

// The path of the type at its sample dimensions, with the path settings a drawing of the whole
// bar uses in force for the call only.
std::string samplepath(const std::string& type) {
  pathfields fields(pathfieldcount);
  fields[3] = "5";
  fields[14] = " " + type + " ";
  fields[27] = "I";
  const std::string letters = bendtypeletters(type);
  for (int k = 0; k < 12; ++k) {
    const char letter = fieldletters[k];
    if (letters.find(letter) == std::string::npos) continue;
    const std::int16_t n = dimensionletterindex(std::string(1, letter));
    // A count (turns, pitches) is a small whole number; a length a sample length.
    fields[static_cast<std::size_t>(15 + k)] = isnonlengthdimension(type, n) ? fieldtext(3 * 4) : fieldtext(samplelength(letter));
  }
  auto& gs = settings::gs;
  const core::flag saved[] = {gs.parmsline377, gs.parmsline327, gs.parmsline328, gs.parmsline438, gs.parmsline439};
  const core::flag savedimperial = core::savedimperiallengths;
  const std::int16_t savedfieldtexts = bs.isimperialfieldtexts;
  gs.parmsline377 = 0;
  gs.parmsline327 = -1;
  gs.parmsline328 = -1;
  gs.parmsline438 = 0;
  gs.parmsline439 = 0;
  core::savedimperiallengths = core::flagtrue;
  bs.isimperialfieldtexts = -1;
  std::array<std::int32_t, 2> pair{};
  std::string path;
  try {
    path = barpathstring(fields, pair, 0);
  } catch (const std::exception&) {
    path.clear();  // a type whose path cannot be made gets no picture
  }
  gs.parmsline377 = saved[0];
  gs.parmsline327 = saved[1];
  gs.parmsline328 = saved[2];
  gs.parmsline438 = saved[3];
  gs.parmsline439 = saved[4];
  core::savedimperiallengths = savedimperial;
  bs.isimperialfieldtexts = savedfieldtexts;
  return path;
}

// The legs of a segment path: each item's length along the heading, then the turn by its
// angle, counter-clockwise for direction "1".
std::vector<leg> segmentlegs(const std::string& path) {
  std::vector<leg> legs;
  point at;
  double heading = 0;
  for (std::size_t i = 0; i + 11 <= path.size() && path[i] != '<'; i += 11) {
    const std::string item = path.substr(i, 11);
    const double length = core::val(item.substr(1, 5));
    const double angle = core::val(item.substr(6, 3));
    const point next{at.x + length * std::cos(heading), at.y + length * std::sin(heading)};
    legs.push_back({at, next, item[0] == '*' ? std::string() : item.substr(0, 1)});
    at = next;
    const double turn = angle * core::pi / 180;
    heading += item[9] == '2' ? -turn : turn;
  }
  return legs;
}

// The legs of a point list ("x120@y0@z-45@" a leg), z drawn obliquely.
std::vector<leg> pointlegs(const std::string& path) {
  std::vector<leg> legs;
  point at;
  double x = 0, y = 0, z = 0;
  int seen = 0;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = path.find('@', i);
    if (end == std::string::npos) break;
    const std::string item = path.substr(i, end - i);
    i = end + 1;
    if (item.size() < 2) continue;
    const double v = core::val(item.substr(1));
    if (item[0] == 'x') x = v, seen |= 1;
    else if (item[0] == 'y') y = v, seen |= 2;
    else if (item[0] == 'z') z = v, seen |= 4;
    if (seen == 7) {
      const point next{at.x + x + 0.5 * z, at.y + y + 0.35 * z};
      legs.push_back({at, next, ""});
      at = next;
      seen = 0;
      x = y = z = 0;
    }
  }
  return legs;
}

// --- the metafile ---

void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

class metafile {
 public:
  void record(int function, const std::vector<int>& params) {
    put32(body_, static_cast<std::uint32_t>(3 + params.size()));
    put16(body_, function);
    for (int p : params) put16(body_, p);
    largest_ = std::max(largest_, static_cast<std::uint32_t>(3 + params.size()));
  }
  void text(int x, int y, const std::string& t) {
    std::vector<int> params{static_cast<int>(t.size())};
    for (std::size_t i = 0; i < t.size(); i += 2)
      params.push_back(static_cast<unsigned char>(t[i]) | (i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) << 8 : 0));
    params.push_back(y);
    params.push_back(x);
    record(0x0521, params);  // TEXTOUT
  }
  std::string bytes(int objects) {
    record(0x0000, {});  // end of file
    std::string header;
    put16(header, 1);      // in memory
    put16(header, 9);      // header words
    put16(header, 0x300);  // version
    put32(header, static_cast<std::uint32_t>((18 + body_.size()) / 2));
    put16(header, objects);
    put32(header, largest_);
    put16(header, 0);
    // The placeable header: its key, the frame, the units per inch and the check word (the
    // exclusive or of the ten words before it).
    std::string placeable;
    put32(placeable, 0x9AC6CDD7u);
    put16(placeable, 0);
    for (int v : {0, 0, framewidth, frameheight, 1440}) put16(placeable, v);
    put32(placeable, 0);
    int check = 0;
    for (std::size_t i = 0; i + 1 < placeable.size(); i += 2)
      check ^= static_cast<unsigned char>(placeable[i]) | (static_cast<unsigned char>(placeable[i + 1]) << 8);
    put16(placeable, check);
    return placeable + header + body_;
  }

 private:
  std::string body_;
  std::uint32_t largest_ = 0;
};

void reportproblem(const std::string& prompt) {
  platform::msgbox(prompt, platform::okonly + platform::exclamation, "TrilkCAD Bend Pictures");
}

}  // namespace

std::vector<std::string> standardpicturetypes() {
  const auto& types = drawabletypes();
  return {types.begin(), types.end()};
}

std::string bendpicturemetafile(const std::string& bendtype) {
  const std::string type = core::trimvariant(bendtype);
  if (type.empty()) return "";
  const std::string path = samplepath(type);
  if (path.empty()) return "";
  std::vector<leg> legs = path.find('@') != std::string::npos && path.find('<') == std::string::npos &&
                                  (path[0] == 'x' || path[0] == 'y' || path[0] == 'z')
                              ? pointlegs(path)
                              : segmentlegs(path);
  if (legs.empty()) return "";
  // The shape fitted into the frame inside its margin, centred, the y axis turned down.
  double left = legs[0].a.x, right = left, bottom = legs[0].a.y, top = bottom;
  for (const leg& l : legs)
    for (const point& p : {l.a, l.b}) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
  const double width = std::max(right - left, 1e-6), height = std::max(top - bottom, 1e-6);
  const double scale = std::min((framewidth - 2.0 * margin) / width, (frameheight - 2.0 * margin) / height);
  const double offsetx = (framewidth - width * scale) / 2, offsety = (frameheight - height * scale) / 2;
  auto place = [&](const point& p) {
    return point{offsetx + (p.x - left) * scale, frameheight - (offsety + (p.y - bottom) * scale)};
  };
  metafile m;
  m.record(0x020B, {0, 0});                          // window origin
  m.record(0x020C, {frameheight, framewidth});       // window extent
  m.record(0x02FA, {0, penwidth, 0, 0, 0});          // pen: solid, black
  m.record(0x012D, {0});
  std::vector<int> line{0};
  point last = place(legs[0].a);
  line.push_back(static_cast<int>(std::lround(last.x)));
  line.push_back(static_cast<int>(std::lround(last.y)));
  for (const leg& l : legs) {
    const point p = place(l.b);
    line.push_back(static_cast<int>(std::lround(p.x)));
    line.push_back(static_cast<int>(std::lround(p.y)));
  }
  line[0] = static_cast<int>((line.size() - 1) / 2);
  m.record(0x0325, line);  // POLYLINE
  // The letters, bold, beside the middle of their legs on the side away from the shape's middle.
  std::vector<int> font{-letterheight, 0, 0, 0, 700, 0, 0, 0, 0};
  const std::string face = "Arial";
  for (std::size_t i = 0; i < 32; i += 2)
    font.push_back((i < face.size() ? static_cast<unsigned char>(face[i]) : 0) |
                   ((i + 1 < face.size() ? static_cast<unsigned char>(face[i + 1]) : 0) << 8));
  m.record(0x02FB, font);       // CREATEFONTINDIRECT
  m.record(0x012D, {1});
  m.record(0x0209, {0, 0});     // text colour: black
  m.record(0x0102, {1});        // background mode: transparent
  m.record(0x012E, {0});        // text align: top left
  const point middle = place(point{left + width / 2, bottom + height / 2});
  for (const leg& l : legs) {
    if (l.letter.empty()) continue;
    const point a = place(l.a), b = place(l.b);
    const point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    double nx = -(b.y - a.y), ny = b.x - a.x;
    const double length = std::hypot(nx, ny);
    if (length < 1e-6) continue;
    nx /= length;
    ny /= length;
    const double away = 0.9 * letterheight;
    point one{mid.x + nx * away, mid.y + ny * away}, two{mid.x - nx * away, mid.y - ny * away};
    const point at = std::hypot(one.x - middle.x, one.y - middle.y) >= std::hypot(two.x - middle.x, two.y - middle.y) ? one : two;
    // The letter's box (about 0.7 of its height wide) centred there, kept inside the frame.
    const double boxwidth = 0.7 * letterheight;
    const double x = std::clamp(at.x - boxwidth / 2, 0.0, framewidth - boxwidth);
    const double y = std::clamp(at.y - letterheight / 2.0, 0.0, static_cast<double>(frameheight - letterheight));
    m.text(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), l.letter);
  }
  return m.bytes(2);
}

bool writedefaultbendpictures() {
  const std::string folder = settings::gs.miscfolder + "bendswmf\\";
  if (core::directoryexists(folder) && !platform::listfiles(folder + "*.WMF").empty()) return true;
  if (platform::fileresult r = core::makedirectorypath(folder); !r) {
    reportproblem("The bend picture folder " + folder + " could not be made. The bend types have no pictures.\r\n" + r.error);
    return false;
  }
  for (const std::string& type : standardpicturetypes()) {
    // Only plain names name a picture file.
    if (!std::all_of(type.begin(), type.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) continue;
    const std::string bytes = bendpicturemetafile(type);
    if (bytes.empty()) continue;
    const std::string file = folder + type + ".WMF";
    if (platform::fileresult r = platform::writeall(file, bytes); !r) {
      reportproblem("The bend picture " + file + " could not be written. The bend types have no pictures from it on.\r\n" + r.error);
      return false;
    }
  }
  return true;
}

}  // namespace bending
