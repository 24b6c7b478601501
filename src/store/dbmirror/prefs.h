#pragma once
// The setup preferences in the database: the prompts of the 800 lines in SetupPrompts (the
// same for everybody) and each user's values in UsersSetupPref. Each routine writes in one
// transaction: No to the error question leaves the stored rows as they were.
#include <string>
#include <vector>

namespace store::dbmirror {

// Replaces every row of SetupPrompts by columns 1 to 40 of the preference lines (padded).
void EDBputparmsprompts();
// Replaces the user's rows of UsersSetupPref by the first 40 characters of each line's value;
// lines 468 and 469 (the mirror's own switches) are stored empty. Nothing for a blank name.
void EDBputparms(const std::string& name);
// Fills elements 1 onward of the caller's array (element 0 unused) with the stored prompts,
// each trimmed and padded or cut to 40 characters, by the rows' `line`.
void EDBgetparmsprompts(std::vector<std::string>& prompts);
// Writes the user's stored values, trimmed and padded or cut to 60 characters, into columns 41
// to 100 of the preference lines, each row into the line its `line` names.
void EDBgetparms(const std::string& name);
// True when UsersSetupPref holds rows for the name (false also when the question was answered
// after a failure).
bool EDBhasparms(const std::string& name);

}  // namespace store::dbmirror
