// The job-tracker link against a service on the loopback address: the login and its token, the
// job, release and bar list requests with their bodies, the document scan, the tag-number lists,
// the pending jobs and the delivery dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "printing/loadlists/loadlists.h"
#include "lines/linesfixture.h"
#include "links/jobtracker.h"
#include "links/silentservice.h"
#include "platform/files.h"
#include "platform/http.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/httpserver.h"
#include "support/tempdrive.h"

namespace {

using linestest::bar;

// The process's time zone for one test (a POSIX TZ text), put back afterwards.
class zoneguard {
 public:
  explicit zoneguard(const char* tz) {
    if (const char* before = std::getenv("TZ")) previous_ = before;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~zoneguard() {
    if (previous_) setenv("TZ", previous_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  zoneguard(const zoneguard&) = delete;
  zoneguard& operator=(const zoneguard&) = delete;

 private:
  std::optional<std::string> previous_;
};

class jobtracker : public linestest::linesfixture {
 protected:
  testsupport::httpserver server;
  void SetUp() override {
    linesfixture::SetUp();
    settings::gs.isjobtrackerusing = -1;
    settings::gs.jobtrackerbaseurl = server.baseurl();
    settings::gs.datadrive = "C:";
  }
  void TearDown() override {
    linesfixture::TearDown();
  }
  void loggedin() { links::jt.jobtrackertoken = "Bearer T0K"; }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.method + " " + r.path);
    return out;
  }
  static store::jobrecord job(const std::string& number) {
    store::jobrecord j;
    j.jobnumber = number;
    j.jobname = "MAIN ST \"12\" SLAB";
    j.customer = "ACME\\WEST";
    return j;
  }
};

TEST_F(jobtracker, loginkeepsthetokenforthewholerun) {
  struct tcase {
    const char* answer;
    const char* token;
  };
  const tcase cases[] = {
      {"{\"token\":\"abc.def\"}", "Bearer abc.def"},
      {"{\"token\": \"abc\"}", "Bearer abc"},
      {" {\"user\":{\"id\":7},\n \"token\" : \"t.u.v\"} ", "Bearer t.u.v"},
  };
  for (const tcase& c : cases) {
    links::jt.jobtrackertoken.clear();
    server.clear();
    server.answer("POST", "users/login", c.answer);
    links::jobtrackerlogin();
    EXPECT_EQ(links::jt.jobtrackertoken, c.token) << c.answer;
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].body, "{\"userName\":\"\",\"passWord\":\"\"}");
    EXPECT_EQ(reqs[0].header("content-type"), "application/json");
    EXPECT_EQ(reqs[0].header("Authorization"), "");
  }
  server.clear();
  links::jobtrackerlogin();  // a token is held: nothing is sent
  EXPECT_TRUE(server.requests().empty());
}

