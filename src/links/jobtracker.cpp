/*
 * Mirrors jobs, releases, bar lists and PDF documents to a web service as JSON over HTTP, and
 * brings changed delivery dates back into the release files. Requests go through call, which
 * records in the shared jt whether the service answers and whether the last exchange failed. A put
 * logs in, checks its keys, looks the resource up and then sends it; a failed one leaves the job
 * number in a pending file. The periodic sync tries a silent service again, sends waiting
 * documents, fetches dates and, once the service is back, sends the pending jobs from the data
 * files. Hooks filled at the end connect this to saves and screens.
 */
#include "core/clock.h"
#include "links/jobtracker.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>

#include <nlohmann/json.hpp>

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
#include "platform/os.h"
#include "platform/text.h"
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
// A login that fails for good clears this flag, so the functions that test it first return at once
// for the rest of the run, without a message.
bool using_() { return gs().isjobtrackerusing != 0; }
bool blank(const std::string& s) { return core::isblanktext(s); }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

void warn(const std::string& text) { platform::msgbox(text, platform::okonly + platform::exclamation); }

using json = nlohmann::ordered_json;

// A value as the service reads it: no double quotes, trimmed, and as UTF-8 (the records hold
// Windows-1252), so the service reads back exactly the characters the record held.
std::string jsontext(const std::string& text) {
  // The conversion has to happen before the text enters a JSON value, because the library's dump
  // throws on a string that is not valid UTF-8. Trimming comes after the quotes are gone, so
  // blanks that stood just inside quotes are removed too.
  return platform::cp1252toutf8(core::trimvariant(core::fieldtextnoquotes(text)));
}

// One object of string members, in the order given.
struct members {
  // The ordered JSON type keeps members in the order they were added, so the chains of add calls
  // below fix the order on the wire. Starting from an object makes an empty set print as {} and
  // not as null.
  json o = json::object();
  members& add(const char* key, const std::string& value) {
    o[key] = jsontext(value);
    return *this;
  }
  // Numbers travel as strings: 20 is sent as "20". For writejson they are therefore string members
  // like the others.
  members& add(const char* key, std::int64_t value) { return add(key, std::to_string(value)); }
};

std::string tons(std::int32_t pounds) { return core::tonstext(pounds); }

// A JSON text on one line as the service's log shows it: a colon and one blank before a string
// member's value, none before an array, members and items parted by "," alone. The login and
// the bar list's own members are written without the blank (`spaced` false), as the service
// has them.
void writejson(const json& j, bool spaced, std::string& out) {
  // The recursion passes true, so a false from the caller reaches the outermost object only. A bar
  // list comes out as {"releaseNo":"7","barlines":[{"fab": "X"}]}: no blank after the outer
  // colons, one before the string values of the inner lines.
  if (j.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : j.items()) {
      if (!first) out += ',';
      first = false;
      // The key is dumped as a JSON value of its own, which adds the quotes and any escapes it
      // needs.
      out += json(key).dump();
      out += ':';
      if (spaced && value.is_string()) out += ' ';
      writejson(value, true, out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ',';
      writejson(j[i], true, out);
    }
    out += ']';
  } else {
    out += j.dump();
  }
}

std::string text(const json& j, bool spaced = true) {
  std::string out;
  writejson(j, spaced, out);
  return out;
}

std::string seg(const std::string& key) { return platform::urlpathsegment(key); }

void keeppending(const std::string& jobnumber);

// The warnings of a request that cannot go: the error sound, then one box for each blank key.
bool refused(bool jobneeded, const std::string& job, bool relneeded, const std::string& rel) {
  // Callers log in first, so a blank token here means that login brought none. True tells the
  // caller to send nothing. The two quiet cases must be tested before the sound and the boxes, or
  // a dead or disabled link would raise a message at each save.
  const bool notoken = blank(jt.jobtrackertoken);
  const bool nojob = jobneeded && blank(job);
  const bool norel = relneeded && blank(rel);
  if (!notoken && !nojob && !norel) return false;
  // A login that failed has told the user already and switched the link off for the run.
  if (notoken && gs().jobtrackerdisabled) return true;
  // A login the service did not answer: the job waits for the sync, which logs in again.
  if (notoken && jt.notanswering) {
    keeppending(job);
    return true;
  }
  core::playerrorsound();
  if (notoken) warn(tokenmissing);
  if (nojob) warn(jobempty);
  if (norel) warn(releaseempty);
  return true;
}


// Seconds from 1970-01-01 00:00 of a wall-clock date and time, as the calendar counts them.
std::int64_t wallseconds(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  // No time zone is applied, so a result may be compared only with other wall-clock counts such as
  // localnow. 2020-08-01 00:00:00 is day 18475, which gives 18475 * 86400 = 1596240000. Dates
  // before 1970 give negative counts.
  const sys_days date = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)};
  return (date.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}) / seconds{1};
}

