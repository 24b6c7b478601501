#pragma once
// Bundling files (per bar size: bars per bundle for up to five lengths, and four further pairs
// of numbers that the production report reads) and the custom column files of the jobs and
// releases grids.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

// The file as read: 30 rows of 18 texts, [row][column] from 1.
using bundlingrawtable = std::vector<std::array<std::string, 19>>;
// First table: [size 1..30][1..2][entry 1..4]; bundle table: [size 1..30][1 count, 2 length in
// quarter-inches][entry 1..5].
using bundlingfirsttable = std::array<std::array<std::array<std::int32_t, 5>, 3>, 31>;
using bundletable = std::array<std::array<std::array<std::int32_t, 6>, 3>, 31>;

std::string bundlingfolder();  // with its trailing backslash
// When the bundling folder holds the file: raw sized to 30 x 18 empty texts and filled from it;
// otherwise raw is left as it is.
void readbundlingfile(const std::string& filename, bundlingrawtable& raw);
// Both tables all 0, then filled from the file ("default" or a job number).
void loadbundlingtables(const std::string& filename, bundlingfirsttable& first, bundletable& bundles);

// A custom column layout: [row][value 1..7], rows from 1 as the caller sized them.
using customcolumntable = std::vector<std::array<std::string, 8>>;
// Title from line 1 (empty when there is no file), then 7 values a row for as many rows as the
// table has. A file ending while row 39 is read gets the estimate-compare column as row 39.
void readcustomcolumnfile(const std::string& path, customcolumntable& table, std::string& title);

}  // namespace store