// Every failed login says why in one box, switches the link off for the run and never offers to
// quit; a token that could smuggle a header in is no token.
TEST_F(jobtracker, failedloginsaysoandgoesonwithoutthelink) {
  struct tcase {
    const char* answer;
    const char* first;  // a box before the note, or ""
    const char* why;
  };
  const tcase cases[] = {
      {" wrong username or password ", "wrong username or password", "refused"},
      {"{}", "", "holds no token"},
      {"{\"token\":\"\"}", "", "holds no token"},
      {"{\"token\":\"   \"}", "", "holds no token"},
      {"{\"token\":5}", "", "holds no token"},
      {"{\"token\":\"abc\\r\\nX-Injected: 1\"}", "", "holds no token"},
      {"{\"token\":\"abc\\u007f\"}", "", "holds no token"},
      {"token abc", "", "holds no token"},
      {"false", "", "holds no token"},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.answer);
    testsupport::scripteddialogs dialogs;
    links::resetjobtracker();
    settings::gs.isjobtrackerusing = -1;
    settings::gs.jobtrackerdisabled = 0;
    server.clear();
    server.answer("POST", "users/login", c.answer);
    if (*c.first) dialogs->expectmsgbox(c.first, platform::resok);
    dialogs->expectmsgbox(c.why, platform::resok);
    store::jobrecord j = job("1234");
    EXPECT_EQ(links::jobtrackerputjob(j), "");
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_NE(dialogs->transcripttext().find("WILL NOT BE UPDATED"), std::string::npos);
    EXPECT_EQ(dialogs->transcripttext().find("Quit"), std::string::npos);
    EXPECT_EQ(links::jt.jobtrackertoken, "");
    EXPECT_EQ(settings::gs.isjobtrackerusing, 0);
    EXPECT_EQ(settings::gs.jobtrackerdisabled, -1);
    EXPECT_EQ(calls(), std::vector<std::string>{"POST users/login"});
    // Off for the run: the next send returns at once without a word.
    EXPECT_EQ(links::jobtrackerputjob(j), "");
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

TEST_F(jobtracker, unreachableserviceshowstheerrorandgoeson) {
  testsupport::scripteddialogs dialogs;
  settings::gs.jobtrackerbaseurl = "http://127.0.0.1:1/";
  bool ended = false;
  store::datafilehooks.endprogram = [&ended] { ended = true; };
  dialogs->expectmsgbox("-2147012867", platform::resok).expectmsgbox("did not answer the login", platform::resok);
  links::jobtrackerlogin();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_FALSE(ended);
  EXPECT_EQ(settings::gs.isjobtrackerusing, 0);
}

// Texts of the records are Windows-1252; the service reads UTF-8 JSON.
TEST_F(jobtracker, requestsareutf8json) {
  loggedin();
  store::jobrecord j = job("1234");
  j.jobname = "Caf\xE9 \x93N\x94";
  j.customer = "TAB\tEND";
  (void)links::jobtrackerputjob(j);
  ASSERT_EQ(server.requests().size(), 2u);
  const std::string body = server.requests()[1].body;
  EXPECT_NE(body.find("\"jobName\": \"Caf\xC3\xA9 \xE2\x80\x9CN\xE2\x80\x9D\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"contractor\": \"TAB\\tEND\""), std::string::npos) << body;
}

TEST_F(jobtracker, jobsareposted_whennewandputwhenknown) {
  loggedin();
  store::jobrecord j = job("1234");
  j.lbstable[20][1] = 0;
  EXPECT_EQ(links::jobtrackerputjob(j), "");
  server.answer("GET", "jobs/1234", "{\"jobNo\":\"1234\"}");
  server.answer("PUT", "jobs/1234", "done");
  EXPECT_EQ(links::jobtrackerputjob(j), "done");
  EXPECT_EQ(calls(), (std::vector<std::string>{"GET jobs/1234", "POST jobs/1234", "GET jobs/1234", "PUT jobs/1234"}));
  const auto reqs = server.requests();
  EXPECT_EQ(reqs[1].header("Authorization"), "Bearer T0K");
  const std::string& body = reqs[1].body;
  EXPECT_EQ(body.rfind("{\"jobNo\": \"1234\",\"jobName\": \"MAIN ST 12 SLAB\",\"contractor\": \"ACME\\\\WEST\",", 0), 0u)
      << body;
  EXPECT_NE(body.find("\"ctons\": \"0\",\"shpd\": \"\",\"unsh\": \"\""), std::string::npos) << body;
  EXPECT_EQ(body.back(), '}');
  // A job number can only ever name its own resource.
  server.clear();
  (void)links::jobtrackerputjob(job("12/../34"));
  EXPECT_EQ(calls().front(), "GET jobs/12%2F..%2F34");
}

TEST_F(jobtracker, releasesanddeletes) {
  testsupport::scripteddialogs dialogs;
  loggedin();
  store::releaserecord r;
  r.jobnumber = "OTHER";
  r.releasenumber = "1234-1";
  r.note[2] = "SECOND";
  (void)links::jobtrackerputrelease(r, job("1234"));
  (void)links::jobtrackerdelete("", "1234", true);
  (void)links::jobtrackerdelete("1234-1", "1234", false);
  EXPECT_EQ(calls(), (std::vector<std::string>{"GET releases/1234/1234-1", "POST releases/1234/1234-1",
                                               "DELETE jobs/1234", "DELETE releases/1234/1234-1"}));
  const std::string body = server.requests()[1].body;
  EXPECT_NE(body.find("\"notes\":[\"\",\"SECOND\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]"), std::string::npos) << body;
  EXPECT_NE(body.find("\"jobNo\": \"1234\",\"releaseNo\": \"1234-1\""), std::string::npos) << body;
  // A release delete without its number warns and sends nothing.
  dialogs->expectmsgbox("Release number empty", platform::resok);
  server.clear();
  (void)links::jobtrackerdelete("", "1234", false);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(jobtracker, barlistuploadreplacesthereleaseslist) {
  loggedin();
  std::vector<store::barline> lines(1);
  store::barline l = bar(12, "5", 960, "", "A1");
  l.req = 1;
  l.times = 1;
  l.comment = "SEE \"DETAIL\"";
  lines.push_back(l);
  lines.push_back(bar(-2, "4", 0));
  store::releaserecord r;
  r.releasenumber = "1234-1";
  (void)links::jobtrackerputbarlist(lines, r, "1234    ");
  EXPECT_EQ(calls(), (std::vector<std::string>{"DELETE barlists/1234/1234-1", "POST barlists/"}));
  const std::string body = server.requests()[1].body;
  EXPECT_EQ(body.rfind("{\"releaseNo\":\"1234-1\",\"jobNo\":\"1234\",\"barlines\":[{\"fab\": \"\",", 0), 0u) << body;
  EXPECT_NE(body.find("\"req\": \"1\",\"line\": \"0\",\"code\": \"\",\"plusminus\": \"\",\"times\": \"1\",\"qty\": \"12\""),
            std::string::npos);
  EXPECT_NE(body.find("\"comment\": \"SEE DETAIL\",\"dim1\": \"\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"qty\": \"-2\""), std::string::npos);
  EXPECT_NE(body.find("\"lineweightlbs\": \"250\"}"), std::string::npos) << body;  // 12 x 20 ft x 1.043
  EXPECT_EQ(body.substr(body.size() - 2), "]}");
  // The drawing product sends no bar lists.
  server.clear();
  settings::gs.cadproductmode = -1;
  (void)links::jobtrackerputbarlist(lines, r, "1234");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(jobtracker, tagnumberslistsandtheirloadlines) {
  printing::tagfields a{}, b{}, c{};
  a[1] = "12-15"; a[2] = "4"; a[3] = "#5E"; a[4] = "20_0"; a[6] = "T3 (60)"; a[7] = "1,043";
  b[1] = "1,234"; b[3] = "#5"; b[6] = "STR";
  c[1] = "15-12";  // backwards: nothing
  printing::tagtable = {printing::tagfields{}, a, b, c};
  links::writetagnumberslist("1234-1");
  std::vector<std::string> lines;
  ASSERT_TRUE(links::readtagnumberslist("1234-1.dat", lines));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "12,4,5,200,,T3,1043,,,,,,,,,,,,,,,E,60");
  EXPECT_EQ(lines[4], "15,4,5,200,,T3,1043,,,,,,,,,,,,,,,E,60");
  EXPECT_EQ(lines[5], "1234,,#5,,,,,,,,,,,,,,,,,,,,");
  const std::string json = links::jobtrackerloadlinesjson({"", lines[5]});
  EXPECT_EQ(json.rfind("[{\"TAGNO\": \"1234\",\"QTY\": \"\",\"SIZE\": \"#5\",", 0), 0u) << json;
  EXPECT_EQ(json.substr(json.size() - 2), "}]");
  printing::tagtable = {printing::tagfields{}};
}

TEST_F(jobtracker, documentscanarchivesandsendseverywaitingpdf) {
  loggedin();
  // The bar list 1234-1 belongs to job 1234.
  store::stg.curjob.jobnumber = "1234";
  store::stg.currelease.releasenumber = "1234-1";
  std::vector<store::barline> none(1);
  settings::gs.isjobtrackerusing = 0;  // the list is there before the scan; its save sends nothing
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-1"), none).ok);
  settings::gs.isjobtrackerusing = -1;
  const std::string base = "C:\\TRILK97\\DATA\\JOBTRACKER\\";
  drive.write(base + "PDFLOADLISTS\\1234-1.pdf", "%PDF-1");
  drive.write(base + "PDFLOADLISTS\\TAGNUMBERSLISTPERRELEASE\\1234-1.txt", "7,2,5\r\n");
  drive.write(base + "PDFMILLCERTS\\abc--12345.pdf", "MC");
  server.answer("GET", "loadlists/1234/1234-1", "held");
  links::jobtrackersenddocuments();
  EXPECT_EQ(calls(), (std::vector<std::string>{"GET loadlists/1234/1234-1", "PUT loadlists/1234/1234-1?tracking=false",
                                               "GET millcerts/ABC/12345", "POST millcerts/ABC/12345"}));
  const auto reqs = server.requests();
  EXPECT_EQ(reqs[1].body.rfind("{\"jobNo\": \"1234\",\"releaseNo\": \"1234-1\",\"loadlines\":[{\"TAGNO\": \"7\"", 0), 0u)
      << reqs[1].body;
  EXPECT_NE(reqs[1].body.find("\"documentData\": \"JVBERi0x\"}"), std::string::npos);
  EXPECT_EQ(reqs[3].body, "{\"jobNo\": \"\",\"releaseNo\": \"\",\"documentData\": \"TUM=\"}");
  EXPECT_FALSE(platform::fileexists(base + "PDFLOADLISTS\\1234-1.PDF"));
  EXPECT_TRUE(platform::fileexists(base + "PDFLOADLISTSARCHIVE\\1234-1.PDF"));
  EXPECT_TRUE(platform::fileexists(base + "PDFLOADLISTSARCHIVE\\1234-1.TXT"));
  EXPECT_FALSE(platform::fileexists(base + "PDFLOADLISTS\\TAGNUMBERSLISTPERRELEASE\\1234-1.txt"));
  EXPECT_TRUE(platform::fileexists(base + "PDFMILLCERTSARCHIVE\\ABC--12345.PDF"));
  server.clear();
  links::jobtrackersenddocuments();  // nothing waits any more
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(jobtracker, pendingjobsaresentoncealinethenthefileisdeleted) {
  testsupport::scripteddialogs dialogs;
  loggedin();
  std::vector<store::jobrecord> jobs(1);
  jobs.push_back(job("1234"));
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels(1);
  store::releaserecord r;
  r.releasenumber = "1234-1";
  rels.push_back(r);
  ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
  drive.write("C:\\TRILK97\\DATA\\JOBTRACKER\\QJPjobspending.txt", "\r\n 1234 \r\nnosuch\r\n1234\r\n");
  core::setclock(core::timeof(core::datetime{2020, 8, 3, 0, 1, 40}));
  settings::gs.isestimatingmode = -1;
  dialogs->expectmsgbox("Total Database Barlines Created = 2", platform::resok);
  links::jobtrackersendpendingjobs();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(settings::gs.isestimatingmode, -1);
  int jobputs = 0, barlists = 0;
  for (const auto& c : calls()) {
    if (c == "POST jobs/1234") ++jobputs;
    if (c == "POST barlists/") ++barlists;
  }
  EXPECT_EQ(jobputs, 2);
  EXPECT_EQ(barlists, 2);
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\JOBTRACKER\\QJPjobspending.txt"));
  EXPECT_NE(dialogs->transcripttext().find("Time Started (in seconds) = 100"), std::string::npos);
}

TEST_F(jobtracker, deliverydatesreachthereleasefiles) {
  loggedin();
  std::vector<store::releaserecord> rels(1);
  store::releaserecord a, b;
  a.releasenumber = "1234-1";
  b.releasenumber = "1234-2";
  rels.push_back(a);
  rels.push_back(b);
  ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
  const zoneguard eastern("EST5");
  const std::string from = std::to_string((18475LL * 86400) * 1000);  // 2020-08-01 00:00
  server.answer("GET", "releases/outdated/" + from + ":5",
                "[{\"jobNo\":\"1234\",\"releaseNo\":\"1234-1\",\"deliveryDate\":\"2020-08-15\"},"
                "{\"jobNo\":\"1234\",\"releaseNo\":\"1234-2\",\"deliveryDate\":\"soon\"}]");
  drive.write("C:\\trilk97\\system\\lastcmd.txt", "x");
  links::jobtrackerperiodicsync();
  EXPECT_EQ(calls(), std::vector<std::string>{"GET releases/outdated/" + from + ":5"});
  std::vector<store::releaserecord> after;
  ASSERT_TRUE(store::readreleasefile("1234", after).ok);
  EXPECT_EQ(core::trimvariant(after[1].datetodeliver), "08/15/20");
  EXPECT_EQ(core::trimvariant(after[2].datetodeliver), "");  // "soon" is no date: ignored
  EXPECT_TRUE(platform::fileexists("C:\\trilk97\\data\\jobtracker\\relupdlastchecked.txt"));
  // Within 5 seconds the sync asks no second time.
  server.clear();
  links::jobtrackerperiodicsync();
  EXPECT_TRUE(server.requests().empty());
}

// A service client that fails every call, and notes whether the bar list file was on the disk
// when the first call went out.
struct deadservice : platform::httpclient {
  using platform::httpclient::send;
  std::string watched;
  int calls = 0;
  bool filewasthere = false;
  platform::httpanswer send(const std::string&, const std::string&, const platform::httpheaders&, const std::string*,
                            const platform::httpwait&) override {
    if (calls++ == 0) filewasthere = platform::fileexists(watched);
    return {false, false, "", "Connection refused"};
  }
};

const char* pendingfile = "C:\\TRILK97\\DATA\\JOBTRACKER\\QJPjobspending.txt";

// A bar list save reaches the disk before the tracker is asked; a tracker that fails is said
// once, the job waits in the pending list (once), and the save still counts as done.
TEST_F(jobtracker, barlistsavewritesthefilefirstandkeepsafailedsendforthesync) {
  testsupport::scripteddialogs dialogs;
  links::installjobtracker();
  loggedin();
  auto dead = std::make_shared<deadservice>();
  platform::sethttp(dead);
  store::stg.curjob.jobnumber = "1234";
  store::stg.currelease.releasenumber = "1234-1";
  const std::string path = store::barlistfullpath("1234-1");
  dead->watched = path;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(12, "5", 960, "", "A1"));
  dialogs->expectmsgbox("did not answer: Connection refused", platform::resok);
  EXPECT_TRUE(store::writebarlistfile(path, lines).ok);
  EXPECT_TRUE(dead->filewasthere);
  EXPECT_EQ(dead->calls, 1);  // the failed delete ends the send
  EXPECT_TRUE(store::writebarlistfile(path, lines).ok);  // said once only
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(drive.read(pendingfile), "1234\r\n");
  // The pending update against the same dead service keeps its list and reports no success.
  std::vector<store::jobrecord> jobs(1);
  jobs.push_back(job("1234"));
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  const int before = dead->calls;
  links::jobtrackersendpendingjobs();
  EXPECT_EQ(dead->calls, before + 1);
  EXPECT_TRUE(platform::fileexists(pendingfile));
  EXPECT_EQ(dialogs->transcripttext().find("Pending Jobs Updated"), std::string::npos);
  platform::sethttp(nullptr);
  jobs::jobscreenhooks = jobs::jobscreenhookset{};
  jobs::releasehooks = jobs::releasehookset{};
  printing::loadlistprinted = nullptr;
}

// An answer beyond 16 MB fails the call instead of being kept whole.
TEST_F(jobtracker, ahugeanswerisafailedcall) {
  testsupport::scripteddialogs dialogs;
  loggedin();
  server.answer("GET", "jobs/1234", std::string((std::size_t{16} << 20) + 1, 'x'));
  dialogs->expectmsgbox("longer than 16 MB", platform::resok);
  EXPECT_EQ(links::jobtrackerputjob(job("1234")), "");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(calls(), std::vector<std::string>{"GET jobs/1234"});  // nothing posted over it
  EXPECT_EQ(drive.read(pendingfile), "1234\r\n");
  // An answer of the cap's size goes through.
  server.answer("GET", "jobs/1234", std::string(std::size_t{16} << 20, 'x'));
  server.answer("PUT", "jobs/1234", "done");
  EXPECT_EQ(links::jobtrackerputjob(job("1234")), "done");
}

// A service that stays silent brings the wait box after a second; its Cancel ends the call.
TEST_F(jobtracker, asilentservicebringsthewaitboxanditscancelendsthecall) {
  testsupport::scripteddialogs dialogs;
  loggedin();
  const linkstest::silentinuse silent;
  core::setwaitingclock();
  dialogs->expectwaitbox("Waiting for the Job Tracker", true).expectmsgbox("cancelled", platform::resok);
  std::vector<store::barline> lines(1);
  store::releaserecord r;
  r.releasenumber = "1234-1";
  EXPECT_EQ(links::jobtrackerputbarlist(lines, r, "1234"), "");
  // The box came after a second, and its Cancel ended the call at once, long before the call's
  // own limit.
  ASSERT_EQ(silent->waited.size(), 1u);
  EXPECT_GE(silent->waited[0], 1.0);
  EXPECT_LE(silent->waited[0], 1.0 + linkstest::silentservice::step);
  EXPECT_TRUE(links::jt.lastcancelled);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_FALSE(dialogs->waitboxshown());
  EXPECT_EQ(silent->calls, std::vector<std::string>{"DELETE barlists/1234/1234-1"});
  EXPECT_EQ(drive.read(pendingfile), "1234\r\n");
}

// A tracker that stops answering costs one short wait and one message: the link is then down
// for the run, saves keep their jobs for the sync at once without a call, the status line says
// so, and each sync tries the service once; when it answers again, what was kept is sent.
TEST_F(jobtracker, asilenttrackertakesthelinkdownuntilasyncreachesitagain) {
  testsupport::scripteddialogs dialogs;
  links::installjobtracker();
  loggedin();
  const linkstest::silentinuse silent;
  core::setwaitingclock();
  std::vector<store::barline> lines(1);
  lines.push_back(bar(12, "5", 960, "", "A1"));
  store::stg.curjob.jobnumber = "1234";
  store::stg.currelease.releasenumber = "1234-1";
  dialogs->expectmsgbox("did not answer", platform::resok);
  EXPECT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-1"), lines).ok);
  // The save's call waited its own short limit, not a call's whole time.
  ASSERT_EQ(silent->waited.size(), 1u);
  EXPECT_GE(silent->waited[0], links::jt.savecallseconds);
  EXPECT_LE(silent->waited[0], links::jt.savecallseconds + linkstest::silentservice::step);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(silent->calls, std::vector<std::string>{"DELETE barlists/1234/1234-1"});
  EXPECT_EQ(dialogs->statuslineshown(), links::jobtrackernotanswering);

  // Every later save: no call, no box, no wait.
  silent->calls.clear();
  silent->waited.clear();
  core::waitsseen().clear();
  store::stg.curjob.jobnumber = "5678";
  store::stg.currelease.releasenumber = "5678-1";
  store::releaserecord rel;
  rel.releasenumber = "1234-2";
  EXPECT_TRUE(store::writebarlistfile(store::barlistfullpath("5678-1"), lines).ok);
  jobs::jobscreenhooks.jobtrackerputjob(job("9999"));
  jobs::releasehooks.jobtrackerputrelease(job("1234"), rel);
  lines::lineshooks.jobtrackerputjob(job("5678"));
  EXPECT_TRUE(silent->calls.empty());
  EXPECT_TRUE(core::waitsseen().empty());
  EXPECT_EQ(drive.read(pendingfile), "1234\r\n5678\r\n9999\r\n");

  // A sync while the service is still silent: one try within the retry's limit, no further box.
  std::vector<store::jobrecord> jobs(1);
  for (const char* n : {"1234", "5678", "9999"}) jobs.push_back(job(n));
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  links::jt.retryseconds = 0.3;  // below the second after which a call shows its box
  links::jobtrackerperiodicsync();
  EXPECT_EQ(silent->calls.size(), 1u);
  ASSERT_EQ(silent->waited.size(), 1u);
  EXPECT_GE(silent->waited[0], links::jt.retryseconds);
  EXPECT_LE(silent->waited[0], links::jt.retryseconds + linkstest::silentservice::step);
  EXPECT_TRUE(links::jt.notanswering);
  EXPECT_TRUE(platform::fileexists(pendingfile));

  // It answers again: the link is up, the status line clear, the kept jobs sent.
  platform::sethttp(nullptr);
  dialogs->expectmsgbox("Barlines Created", platform::resok);
  links::jobtrackerperiodicsync();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_FALSE(links::jt.notanswering);
  EXPECT_EQ(dialogs->statuslineshown(), "");
  const auto sent = calls();
  for (const char* n : {"1234", "5678", "9999"})
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::string("POST jobs/") + n), sent.end()) << n;
  EXPECT_FALSE(platform::fileexists(pendingfile));
  jobs::jobscreenhooks = jobs::jobscreenhookset{};
  jobs::releasehooks = jobs::releasehookset{};
  lines::lineshooks.jobtrackerputjob = nullptr;
  printing::loadlistprinted = nullptr;
}

