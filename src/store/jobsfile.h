#pragma once
// The jobs file JOBMAS.TXT (EJOBMAS.TXT in estimating mode): 1000-byte job records from offset
// 0, read and written whole as a 1-based array. A complete write marks records 1 and n with
// the marker 2468 and the count n, so that a reader can tell a file that another workstation
// is rewriting in place. The update file JOBMAS.UPD (EJOBMAS.UPD) queues job changes made
// while another workstation held the jobs lock.
//
// This program writes the file whole and atomically; the marks stay, since other workstations
// read and write the same file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/records.h"

namespace store {

// Upper-case path of the jobs file of a drive ("D:") in the current mode.
std::string jobfilepath(const std::string& drive);
// Upper-case path of the update file: JOBMAS.UPD when jobsfile is set, else EJOBMAS.UPD.
std::string jobupdatefilepath(bool jobsfile);

// Reads the jobs file of the data drive. False when it is missing or could not be read whole
// (a rewrite of another workstation that did not finish while we waited): then nothing may be
// written from this array.
bool readjobfile(std::vector<jobrecord>& jobs);
// The same, handing over the bytes the jobs were unpacked from: jobs 1 to n packed, as the file
// held them with their completeness marks as the jobs have them (cleared where the read cleared
// them). Empty when the jobs did not come from the file's bytes (the database mirror) or the
// read failed.
bool readjobfile(std::vector<jobrecord>& jobs, std::string& filebytes);
// The same for a drive. A missing file on the data drive asks whether to quit.
bool readjobfilefromdrive(std::vector<jobrecord>& jobs, const std::string& drive,
                          std::string* filebytes = nullptr);

// Writes the whole array (records 1 and n get the marks; the array grows to the old file's
// record count, the extra records cleared, so the file never gets shorter).
platform::fileresult writejobfile(std::vector<jobrecord>& jobs);
platform::fileresult writejobfiletodrive(std::vector<jobrecord>& jobs, const std::string& drive);
// The jobs file's new bytes as writejobfile lays them out (marks set, as long as the file
// held), for a move that writes it among other steps. False, with nothing given, where the file
// is not written as plain bytes: view-only or zipped-data mode, the mirror on without dual
// write, or no job.
bool jobfilebytes(std::vector<jobrecord> jobs, std::string& path, std::string& bytes);
// The same for the jobs file of a drive ("E:"); only the data drive's file is mirrored.
bool jobfilebytes(std::vector<jobrecord> jobs, const std::string& drive, std::string& path, std::string& bytes);

// Copies the job's pounds table into its record (line, 1-based) of the jobs file when that
// record still holds the same job number and name. True when done.
bool writejobweighttable(const jobrecord& job, std::int32_t line);

// The pending updates; found tells whether the file exists. The file is deleted after reading
// when asked.
platform::fileresult readjobupdatefile(std::vector<jobrecord>& records, bool jobsfile, bool& found,
                                       bool deleteafter);
platform::fileresult writejobupdatefile(const std::vector<jobrecord>& records, bool jobsfile);
// Adds the job to the pending updates. With base (the job's record as the jobs file held it
// when the change was made) the base goes in first, marked by jobupdatebasemark in its
// writemarker (the completeness fields mean nothing in the update file), so that the fields
// the change made can be told from the rest: a reader that knows no mark takes the base and
// then the job, the last one winning, which comes to the job alone.
constexpr std::int16_t jobupdatebasemark = 1357;
platform::fileresult queuejobupdate(const jobrecord& job, bool jobsfile, const jobrecord* base = nullptr);
// Whether a pending record is the base of the change after it.
bool isjobupdatebase(const jobrecord& record);
// target with every field that changed differs from base in taken from changed (the
// completeness fields stay target's; each cell of the pounds table is a field).
jobrecord laychangedjobfields(const jobrecord& target, const jobrecord& base, const jobrecord& changed);
// Merges the pending updates into the jobs file as it stands, in order: a change queued with
// its base lays only the fields it changed over the job's record, so what another workstation
// saved in the others since stays; a record queued without one replaces the job's record
// whole. Jobs not in the file are dropped. The jobs file is written only after a good read,
// and the update file is removed only after a good write. applied tells whether any record
// changed.
platform::fileresult applyjobupdatefile(bool jobsfile, bool& applied);

// Drops empty slots and later duplicates of a job number (ignoring case), keeping the order.
void removeduplicatejobs(std::vector<jobrecord>& jobs);

// Calendar days from the file's last write to today; -1 when the file has no time.
int daysfromfilewrite(const std::string& path);

}  // namespace store
