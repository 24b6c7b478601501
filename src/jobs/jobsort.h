#pragma once
// Sorting the job list of the jobs screen: one text key per job line (job number patterns,
// job name, customer or company index, start or bid date, unshipped pounds), the lines put in
// the keys' order, and the sort buttons that remember the choice and bring the cursor back to
// the remembered job. Lines with equal keys keep their order. Also "Del Empty Ln".
#include <cstdint>
#include <string>
#include <vector>

#include "jobs/joblist.h"

namespace jobs {

class jobscreen;

// Keys of lines 1..n of the list (element 0 unused), n = the last line with a job number.
std::vector<std::string> jobnumbersortkeys(const joblist& list);
std::vector<std::string> jobnamesortkeys(const joblist& list);
// choice 32 with preference line 391 on: the company index; otherwise the customer.
std::vector<std::string> customersortkeys(const joblist& list, std::int32_t choice);
// choice 42 in estimating mode: the bid date; otherwise the start date.
std::vector<std::string> datesortkeys(const joblist& list, std::int32_t choice);
std::vector<std::string> unshippedsortkeys(const joblist& list);

// The new order of keys 1..m as old positions (element 0 unused). Two numeric keys of which
// one holds "." compare by value, all others as text; descending reverses; with ascending and
// blanks-last, blank keys go behind all others. Equal keys keep their order.
std::vector<std::int32_t> sortorder(const std::vector<std::string>& keys, bool ascending, bool blankslast);

// Orders the screen's lines 1..m by the keys and shows the list from line 1; nothing for
// fewer than two keys.
void finishsort(jobscreen& s, const std::vector<std::string>& keys, bool ascending, bool blankslast);
void command1clicksub(jobscreen& s);  // job number, descending unless preference line 68 is "N"
void command2clicksub(jobscreen& s);  // job name
void command3clicksub(jobscreen& s, std::int32_t choice);  // 31 customer, 32 company index
void command4clicksub(jobscreen& s, std::int32_t choice);  // 41 start date, 42 bid date
void jobsortbyunshippedtonssub(jobscreen& s);  // largest unshipped pounds first

// The sort buttons "Command1" .. "Command4" as the user presses them.
void sortbuttonclick(jobscreen& s, const std::string& control);
// The sort of jg.lastjobsort again (the screen's load), without questions.
void replaylastjobsort(jobscreen& s);

// "Del Empty Ln": offers to erase the empty lines after the last job from the jobs file.
void jobmastruncateemptylinesatend(jobscreen& s);

}  // namespace jobs
