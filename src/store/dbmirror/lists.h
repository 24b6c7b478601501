#pragma once
// The list tables of the database mirror (jobs, releases, bar lines, bar list headers and
// materials) behind the record files' and the materials' hooks.
namespace store::dbmirror {

// Puts the list tables' readers and writers into store::storehooks and materials::materialshooks.
void installlisthooks();

}  // namespace store::dbmirror