std::int64_t localnow() {
  const std::tm tm = core::localnow();
  // The C time structure counts years from 1900 and months from 0, hence the two corrections.
  return wallseconds(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// "MM/DD/YYYY hh:mm:ss" of seconds from 1970-01-01 00:00.
std::string datetimetext(std::int64_t count) {
  using namespace std::chrono;
  const sys_seconds t{seconds{count}};
  // floor rounds towards the earlier day, so a count before 1970 still leaves a time of day
  // between 00:00:00 and 23:59:59. The column positions of the text matter: the delivery-date
  // check cuts month, day, year and time out of it by offset.
  const sys_days date = floor<days>(t);
  const year_month_day ymd{date};
  const hh_mm_ss time{t - date};
  char buf[96];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02lld:%02lld:%02lld", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return buf;
}

std::string numbertext(double n) {
  const std::string t = core::numtext(n);
  // A blank takes the place of the sign: 12 becomes " 12", while a negative number keeps its text
  // unchanged.
  return n >= 0 ? " " + t : t;
}

const std::string waittext = "Waiting for the Job Tracker service . . .";
const std::string waittitle = "Job Tracker";

// The flag and the status line are changed together here and in lineup, so the user sees the
// message for as long as calls are being skipped.
void linedown() {
  jt.notanswering = true;
  platform::ui().statusline(jobtrackernotanswering);
}

void lineup() {
  jt.notanswering = false;
  platform::ui().statusline("");
}

// One exchange with the service. A call that has waited a second shows the wait box, whose
// Cancel ends it. A failed or cancelled call is said once (until a call goes through again),
// so a dead service does not bring a box at every save. A call that gets no answer in its time
// takes the link down: while it is down no call is made but the sync's one try.
platform::httpanswer call(const std::string& method, const std::string& path, const std::string* body,
                          bool authorised = true) {
  // The permission to try a silent service is used up here, before anything can return, so it
  // covers exactly one call. If that call gets no answer either, the following ones are skipped
  // again.
  const bool retry = jt.retrying;
  jt.retrying = false;
  if (jt.notanswering && !retry) {
    platform::httpanswer skipped;
    skipped.error = "The service is not answering.";
    // A skipped call leaves the same traces as a failed one. Callers that get only the answer text
    // look at lastcallfailed to tell an empty answer from no answer, so it must be set here too.
    jt.lastcallfailed = jt.anycallfailed = true;
    jt.lastcancelled = false;
    jt.lastfailure = skipped.error;
    return skipped;
  }
  // A retry has its own time limit even while a save is running; otherwise a save gets the save
  // limit and other calls the general one.
  const bool insave = jt.saving > 0 && !retry;
  const double limit = retry ? jt.retryseconds : insave ? jt.savecallseconds : jt.callseconds;
  platform::httpheaders headers;
  if (authorised) headers.emplace_back("Authorization", jt.jobtrackertoken);
  headers.emplace_back("content-type", "application/json");
  // The box is closed by a destructor so that it goes away on every way out of the function, an
  // exception from the transport included.
  struct waitbox {
    bool open = false;
    ~waitbox() {
      if (open) platform::ui().waitboxclose();
    }
  } box;
  platform::httpwait wait;
  // The transport gets the limit in whole seconds, rounded up and at least 1, so a limit of 2.5
  // becomes 3. The callback below works with the exact limit and so normally ends the call first.
  wait.totalseconds = std::max(1L, static_cast<long>(std::ceil(limit)));
  double waited = 0;
  bool outoftime = false;
  // Returning true ends the call. outoftime records that the limit did it and not the user. During
  // a save the box is never opened, so there is no Cancel and only the time limit can stop the
  // wait from here.
  wait.waiting = [&](double seconds) {
    waited = seconds;
    if (seconds >= limit) {
      outoftime = true;
      return true;
    }
    if (!insave && !box.open && seconds >= 1.0) {
      box.open = true;
      platform::ui().waitboxopen(waittext, waittitle);
    }
    return box.open && platform::ui().waitboxcancelled();
  };
  const std::string empty;
  // GET goes out with no body at all; another method without one sends an empty string. The string
  // is a local of this function because the transport reads it through the pointer.
  const std::string* sent = method == "GET" ? nullptr : (body ? body : &empty);
  platform::httpanswer a = platform::http().send(method, gs().jobtrackerbaseurl + path, headers, sent, wait);
  // No answer in time: the limit ran out, or the client gave up after waiting about as long.
  const bool timedout =
      !a.ok && (outoftime || (!a.cancelled && waited > 0 &&
                              waited >= 0.9 * std::min<double>(limit, platform::httpconnectseconds)));
  // A stop by the callback may be reported as a cancellation. It is turned into a timeout here, so
  // that the later messages speak of a missing answer and not of a cancelled request.
  if (outoftime) {
    a.cancelled = false;
    a.error = "no answer within " + core::numtext(limit) + " seconds";
  }
  // With a limit of 20 seconds and a connect time of 5, the threshold is 0.9 * 5 = 4.5: a failure
  // after 4.5 seconds of waiting takes the link down. One after 0.2 seconds fails this call only,
  // and the next call is made as usual. A cancel by the user does not take the link down either.
  if (timedout) linedown();
  else if (a.ok && jt.notanswering) lineup();
  // The last... fields describe this call alone and are overwritten by the next, so a caller must
  // read them before it makes another. anycallfailed stays set until the state is reset.
  jt.lastcallfailed = !a.ok;
  jt.lastfailure = a.ok ? std::string() : a.error;
  jt.lastcancelled = a.cancelled;
  if (a.ok) {
    jt.failuresaid = false;
  } else {
    jt.anycallfailed = true;
  }
  return a;
}

// The user hears once that the service failed and that the work waits for the next sync.
void sayfailure(const platform::httpanswer& a) {
  if (jt.failuresaid) return;
  jt.failuresaid = true;
  const std::string why = a.cancelled ? "The Job Tracker request was cancelled." : "The Job Tracker service did not answer: " + a.error;
  platform::msgbox(why + crlf + crlf + "What was not sent is kept and sent with the pending jobs at the next sync.",
                   platform::okonly + platform::exclamation, waittitle);
}

// Keeps a job whose update did not reach the service for the next pending update (once in
// the list). While the pending update itself runs, its list simply stays.
void keeppending(const std::string& jobnumber) {
  // Only the job number is kept, not the data that failed to go. The later resend reads the job,
  // its releases and their bar lists from the files again, so it sends what they hold by then.
  const std::string job = core::trimvariant(jobnumber);
  if (job.empty()) return;
  // jobtrackersendpendingjobs watches pendingkept: once it is set, both its loops stop and the
  // list file is not deleted. Appending here would be pointless, as the job is already listed.
  if (jt.sendingpending) {
    jt.pendingkept = true;
    return;
  }
  const std::string folder = gs().datadrive + "\\TRILK97\\DATA\\JOBTRACKER";
  const std::string path = folder + "\\QJPjobspending.txt";
  // Numbers are compared trimmed and without regard to case. If the list exists but cannot be
  // read, the number is appended all the same; the worst result is a job listed twice.
  std::vector<std::string> listed;
  if (platform::fileexists(path) && platform::readlines(path, listed).ok)
    for (const std::string& l : listed)
      if (same(core::trimvariant(l), job)) return;
  platform::fileresult r = platform::folderexists(folder) ? platform::fileresult::success() : platform::makefolders(folder);
  if (r.ok) r = platform::appendline(path, job);
  if (!r.ok) platform::msgbox("The job " + job + " could not be kept for the next Job Tracker sync: " + r.error,
                              platform::okonly + platform::exclamation, waittitle);
}

// A failed call of a job's update: said once, and the job waits for the next sync.
std::string failed(const platform::httpanswer& a, const std::string& jobnumber) {
  sayfailure(a);
  keeppending(jobnumber);
  return "";
}

}  // namespace

const char* const jobtrackernotanswering = "Job Tracker not answering: changes are kept for the next sync";

void resetjobtracker() {
  // Puts the whole state back to its initial values, the login name and password included, not
  // just the token and the failure flags.
  jt = jobtrackerglobals{};
}

// --- login and the request frame ---

namespace {

// The token of a login answer: the member "token" of the answer's object, a string without
// control characters (it goes into a request header). Empty when the answer holds none.
std::string logintoken(const std::string& answer) {
  // With exceptions switched off, a text that is not JSON gives a discarded value, which is no
  // object and so ends in the empty result.
  const json j = json::parse(answer, nullptr, false);
  if (!j.is_object()) return "";
  const auto t = j.find("token");
  if (t == j.end() || !t->is_string()) return "";
  const std::string token = t->get<std::string>();
  // The loop variable is unsigned so that bytes from 0x80 up do not compare as negative and fall
  // under the 0x20 test. A carriage return or line feed in the token would break up the header
  // line it is put into.
  for (unsigned char c : token)
    if (c < 0x20 || c == 0x7F) return "";
  return core::trimvariant(token);
}

}  // namespace

void jobtrackerlogin() {
  // Cheap to call before any request: with a token in hand it returns at once. While the service
  // is silent it also returns, unless the sync has just granted a retry.
  if (!blank(jt.jobtrackertoken)) return;
  if (jt.notanswering && !jt.retrying) return;
  const std::string body =
      text(members().add("userName", jt.jobtrackerusername).add("passWord", jt.jobtrackerpassword).o, false);
  // Both values are taken before the call, because call clears jt.retrying and the test after it
  // still needs to know whether this was a retry.
  const bool insave = jt.saving > 0, retry = jt.retrying;
  const platform::httpanswer a = call("POST", "users/login", &body, false);
  std::string why;
  if (!a.ok && jt.notanswering && (insave || retry)) {
    // A save does not wait for the login, and a sync's try of a silent service is no failed
    // login: the next sync logs in again.
    sayfailure(a);
    return;
  }
  if (!a.ok) {
    // The transport's failure, numbered as the platform's request object numbers it.
    platform::msgbox(" -2147012867  " + a.error, platform::okonly);
    why = a.cancelled ? "The login was cancelled." : "The Job Tracker service did not answer the login.";
  } else if (same(core::trimvariant(a.text), "WRONG USERNAME OR PASSWORD")) {
    core::playerrorsound();
    platform::msgbox(a.text, platform::okonly + platform::critical, a.text);
    why = "The user name or password was refused.";
  } else {
    const std::string token = logintoken(a.text);
    if (!token.empty()) {
      jt.jobtrackertoken = "Bearer " + token;
      return;
    }
    why = "The login answer holds no token.";
  }
  // Without a token the run goes on without the link, and the user is told so once.
  jt.jobtrackertoken.clear();
  // Marks the failure as told, so that sayfailure does not follow the box below with one of its
  // own.
  jt.failuresaid = true;
  core::playerrorsound();
  const std::string title = "The Job Tracker Module TOKEN is NOT AVAILABLE!";
  const std::string two = crlf + crlf;
  platform::msgbox("You have chosen to use the TRILK 97 Job Tracker Module" + two +
                       "However, The Job Tracker Module TOKEN is NOT AVAILABLE!" + two + why + two +
                       "NOTE: The Job Tracker Module web data WILL NOT BE UPDATED" + crlf +
                       "for the duration of this TRILK 97 session!" + two,
                   platform::okonly + platform::critical, title);
  // The two flags work at different points: refused stays quiet when it sees the first, and entry
  // points that test using_ stop before they get that far when the second is off.
  gs().jobtrackerdisabled = core::flagtrue;
  gs().isjobtrackerusing = core::flagfalse;
}

std::string jobtrackerrequest(const std::string& method, const std::string& path, const std::string* body) {
  // An empty result can mean an empty answer or a failed call. A caller that has to know which
  // must look at jt.lastcallfailed before the next call.
  const platform::httpanswer a = call(method, path, body);
  return a.ok ? a.text : std::string();
}

// --- jobs and releases ---

namespace {

json jobjson(const store::jobrecord& j) {
  // Row 20 holds pounds in columns 1 to 4. Columns 1 and 2 together go out as "shpd", 3 and 4 as
  // "unsh", both converted to tons. With 100, 200, 300 and 400 the two sums are 300 and 700
  // pounds; releasejson uses its own row the same way and adds all four, 1000, for "tons".
  const auto& row = j.lbstable[20];
  return members()
      .add("jobNo", j.jobnumber).add("jobName", j.jobname).add("contractor", j.customer)
      .add("sz", j.szish).add("ln", j.lenim).add("ctons", j.contracttons)
      .add("shpd", tons(row[1] + row[2])).add("unsh", tons(row[3] + row[4]))
      .add("startDate", j.startdate).add("location1", j.location1)
      .add("location2", j.location2).add("cityStZip", j.citystzip).add("poNo", j.pojobno)
      .add("phoneNo", j.phoneno).add("dot", j.dot).add("idNo", j.idno)
      .add("inspectedBy", j.inspectedby).add("contact", j.contact)
      .add("fabricationUnion", j.fabrule).add("customerJobNo", j.customerjobno)
      .add("loadNo", j.highestloadnumber).add("co", j.companyindex)
      .add("jobColor", j.jobcolor).add("muSwitch", j.muswitch).add("mtr", j.mtrrequired)
      .add("scrap", j.jobscrap).add("qtr", j.roundtaglenroundcu)
      .add("estCompar", j.jobcomparetothises)
      .o;
}

json releasejson(const store::releaserecord& r, const std::string& jobnumber) {
  const auto& row = r.lbstable[20];
  members m;
  m.add("materialUsage", r.materialusage).add("mat", r.matcode).add("grd", r.grade)
      .add("ordDate", r.dateordered).add("tagDate", r.datetagged)
      .add("tons", tons(row[1] + row[2] + row[3] + row[4])).add("shpd", tons(row[1] + row[2]))
      .add("unsh", tons(row[3] + row[4])).add("dwgno", r.dwgno).add("revision", r.revision)
      .add("orderNo", r.orderno).add("fabLocation", r.fablocation)
      .add("fabInformation", r.fabinfo).add("by", r.inputby);
  // The chain of add calls is broken here because add stores strings only, and the array has to
  // land between "by" and "shipperNo". Its items bypass add, so they are passed through jsontext
  // by hand. Notes are counted from 1, and ten are always sent, blank ones as empty strings.
  json notes = json::array();
  for (std::size_t n = 1; n <= 10; ++n) notes.push_back(jsontext(r.note[n]));
  m.o["notes"] = std::move(notes);
  m.add("shipperNo", r.shipperno).add("relColor", r.relcolor)
      .add("loadNo", r.shipperloadno).add("epoxyTotalLbs", r.epoxytotallbs)
      .add("totals201", row[1]).add("totals202", row[2]).add("totals203", row[3])
      .add("totals204", row[4]).add("lightBentTotalLbs", r.lightbenttotallbs)
      .add("jobNo", jobnumber).add("releaseNo", r.releasenumber)
      .add("deliveryDate", r.datetodeliver).add("fabDate", r.datetofab)
      .add("relsymbol", r.relsymbol).add("relBidItem", r.relbiditem);
  return m.o;
}

// A lookup, then POST when the service does not know the resource and PUT when it does. A
// failed lookup or send keeps the job for the next sync.
std::string putresource(const std::string& lookup, const std::string& path, const std::string& body,
                        const std::string& job) {
  // The lookup must have been the last call made. Its empty text could mean an unknown resource or
  // a failed request, so the failure is tested first; without that, a failed lookup would POST
  // something the service may already hold. The answer object is rebuilt from jt because only the
  // text was handed in.
  if (jt.lastcallfailed) return failed(platform::httpanswer{false, jt.lastcancelled, "", jt.lastfailure}, job);
  const platform::httpanswer a = call(blank(lookup) ? "POST" : "PUT", path, &body);
  if (!a.ok) return failed(a, job);
  return a.text;
}

}  // namespace

std::string jobtrackerjobjson(const store::jobrecord& j) { return text(jobjson(j)); }

std::string jobtrackerreleasejson(const store::releaserecord& r, const std::string& jobnumber) {
  return text(releasejson(r, jobnumber));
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
  // The lookup logs in and checks the key again. That costs nothing here: the token is present, so
  // no second login is sent, and the key has just passed.
  const std::string lookup = jobtrackergetjob(job);
  return putresource(lookup, "jobs/" + seg(job), jobtrackerjobjson(j), job);
}

std::string jobtrackerputrelease(const store::releaserecord& r, const store::jobrecord& j) {
  const std::string job = core::trimvariant(j.jobnumber), rel = core::trimvariant(r.releasenumber);
  jobtrackerlogin();
  if (refused(true, job, true, rel)) return "";
  const std::string lookup = jobtrackergetrelease(rel, job);
  return putresource(lookup, "releases/" + seg(job) + "/" + seg(rel), jobtrackerreleasejson(r, job), job);
}

std::string jobtrackerdelete(const std::string& releasenumber, const std::string& jobnumber, bool wholejob) {
  const std::string rel = core::trimvariant(releasenumber), job = core::trimvariant(jobnumber);
  jobtrackerlogin();
  // A release number is demanded only when a single release is deleted. For a whole job it may be
  // blank, and it does not enter the path.
  if (refused(true, job, !wholejob, rel)) return "";
  const std::string empty;
  const platform::httpanswer a =
      call("DELETE", wholejob ? "jobs/" + seg(job) : "releases/" + seg(job) + "/" + seg(rel), &empty);
  // A delete cannot wait in the pending list (that sends what the files hold): it is said.
  if (!a.ok) sayfailure(a);
  return a.ok ? a.text : std::string();
}

// --- bar lists ---

std::string jobtrackerlengthtext(std::int16_t index, const store::barline& line, std::int32_t length) {
  const bool fractions = gs().parmsline143 != 0;
  // Index 0 formats the length argument, used for the tag and cut lengths. Indexes 1 to 12 ignore
  // that argument and take the line's own dimension of that number, so callers pass 0 for it. An
  // index outside 0 to 12 gives an empty text.
  if (index == 0) {
    std::string t = core::formatlength(length);
    return fractions ? core::quarterdigittofraction(t) : t;
  }
  if (index < 1 || index > 12) return "";
  const std::array<std::int32_t, 13> dims = line.dim;
  // An unused dimension is sent as an empty text, not as a formatted zero, and the later steps add
  // nothing to it.
  if (dims[static_cast<std::size_t>(index)] == 0) return "";
  std::string t = core::trimvariant(core::formatlength(dims[static_cast<std::size_t>(index)]));
  t = bending::turnsarcstext(t, dims, index, core::trimvariant(line.typ));
  bending::appendholdcritmark(t, index, line.holddims, core::flagtrue);
  if (!gs().ismetriclengths && fractions) t = core::quarterdigittofraction(t);
  return t;
}

namespace {

json barlinejson(const store::barline& l) {
  members m;
  m.add("fab", l.fab).add("lab", l.lab).add("ep", l.ep).add("adde", l.adde)
      .add("structure", l.structure).add("req", l.req).add("line", l.line).add("code", l.code)
      .add("plusminus", l.plusminus).add("times", l.times).add("qty", l.qty).add("szgr", l.szgr)
      .add("taglen", jobtrackerlengthtext(0, l, l.taglen)).add("cutlen", jobtrackerlengthtext(0, l, l.cutlen))
      .add("mark", l.mark).add("typ", l.typ).add("comment", l.comment);
  static const char* dims[] = {"dim1", "dim2", "dim3", "dim4", "dim5", "dim6",
                               "dim7", "dim8", "dim9", "dim10", "dim11", "dim12"};
  // Dimensions count from 1 and the key table from 0, hence k - 1: dimension 1 goes under "dim1",
  // dimension 12 under "dim12".
  for (std::int16_t k = 1; k <= 12; ++k) m.add(dims[k - 1], jobtrackerlengthtext(k, l, 0));
  // The weight is worked out on a copy, so whatever lineweight does to its argument cannot reach
  // the caller's line.
  store::barline copy = l;
  m.add("lineweightlbs", core::numtext(lines::lineweight(copy)));
  return m.o;
}

}  // namespace

std::string jobtrackerbarlinejson(const store::barline& l) {
  if (!using_()) return "";
  return text(barlinejson(l));
}

std::string jobtrackerputbarlist(const std::vector<store::barline>& lines, const store::releaserecord& rel,
                                 const std::string& jobnumber) {
  if (gs().cadproductmode) return "";
  const std::string job = core::trimvariant(jobnumber), relno = core::trimvariant(rel.releasenumber);
  jobtrackerlogin();
  if (refused(true, job, true, relno)) return "";
  const std::string empty;
  // A bar list is replaced as a whole: the stored one is deleted, then all lines are posted. If
  // the delete fails nothing is posted, so old and new lines cannot mix. If the post fails after
  // the delete, the service has no list for this release until the pending job is sent.
  const platform::httpanswer gone = call("DELETE", "barlists/" + seg(job) + "/" + seg(relno), &empty);
  if (!gone.ok) return failed(gone, job);
  json doc = members().add("releaseNo", relno).add("jobNo", job).o;
  json barlines = json::array();
  // Entry 0 is unused, as in the other record arrays here. A list holding only that entry still
  // sends an empty "barlines" array, which leaves the release without lines on the service.
  for (std::size_t i = 1; i < lines.size(); ++i) barlines.push_back(barlinejson(lines[i]));
  doc["barlines"] = std::move(barlines);
  const std::string body = text(doc, false);
  const platform::httpanswer a = call("POST", "barlists/", &body);
  if (!a.ok) return failed(a, job);
  return a.text;
}

// --- tag-number lists and load lines ---

std::string jobtrackerfolder() { return gs().datadrive + "\\TRILK97\\DATA\\JOBTRACKER\\"; }

std::string tagnumberslistfolder() { return jobtrackerfolder() + "PDFLOADLISTS\\TAGNUMBERSLISTPERRELEASE\\"; }

namespace {

// The tag-number file parts its fields by commas, so a comma inside a value, as in 1,200, would
// shift all the fields after it.
std::string withoutcommas(const std::string& s) { return core::replaceall(s, ",", ""); }

// A release name as one plain file name (no folder part), "" otherwise.
std::string plainname(const std::string& name) {
  // The name is joined to a folder path, so separators, a drive colon and ".." are refused. A
  // release called 12/3 gives an empty name, and no list is written or read for it.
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
  // The rows (1..n) of the printed load list's tag table, columns 1..21 (index 0 unused).
  const auto& rows = printing::tagtable;
  std::string out;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    // A row may have fewer than 21 columns; the missing ones count as empty, so that each written
    // line has the same number of fields.
    auto column = [&](std::size_t c) { return c < row.size() ? withoutcommas(row[c]) : std::string(); };
    const std::string tag = column(1);
    // A row whose first column does not begin with a number other than 0 stands for no tag and is
    // left out.
    if (core::val(tag) == 0) continue;
    double first = 0, last = 0;
    const std::size_t dash = tag.find('-');
    // A tag column may hold a range: 12-15 gives first 12 and last 15 and so four lines. A dash in
    // front is no range sign. For 12- the second part reads as 0, so last falls back to first and
    // one line is written.
    if (dash != std::string::npos && dash > 0) {
      first = core::roundhalfeven(core::val(tag.substr(0, dash)));
      last = core::roundhalfeven(core::val(tag.substr(dash + 1)));
    }
    if (first == 0) first = core::roundhalfeven(core::val(tag));
    if (last == 0) last = first;
    // Both ends were rounded to whole numbers, so counting in doubles is exact here. A range that
    // runs downwards, such as 15-12, writes nothing.
    for (double n = first; n <= last; ++n) {
      std::string line, coating, grade;
      for (std::size_t c = 1; c <= 21; ++c) {
        std::string text = column(c);
        if (c == 1) {
          text = core::numtext(n);
        } else if (c == 3) {
          // Sizes ending in something other than a digit are split. #5E gives the base 5; if the
          // materials know that as a rebar, the column becomes 5 and the coating E. Another last
          // character is dropped without setting a coating, and a base that is no rebar leaves the
          // column as it was.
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
          // A grade in parentheses is taken out of the column: 17 (60) leaves 17 and sets the
          // grade to 60. Without a closing parenthesis the text stays whole. STR is removed in
          // either case, so a column that holds just STR becomes empty.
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
      // Each of the 21 columns ended with a comma, so these two follow as fields 22 and 23. That
      // makes 23 fields, the number loadlinejson reads.
      line += core::trimvariant(coating) + "," + core::trimvariant(grade);
      out += line + crlf;
    }
  }
  (void)platform::writeall(tagnumberslistfolder() + name + ".txt", out);
}

bool readtagnumberslist(const std::string& releasename, std::vector<std::string>& lines) {
  // The result always has an unused entry 0, and the text lines start at 1. After a false return
  // only that entry is there.
  lines.assign(1, std::string());
  const std::string name = plainname(core::replaceall(core::ucase(core::trimvariant(releasename)), ".DAT", ""));
  if (name.empty()) return false;
  const std::string path = tagnumberslistfolder() + name + ".txt";
  if (!platform::fileexists(path)) return false;
  std::vector<std::string> read;
  if (!platform::readlines(path, read).ok) return false;
  // An empty file is returned as one blank line, so a true result always has an entry 1.
  // jobtrackerdocumentjson tests that entry for blank before it adds load lines.
  if (read.empty()) read.emplace_back();
  lines.insert(lines.end(), read.begin(), read.end());
  return true;
}

namespace {

json loadlinejson(const std::string& line) {
  static const char* keys[] = {"TAGNO", "QTY",  "SIZE", "LENGTH", "MARK", "TYPE", "LBS",   "GRADE",
                               "DIMA",  "DIMB", "DIMC", "DIMD",   "DIME", "DIMF", "DIMG",  "DIMJ",
                               "DIMO",  "DIMH", "DIMK", "DIMR",   "EP",   "LTHVY", "LABOR"};
  members m;
  // Fields are found by position alone, field n going under keys[n - 1], so the key table and the
  // order in which writetagnumberslist writes its fields must be changed together.
  for (int n = 1; n <= 23; ++n) m.add(keys[n - 1], core::commafield(line, static_cast<std::int16_t>(n)));
  return m.o;
}

}  // namespace

std::string jobtrackerloadlinejson(const std::string& line) {
  if (!using_()) return "";
  return text(loadlinejson(line));
}

std::string jobtrackerloadlinesjson(const std::vector<std::string>& lines) {
  if (gs().cadproductmode || lines.size() < 2) return "";
  json all = json::array();
  for (std::size_t i = 1; i < lines.size(); ++i) all.push_back(loadlinejson(lines[i]));
  return text(all);
}

// --- documents ---

void readfilebytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  // The second clear drops whatever a failed read may have left, so the caller gets the whole file
  // or nothing.
  if (!platform::readall(path, bytes).ok) bytes.clear();
}

std::string base64ofbytes(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned char keep bytes from 0x80 up from spreading sign bits over the other
    // two. Three bytes form 24 bits, read out as four groups of 6: "Man" becomes "TWFu".
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[v >> 18 & 63];
    out += alphabet[v >> 12 & 63];
    out += alphabet[v >> 6 & 63];
    out += alphabet[v & 63];
  }
  // One or two bytes are left over. The absent ones count as zero bits and their characters are
  // replaced by padding: "Ma" becomes "TWE=" and "M" becomes "TQ==".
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
  members m;
  m.add("jobNo", jobnumber).add("releaseNo", releasename);
  // The path decides the kind of document, in upper or lower case. A load list also carries its
  // lines, taken from the file that writetagnumberslist wrote when the list was printed.
  if (core::ucase(core::trimvariant(requestpath)).find("LOADLISTS/") != std::string::npos) {
    std::vector<std::string> lines;
    if (!readtagnumberslist(releasename, lines)) return "";
    // Without load lines (the drawing product joins none) the member is left out rather than
    // written with no value.
    if (lines.size() > 1 && !blank(lines[1]) && !gs().cadproductmode) {
      json all = json::array();
      for (std::size_t i = 1; i < lines.size(); ++i) all.push_back(loadlinejson(lines[i]));
      m.o["loadlines"] = std::move(all);
    }
  }
  m.add("documentData", base64);
  return text(m.o);
}

std::string jobtrackergetdocument(const std::string& requestpath, const std::string& jobnumber,
                                  const std::string&) {
  jobtrackerlogin();
  // Mill certificates are not filed under a job, so for their paths a blank job number is
  // accepted.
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
  // The stored document is fetched just to learn whether there is one: a non-blank answer turns
  // the POST into a PUT.
  const std::string lookup = jobtrackergetdocument(requestpath, jobnumber, releasename);
  std::string method = "POST", path = requestpath;
  if (!blank(lookup)) {
    method = "PUT";
    if (path.find("loadlists/") != std::string::npos) path += "?tracking=false";
  }
  // The lookup also comes back empty when it failed, and a POST would then be wrong. The flag
  // stays set, which tells jobtrackersenddocuments to leave the PDF where it is. The job is not
  // put on the pending list here, because the waiting file itself is the reminder.
  if (jt.lastcallfailed) return "";
  const std::string body = jobtrackerdocumentjson(releasename, jobnumber, requestpath, base64);
  const platform::httpanswer a = call(method, path, &body);
  if (!a.ok) sayfailure(a);
  return a.ok ? a.text : std::string();
}

void jobtrackersenddocuments() {
  if (!using_()) return;
  jobtrackerlogin();
  struct kind {
    const char* folder;
    const char* resource;
  };
  // The position in this table is used below as k: 0 for tags, where run files occur, 1 for load
  // lists with their tag-number files, 2 for mill certificates with another kind of name.
  // Reordering it means changing those tests.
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
        // A tag file named RID plus a run number covers several releases. It is copied once for
        // each release named in the run record, up to 20, and then deleted. The new copies are not
        // in the list of names read before, so the scan starts over and treats them as ordinary
        // tag files.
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
          // The name holds two keys parted by a double dash: ABC--123.PDF goes to
          // millcerts/ABC/123.
          const std::size_t dd = name.find("--");
          if (dd == std::string::npos || dd == 0) break;
          path = std::string(kinds[k].resource) + seg(name.substr(0, dd)) + "/" +
                 seg(core::replaceall(name.substr(dd + 2), ".PDF", ""));
        } else {
          // The file name without its extension is the release, and the job is looked up through
          // that release's bar list.
          rel = core::replaceall(core::replaceall(name, ".PDF", ".DAT"), ".DAT", "");
          job = core::trimvariant(store::barlistjobnumber(rel + ".DAT"));
          path = std::string(kinds[k].resource) + seg(job) + "/" + seg(rel);
        }
        const std::string source = waiting + name;
        (void)core::makedirectorypath(archive);
        if (platform::fileexists(source)) (void)platform::copyfile(source, archive + name);
        wait(0.05);
        // The upload can return before it makes any call. A failure left over from earlier work
        // would then look like its own and end the scan.
        jt.lastcallfailed = false;
        (void)jobtrackeruploaddocument(source, path, job, rel);
        // A document the service did not take waits in its folder for the next scan, and
        // this scan ends rather than wait on a dead service once a document.
        if (jt.lastcallfailed) return;
        wait(0.05);
        store::deletefileretry(source);
        if (k == 1) {
          // The tag-number file was needed to build the upload, so it is archived beside the PDF
          // and removed only now.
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
  // The run switches the program to bar listing mode, and each return below this point has to go
  // through restore, or the user's screen would carry on in the wrong mode.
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
  // Entry 0 is unused, and entry 1 takes the first non-blank line: blank lines before it are
  // written there and overwritten. A file with a blank line, A and B gives A in entry 1 and B in
  // entry 2.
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
  // Runs parallel to the list, each entry holding the first job record with that number. The
  // sending loop passes over records whose job number is blank.
  std::vector<store::jobrecord> selected(list.size());
  for (std::size_t i = 1; i < list.size(); ++i)
    for (std::size_t j = 1; j < jobs.size(); ++j)
      if (!blank(list[i]) && same(jobs[j].jobnumber, list[i])) {
        selected[i] = jobs[j];
        break;
      }
  const double start = std::floor(core::secondssincemidnight());
  if (g.isdebugedb) platform::msgbox("jobsub starts", platform::okonly, "File Conversion");
  std::int64_t counter = 0;
  // From here until the flag is cleared, keeppending sets pendingkept instead of writing to the
  // file being worked through. One failure stops both loops, and the next sync begins the whole
  // list again. Repeating is harmless, since what was already sent is replaced and not added.
  jt.sendingpending = true;
  jt.pendingkept = false;
  for (std::size_t i = 1; i < selected.size() && !jt.pendingkept; ++i) {
    const store::jobrecord& job = selected[i];
    if (blank(job.jobnumber)) continue;
    core::showdisplaybox(job.jobnumber, 0.4f);
    (void)jobtrackerputjob(job);
    const std::string jobnumber = core::trimvariant(job.jobnumber);
    if (g.isdebugedb)
      platform::msgbox("relsubforonejob starts for job = " + jobnumber, platform::okonly, "File Conversion");
    std::vector<store::releaserecord> rels(1);
    (void)store::readreleasefile(jobnumber, rels);
    for (std::size_t r = 1; r < rels.size() && !jt.pendingkept; ++r) {
      if (blank(rels[r].releasenumber)) continue;
      (void)jobtrackerputrelease(rels[r], job);
      const std::string barlist = store::barlistfullpath(rels[r].releasenumber);
      // One empty line stands in for a missing file, as the reader leaves the array.
      std::vector<store::barline> lines(2);
      (void)store::readbarlistlines(barlist, lines, false);
      (void)jobtrackerputbarlist(lines, rels[r], job.jobnumber);
      // One is taken off for the unused entry 0.
      counter += static_cast<std::int64_t>(lines.size()) - 1;
    }
  }
  jt.sendingpending = false;
  restore();
  // What did not reach the service stays in the list for the next sync; the failure was said.
  if (jt.pendingkept) return;
  const double end = std::floor(core::secondssincemidnight());
  const std::string two = crlf + crlf;
  std::string report = "Time Started (in seconds) =" + numbertext(start) + two + "Time Completed (in seconds) =" +
                       numbertext(end) + two + "Duration Seconds =" + numbertext(end - start) + two +
                       "Total Database Barlines Created =" + numbertext(static_cast<double>(counter)) + two;
  if (counter > 0) {
    // 12 seconds for 4000 lines give 12 * 1000 / 4000 = 3 seconds per thousand. The test above
    // keeps the divisor from being 0.
    const double per = (end - start) * 1000 / static_cast<double>(counter);
    report += "Seconds per 1000 barlines = " + core::formatnumbertext(core::numtext(per), "####.00") + crlf;
  }
  platform::msgbox(report, platform::okonly, "Job Tracker - Pending Jobs Updated");
  core::playdonesound();
  core::showdisplaybox(numbertext(static_cast<double>(counter)) + " Barlines . . .", 0.9f);
  // Reached only when no send was kept back, so the file can go without losing a job that still
  // waits.
  store::deletefileretry(path);
}

// --- delivery dates ---

std::int32_t localtimezonebias(flag hours, flag daylight) {
  const std::tm tm = core::localnow();
  // Minutes to add to the local time to reach UTC; the daylight part only when asked for.
  long offset = tm.tm_gmtoff;
  // tm_gmtoff is in seconds east of UTC and already includes daylight time. Five hours west with
  // daylight time in force it is -14400: with daylight set the result is 240 minutes or 4 hours,
  // without it 3600 more is taken off, giving 300 minutes or 5 hours.
  if (tm.tm_isdst > 0 && !daylight) offset -= 3600;
  const double minutes = -static_cast<double>(offset) / 60.0;
  // Zones with a half hour are rounded to the even hour: 5:30 east is -5.5 and becomes -6.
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
  auto beep = [] { platform::playsound(platform::sound::beep); };
  const std::string marker = g.datadrive + "\\trilk97\\data\\jobtracker\\relupdlastchecked.txt";
  std::int64_t checkpoint = wallseconds(2020, 8, 1, 0, 0, 0);
  if (platform::fileexists(marker)) {
    // The check point is the marker's modification time; its contents are not read. If the time
    // cannot be had, the year 1601 stands in, so that the service reports all changes. Without a
    // marker the starting point is the fixed date above.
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
  // The count is local wall time, not UTC, so the zone's hours are sent beside it. A check point
  // of 2020-08-01 00:00 with an offset of 5 asks for releases/outdated/1596240000000:5.
  const std::int64_t milliseconds = checkpoint * 1000;
  if (static_cast<double>(localnow() - checkpoint) < 5.0) {
    if (g.isdebugjobtracker) beep();
    return;
  }
  const std::int32_t offset = localtimezonebias(core::flagtrue, core::flagtrue);
  const platform::httpanswer got =
      call("GET", "releases/outdated/" + std::to_string(milliseconds) + ":" + std::to_string(offset), nullptr);
  if (!got.ok) return sayfailure(got);
  const std::string& answer = got.text;
  if (g.isdebugjobtracker) platform::msgbox(answer, platform::okonly);
  if (same(core::trimvariant(answer), "TRUE")) return;

  // The answer: an array of the releases whose delivery date changed, each an object with
  // "jobNo", "releaseNo" and "deliveryDate" (its first ten characters a date). Anything else
  // changes nothing.
  struct item {
    std::string job, rel, date;
  };
  std::vector<item> items;
  const json all = json::parse(answer, nullptr, false);
  std::size_t count = 0;
  auto member = [](const json& o, const char* key) {
    const auto v = o.find(key);
    // A missing member or one that is not a string counts as empty. Text is turned back into
    // Windows-1252, so that it can be compared with the records.
    return v != o.end() && v->is_string() ? platform::utf8tocp1252(v->get<std::string>()) : std::string();
  };
  if (all.is_array())
    for (const json& o : all) {
      if (!o.is_object()) continue;
      if (++count > 1000) break;
      item it{member(o, "jobNo"), member(o, "releaseNo"), member(o, "deliveryDate").substr(0, 10)};
      // An item with an unreadable date stays in the list but loses its keys, and the loops below
      // pass over blank ones.
      if (!core::parsedatetime(it.date)) it.job = it.rel = "";
      items.push_back(it);
    }
  // Here, as after the answer TRUE, the marker is left alone, so the next check asks from the same
  // time again.
  if (count == 0) return;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (blank(items[i].job)) continue;
    // A copy is needed: the inner loop clears the job of the items it has dealt with, this one
    // included. All items of one job are applied together, so its release file is read and written
    // once, however many of its releases changed.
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
  if (!using_()) return;
  // A service that was not answering is tried once, by the sync's first call (the login when
  // the run has no token yet, else the documents or the delivery-date check); when it answers,
  // what the saves kept meanwhile is sent.
  const bool wasdown = jt.notanswering;
  // Set only for a service that was down. If there is already a token the login makes no call, and
  // the permission passes on to the first request of the documents or the date check.
  jt.retrying = wasdown;
  if (wasdown) {
    // Makes the date check run now even if the last one was less than 5 seconds ago.
    jt.checkedonce = false;
    jobtrackerlogin();
  }
  if (blank(jt.jobtrackertoken)) {
    jt.retrying = false;
    return;
  }
  jobtrackersenddocuments();
  const double now = core::monotonicseconds();
  if (!jt.checkedonce || now - jt.previouscheck > 5.0) {
    jobtrackerupdatedeliverydates();
    // Read again after the check, so that the 5 seconds count from its end and not from its start.
    jt.previouscheck = core::monotonicseconds();
    jt.checkedonce = true;
  } else if (gs().isdebugjobtracker) {
    platform::playsound(platform::sound::beep);
  }
  // If nothing was sent, the permission is still there. It must not remain for a later save, which
  // would then wait on a silent service.
  jt.retrying = false;
  if (wasdown && !jt.notanswering) jobtrackersendpendingjobs();
}

namespace {

// The tracker calls a save makes: none waits longer than savecallseconds.
struct insave {
  // A counter and not a flag, so that when one save runs inside another the inner end does not
  // lift the limit for the outer. Copying is barred because a copy would count down without having
  // counted up.
  insave() { ++jt.saving; }
  ~insave() { --jt.saving; }
  insave(const insave&) = delete;
  insave& operator=(const insave&) = delete;
};

}  // namespace

void installjobtracker() {
  store::storehooks.jobtrackerputbarlist = [](const std::vector<store::barline>& lines, const store::releaserecord& rel,
                                         const store::jobrecord& job) {
    const insave saving;
    (void)jobtrackerputbarlist(lines, rel, job.jobnumber);
  };
  jobs::jobscreenhooks.jobtrackerputjob = [](const store::jobrecord& job) {
    const insave saving;
    (void)jobtrackerputjob(job);
  };
  // Deletes are not marked as part of a save, so they get the ordinary time limit and the wait box
  // with its Cancel.
  jobs::jobscreenhooks.jobtrackerdelete = [](const std::string& rel, const std::string& job, bool whole) {
    (void)jobtrackerdelete(rel, job, whole);
  };
  // The hook passes the job first and the release second; jobtrackerputrelease takes them the
  // other way round.
  jobs::releasehooks.jobtrackerputrelease = [](const store::jobrecord& job, const store::releaserecord& rel) {
    const insave saving;
    (void)jobtrackerputrelease(rel, job);
  };
  jobs::releasehooks.jobtrackerperiodicsync = [] { jobtrackerperiodicsync(); };
  // Both need the run's token: before the first request of a run has logged in they do nothing.
  jobs::jobscreenhooks.jobtrackerscreenload = [] {
    if (!using_() || blank(jt.jobtrackertoken)) return;
    // The sync sends pending jobs only when the service has just come back. The call after it also
    // covers jobs left in the file by an earlier run.
    jobtrackerperiodicsync();
    jobtrackersendpendingjobs();
  };
  lines::lineshooks.jobtrackerputjob = [](const store::jobrecord& job) {
    const insave saving;
    (void)jobtrackerputjob(job);
  };
  // The tag numbers of a printed load list, for its upload later.
  printing::loadlistprinted = [](const std::string& releasenumber) { writetagnumberslist(releasenumber); };
}

}  // namespace links
