#pragma once
// The drawing library: finished details (the release's whole drawing, its bar list and its two
// callout tables) kept under the library folder for reuse, and brought into another release's
// drawing at a picked point with their lines appended and renumbered. Export and import meet
// through library marks: each linked entity carries its own handle and the library's name in its
// extended data while it is exported, so the import can tell which new entity was which old one.
#include <cstdint>
#include <string>
#include <vector>

namespace cad {

// The detailing screen's "Library" button: asks Export or Import and runs it after a save.
void cmdLibrary_Click();
// True when the four library files were written.
bool cmdLibraryExportSUB();
// True when the library drawing and its lines came in.
bool cmdLibraryImportSUB();

// A handle as a number ("&H" + handle read as a signed 32-bit hexadecimal) and back (upper
// case, no leading zeros). A handle that is no hexadecimal number gives 0.
std::int32_t handlenumber(const std::string& handle);
std::string handletext(std::int32_t number);

// The old handle a library mark names when its library is the one given; "" otherwise.
std::string libraryoldhandle(const std::string& mark, const std::string& libraryname);

// Adds the DXF file's entities (and the layers, styles and applications they need) to the active
// drawing moved by (x, y); their new handles in order. False when the file cannot be read.
bool cadimportdxf(const std::string& path, double x, double y, std::vector<std::string>& added);

void installlibrary();

}  // namespace cad
