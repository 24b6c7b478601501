#include "core/clock.h"
#include "links/jobtracker.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <set>

#include "bending/checks/linetext.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "lines/state.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/http.h"
#include "printing/loadlists/loadlists.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/fieldprompts.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "units/lengths.h"

namespace links {

namespace {

const std::string crlf = "\r\n";
const std::string tokenmissing = "Job Tracker Module: Login Token not available";
const std::string jobempty = "Job number empty";
const std::string releaseempty = "Release number empty";

auto& gs() { return settings::gs; }
bool using_() { return gs().isjobtrackerusing != 0; }
bool blank(const std::string& s) { return core::isblanktext(s); }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

void warn(const std::string& text) { platform::msgbox(text, platform::okonly + platform::exclamation); }

// A value as the service reads it: no double quotes, trimmed, and written so JSON gives back
// the same characters (backslashes and control characters escaped).
std::string jsonvalue(const std::string& text) {
  const std::string t = core::trimvariant(core::fieldtextnoquotes(text));
  std::string out;
  out.reserve(t.size());
  for (unsigned char c : t) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string member(const std::string& key, const std::string& value) {
  return "\"" + key + "\": \"" + jsonvalue(value) + "\"";
}
std::string member(const std::string& key, std::int64_t value) { return member(key, std::to_string(value)); }
std::string tons(std::int32_t pounds) { return core::tonstext(pounds); }

// "{" + the members joined by "," + "}".
std::string object(const std::vector<std::string>& members) {
  std::string out = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i) out += ",";
    out += members[i];
  }
  return out + "}";
}

std::string seg(const std::string& key) { return platform::urlpathsegment(key); }

// The warnings of a request that cannot go: the error sound, then one box for each blank key.
bool refused(bool jobneeded, const std::string& job, bool relneeded, const std::string& rel) {
  const bool notoken = blank(jt.jobtrackertoken);
  const bool nojob = jobneeded && blank(job);
  const bool norel = relneeded && blank(rel);
  if (!notoken && !nojob && !norel) return false;
  core::playerrorsound();
  if (notoken) warn(tokenmissing);
  if (nojob) warn(jobempty);
  if (norel) warn(releaseempty);
  return true;
}

double monotonic() {
  if (jthooks.monotonicseconds) return jthooks.monotonicseconds();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double sincemidnight() {
  if (jthooks.secondssincemidnight) return jthooks.secondssincemidnight();
  const std::tm tm = core::localnow();
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
}

// Days from 1970-01-01 of a civil date.
std::int64_t daysfromcivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t wallseconds(int year, int month, int day, int hour, int minute, int second) {
  return daysfromcivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

std::int64_t localnow() {
  if (jthooks.localnowseconds) return jthooks.localnowseconds();
  const std::tm tm = core::localnow();
  return wallseconds(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string datetimetext(std::int64_t seconds) {
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  std::int64_t rest = seconds - days * 86400;
  // Civil date from days.
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04lld %02lld:%02lld:%02lld", m, d, static_cast<long long>(y),
                static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return buf;
}

std::string numbertext(double n) {
  const std::string t = core::numtext(n);
  return n >= 0 ? " " + t : t;
}

}  // namespace

void resetjobtracker() {
  jt = jobtrackerglobals{};
  jthooks = jobtrackerservices{};
}

// --- login and the request frame ---

void jobtrackerlogin() {
  if (!blank(jt.jobtrackertoken)) return;
  const std::string url = gs().jobtrackerbaseurl + "users/login";
  const std::string body = "{\"userName\":\"" + jsonvalue(jt.jobtrackerusername) + "\",\"passWord\":\"" +
                           jsonvalue(jt.jobtrackerpassword) + "\"}";
  const platform::httpanswer a =
      platform::http().send("POST", url, {{"content-type", "application/json"}}, &body);
  std::string answer;
  if (!a.ok) {
    // The transport's failure, numbered as the platform's request object numbers it.
    platform::msgbox(" -2147012867  " + a.error, platform::okonly);
  } else {
    answer = a.text;
    jt.jobtrackertoken = answer;
  }
  if (same(answer, "WRONG USERNAME OR PASSWORD")) {
    core::playerrorsound();
    platform::msgbox(answer, platform::okonly + platform::critical, answer);
  }
  if (blank(jt.jobtrackertoken) || same(jt.jobtrackertoken, "false") ||
      same(jt.jobtrackertoken, "WRONG USERNAME OR PASSWORD")) {
    jt.jobtrackertoken.clear();
  } else {
    const std::size_t p = answer.find("token");
    const std::size_t from = p == std::string::npos ? 7 : p + 8;
    const std::string rest = from < answer.size() ? answer.substr(from) : std::string();
    const std::size_t q = rest.find('"');
    jt.jobtrackertoken = "Bearer " + (q == std::string::npos ? std::string() : rest.substr(0, q));
  }
  if (!blank(jt.jobtrackertoken)) return;
  core::playerrorsound();
  const std::string title = "The Job Tracker Module TOKEN is NOT AVAILABLE!";
  const std::string two = crlf + crlf;
  const std::string question = "You have chosen to use the TRILK 97 Job Tracker Module" + two +
                               "However, The Job Tracker Module TOKEN is NOT AVAILABLE!" + two +
                               "It is suggested you now quit TRILK 97 and investigate." + two + "Quit TRILK 97?" + two;
  if (platform::msgbox(question, platform::yesno + platform::critical, title) == platform::resyes) {
    store::endprogram();
    return;
  }
  platform::msgbox("NOTE: The Job Tracker Module web data WILL NOT BE UPDATED" + crlf +
                       "for the duration of this TRILK 97 session!" + two,
                   platform::okonly + platform::critical, title);
  gs().jobtrackerdisabled = core::flagtrue;
  gs().isjobtrackerusing = core::flagfalse;
}

std::string jobtrackerrequest(const std::string& method, const std::string& path, const std::string* body) {
  const std::string empty;
  const std::string* sent = method == "GET" ? nullptr : (body ? body : &empty);
  const platform::httpanswer a = platform::http().send(
      method, gs().jobtrackerbaseurl + path,
      {{"Authorization", jt.jobtrackertoken}, {"content-type", "application/json"}}, sent);
  return a.ok ? a.text : std::string();
}

// --- jobs and releases ---

std::string jobtrackerjobjson(const store::jobrecord& j) {
  const auto& row = j.lbstable[20];
  return object({member("jobNo", j.jobnumber), member("jobName", j.jobname), member("contractor", j.customer),
                 member("sz", j.szish), member("ln", j.lenim), member("ctons", j.contracttons),
                 member("shpd", tons(row[1] + row[2])), member("unsh", tons(row[3] + row[4])),
                 member("startDate", j.startdate), member("location1", j.location1),
                 member("location2", j.location2), member("cityStZip", j.citystzip), member("poNo", j.pojobno),
                 member("phoneNo", j.phoneno), member("dot", j.dot), member("idNo", j.idno),
                 member("inspectedBy", j.inspectedby), member("contact", j.contact),
                 member("fabricationUnion", j.fabrule), member("customerJobNo", j.customerjobno),
                 member("loadNo", j.highestloadnumber), member("co", j.companyindex),
                 member("jobColor", j.jobcolor), member("muSwitch", j.muswitch), member("mtr", j.mtrrequired),
                 member("scrap", j.jobscrap), member("qtr", j.roundtaglenroundcu),
                 member("estCompar", j.jobcomparetothises)});
}

std::string jobtrackerreleasejson(const store::releaserecord& r, const std::string& jobnumber) {
  const auto& row = r.lbstable[20];
  std::string notes = "\"notes\": [";
  for (int n = 1; n <= 10; ++n) {
    if (n > 1) notes += ",";
    notes += "\"" + jsonvalue(r.note[static_cast<std::size_t>(n)]) + "\"";
  }
  notes += "]";
  return object({member("materialUsage", r.materialusage), member("mat", r.matcode), member("grd", r.grade),
                 member("ordDate", r.dateordered), member("tagDate", r.datetagged),
                 member("tons", tons(row[1] + row[2] + row[3] + row[4])), member("shpd", tons(row[1] + row[2])),
                 member("unsh", tons(row[3] + row[4])), member("dwgno", r.dwgno), member("revision", r.revision),
                 member("orderNo", r.orderno), member("fabLocation", r.fablocation),
                 member("fabInformation", r.fabinfo), member("by", r.inputby), notes,
                 member("shipperNo", r.shipperno), member("relColor", r.relcolor),
                 member("loadNo", r.shipperloadno), member("epoxyTotalLbs", r.epoxytotallbs),
                 member("totals201", row[1]), member("totals202", row[2]), member("totals203", row[3]),
                 member("totals204", row[4]), member("lightBentTotalLbs", r.lightbenttotallbs),
                 member("jobNo", jobnumber), member("releaseNo", r.releasenumber),
                 member("deliveryDate", r.datetodeliver), member("fabDate", r.datetofab),
                 member("relsymbol", r.relsymbol), member("relBidItem", r.relbiditem)});
}

std::string jobtrackergetjob(const std::string& jobnumber) {
  jobtrackerlogin();
  const std::string job = core::trimvariant(jobnumber);
  if (refused(true, job, false, "")) return "";
  return jobtrackerrequest("GET", "jobs/" + seg(job), nullptr);
}

std::string jobtrackergetrelease(const std::string& releasenumber, const std::string& jobnumber) {
  jobtrackerlogin();
  const std::string rel = core::trimvariant(releasenumber), job = core::trimvariant(jobnumber);
  if (refused(false, job, true, rel)) return "";
  return jobtrackerrequest("GET", "releases/" + seg(job) + "/" + seg(rel), nullptr);
}

std::string jobtrackerputjob(const store::jobrecord& j) {
  if (!using_()) return "";
  const std::string job = core::trimvariant(j.jobnumber);
  jobtrackerlogin();
  if (refused(true, job, false, "")) return "";
  const std::string lookup = jobtrackergetjob(job);
  const std::string body = jobtrackerjobjson(j);
  const platform::httpanswer a = platform::http().send(
      blank(lookup) ? "POST" : "PUT", gs().jobtrackerbaseurl + "jobs/" + seg(job),
      {{"Authorization", jt.jobtrackertoken}, {"content-type", "application/json"}}, &body);
  return a.ok ? a.text : lookup;
}

std::string jobtrackerputrelease(const store::releaserecord& r, const store::jobrecord& j) {
  const std::string job = core::trimvariant(j.jobnumber), rel = core::trimvariant(r.releasenumber);
  jobtrackerlogin();
  if (refused(true, job, true, rel)) return "";
  const std::string lookup = jobtrackergetrelease(rel, job);
  const std::string body = jobtrackerreleasejson(r, job);
  const platform::httpanswer a = platform::http().send(
      blank(lookup) ? "POST" : "PUT", gs().jobtrackerbaseurl + "releases/" + seg(job) + "/" + seg(rel),
      {{"Authorization", jt.jobtrackertoken}, {"content-type", "application/json"}}, &body);
  return a.ok ? a.text : lookup;
}

std::string jobtrackerdelete(const std::string& releasenumber, const std::string& jobnumber, bool wholejob) {
  const std::string rel = core::trimvariant(releasenumber), job = core::trimvariant(jobnumber);
  jobtrackerlogin();
  if (refused(true, job, !wholejob, rel)) return "";
  const std::string empty;
  return jobtrackerrequest("DELETE", wholejob ? "jobs/" + seg(job) : "releases/" + seg(job) + "/" + seg(rel),
                           &empty);
}

// --- bar lists ---

std::string jobtrackerlengthtext(std::int16_t index, const store::barline& line, std::int32_t length) {
  const bool fractions = gs().parmsline143 != 0;
  if (index == 0) {
    std::string t = core::formatlength(length);
    return fractions ? core::quarterdigittofraction(t) : t;
  }
  if (index < 1 || index > 12) return "";
  const std::array<std::int32_t, 13> dims = line.dim;
  if (dims[static_cast<std::size_t>(index)] == 0) return "";
  std::string t = core::trimvariant(core::formatlength(dims[static_cast<std::size_t>(index)]));
  t = bending::turnsarcstext(t, dims, index, core::trimvariant(line.typ));
  bending::appendholdcritmark(t, index, line.holddims, core::flagtrue);
  if (!gs().ismetriclengths && fractions) t = core::quarterdigittofraction(t);
  return t;
}

std::string jobtrackerbarlinejson(const store::barline& l) {
  if (!using_()) return "";
  std::vector<std::string> m = {member("fab", l.fab),           member("lab", l.lab),
                                member("ep", l.ep),             member("adde", l.adde),
                                member("structure", l.structure), member("req", l.req),
                                member("line", l.line),         member("code", l.code),
                                member("plusminus", l.plusminus), member("times", l.times),
                                member("qty", l.qty),           member("szgr", l.szgr),
                                member("taglen", jobtrackerlengthtext(0, l, l.taglen)),
                                member("cutlen", jobtrackerlengthtext(0, l, l.cutlen)),
                                member("mark", l.mark),         member("typ", l.typ),
                                member("comment", l.comment)};
  for (std::int16_t k = 1; k <= 12; ++k) m.push_back(member("dim" + std::to_string(k), jobtrackerlengthtext(k, l, 0)));
  store::barline copy = l;
  m.push_back(member("lineweightlbs", core::numtext(lines::lineweight(copy))));
  return object(m);
}

std::string jobtrackerputbarlist(const std::vector<store::barline>& lines, const store::releaserecord& rel,
                                 const std::string& jobnumber) {
  if (gs().cadproductmode) return "";
  const std::string job = core::trimvariant(jobnumber), relno = core::trimvariant(rel.releasenumber);
  jobtrackerlogin();
  if (refused(true, job, true, relno)) return "";
  const std::string empty;
  (void)jobtrackerrequest("DELETE", "barlists/" + seg(job) + "/" + seg(relno), &empty);
  std::string doc = "{\"releaseNo\":\"" + jsonvalue(relno) + "\",\"jobNo\":\"" + jsonvalue(job) + "\",\"barlines\":[";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (i > 1) doc += ",";
    doc += jobtrackerbarlinejson(lines[i]);
  }
  doc += "]}";
  return jobtrackerrequest("POST", "barlists/", &doc);
}

// --- tag-number lists and load lines ---

std::string jobtrackerfolder() { return gs().datadrive + "\\TRILK97\\DATA\\JOBTRACKER\\"; }

std::string tagnumberslistfolder() { return jobtrackerfolder() + "PDFLOADLISTS\\TAGNUMBERSLISTPERRELEASE\\"; }

namespace {

std::string withoutcommas(const std::string& s) { return core::replaceall(s, ",", ""); }

// A release name as one plain file name (no folder part), "" otherwise.
std::string plainname(const std::string& name) {
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos)
    return "";
  return name;
}

}  // namespace

void writetagnumberslist(const std::string& releasenumber) {
  if (!using_() || blank(releasenumber)) return;
  const std::string name = plainname(core::trimvariant(releasenumber));
  if (name.empty()) return;
  if (!core::makedirectorypath(tagnumberslistfolder()).ok) return;
  const auto rows = jthooks.loadlisttagtable();
  std::string out;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    auto column = [&](std::size_t c) { return c < row.size() ? withoutcommas(row[c]) : std::string(); };
    const std::string tag = column(1);
    if (core::val(tag) == 0) continue;
    double first = 0, last = 0;
    const std::size_t dash = tag.find('-');
    if (dash != std::string::npos && dash > 0) {
      first = core::roundhalfeven(core::val(tag.substr(0, dash)));
      last = core::roundhalfeven(core::val(tag.substr(dash + 1)));
    }
    if (first == 0) first = core::roundhalfeven(core::val(tag));
    if (last == 0) last = first;
    for (double n = first; n <= last; ++n) {
      std::string line, coating, grade;
      for (std::size_t c = 1; c <= 21; ++c) {
        std::string text = column(c);
        if (c == 1) {
          text = core::numtext(n);
        } else if (c == 3) {
          if (!text.empty() && !(text.back() >= '0' && text.back() <= '9')) {
            const std::string base = core::replaceall(text.substr(0, text.size() - 1), "#", "");
            if (materials::materialisrebar(base)) {
              if (text.back() == 'E' || text.back() == 'e') coating = "E";
              text = base;
            }
          }
        } else if (c == 4) {
          text = core::replaceall(text, "_", "");
        } else if (c == 6) {
          const std::size_t p1 = text.find('(');
          if (p1 != std::string::npos) {
            const std::size_t p2 = text.find(')', p1 + 1);
            if (p2 != std::string::npos) {
              grade = text.substr(p1 + 1, p2 - p1 - 1);
              text = core::trimvariant(text.substr(0, p1));
            }
          }
          text = core::replaceall(text, "STR", "");
        }
        line += core::trimvariant(text) + ",";
      }
      line += core::trimvariant(coating) + "," + core::trimvariant(grade);
      out += line + crlf;
    }
  }
  (void)platform::writeall(tagnumberslistfolder() + name + ".txt", out);
}

bool readtagnumberslist(const std::string& releasename, std::vector<std::string>& lines) {
  lines.assign(1, std::string());
  const std::string name = plainname(core::replaceall(core::ucase(core::trimvariant(releasename)), ".DAT", ""));
  if (name.empty()) return false;
  const std::string path = tagnumberslistfolder() + name + ".txt";
  if (!platform::fileexists(path)) return false;
  std::vector<std::string> read;
  if (!platform::readlines(path, read).ok) return false;
  if (read.empty()) read.emplace_back();
  lines.insert(lines.end(), read.begin(), read.end());
  return true;
}

std::string jobtrackerloadlinejson(const std::string& line) {
  if (!using_()) return "";
  static const char* keys[] = {"TAGNO", "QTY",  "SIZE", "LENGTH", "MARK", "TYPE", "LBS",   "GRADE",
                               "DIMA",  "DIMB", "DIMC", "DIMD",   "DIME", "DIMF", "DIMG",  "DIMJ",
                               "DIMO",  "DIMH", "DIMK", "DIMR",   "EP",   "LTHVY", "LABOR"};
  std::vector<std::string> m;
  for (int n = 1; n <= 23; ++n) m.push_back(member(keys[n - 1], core::commafield(line, static_cast<std::int16_t>(n))));
  return object(m);
}

std::string jobtrackerloadlinesjson(const std::vector<std::string>& lines) {
  if (gs().cadproductmode) return "";
  std::string out;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    out += (i == 1 ? "[" : "") + jobtrackerloadlinejson(lines[i]) + (i + 1 == lines.size() ? "]" : ",");
  }
  return out;
}

