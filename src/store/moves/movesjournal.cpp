// The journal's text: what a move writes before its first change and what a put-back reads.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/keyeddigest.h"
#include "store/hooks.h"
#include "store/moves/movesparts.h"

namespace store {

bool isoddbyte(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string shownbytes(const std::string& s, bool lines) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool lineend = lines && ((c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') || (c == '\n' && i > 0 && s[i - 1] == '\r'));
    if (!isoddbyte(c) || lineend) {
      out += static_cast<char>(c);
      continue;
    }
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    out += buf;
  }
  return out;
}

}  // namespace store

namespace store::moveparts {

std::vector<std::string> tabfields(const std::string& line) {
  std::vector<std::string> f(1);
  for (char c : line)
    if (c == '\t')
      f.emplace_back();
    else
      f.back() += c;
  return f;
}
std::string untabbed(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s;
}

// A field of the journal as written: the bytes that would end a field or a line (tab, line
// feed, carriage return), every other control byte and the escape itself as "%XX", so that a
// name holding any byte reads back as it was.
std::string escapedfield(const std::string& s) {
  // The escape itself too, so that "%XX" in a name reads back as written.
  std::string marked;
  for (char c : s) marked += c == '%' ? std::string("%25") : std::string(1, c);
  return shownbytes(marked);
}
bool unescapedfield(const std::string& s, std::string& out) {
  out.clear();
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// The record names the workstation that wrote it (the drives root may be copied to another
// machine) and the mark of each drive the move names, the data drive's too; sealed by this
// workstation's key.
std::string journal::ownrecord(const std::string& journalbytes) const {
  std::string t = std::string(recordmark) + crlf + "HOST\t" + escapedfield(hostname()) + crlf + "JOURNAL\t" +
                  digestof(journalbytes) + crlf;
  for (const auto& [role, mark] : ownmarks) {
    const auto letter = own.find(role);
    t += "DRIVE\t" + role + "\t" + (letter == own.end() ? dataletter() : letter->second) + "\t" + mark + crlf;
  }
  return sealed("RECORD", t);
}

std::string firstrunpath() { return workstationfolder() + "FORMER.TXT"; }

namespace {
std::string hexof(const std::string& raw) {
  std::string hex;
  for (unsigned char c : raw) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", c);
    hex += buf;
  }
  return hex;
}
// A journal listed at the first start: its name and what its bytes hash to.
std::string listedline(const std::string& id, const std::string& bytes) {
  return escapedfield(id) + "\t" + hexof(platform::sha256(bytes)) + crlf;
}
// Whether this workstation's record of the version before the key (unsealed) binds the bytes.
bool recordedbeforekey(const std::string& id, const std::string& bytes) {
  std::string text;
  return readlocal(ownrecordpath(id), text) &&
         text.rfind(std::string(recordmarkv3) + crlf + "HOST\t" + escapedfield(hostname()) + crlf + "JOURNAL\t" +
                        digestof(bytes) + crlf, 0) == 0;
}
}  // namespace

// Once, while this workstation has no key. A list left by this version before the key came (its
// folder stood) keeps what it listed and gains this workstation's own journals of that build;
// a folder without a list (new, or lost with its key) lists nothing, so a journal planted
// meanwhile is never believed. The list is written before the key is made: a stop between
// finds no key and lists again, the same journals.
void notefirstrun() {
  if (!workstationkey(false).empty()) return;
  std::string t;
  const bool stood = readlocal(firstrunpath(), t) && t.rfind("TRILKFORMER\t1" + crlf, 0) == 0;
  if (!stood) t = "TRILKFORMER\t1" + crlf;
  if (stood)
    for (const std::string& name : platform::listfiles(movesfolder() + "*.JNL")) {
      std::string bytes;
      const std::string id = name.substr(0, name.size() - 4);
      if (standsat(movesfolder() + name) != standing::file || !readplain(movesfolder() + name, bytes)) continue;
      if (bytes.rfind(journalmarkv4 + crlf, 0) == 0 && recordedbeforekey(id, bytes) &&
          t.find(crlf + listedline(id, bytes)) == std::string::npos)
        t += listedline(id, bytes);
    }
  if (platform::fileresult w = writelocal(firstrunpath(), t); !w) return;
  (void)workstationkey(true);
}

bool stoodbeforefirstrun(const std::string& id, const std::string& journalbytes) {
  std::string t;
  if (!readlocal(firstrunpath(), t) || t.rfind("TRILKFORMER\t1" + crlf, 0) != 0) return false;
  // The list this version made before the key (each by the digest it kept then), or since.
  return t.find(crlf + escapedfield(id) + "\t" + digestof(journalbytes) + crlf) != std::string::npos ||
         t.find(crlf + listedline(id, journalbytes)) != std::string::npos;
}

void journal::readownrecord(const std::string& journalbytes) {
  own.clear();
  ownmarks.clear();
  formerids.clear();
  formerrecord = recorded = false;
  refusedrecord.clear();
  std::string text;
  // The former version kept its record on the program drive, each drive by its device and
  // folder number (which tell no disk from another of its kind): its letters are taken, and
  // its drives are known as its journal's steps say. Any workstation can write there, so it is
  // read only for a journal of that version which stood before this version first ran here.
  const bool former = !readlocal(ownrecordpath(id), text);
  if (former) {
    const std::string record = formerrecordpath(id);
    if (standsat(record) == standing::nothing) return;
    if (format >= 4 || !stoodbeforefirstrun(id, journalbytes)) {
      refusedrecord = record;
      return;
    }
    if (!readplain(record, text)) return;
  }
  std::vector<std::string> lines(1);
  for (char c : text)
    if (c == '\n') lines.emplace_back();
    else if (c != '\r') lines.back() += c;
  // Only this workstation's record of these very bytes is believed: sealed by its key, or, for
  // a journal of the build before the key, as that build wrote it.
  const char* const mark = former ? recordmarkv2 : format == 4 ? recordmarkv3 : recordmark;
  if (lines.size() < 3 || lines[0] != mark || lines[1] != "HOST\t" + escapedfield(hostname()) ||
      lines[2] != "JOURNAL\t" + digestof(journalbytes))
    return;
  if (!former && format >= 5 && !sealproves("RECORD", text, "")) return;
  formerrecord = former;
  recorded = true;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::vector<std::string> f = tabfields(lines[i]);
    if (f.size() != 4 || f[0] != "DRIVE" || f[2].size() != 2 || f[2][1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(f[2][0])) || f[3].empty())
      continue;
    const std::string& role = f[1];
    if (former ? !isdriverole(role) : !isdriverole(role) && role != datarole) continue;
    if (role != datarole) own[role] = upper(f[2]);
    if (!former) ownmarks[role] = f[3];
    else formerids[role] = f[3];
  }
}

journal recordedmarks(const std::string& id) {
  journal j = journal::named(id);
  std::string text;
  if (!readlocal(ownrecordpath(id), text)) return j;
  std::vector<std::string> lines(1);
  for (char c : text)
    if (c == '\n') lines.emplace_back();
    else if (c != '\r') lines.back() += c;
  // The record of the build before the key names bare marks.
  if (lines[0] == recordmarkv3) j.format = 4;
  else if (lines[0] != recordmark || !sealproves("RECORD", text, "")) return j;
  for (const std::string& line : lines) {
    const std::vector<std::string> f = tabfields(line);
    if (f.size() != 4 || f[0] != "DRIVE" || (f[1] != datarole && !isdriverole(f[1])) || f[2].size() != 2 || f[2][1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(f[2][0])) || f[3].empty())
      continue;
    if (f[1] != datarole) j.own[f[1]] = upper(f[2]);
    j.ownmarks[f[1]] = f[3];
  }
  return j;
}

void clearleftrecords() {
  const std::string own = workstationfolder();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(own, ec)) {
    const std::string name = e.path().filename().string();
    // A record, a note or the first start's list killed while being written.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp" && e.is_regular_file(ec)) {
      removelocal(e.path().string());
      continue;
    }
    if (name.size() < 5 || name.substr(name.size() - 4) != ".DRV" || !e.is_regular_file(ec)) continue;
    journal j = recordedmarks(name.substr(0, name.size() - 4));
    if (standsat(j.path) != standing::nothing || !driveconnected(dataletter())) continue;
    const std::string datamark = markpath(datarole, dataletter(), j.id);
    std::string carries;
    if (const auto data = j.ownmarks.find(datarole);
        data != j.ownmarks.end() && readplain(datamark, carries) && carries == j.markbytes(datarole, data->second)) {
      // A drive not connected may still carry its mark: the record stays until it is gone.
      if (!j.removemarks()) continue;
    } else if (standsat(datamark) != standing::nothing) {
      continue;  // another move's file at the name: the data drive is another, and the journal may be on its own
    } else if (const auto data = j.ownmarks.find(datarole); data != j.ownmarks.end()) {
      // The data drive's mark cut between its staging and its name: the staging goes with the record.
      const std::string staged = datamark.substr(0, datamark.size() - 4) + ".MRW";
      if (readplain(staged, carries) && platform::sameinfull(carries, j.markbytes(datarole, data->second)))
        (void)platform::deletefile(staged);
    }
    if (movetrial.beforeown) movetrial.beforeown(e.path().string(), false);
    removelocal(e.path().string());
  }
}

