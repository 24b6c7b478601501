#pragma once
// The printing library's Qt screens put behind the seams that reach them: the print preview
// and printer dialog, the bar list and detailing list choices dialogs, the bend types form and
// the generated lines viewer. Called once from installall, after installprinting.
namespace printing {

void installprintingui();

}  // namespace printing
