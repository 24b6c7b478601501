#pragma once
// A journal planted as this workstation's own move leaves it: a start puts back only what this
// workstation's key proves, so a test that means a journal to be this workstation's signs it
// here, by the engine's own routines, and nowhere else.
#include <cstdio>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/keyeddigest.h"
#include "store/moves/moves.h"
#include "store/moves/movesparts.h"

namespace testsupport {

// The journal text (any format; its heading, drives and steps as given) as this workstation
// writes its own: in this version's format, with a fresh mark for every drive that states none,
// sealed by this workstation's key (made here when there is none).
inline std::string sealownjournal(const std::string& text) {
  namespace mp = store::moveparts;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  std::string body = std::string(mp::journalmark) + mp::crlf;
  for (std::size_t i = 1; i < lines.size() && i < 5; ++i) body += lines[i] + mp::crlf;
  std::size_t i = 5;
  if (i < lines.size() && lines[i].rfind("MARK\t", 0) == 0) body += lines[i++] + mp::crlf;
  else body += "MARK\t" + mp::freshmark() + mp::crlf;
  for (; i < lines.size() && lines[i].rfind("DRIVE\t", 0) == 0; ++i) {
    const std::vector<std::string> f = mp::tabfields(lines[i]);
    body += f.size() >= 4 ? lines[i] : lines[i] + "\t" + mp::freshmark();
    body += mp::crlf;
  }
  for (; i < lines.size() && lines[i] != "END"; ++i)
    if (lines[i].rfind("SEAL\t", 0) != 0) body += lines[i] + mp::crlf;
  (void)mp::workstationkey(true);
  return mp::sealed("JOURNAL", body) + "END" + mp::crlf;
}

// This workstation's record of the journal's bytes (each role's letter and mark, the data
// drive's as DATA), and the marks laid on the drives that are connected, as a move lays them.
inline void recordown(const std::string& id, const std::string& bytes,
                      const std::vector<std::tuple<std::string, std::string, std::string>>& drives) {
  namespace mp = store::moveparts;
  mp::journal j = mp::journal::named(id);
  for (const auto& [role, letter, mark] : drives) {
    if (role != mp::datarole) j.own[role] = letter;
    j.ownmarks[role] = mark;
  }
  (void)mp::writelocal(mp::ownrecordpath(id), j.ownrecord(bytes));
  for (const auto& [role, letter, mark] : drives) {
    const std::string p = mp::markpath(role, role == mp::datarole ? mp::dataletter() : letter, id);
    if (!platform::folderexists(p.substr(0, 3))) continue;
    (void)platform::makefolders(platform::folderpart(p));
    (void)platform::writeall(p, j.markbytes(role, mark));
  }
}

// Lists the journal's bytes as the first start of this version lists a journal written without
// the key (one of the version before, or this workstation's own from before its key).
inline void listedatfirstrun(const std::string& id, const std::string& bytes) {
  namespace mp = store::moveparts;
  std::string t;
  if (!mp::readlocal(mp::workstationfolder() + "FORMER.TXT", t)) t = "TRILKFORMER\t1" + mp::crlf;
  std::string hex;
  for (unsigned char c : platform::sha256(bytes)) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", c);
    hex += buf;
  }
  (void)mp::writelocal(mp::workstationfolder() + "FORMER.TXT", t + mp::escapedfield(id) + "\t" + hex + mp::crlf);
}

// Writes the journal to the moves folder as this workstation's own (sealownjournal), with its
// record and marks (recordown). letters: the letter of each role besides the data drive (as the
// journal states it when not given). Answers the journal's bytes.
inline std::string plantownjournal(const std::string& id, const std::string& text,
                                   const std::map<std::string, std::string>& letters = {}) {
  namespace mp = store::moveparts;
  const std::string bytes = sealownjournal(text);
  (void)platform::makefolders(store::movesfolder());
  (void)platform::writeall(store::movesfolder() + id + ".JNL", bytes);
  mp::journal j = mp::journal::named(id);
  std::string why;
  if (!j.parse(bytes, why)) return bytes;
  std::vector<std::tuple<std::string, std::string, std::string>> drives;
  for (const auto& [role, mark] : j.marks) {
    std::string letter = mp::dataletter();
    for (const auto& [r, l] : j.drives)
      if (r == role) letter = l;
    if (const auto given = letters.find(role); given != letters.end()) letter = given->second;
    drives.emplace_back(role, letter, mark);
  }
  recordown(id, bytes, drives);
  return bytes;
}

}  // namespace testsupport