journal journal::named(const std::string& id) {
  journal j;
  j.id = id;
  j.path = movesfolder() + id + ".JNL";
  j.folder = movesfolder() + id + "\\";
  return j;
}

std::string journal::encode(const move::step& s) const {
  std::string line(1, s.kind);
  auto add = [&](const std::string& f) { line += "\t" + escapedfield(f); };
  switch (s.kind) {
    case 'F': add(encodepath(s.a)), add(encodepath(s.b)), add(s.had); break;
    case 'W': add(encodepath(s.a)), add(s.put), add(s.had); break;
    case 'R': add(encodepath(s.a)), add(s.had); break;
    case 'D':
      add(s.r.estimate ? "E" : "J");
      add(s.r.oldjob);
      add(s.r.newjob);
      add(std::to_string(s.r.releases.size()));
      for (const auto& [o, n] : s.r.releases) add(o), add(n);
      add(std::to_string(s.r.ordernos.size()));
      for (const auto& o : s.r.ordernos) add(o.release), add(o.oldorder), add(o.neworder);
      if (!s.r.mark.empty()) add(hiddenrowname(s.r.mark, ""));
      break;
    default: break;
  }
  return line;
}

std::string journal::text() const {
  std::string t = std::string(journalmark) + crlf + "ID\t" + id + crlf + "SEQ\t" + std::to_string(seq) + crlf +
                  "HOST\t" + escapedfield(host) + crlf + "TITLE\t" + escapedfield(title) + crlf;
  if (const auto data = marks.find(datarole); data != marks.end()) t += "MARK\t" + data->second + crlf;
  for (const auto& [role, letter] : drives) {
    const auto mark = marks.find(role);
    t += "DRIVE\t" + escapedfield(role) + "\t" + escapedfield(letter) + "\t" + (mark == marks.end() ? "" : mark->second) + crlf;
  }
  for (const auto& s : steps) t += encode(s) + crlf;
  return sealed("JOURNAL", t) + "END" + crlf;
}

