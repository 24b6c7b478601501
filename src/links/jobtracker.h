#pragma once
// The job-tracker link: the login that obtains the bearer token, and the requests that keep the
// outside job-tracker service informed of jobs, releases, bar lists and printed documents (tag
// lists, load lists with their tag numbers, mill certificates), the catch-up of pending jobs and
// the periodic sync that takes over changed delivery dates.
//
// Bodies are one-line JSON texts of string members, in UTF-8. Values lose their double quotes
// and are trimmed; the service reads back exactly the characters the record held. Every answer
// is read as JSON; the login's token is taken only as a string without control characters.
// A call that fails or is cancelled (the wait box offers Cancel once a call has waited a
// second) is said once, and a job's update then waits in the pending list for the next sync. Keys that go into a request path are
// encoded as single path segments, so a job number can never address another resource.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"
#include "platform/state.h"

namespace links {

using core::flag;

struct jobtrackerglobals {
  std::string jobtrackertoken;     // "Bearer " + token once a login succeeded
  std::string jobtrackerusername;  // no screen or setting gives them a value
  std::string jobtrackerpassword;
  // The last delivery-date check of the periodic sync (seconds of the monotonic clock).
  bool checkedonce = false;
  double previouscheck = 0;
  // The last call to the service failed or was cancelled; some call of this run did.
  bool lastcallfailed = false;
  bool lastcancelled = false;
  std::string lastfailure;  // why the last call failed
  bool anycallfailed = false;
  // A failure was told the user; cleared when a call goes through again.
  bool failuresaid = false;
  // The pending update runs; a job of it did not reach the service, so its list stays.
  bool sendingpending = false;
  bool pendingkept = false;
  // A call that got no answer in its time takes the link down for the run: later calls are not
  // made (their jobs go to the pending list at once), the status line says so, and each
  // periodic sync tries the service once (retrying), never a save.
  bool notanswering = false;
  bool retrying = false;
  int saving = 0;  // a save is asking the tracker: it waits at most savecallseconds a call
  // The longest a call waits: any call, a call of a save, the sync's try of a silent service.
  double callseconds = 60;
  double savecallseconds = 0.5;
  double retryseconds = 5;
};
inline jobtrackerglobals jt;

void resetjobtracker();
// What the status line says while the service is not answering.
extern const char* const jobtrackernotanswering;
inline const int jobtrackerreset = platform::registerstatereset(&resetjobtracker);

// --- login and the request frame ---
void jobtrackerlogin();
// One request: the two headers, the body (GET sends none). The answer text, "" on failure.
std::string jobtrackerrequest(const std::string& method, const std::string& path, const std::string* body);

// --- jobs and releases ---
std::string jobtrackerjobjson(const store::jobrecord& job);
std::string jobtrackerreleasejson(const store::releaserecord& rel, const std::string& jobnumber);
std::string jobtrackergetjob(const std::string& jobnumber);
std::string jobtrackergetrelease(const std::string& releasenumber, const std::string& jobnumber);
std::string jobtrackerputjob(const store::jobrecord& job);
std::string jobtrackerputrelease(const store::releaserecord& rel, const store::jobrecord& job);
std::string jobtrackerdelete(const std::string& releasenumber, const std::string& jobnumber, bool wholejob);

// --- bar lists ---
std::string jobtrackerlengthtext(std::int16_t index, const store::barline& line, std::int32_t length);
std::string jobtrackerbarlinejson(const store::barline& line);
std::string jobtrackerputbarlist(const std::vector<store::barline>& lines, const store::releaserecord& rel,
                                 const std::string& jobnumber);

// --- tag-number lists and load lines ---
std::string tagnumberslistfolder();
void writetagnumberslist(const std::string& releasenumber);
// The list file's lines (an empty file gives one empty line); false when it does not exist.
bool readtagnumberslist(const std::string& releasename, std::vector<std::string>& lines);
std::string jobtrackerloadlinejson(const std::string& line);
std::string jobtrackerloadlinesjson(const std::vector<std::string>& lines);

// --- documents ---
std::string jobtrackerfolder();  // <data drive>\TRILK97\DATA\JOBTRACKER\ .
void readfilebytes(const std::string& path, std::string& bytes);
std::string base64ofbytes(const std::string& bytes);
std::string jobtrackerdocumentjson(const std::string& releasename, const std::string& jobnumber,
                                   const std::string& requestpath, const std::string& base64);
std::string jobtrackergetdocument(const std::string& requestpath, const std::string& jobnumber,
                                  const std::string& releasename);
std::string jobtrackeruploaddocument(const std::string& filepath, const std::string& requestpath,
                                     const std::string& jobnumber, const std::string& releasename);
void jobtrackersenddocuments();

// --- pending jobs, periodic sync, delivery dates ---
void jobtrackersendpendingjobs();
void jobtrackerupdatedeliverydates();
void jobtrackerperiodicsync();
std::int32_t localtimezonebias(flag hours, flag daylight);

// Fills the hooks of the record files, the weight roll-up and the jobs and releases screens.
void installjobtracker();

}  // namespace links
