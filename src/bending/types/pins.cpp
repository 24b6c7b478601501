/*
 * Fills the two global pin size tables from comma-separated text files, and works out which folder
 * or variant name leads to a bend type's picture. Missing pin files are first created with
 * defaults; each file is then split into a flat list of fields, which are dealt out column by
 * column through a callback that judges and stores each value. Writing and reading share one row
 * filter, so a number's position alone decides its cell. The picture functions probe the disk on
 * each call and fall back to a plain answer. Drives, folders and the row filter come from the
 * settings, which must be loaded first.
 */
#include "bending/types/pins.h"

#include <array>
#include <functional>

#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

// At most five reads with a one-millisecond pause between them, so an unreadable file costs four
// pauses before it is given up.
constexpr int loadertries = 5;
constexpr float loaderpause = 0.001f;

std::string bendingfolder() { return settings::gs.datadrive + "\\TRILK97\\DATA\\BENDING\\"; }

// Rows the files leave out unless the site's pin file variant is on.
bool rowinfile(int row) {
  // With the variant off 12 of the 18 rows remain, so a complete file holds 36 numbers; with it
  // on, 54. Changing the setting after a file was written therefore changes the cell its numbers
  // land in.
  if (settings::gs.pinfilevariant) return true;
  return !(row == 1 || row == 12 || row == 13 || row == 15 || row == 16 || row == 17);
}

// Only letters and digits name a picture file.
bool isplainname(const std::string& text) {
  if (text.empty()) return false;
  // A backslash, dot, colon or blank fails these ranges, so a text that passes is a single path
  // component.
  for (unsigned char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

struct pinfield {
  std::string text;
  // Counted from 1 as an editor shows it, for the message about a bad value.
  std::size_t line = 0;
};

// The fields of the file in reading order: separated by commas or line ends, blanks around a
// field ignored, a quoted field unquoted. Blank lines and the empty field after a comma that
// ends a line hold nothing.
std::vector<pinfield> pinfields(const std::vector<std::string>& lines) {
  std::vector<pinfield> fields;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (core::trimvariant(line).empty()) continue;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t comma = line.find(',', start);
      std::string piece = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      piece = core::trimvariant(piece);
      if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"')
        piece = piece.substr(1, piece.size() - 2);
      const bool last = comma == std::string::npos;
      // An empty field between commas is kept because it holds a cell's place: "1,,3," gives "1",
      // "" and "3", and only the empty piece after the closing comma is dropped.
      if (!(last && piece.empty() && start > 0)) fields.push_back({piece, n + 1});
      if (last) break;
      start = comma + 1;
    }
  }
  return fields;
}

struct readproblem {
  std::string file;
  std::size_t line = 0;
  std::string text;
  // All refused fields of the file; the members above describe only the first.
  int count = 0;
};

// Reads one pin size file into table[row][col]; false when the file stayed unreadable. put
// takes a field's text and stores it, false when it is no value for the table.
bool readpinfile(const std::string& path, const std::function<bool(int, int, const std::string&)>& put,
                 readproblem& problem) {
  std::vector<std::string> lines;
  bool read = false;
  for (int attempt = 1; attempt <= loadertries && !read; ++attempt) {
    lines.clear();
    read = platform::readlines(path, lines).ok;
    if (!read && attempt < loadertries) core::waitseconds(loaderpause);
  }
  if (!read) return false;

  const auto fields = pinfields(lines);
  std::size_t next = 0;
  for (int col = 1; col <= 3; ++col) {
    for (int row = 1; row <= 18; ++row) {
      // A skipped row uses up no field. With the variant off, the 13th field is therefore row 2 of
      // column 2.
      if (!rowinfile(row)) continue;
      // A short file is no error: the cells it does not reach keep what the caller put there.
      // Fields beyond the last cell are ignored.
      if (next >= fields.size()) return true;
      const pinfield& f = fields[next++];
      // The refused field is already consumed, so the values after it still land in their own
      // cells.
      if (!put(row, col, f.text)) {
        if (problem.count++ == 0) {
          problem.file = path;
          problem.line = f.line;
          problem.text = f.text;
        }
      }
    }
  }
  return true;
}