bool journal::parse(const std::string& bytes, std::string& why) {
  std::vector<std::string> lines(1);
  for (char c : bytes)
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r')
      lines.back() += c;
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  const auto bad = [&](const std::string& line) {
    why = "The journal " + path + " cannot be read" + (line.empty() ? std::string(".") : ": " + line);
    return false;
  };
  // Journals of the format before names were escaped are read as they were written.
  format = lines.empty() ? 0
           : lines[0] == journalmark   ? 5
           : lines[0] == journalmarkv4 ? 4
           : lines[0] == journalmarkv3 ? 3
           : lines[0] == journalmarkraw ? 2
                                        : 0;
  const bool escaped = format >= 3;
  if (lines.size() < 7 || format == 0 || lines.back() != "END") return bad("");
  // The seal, last before END (what it proves is asked apart: believed()).
  if (format == 5) {
    const std::string& l = lines[lines.size() - 2];
    if (lines.size() < 8 || l.rfind("SEAL\t", 0) != 0 || l.size() != 69 ||
        l.find_first_not_of("0123456789abcdef", 5) != std::string::npos)
      return bad(l);
    seal = l.substr(5);
    lines.erase(lines.end() - 2);
  }
  const auto fieldsof = [&](const std::string& line, std::vector<std::string>& f) {
    f = tabfields(line);
    if (escaped)
      for (std::string& x : f)
        if (std::string plain; unescapedfield(x, plain)) x = plain;
        else return false;
    return true;
  };
  const auto field = [&](std::size_t i, const char* key, std::string& into) {
    std::vector<std::string> f;
    if (!fieldsof(lines[i], f) || f.size() != 2 || f[0] != key) return false;
    into = f[1];
    return true;
  };
  std::string idtext, seqtext;
  if (!field(1, "ID", idtext) || idtext != id || !field(2, "SEQ", seqtext) || !field(3, "HOST", host) ||
      !field(4, "TITLE", title) || seqtext.empty() || seqtext.find_first_not_of("0123456789") != std::string::npos ||
      seqtext.size() > 19)
    return bad("");
  seq = std::stoull(seqtext);
  std::size_t i = 5;
  const auto ismark = [](const std::string& m) {
    return m.size() == 32 && m.find_first_not_of("0123456789abcdef") == std::string::npos;
  };
  if (format >= 4) {
    std::string mark;
    if (!field(5, "MARK", mark) || !ismark(mark)) return bad(lines[5]);
    marks[datarole] = mark;
    i = 6;
  }
  for (; i + 1 < lines.size(); ++i) {
    std::vector<std::string> f;
    if (!fieldsof(lines[i], f)) return bad(lines[i]);
    if (f[0] != "DRIVE") break;
    // A role outside the set, spelled otherwise or named twice is no drive of a move.
    if (f.size() != (format >= 4 ? 4u : 3u) || !isdriverole(f[1])) return bad(lines[i]);
    for (const auto& [r, l] : drives)
      if (r == f[1]) return bad(lines[i]);
    drives.emplace_back(f[1], f[2]);
    if (format >= 4) {
      if (!ismark(f[3])) return bad(lines[i]);
      marks[f[1]] = f[3];
    }
  }
  for (; i + 1 < lines.size(); ++i) {
    std::vector<std::string> f;
    if (!fieldsof(lines[i], f)) return bad(lines[i]);
    move::step s;
    if (f[0].size() != 1) return bad(lines[i]);
    s.kind = f[0][0];
    if (s.kind == 'F' && f.size() == 4) {
      s.a = f[1], s.b = f[2], s.had = s.put = f[3];
    } else if (s.kind == 'W' && f.size() == 4) {
      s.a = f[1], s.put = f[2], s.had = f[3];
    } else if (s.kind == 'R' && f.size() == 3) {
      s.a = f[1], s.had = f[2];
    } else if (s.kind == 'D' && f.size() >= 6) {
      // The step is this journal's: the mark row it leaves names the journal by its file's name.
      s.r.journal = id;
      s.r.estimate = f[1] == "E";
      s.r.oldjob = f[2];
      s.r.newjob = f[3];
      std::size_t at = 4;
      const auto count = [&](std::size_t& n) {
        if (at >= f.size() || f[at].empty() || f[at].find_first_not_of("0123456789") != std::string::npos ||
            f[at].size() > 6)
          return false;
        n = std::stoul(f[at++]);
        return true;
      };
      std::size_t n = 0;
      if (!count(n) || at + 2 * n > f.size()) return bad(lines[i]);
      for (std::size_t r = 0; r < n; ++r, at += 2) s.r.releases.emplace_back(f[at], f[at + 1]);
      if (!count(n) || (at + 3 * n != f.size() && at + 3 * n + 1 != f.size())) return bad(lines[i]);
      for (std::size_t r = 0; r < n; ++r, at += 3) s.r.ordernos.push_back({f[at], f[at + 1], f[at + 2]});
      // The move's mark, "*D<code>:", last.
      if (at < f.size()) {
        s.r.mark = hiddenrowcode(f[at]);
        if (s.r.mark.empty() || f[at] != hiddenrowname(s.r.mark, "")) return bad(lines[i]);
      }
    } else {
      return bad(lines[i]);
    }
    if ((s.kind == 'F' || s.kind == 'W') && (s.put.empty() || s.put == nothing)) return bad(lines[i]);
    if (s.kind != 'D' && s.had.empty()) return bad(lines[i]);
    steps.push_back(s);
  }
  return true;
}

