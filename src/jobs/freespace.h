#pragma once
// The free-space check before files are copied to a drive.
#include <cstdint>
#include <string>

namespace jobs {

// True to go on: the drive has room for the bytes with a tenth to spare, its free space cannot
// be asked, or the user says there is room after all. False when the user chose to exit. The
// question names a removable drive as the "USB Flash Drive".
bool freespaceallowscopy(const std::string& drive, std::int64_t bytes, const std::string& title, bool removable = true);

}  // namespace jobs
