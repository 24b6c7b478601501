#pragma once
// Where the answers of the structure-element codes live and how one typed answer is stored.
// Questions 1 to 49 are function inputs (inputs::storefunctioninput); above 50 each code keeps
// its answers in fixed text fields of the expanded comment, in bend dimensions as lengths or
// character codes, packed two to a dimension (BEAM spans) or as the panel's zone switch; any
// other question above 50 is not kept. And the draw choice: 0 not drawn, 1 the element, 2 the
// element and its bars; once drawn the value is negative, the cell shows what was drawn and
// what is typed there is not stored.
#include <cstdint>
#include <string>

#include "functions/inputs/inputslots.h"
#include "store/records.h"

namespace functions {

enum class structurestoragekind {
  none,        // not kept (notes, rows without a question, "Act Y/N")
  input,       // dfinputs[index]
  textfield,   // commentexpanded columns start .. start + width - 1
  packedlow,   // low part of dim[index]
  packedhigh,  // high part of dim[index]
  dimension,   // dim[index] as a length
  dimcodes,    // dim[index] as character codes
  zoneswitch,  // dim[index] = 1 when the answer is above 0, else 0
};

// How the owner of a text field reads it back.
enum class fieldreading { text, length, number, firstletter };

struct structurestorage {
  structurestoragekind kind = structurestoragekind::none;
  int index = 0;
  std::int16_t start = 0, width = 0;
  fieldreading reading = fieldreading::text;
};

// Where question q of a structure-element code index is kept.
structurestorage structurestoragefor(std::int16_t codeindex, int question);

// Stores one typed answer of a structure-element line by where its question is kept (the
// prompt type governs questions 1 to 49 only). Refused, with the line unchanged: a packed beam
// part outside its range (low 0..9999, high 0..214747), a number or length longer than its
// text field, a text code that does not pack. An answer to a question that is not kept, or to
// a draw choice already drawn, is accepted and dropped.
inputs::storeresult storestructureinput(store::barline& line, std::int16_t codeindex, int question,
                                        std::int16_t prompttype, const std::string& answer);

// The stored value of a packed beam row (51..73): the low or the high part of its dimension.
std::int32_t beamspanrow(const store::barline& line, int row);

// The draw choice question of the code (49; 47 for PANL), 0 for a code without one.
int drawchoicequestion(std::int16_t codeindex);
// The line's draw choice, 0 for a code without one.
std::int32_t drawchoice(const store::barline& line, std::int16_t codeindex);
// The label shown for a draw choice of -1 or -2 ("Draw Beam and Bars : "); "" otherwise.
std::string drawchoicelabel(std::int16_t codeindex, std::int32_t value);
// True while the line's draw choice is negative: the grid neither re-reads nor stores it.
bool drawchoicekept(const store::barline& line, std::int16_t codeindex);

}  // namespace functions
