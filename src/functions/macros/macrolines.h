#pragma once
// Macro formula lines (function code MACR): a formula of the job's macro formulas file, named by
// its ID in input 4, evaluated for the line's bar size with the lengths L1..L8 of inputs 5..12,
// gives one generated bar whose bend type follows the standard hooks the formula names. The same
// evaluation serves one-off formulas typed into length fields.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/grid.h"
#include "store/records.h"

namespace functions {

// A formula that cannot be evaluated ("]" before the first "[", a value beyond 32 bits).
struct macroerror : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The length of a formula after the hook shorthands were replaced: L1..L8, bracketed lengths,
// lap terms and bar diameters, then the evaluator. Throws macroerror.
std::int32_t macroevaluationpass(std::string text, const store::barline& line);

// Evaluates a MACR line into lines (1-based) and count; nothing when the ID names no formula
// (the error sound). Throws macroerror from the evaluation, the line already appended.
void macroevaluate(store::barline& line, std::vector<store::barline>& lines, std::int32_t& count);

// The length of a one-off formula for a bar of the size-grade; 0 when nothing was evaluated.
std::int32_t macrocalltext(const std::string& formula, std::int32_t barcount, const std::string& sizegrade);
// -1 when the text holds both brackets (any order) or a "+".
core::flag hasbracketpair(const std::string& text);
// S90, S180 and S135 counted together.
std::int16_t counthookshorthands(const std::string& text);
// The formula and usage note of a macro for the "?" key.
std::string macroshow(const store::barline& line, const std::string& id);
// "?" typed in the L1 cell of a MACR line's parameter grid: the key is eaten and the macro shown.
void showmacronote(const platform::gridmodel& grid, const store::barline& line, std::int16_t& key);

// Registers the MACR handler with the engine.
void registermacrohandler();

}  // namespace functions
