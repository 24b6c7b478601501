#pragma once
// Bar list files that come from elsewhere (a drawing library's list, a copy from another
// workstation) are read with checks before their lines are used: a file of random bytes has
// the shape of a list, and read plainly it would give lines of binary texts and quantities in
// the billions. The check asks what every list this program writes has: a header and whole
// lines, texts of characters (line ends and tabs allowed, no other control bytes) and piece
// counts a line can hold.
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/records.h"

namespace store {

// The file's lines into the array (1-based, one cleared line when the file holds none); the
// array is left as it was when the file is missing, cannot be read or fails a check, and the
// failure names the file and what is wrong with it.
platform::fileresult readcheckedbarlistlines(const std::string& path, std::vector<barline>& lines);

}  // namespace store
