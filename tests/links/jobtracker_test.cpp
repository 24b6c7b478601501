// The job-tracker link against a service on the loopback address: the login and its token, the
// job, release and bar list requests with their bodies, the document scan, the tag-number lists,
// the pending jobs and the delivery dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "printing/loadlists/loadlists.h"
#include "lines/linesfixture.h"
#include "links/jobtracker.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/httpserver.h"
#include "support/tempdrive.h"

namespace {

using linestest::bar;

class jobtracker : public linestest::linesfixture {
 protected:
  testsupport::httpserver server;
  void SetUp() override {
    linesfixture::SetUp();
    links::resetjobtracker();
    settings::gs.isjobtrackerusing = -1;
    settings::gs.jobtrackerbaseurl = server.baseurl();
    settings::gs.datadrive = "C:";
    links::jthooks.beep = [] {};
  }
  void TearDown() override {
    links::resetjobtracker();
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
      {"{\"token\": \"abc\"}", "Bearer "},   // a blank before the value: an empty token
      {"0123456789\"x", "Bearer 789"},       // no "token": read from the eighth character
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

TEST_F(jobtracker, refusedloginswitchesthelinkoffwhentheuserstays) {
  testsupport::scripteddialogs dialogs;
  server.answer("POST", "users/login", " wrong username or password ");
  dialogs->expectmsgbox("wrong username or password", platform::resok)
      .expectmsgbox("Quit TRILK 97?", platform::resno)
      .expectmsgbox("WILL NOT BE UPDATED", platform::resok)
      .expectmsgbox("Login Token not available", platform::resok);
  store::jobrecord j = job("1234");
  EXPECT_EQ(links::jobtrackerputjob(j), "");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(settings::gs.isjobtrackerusing, 0);
  EXPECT_EQ(settings::gs.jobtrackerdisabled, -1);
  EXPECT_EQ(calls(), std::vector<std::string>{"POST users/login"});
  // Off for the run: the next send returns at once without a word.
  EXPECT_EQ(links::jobtrackerputjob(j), "");
}

TEST_F(jobtracker, unreachableserviceshowstheerrorthenthequestion) {
  testsupport::scripteddialogs dialogs;
  settings::gs.jobtrackerbaseurl = "http://127.0.0.1:1/";
  bool ended = false;
  store::dfhooks.endprogram = [&ended] { ended = true; };
  dialogs->expectmsgbox("-2147012867", platform::resok).expectmsgbox("Quit TRILK 97?", platform::resyes);
  links::jobtrackerlogin();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(ended);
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
  EXPECT_NE(body.find("\"notes\": [\"\",\"SECOND\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]"), std::string::npos) << body;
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
  links::jthooks.loadlisttagtable = [] {
    std::vector<std::vector<std::string>> rows(1);
    std::vector<std::string> a(22), b(22), c(22);
    a[1] = "12-15"; a[2] = "4"; a[3] = "#5E"; a[4] = "20_0"; a[6] = "T3 (60)"; a[7] = "1,043";
    b[1] = "1,234"; b[3] = "#5"; b[6] = "STR";
    c[1] = "15-12";  // backwards: nothing
    rows.push_back(a);
    rows.push_back(b);
    rows.push_back(c);
    return rows;
  };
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
}

TEST_F(jobtracker, documentscanarchivesandsendseverywaitingpdf) {
  loggedin();
  // The bar list 1234-1 belongs to job 1234.
  store::gs.curjob.jobnumber = "1234";
  store::gs.currelease.releasenumber = "1234-1";
  std::vector<store::barline> none(1);
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-1"), none).ok);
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
  int clock = 100;
  links::jthooks.secondssincemidnight = [&clock] { return clock++ * 1.0; };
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
  links::jthooks.localtimezonebias = [](links::flag, links::flag) { return 5; };
  const std::string from = std::to_string((18475LL * 86400) * 1000);  // 2020-08-01 00:00
  server.answer("GET", "releases/outdated/" + from + ":5",
                "[{\"jobNo\":\"1234\",\"releaseNo\":\"1234-1\",\"deliveryDate\":\"2020-08-15\"},"
                "{\"jobNo\":\"1234\",\"releaseNo\":\"1234-2\",\"deliveryDate\":\"8/15/2020\"}]");
  drive.write("C:\\trilk97\\system\\lastcmd.txt", "x");
  links::jobtrackerperiodicsync();
  EXPECT_EQ(calls(), std::vector<std::string>{"GET releases/outdated/" + from + ":5"});
  std::vector<store::releaserecord> after;
  ASSERT_TRUE(store::readreleasefile("1234", after).ok);
  EXPECT_EQ(core::trimvariant(after[1].datetodeliver), "08/15/20");
  EXPECT_EQ(core::trimvariant(after[2].datetodeliver), "");  // not a date: ignored
  EXPECT_TRUE(platform::fileexists("C:\\trilk97\\data\\jobtracker\\relupdlastchecked.txt"));
  // Within 5 seconds the sync asks no second time.
  server.clear();
  links::jobtrackerperiodicsync();
  EXPECT_TRUE(server.requests().empty());
}

// The jobs screen's load runs the sync and the pending update, only once a token is held.
TEST_F(jobtracker, jobsscreenloadsyncsonlywithatoken) {
  links::installjobtracker();
  ASSERT_TRUE(jobs::jobhooks.jobtrackerscreenload);
  jobs::jobhooks.jobtrackerscreenload();
  EXPECT_TRUE(server.requests().empty());
  loggedin();
  links::jthooks.localtimezonebias = [](links::flag, links::flag) { return 0; };
  jobs::jobhooks.jobtrackerscreenload();
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].path.rfind("releases/outdated/", 0), 0u);
  jobs::jobhooks = jobs::jobscreenhooks{};
  jobs::relhooks = jobs::releasehooks{};
  printing::loadlistprinted = nullptr;
}

}  // namespace
