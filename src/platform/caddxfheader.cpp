// Writing a drawing's header variables: those of the drawing as read, written back as read
// unless the program has set them since, and those the program sets itself.
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/caddxfwriter.h"

namespace platform::cad::dxf {

namespace {

std::string upperof(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool integercode(int gc) {
  return (gc >= 60 && gc <= 99) || (gc >= 170 && gc <= 179) || (gc >= 270 && gc <= 299) || (gc >= 370 && gc <= 389) ||
         (gc >= 400 && gc <= 409) || (gc >= 1060 && gc <= 1071);
}

// A text's numbers with commas between them (a point, as the program and the read give one);
// none when it is no such list.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    double d = 0;
    const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), d);
    if (part.empty() || ec != std::errc() || p != part.data() + part.size() || !std::isfinite(d)) return {};
    out.push_back(d);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return out;
}

// A value the program gave a variable, under the codes the drawing's variable has (none: the
// codes of its kind: 70 or 90 a whole number, 40 a real one, 10, 20 (30) a point, 1 a text).
void writevalue(const bufferwriter& w, const sysvalue& value, std::vector<int> codes) {
  const auto number = [&](int gc, double d) {
    if (integercode(gc)) w.dxfInt(gc, static_cast<int>(std::lround(d)));
    else if (isrealcode(gc)) w.dxfReal(gc, d);
    else w.dxfReal(gc, d);
  };
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    const int gc = codes.size() == 1 ? codes[0] : (*i >= -32768 && *i <= 32767 ? 70 : 90);
    if (isrealcode(gc)) w.dxfReal(gc, *i);
    else if (integercode(gc)) w.dxfInt(gc, *i);
    else w.put(gc, std::to_string(*i));
    return;
  }
  if (const auto* d = std::get_if<double>(&value)) {
    const int gc = codes.size() == 1 ? codes[0] : 40;
    if (integercode(gc) || isrealcode(gc)) number(gc, *d);
    else w.dxfReal(gc, *d);
    return;
  }
  const std::string& text = std::get<std::string>(value);
  const std::vector<double> point = numbers(text);
  if (codes.size() > 1 || (codes.empty() && (point.size() == 2 || point.size() == 3))) {
    if (codes.empty()) codes = point.size() == 2 ? std::vector<int>{10, 20} : std::vector<int>{10, 20, 30};
    for (std::size_t k = 0; k < codes.size(); ++k) number(codes[k], k < point.size() ? point[k] : 0.0);
    return;
  }
  const int gc = codes.empty() ? 1 : codes[0];
  if ((integercode(gc) || isrealcode(gc)) && point.size() == 1) number(gc, point[0]);
  else w.put(gc, text);
}

}  // namespace

void writeheadervariables(const bufferwriter& w, const document& doc) {
  // The variables dxflib wrote are its own (the version, the next handle).
  std::set<std::string> written{"DWGCODEPAGE", "ACADVER", "HANDSEED", "CMDACTIVE"};
  const std::string head = w.textfrom(0);
  for (std::size_t at = head.find("\n  9\n$"); at != std::string::npos; at = head.find("\n  9\n$", at + 1)) {
    const std::size_t end = head.find('\n', at + 6);
    written.insert(upperof(head.substr(at + 6, end - at - 6)));
  }
  // The code page of the file's texts, as the program holds them.
  w.dxfString(9, "$DWGCODEPAGE");
  w.dxfString(3, "ANSI_1252");
  for (const headervariable& v : doc.header) {
    const std::string u = upperof(v.name);
    if (!written.insert(u).second) continue;
    w.put(9, "$" + v.name);
    const auto it = doc.sysvars.find(u);
    if (it == doc.sysvars.end() || it->second == v.read) {
      for (const dxfgroup& g : v.groups) w.put(g.code, g.value);
      continue;
    }
    std::vector<int> codes;
    for (const dxfgroup& g : v.groups) codes.push_back(g.code);
    writevalue(w, it->second, codes);
  }
  for (const auto& [name, value] : doc.sysvars) {
    if (!written.insert(upperof(name)).second) continue;
    w.put(9, "$" + name);
    writevalue(w, value, {});
  }
}

}  // namespace platform::cad::dxf