// Outside a save a call waits its whole time; one that runs out takes the link down too.
TEST_F(jobtracker, acallthatrunsoutofitstimetakesthelinkdown) {
  testsupport::scripteddialogs dialogs;
  loggedin();
  links::jt.callseconds = 1;
  server.silent("GET", "jobs/1234");
  dialogs->expectmsgbox("did not answer", platform::resok);
  EXPECT_EQ(links::jobtrackerputjob(job("1234")), "");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(links::jt.notanswering);
  server.clear();
  EXPECT_EQ(links::jobtrackerputjob(job("5678")), "");
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(drive.read(pendingfile), "1234\r\n5678\r\n");
}

// The jobs screen's load runs the sync and the pending update, only once a token is held.
TEST_F(jobtracker, jobsscreenloadsyncsonlywithatoken) {
  links::installjobtracker();
  ASSERT_TRUE(jobs::jobscreenhooks.jobtrackerscreenload);
  jobs::jobscreenhooks.jobtrackerscreenload();
  EXPECT_TRUE(server.requests().empty());
  loggedin();
  const zoneguard utc("UTC0");
  jobs::jobscreenhooks.jobtrackerscreenload();
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].path.rfind("releases/outdated/", 0), 0u);
  jobs::jobscreenhooks = jobs::jobscreenhookset{};
  jobs::releasehooks = jobs::releasehookset{};
  printing::loadlistprinted = nullptr;
}

}  // namespace