void reportproblem(const std::string& prompt) {
  platform::msgbox(prompt, platform::okonly + platform::exclamation, "TrilkCAD Pin Sizes");
}

void reportbadvalue(const readproblem& p) {
  std::string prompt = "Pin size file " + p.file + ", line " + std::to_string(p.line) + ": \"" +
                       p.text + "\" is not a number. That pin size stays 0.";
  // Three bad values read as "2 more values", two as "1 more value".
  if (p.count > 1)
    prompt += "\r\n" + std::to_string(p.count - 1) + " more value" + (p.count > 2 ? "s" : "") +
              " of the file could not be read either.";
  reportproblem(prompt);
}

// The number of a field, as the pin tables take it; an empty field reads as 0.
bool fieldnumber(const std::string& text, double& value) {
  // Tested before isnumeric, so a gap between commas is a silent 0 and not a reported value.
  if (text.empty()) {
    value = 0;
    return true;
  }
  if (!core::isnumeric(text)) return false;
  value = core::val(text);
  return true;
}

// Defaults: a 3-inch pin (12 quarter-inches) or, with the pin file variant, 50 mm; the 90-degree
// amounts in inches for the first column and for the others, by bar size.
constexpr std::array<double, 19> default90first = {0,   0,   1.5, 1.5, 1.5, 1.8, 2.2, 2.5, 2.8, 3.8,
                                                   4.4, 4.8, 4.8, 0,   6.7, 0,   0,   0,   8.9};
// Both arrays are indexed directly by row, so slot 0 is a filler: row 9 gives 3.8 in column 1 and
// 2.8 in columns 2 and 3.
constexpr std::array<double, 19> default90other = {0,   0,   0.7, 0.9, 1.2, 1.7, 2.1, 2.5, 2.8, 2.8,
                                                   2.8, 2.8, 2.8, 0,   2.8, 0,   0,   0,   2.8};

// Gives one line per column, in the order readpinfile consumes them. The comma test looks at the
// line so far, so the first value of a line must not be an empty text.
std::vector<std::string> defaultfilelines(const std::function<std::string(int, int)>& value) {
  std::vector<std::string> lines;
  for (int col = 1; col <= 3; ++col) {
    std::string line;
    for (int row = 1; row <= 18; ++row) {
      if (!rowinfile(row)) continue;
      if (!line.empty()) line += ",";
      line += value(row, col);
    }
    lines.push_back(line);
  }
  return lines;
}

// A default file is written only while no file stands there: another workstation starting on
// the same new drive may have written its own, or a user's, since the look.
platform::fileresult writeifabsent(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  platform::fileresult r = platform::createexclusive(path, bytes);
  if (!r && platform::pathexists(path)) return platform::fileresult::success();
  return r;
}

}  // namespace

bool writedefaultpinsizefiles() {
  const std::string folder = bendingfolder();
  const std::string sizes = folder + "PINSIZES.TXT";
  const std::string ninety = folder + "PINSIZ90.TXT";
  const bool variant = settings::gs.pinfilevariant != 0;
  // Each failure is said with the file it concerns; the missing values then stay 0.
  bool ok = true;
  // Clears ok, which the later steps test: without the folder neither file is tried, and a failure
  // on the first file skips the second.
  auto said = [&ok](const platform::fileresult& r) {
    if (r) return;
    reportproblem(r.error);
    ok = false;
  };
  if (!core::fileexists(sizes) || !core::fileexists(ninety)) said(core::makedirectorypath(folder));
  if (ok && !core::fileexists(sizes))
    said(writeifabsent(sizes, defaultfilelines([variant](int, int) { return std::string(variant ? "50" : "12"); })));
  if (ok && !core::fileexists(ninety))
    said(writeifabsent(ninety, defaultfilelines([variant](int row, int col) {
                           if (variant) return std::string("0");
                           const double v = col == 1 ? default90first[std::size_t(row)]
                                                     : default90other[std::size_t(row)];
                           return core::numtext(v);
                         })));
  return ok;
}