// --- documents ---

void readfilebytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (!platform::readall(path, bytes).ok) bytes.clear();
}

std::string base64ofbytes(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += alphabet[v >> 6 & 63];
    out += alphabet[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? alphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string jobtrackerdocumentjson(const std::string& releasename, const std::string& jobnumber,
                                   const std::string& requestpath, const std::string& base64) {
  std::vector<std::string> m = {member("jobNo", jobnumber), member("releaseNo", releasename)};
  if (core::ucase(core::trimvariant(requestpath)).find("LOADLISTS/") != std::string::npos) {
    std::vector<std::string> lines;
    if (!readtagnumberslist(releasename, lines)) return "";
    if (lines.size() > 1 && !blank(lines[1])) {
      const std::string joined = jobtrackerloadlinesjson(lines);
      // Without load lines (the drawing product joins none) the member is left out rather than
      // written with no value.
      if (!joined.empty()) m.push_back("\"loadlines\":" + joined);
    }
  }
  m.push_back(member("documentData", base64));
  return object(m);
}

std::string jobtrackergetdocument(const std::string& requestpath, const std::string& jobnumber,
                                  const std::string&) {
  jobtrackerlogin();
  const bool mill = requestpath.find("millcerts/") != std::string::npos;
  if (blank(jt.jobtrackertoken) || (!mill && blank(jobnumber))) {
    core::playerrorsound();
    if (blank(jt.jobtrackertoken)) warn(tokenmissing);
    return "";
  }
  return jobtrackerrequest("GET", requestpath, nullptr);
}

std::string jobtrackeruploaddocument(const std::string& filepath, const std::string& requestpath,
                                     const std::string& jobnumber, const std::string& releasename) {
  if (!using_() || !platform::fileexists(filepath)) return "";
  std::string bytes;
  readfilebytes(filepath, bytes);
  const std::string base64 = base64ofbytes(bytes);
  jobtrackerlogin();
  const bool mill = requestpath.find("millcerts/") != std::string::npos;
  const bool keysblank = !mill && (blank(jobnumber) || blank(releasename));
  if (blank(jt.jobtrackertoken) || keysblank) {
    core::playerrorsound();
    if (blank(jt.jobtrackertoken)) warn(tokenmissing);
    if (keysblank)
      warn("Filename = " + filepath + crlf + "urlpath$ = " + requestpath + crlf + "jobno$ = " + jobnumber + crlf +
           "relno$ = " + releasename + crlf + crlf + "Job number and/or Release number empty");
    return "";
  }
  const std::string lookup = jobtrackergetdocument(requestpath, jobnumber, releasename);
  std::string method = "POST", path = requestpath;
  if (!blank(lookup)) {
    method = "PUT";
    if (path.find("loadlists/") != std::string::npos) path += "?tracking=false";
  }
  const std::string body = jobtrackerdocumentjson(releasename, jobnumber, requestpath, base64);
  return jobtrackerrequest(method, path, &body);
}

void jobtrackersenddocuments() {
  if (!using_()) return;
  jobtrackerlogin();
  struct kind {
    const char* folder;
    const char* resource;
  };
  static const kind kinds[3] = {{"PDFTAGS", "taglists/"}, {"PDFLOADLISTS", "loadlists/"}, {"PDFMILLCERTS", "millcerts/"}};
  auto wait = [](double s) { core::waitseconds(static_cast<float>(s)); };
  // A run file that could not be deleted stays for the next scan instead of restarting this
  // one without end.
  std::set<std::string> stuckruns;
  bool restart = true;
  while (restart) {
    restart = false;
    for (int k = 0; k < 3 && !restart; ++k) {
      const std::string waiting = jobtrackerfolder() + kinds[k].folder + "\\";
      const std::string archive = jobtrackerfolder() + kinds[k].folder + "ARCHIVE\\";
      (void)core::makedirectorypath(waiting);
      const std::vector<std::string> names = platform::listfiles(waiting + "*.PDF");
      for (const std::string& listed : names) {
        const std::string name = core::ucase(core::trimvariant(listed));
        if (name.empty() || !plainname(name).size()) continue;
        std::string path, job, rel;
        if (k == 0 && name.rfind("RID", 0) == 0) {
          if (stuckruns.count(name)) continue;
          store::runinputrecord run;
          store::readrunidrecord(core::replaceall(name.substr(3), ".PDF", ""), run);
          for (int r = 1; r <= 20; ++r) {
            const std::string relname = plainname(core::trimvariant(run.releasenumbers[static_cast<std::size_t>(r)]));
            if (!relname.empty()) (void)platform::copyfile(waiting + name, waiting + relname + ".PDF");
          }
          store::deletefileretry(waiting + name);
          if (platform::fileexists(waiting + name)) stuckruns.insert(name);
          wait(0.1);
          restart = true;
          break;
        }
        if (k == 2) {
          const std::size_t dd = name.find("--");
          if (dd == std::string::npos || dd == 0) break;
          path = std::string(kinds[k].resource) + seg(name.substr(0, dd)) + "/" +
                 seg(core::replaceall(name.substr(dd + 2), ".PDF", ""));
        } else {
          rel = core::replaceall(core::replaceall(name, ".PDF", ".DAT"), ".DAT", "");
          job = core::trimvariant(store::barlistjobnumber(rel + ".DAT"));
          path = std::string(kinds[k].resource) + seg(job) + "/" + seg(rel);
        }
        const std::string source = waiting + name;
        (void)core::makedirectorypath(archive);
        if (platform::fileexists(source)) (void)platform::copyfile(source, archive + name);
        wait(0.05);
        (void)jobtrackeruploaddocument(source, path, job, rel);
        wait(0.05);
        store::deletefileretry(source);
        if (k == 1) {
          const std::string list = tagnumberslistfolder() + rel + ".txt";
          if (platform::fileexists(list)) {
            (void)platform::copyfile(list, archive + core::replaceall(name, ".PDF", ".TXT"));
            store::deletefileretry(list);
          }
        }
      }
    }
  }
}

// --- pending jobs ---

void jobtrackersendpendingjobs() {
  auto& g = gs();
  struct modes {
    flag b, d, e;
  } saved{g.isbarlistingmode, g.isdetailingmode, g.isestimatingmode};
  auto restore = [&] {
    g.isbarlistingmode = saved.b;
    g.isdetailingmode = saved.d;
    g.isestimatingmode = saved.e;
  };
  g.isbarlistingmode = core::flagtrue;
  g.isdetailingmode = core::flagfalse;
  g.isestimatingmode = core::flagfalse;
  // Nothing pending is the usual case: it is seen before the jobs file is read.
  const std::string path = jobtrackerfolder() + "QJPjobspending.txt";
  if (!platform::fileexists(path)) return restore();
  std::vector<store::jobrecord> jobs;
  (void)store::readjobfile(jobs);
  std::vector<std::string> read;
  if (!platform::readlines(path, read).ok) return restore();
  std::vector<std::string> list(2);
  bool first = true;
  for (const std::string& line : read) {
    if (first && blank(list[1])) {
      list[1] = line;
      first = blank(line);
      continue;
    }
    list.push_back(line);
  }
  std::vector<store::jobrecord> selected(list.size());
  for (std::size_t i = 1; i < list.size(); ++i)
    for (std::size_t j = 1; j < jobs.size(); ++j)
      if (!blank(list[i]) && same(jobs[j].jobnumber, list[i])) {
        selected[i] = jobs[j];
        break;
      }
  const double start = std::floor(sincemidnight());
  if (g.isdebugedb) platform::msgbox("jobsub starts", platform::okonly, "File Conversion");
  std::int64_t counter = 0;
  for (std::size_t i = 1; i < selected.size(); ++i) {
    const store::jobrecord& job = selected[i];
    if (blank(job.jobnumber)) continue;
    core::showdisplaybox(job.jobnumber, 0.4f);
    (void)jobtrackerputjob(job);
    const std::string jobnumber = core::trimvariant(job.jobnumber);
    if (g.isdebugedb)
      platform::msgbox("relsubforonejob starts for job = " + jobnumber, platform::okonly, "File Conversion");
    std::vector<store::releaserecord> rels(1);
    (void)store::readreleasefile(jobnumber, rels);
    for (std::size_t r = 1; r < rels.size(); ++r) {
      if (blank(rels[r].releasenumber)) continue;
      (void)jobtrackerputrelease(rels[r], job);
      const std::string barlist = store::barlistfullpath(rels[r].releasenumber);
      // One empty line stands in for a missing file, as the reader leaves the array.
      std::vector<store::barline> lines(2);
      (void)store::readbarlistlines(barlist, lines, false);
      (void)jobtrackerputbarlist(lines, rels[r], job.jobnumber);
      counter += static_cast<std::int64_t>(lines.size()) - 1;
    }
  }
  restore();
  const double end = std::floor(sincemidnight());
  const std::string two = crlf + crlf;
  std::string report = "Time Started (in seconds) =" + numbertext(start) + two + "Time Completed (in seconds) =" +
                       numbertext(end) + two + "Duration Seconds =" + numbertext(end - start) + two +
                       "Total Database Barlines Created =" + numbertext(static_cast<double>(counter)) + two;
  if (counter > 0) {
    const double per = (end - start) * 1000 / static_cast<double>(counter);
    report += "Seconds per 1000 barlines = " + core::formatnumbertext(core::numtext(per), "####.00") + crlf;
  }
  platform::msgbox(report, platform::okonly, "Job Tracker - Pending Jobs Updated");
  core::playdonesound();
  core::showdisplaybox(numbertext(static_cast<double>(counter)) + " Barlines . . .", 0.9f);
  store::deletefileretry(path);
}

// --- delivery dates ---

std::int32_t localtimezonebias(flag hours, flag daylight) {
  if (jthooks.localtimezonebias) return jthooks.localtimezonebias(hours, daylight);
  const std::tm tm = core::localnow();
  // Minutes to add to the local time to reach UTC; the daylight part only when asked for.
  long offset = tm.tm_gmtoff;
  if (tm.tm_isdst > 0 && !daylight) offset -= 3600;
  const double minutes = -static_cast<double>(offset) / 60.0;
  if (hours) return static_cast<std::int32_t>(core::roundhalfeven(minutes / 60.0));
  return static_cast<std::int32_t>(minutes);
}

void jobtrackerupdatedeliverydates() {
  jobtrackerlogin();
  if (blank(jt.jobtrackertoken)) {
    core::playerrorsound();
    warn(tokenmissing);
    return;
  }
  auto& g = gs();
  auto beep = [] {
    if (jthooks.beep) jthooks.beep();
  };
  const std::string marker = g.datadrive + "\\trilk97\\data\\jobtracker\\relupdlastchecked.txt";
  std::int64_t checkpoint = wallseconds(2020, 8, 1, 0, 0, 0);
  if (platform::fileexists(marker)) {
    const auto t = platform::filemodified(marker);
    checkpoint = t ? wallseconds(t->year, t->month, t->day, t->hour, t->minute, t->second)
                   : wallseconds(1601, 1, 1, 0, 0, 0);
  } else {
    (void)core::makedirectorypath(g.datadrive + "\\trilk97\\data\\jobtracker\\");
    (void)platform::copyfile("c:\\trilk97\\system\\lastcmd.txt", marker);
    core::waitseconds(0.1f);
  }
  if (g.isdebugjobtracker) {
    const std::string typed =
        platform::inputbox("Enter Delivery Dates last checked date", "Example 08/01/20", datetimetext(checkpoint));
    if (const auto d = core::parsedatetime(typed))
      checkpoint = wallseconds(d->year, d->month, d->day, d->hour, d->minute, d->second);
  }
  const std::int64_t milliseconds = checkpoint * 1000;
  if (static_cast<double>(localnow() - checkpoint) < 5.0) {
    if (g.isdebugjobtracker) beep();
    return;
  }
  const std::int32_t offset = localtimezonebias(core::flagtrue, core::flagtrue);
  const std::string answer = jobtrackerrequest(
      "GET", "releases/outdated/" + std::to_string(milliseconds) + ":" + std::to_string(offset), nullptr);
  if (g.isdebugjobtracker) platform::msgbox(answer, platform::okonly);
  if (same(answer, "TRUE")) return;

  struct item {
    std::string job, rel, date;
  };
  std::vector<item> items;
  std::size_t count = 0;
  std::size_t start = answer.find('{');
  const std::string jk = "jobNo\":\"", rk = "releaseNo\":\"", dk = "deliveryDate\":\"";
  auto between = [&](std::size_t from, std::size_t to) {  // [from, to] 0-based, both included
    if (from == std::string::npos || to == std::string::npos || to < from || from >= answer.size())
      return std::string();
    return answer.substr(from, to - from + 1);
  };
  while (start != std::string::npos) {
    const std::size_t j = answer.find(jk, start);
    if (j == std::string::npos) break;
    const std::size_t r = answer.find(rk, j + 8);
    const std::size_t d = answer.find(dk, j + 8);
    const std::size_t e = answer.find('}', j + 8);
    ++count;
    if (count <= 1000) {
      item it;
      it.job = r == std::string::npos || r < 4 ? "" : between(j + 8, r - 4);
      it.rel = r == std::string::npos || d == std::string::npos || d < 4 ? "" : between(r + 12, d - 4);
      if (d != std::string::npos && e != std::string::npos && e > d + 16) it.date = answer.substr(d + 15, 10);
      if (!core::parsedatetime(it.date)) it.job = it.rel = "";
      items.push_back(it);
    }
    start = answer.find('{', start + 1);
  }
  if (count == 0) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (blank(items[i].job)) continue;
    const std::string job = core::trimvariant(items[i].job);
    std::vector<store::releaserecord> rels(1);
    (void)store::readreleasefile(job, rels);
    for (auto& other : items) {
      if (blank(other.job) || !same(other.job, job)) continue;
      for (std::size_t r = 1; r < rels.size(); ++r)
        if (same(rels[r].releasenumber, other.rel)) rels[r].datetodeliver = core::normalizedatetext(other.date);
      other.job.clear();
    }
    if (const auto w = store::writereleasefile(job, rels); !w.ok) store::warnonce(w);
  }
  // The new check point: the marker's times become now (an existing marker only).
  if (platform::fileexists(marker)) {
    const std::int64_t now = localnow();
    const std::string t = datetimetext(now);
    platform::filetime ft;
    ft.month = std::stoi(t.substr(0, 2));
    ft.day = std::stoi(t.substr(3, 2));
    ft.year = std::stoi(t.substr(6, 4));
    ft.hour = std::stoi(t.substr(11, 2));
    ft.minute = std::stoi(t.substr(14, 2));
    ft.second = std::stoi(t.substr(17, 2));
    (void)platform::setfilemodified(marker, ft);
  }
}

void jobtrackerperiodicsync() {
  if (!using_() || blank(jt.jobtrackertoken)) return;
  jobtrackersenddocuments();
  const double now = monotonic();
  if (!jt.checkedonce || now - jt.previouscheck > 5.0) {
    jobtrackerupdatedeliverydates();
    jt.previouscheck = monotonic();
    jt.checkedonce = true;
  } else if (gs().isdebugjobtracker && jthooks.beep) {
    jthooks.beep();
  }
}

void installjobtracker() {
  store::hooks.jobtrackerputbarlist = [](const std::vector<store::barline>& lines, const store::releaserecord& rel,
                                         const store::jobrecord& job) {
    (void)jobtrackerputbarlist(lines, rel, job.jobnumber);
  };
  jobs::jobhooks.jobtrackerputjob = [](const store::jobrecord& job) { (void)jobtrackerputjob(job); };
  jobs::jobhooks.jobtrackerdelete = [](const std::string& rel, const std::string& job, bool whole) {
    (void)jobtrackerdelete(rel, job, whole);
  };
  jobs::relhooks.jobtrackerputrelease = [](const store::jobrecord& job, const store::releaserecord& rel) {
    (void)jobtrackerputrelease(rel, job);
  };
  jobs::relhooks.jobtrackerperiodicsync = [] { jobtrackerperiodicsync(); };
  // Both need the run's token: before the first request of a run has logged in they do nothing.
  jobs::jobhooks.jobtrackerscreenload = [] {
    if (!using_() || blank(jt.jobtrackertoken)) return;
    jobtrackerperiodicsync();
    jobtrackersendpendingjobs();
  };
  lines::hooks.jobtrackerputjob = [](const store::jobrecord& job) { (void)jobtrackerputjob(job); };
  // The tag numbers of a printed load list, for its upload later.
  jthooks.loadlisttagtable = [] {
    std::vector<std::vector<std::string>> rows;
    for (const auto& tag : printing::tagtable) rows.emplace_back(tag.begin(), tag.end());
    if (rows.empty()) rows.emplace_back();
    return rows;
  };
  printing::loadlistprinted = [](const std::string& releasenumber) { writetagnumberslist(releasenumber); };
}

}  // namespace links
