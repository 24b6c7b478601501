#pragma once
// Standard hook lengths: for a bend type, one of its dimension letters and a bar size, the
// length the detailer gets when a hook is left to the standard. Which hook the letter is (90,
// 180, the J height of a 180, a 90 or 135 stirrup-and-tie hook, the H height of a 135) comes
// from the type's hook codes in the shapes file when they name the letter, else from built-in
// rules per type; its length from built-in tables per bar size for imperial lengths, metric
// lengths and hard-metric sizes. Callers also take a non-zero answer as "this letter is a hook".
//
// Representative types name a hook independent of a bar line: type 2 letter A the 90-degree
// hook, type 1 letter A the 180, type 1 letter J the J height, T2 letter A the 90-degree tie
// hook, T1 letter A seismic the 135-degree tie hook, S1 letter A seismic the 135-degree stirrup
// hook, T5 letter G the 90-degree stirrup-and-tie hook.
#include <cstdint>
#include <string>

namespace bending {

// The kinds of hook a letter can be.
enum class hookkind { none, hook90, hook180, jheight, stirrup90, hook135, hheight };

// Which hook letter letterindex (1..12 of "ABCDEFGJOHKR") of the bend type is.
hookkind hookkindforletter(std::int16_t letterindex, const std::string& bendtype);

// The standard hook length in the current length unit (quarter-inches or millimetres); 0 when
// the letter carries no standard hook or the size has none. barsize is the size number as the
// current size mode writes it; seismic selects the seismic 135-degree and H-height values.
std::int16_t hooklength(std::int16_t letterindex, const std::string& bendtype, std::int16_t barsize,
                        bool seismic);

}  // namespace bending
