#pragma once
// The function grid's listing of a function line's generated lines (F9) in the large text
// viewer: the listing's title and file, and the place the listing chose for the window.
namespace printing {

// Puts the viewer into detailing::functiongridhooks.showviewer.
void installgeneratedlinesviewer();

}  // namespace printing