// Whether the bytes read back are this journal, step for step: what the put-back would read is
// what the move is about to do.
bool journal::readsback(const std::string& bytes, std::string& why) const {
  journal back = named(id);
  back.path = path;
  if (!back.parse(bytes, why)) return false;
  const auto differs = [&](const std::string& what) {
    why = "The journal " + path + " does not read back as it was written (" + what + ").";
    return false;
  };
  if (back.title != title || back.host != host || back.seq != seq) return differs("its heading");
  if (back.drives != drives || back.marks != marks) return differs("its drives");
  if (back.steps.size() != steps.size()) return differs("its number of steps");
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const move::step &s = steps[k], &b = back.steps[k];
    const std::string n = "step " + std::to_string(k + 1);
    if (b.kind != s.kind || b.had != s.had || (s.kind != 'R' && s.kind != 'D' && b.put != s.put)) return differs(n);
    if (s.kind == 'D') {
      const rowmove &r = s.r, &q = b.r;
      bool same = q.estimate == r.estimate && q.oldjob == r.oldjob && q.newjob == r.newjob &&
                  q.releases == r.releases && q.mark == r.mark && q.journal == r.journal &&
                  q.ordernos.size() == r.ordernos.size();
      for (std::size_t i = 0; same && i < r.ordernos.size(); ++i)
        same = q.ordernos[i].release == r.ordernos[i].release && q.ordernos[i].oldorder == r.ordernos[i].oldorder &&
               q.ordernos[i].neworder == r.ordernos[i].neworder;
      if (!same) return differs(n);
      continue;
    }
    if (b.a != encodepath(s.a) || (s.kind == 'F' && b.b != encodepath(s.b))) return differs(n);
  }
  return true;
}

}  // namespace store::moveparts
