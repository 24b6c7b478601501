#pragma once
// The ASA bar list export: the open release's bar list as a text file of fixed-column records in
// the exchange format of an outside fabrication system ("1A" job header, "2R"/"2P" shapes of the
// bent bars, "8", "3A" release header, "3B" reference, "0" comments, "6R"/"6P"/"6M" items and
// "8 WEIGHT:"), CR LF after every record, trailing blanks removed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace links {

using core::flag;

// The eleven ASA dimension fields of one line, 1..11: A B C D E F G H J K O (0 unused).
using asadimarray = std::array<std::int32_t, 12>;

// A length in ASA notation: "" under 1; otherwise the program's length text without "-", for
// imperial lengths with the quarter digit dropped (and a blank put in front) when wholeinch is
// set, for metric lengths without its first column; right-justified in 6 with estformat (which
// also formats as the estimating mode does, for this call only).
std::string asalengthtext(std::int32_t length, flag wholeinch, const flag& estformat);
// The ASA code kept between "[" and "]" in the long name of the code's materials entry; "".
std::string materialbracketcode(const std::string& code);
// The one-letter ASA coating code: "E", "G", "S", "W" or "".
std::string asacoatingletter(const std::string& code);

// The shape code of one line and its dimension fields; a type-37 line is recast as type 9.
std::string asabendtranslation(store::barline& line, asadimarray& dims, flag dotssuffix,
                               flag translatet3a);
// Appends one "2R"/"2P" record for the first line of every mark that is a bent bar.
void asabentlinerecords(std::vector<store::barline>& lines, std::vector<std::string>& records,
                        flag dotssuffix, flag translatet3a);

// The whole export. succeeded turns true once the file is written and closed; job and release
// take the copies stored in the bar list file (and the release its new note).
void createasabarlistfile(flag& succeeded, const std::string& barlistpath,
                          const std::string& asafilename, const std::string& jobnumbertext,
                          const std::string& releasenumbertext, const std::string& controlcode,
                          store::jobrecord& job, store::releaserecord& release);

// Fills the detailing menu's ASA writer.
void installasaexport();

}  // namespace links
