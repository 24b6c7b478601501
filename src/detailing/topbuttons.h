#pragma once
// The screen's option buttons (3D, Acc, Mat List, Req), the menu buttons (Menu, Setup Menu),
// their looks, the top row shown and hidden as a whole, and the materials list lstMats that
// follows typing in the Sz/Gr column.
#include <string>

namespace detailing {

void cmd3Donoff_Click();
void cmdAccessoriesonoroff_Click();
void cmdMatlistonoff_Click();
void cmdTcadpreferenceline12onoff_Click();
void cmdMiscmenu_Click();
void cmdSetup_Click();
void Somebuttonsset();
void Topbuttonshide();
void Topbuttonsshow();
void Zmatlistrebuildandshow(const std::string& typed);
void lstMats_MouseDown();
void lstMats_LostFocus();

// The entry text of a size-grade name and description: the name in 9 characters with "|" at
// character 8, then the description.
std::string matlistentrytext(const std::string& name, const std::string& description);

}  // namespace detailing