bool loadpinsizes() {
  auto& bsg = bs;
  // Cleared before anything can fail, so a repeated load keeps nothing of the earlier one and the
  // messages that values stay 0 hold.
  bsg.pinsizes = pinsizestable{};
  bsg.pinsizes90 = pinsizes90table{};
  bool ok = writedefaultpinsizefiles();
  const std::string folder = bendingfolder();
  const std::string sizes = folder + "PINSIZES.TXT";
  // A failure to create the defaults was already reported by the writing step and is held in ok,
  // so a file missing here is passed over without a second message.
  if (core::fileexists(sizes)) {
    readproblem problem;
    const bool read = readpinfile(sizes, [&bsg](int row, int col, const std::string& text) {
      double v = 0;
      std::int16_t whole = 0;
      // A number that does not convert to 16 bits is refused just like text, and its cell stays 0.
      if (!fieldnumber(text, v) || !core::tryint16(v, whole)) return false;
      bsg.pinsizes[std::size_t(row)][std::size_t(col)] = whole;
      return true;
    }, problem);
    if (!read) {
      reportproblem("Pin size file " + sizes + " could not be read. The pin sizes stay 0.");
      ok = false;
    } else if (problem.count) {
      reportbadvalue(problem);
      ok = false;
    }
  }

  const std::string ninety = folder + "PINSIZ90.TXT";
  if (!core::fileexists(ninety)) return ok;
  readproblem problem;
  const bool read = readpinfile(ninety, [&bsg](int row, int col, const std::string& text) {
    double v = 0;
    // The limit lies just below the largest float, about 3.4028e38, so the narrowing cast stays in
    // range.
    if (!fieldnumber(text, v) || v > 3.4e38 || v < -3.4e38) return false;
    bsg.pinsizes90[std::size_t(row)][std::size_t(col)] = static_cast<float>(v);
    return true;
  }, problem);
  if (!read) {
    reportproblem("Pin size file " + ninety + " could not be read. Its values stay 0.");
    ok = false;
  } else if (problem.count) {
    reportbadvalue(problem);
    ok = false;
  }
  return ok;
}

std::string bendpcspath(const std::string& bendtype) {
  const std::string type = core::trimvariant(bendtype);
  const std::string pix = settings::gs.programdrive + "\\TRILK97\\SYSTEM\\pix\\";
  // The type would become part of the probed path, so an unsuitable one gets the plain folder
  // without any look at the disk.
  if (!isplainname(type)) return pix;
  const std::string name = "T" + type + ".PCS";
  // With this setting on, only pixa2 is tried before the plain folder; the new folder counts only
  // with it off. The plain folder is also the answer when no file was found, so a result does not
  // prove that the picture exists.
  if (settings::gs.parmsline289) {
    const std::string alt = pix + "pixa2\\";
    return core::fileexists(alt + name) ? alt : pix;
  }
  if (core::fileexists(pix + name)) return pix;
  if (core::fileexists(pix + "new\\" + name)) return pix + "new\\";
  return pix;
}

std::string bendpicturepath(const std::string& bendtype, std::int16_t listpicture) {
  const auto& gs = settings::gs;
  const std::string type = core::trimvariant(bendtype);
  const std::string wmf = gs.miscfolder + "bendswmf\\";
  if (!isplainname(type)) return wmf;
  const std::string name = type + ".wmf";

  // Settled before the list pictures are looked at, because it is also their fallback.
  std::string base = wmf;
  if (gs.parmsline289) {
    if (core::fileexists(wmf + "bendswa2\\" + name)) base = wmf + "bendswa2\\";
  } else if (!core::fileexists(wmf + name) && core::fileexists(wmf + "new\\" + name)) {
    base = wmf + "new\\";
  }
  if (!listpicture) return base;

  const std::string datalist = gs.datadrive + "\\TRILK97\\DATA\\BENDING\\LISTWMF\\";
  const std::string programlist = gs.programdrive + "\\TRILK97\\DATA\\BENDING\\LISTWMF\\";
  // A folder that cannot be made shows as the picture that is not found there.
  (void)core::makedirectorypath(datalist);
  (void)core::makedirectorypath(programlist);
  if (core::fileexists(datalist + name)) return datalist;
  if (core::fileexists(programlist + name)) {
    // On one and the same drive, source and target would be the same file. The copy's result is
    // not needed here, since the program drive's folder is returned this time and a later call
    // finds the copy on the data drive first.
    if (!core::sametextignorecase(gs.datadrive, gs.programdrive))
      core::copyfileapi(programlist + name, datalist + name, core::flagfalse);
    return programlist;
  }
  return base;
}

std::string bendblockpath(const std::string& text, const std::string& labourcode, std::int32_t kind) {
  const auto& gs = settings::gs;
  const std::string code = core::ucase(core::trimvariant(labourcode));
  if (!gs.parmsline564 || core::isblanktext(code) || core::isblanktext(text) ||
      core::sametextignorecase(text, "STR"))
    return text;
  if (!isplainname(code)) return text;

  std::string work = core::ucase(text);
  for (const char* ext : {".WMF", ".DWG", ".DXF"}) {
    // The position counts from 1 and 0 means not found, so the code goes in just before the dot:
    // "C:\P\3.WMF" with code "AB" becomes "C:\P\3-AB.WMF".
    if (std::size_t at = core::instr(work, ext)) {
      work = core::left(work, static_cast<std::int64_t>(at - 1)) + "-" + code + core::mid(work, at);
      break;
    }
  }

  // Kinds 2 and 3 add the code themselves and refuse a text with a dot or blank, so the insertion
  // above matters only for kind 1. They return the caller's spelling of the text plus the
  // upper-cased code, while kind 1 returns the whole path upper-cased.
  switch (kind) {
    case 2:
      if (!isplainname(work)) return text;
      return core::fileexists(gs.datadrive + "\\TRILK97\\DATA\\BENDING\\LISTWMF\\" + work + "-" + code + ".WMF")
                 ? text + "-" + code
                 : text;
    case 3:
      if (!isplainname(work)) return text;
      // The drawing blocks are DXF drawings, as every drawing of the program.
      return core::fileexists(gs.miscfolder + "bendsblx\\" + work + "-" + code + ".DXF") ? text + "-" + code
                                                                                       : text;
    case 1:
      return core::fileexists(work) ? work : text;
    default:
      return text;
  }
}

void bentlinesinrange(const std::vector<store::barline>& lines, std::int32_t first, std::int32_t last,
                      std::vector<std::string>& names, std::int16_t printout) {
  if (names.size() < 2) names.resize(2);
  const std::int32_t kind = printout ? 2 : 3;
  const std::int32_t top = static_cast<std::int32_t>(lines.size()) - 1;
  bool firstname = true;
  // Both ends are clamped to the lines that exist: element 0 is never read, and an empty list
  // makes top -1, so the loop does not run.
  for (std::int32_t i = std::max(first, 1); i <= std::min(last, top); ++i) {
    const store::barline& line = lines[static_cast<std::size_t>(i)];
    if (!linehasbendtype(line) || line.qty <= 0) continue;
    const std::string type = core::ucase(core::trimvariant(line.typ));
    // A type that cannot name a file has no picture to list.
    if (!isplainname(type)) continue;
    const std::string name = bendblockpath(type, line.lab, kind);
    if (firstname) {
      // When no line qualifies, this is not reached and names[1] stays as the caller passed it.
      names[1] = name;
      firstname = false;
      continue;
    }
    bool known = false;
    // Entries the caller brought beyond names[1] are compared too. Types 3, 3 and 17 without
    // variants add "3" and "17" once each; one type under two labour codes gives two names if both
    // variants exist.
    for (std::size_t n = 1; n < names.size() && !known; ++n) known = core::sametextignorecase(names[n], name);
    if (!known) names.push_back(name);
  }
}

}  // namespace bending
