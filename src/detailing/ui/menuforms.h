#pragma once
// The Qt forms of the detailing screen's menus: the misc menu, the setup menu, the
// multipurpose line and file dialog and the folder search dialog (winseek), each a view over
// its plain model in detailing/menus/. installmenuforms puts them behind the models' show
// hooks; addmenubuttons adds the "Total Wt", "Wt" and "Bent" buttons beside "Menu".
#include <QDialog>

#include <functional>

#include "platform/seam.h"
#include "platform/state.h"

namespace detailing {

class customdialog;
class winseekmodel;

// Builds the widgets of a multipurpose dialog already laid out (customdialog::layout).
QDialog* makecustomdialogform(customdialog& d, QWidget* parent);
QDialog* makemiscmenuform(QWidget* parent);
QDialog* makesetupmenuform(QWidget* parent);
QDialog* makewinseekform(winseekmodel& m, QWidget* parent);

// How the forms are shown modally; tests replace it to look at and press the form instead.
inline platform::seam<void(QDialog&)> showmenuform{"detailing::showmenuform", [](auto& d) { d.exec(); }};
// Back to the modal run (tests).
inline void resetshowmenuform() { showmenuform = [](auto& d) { d.exec(); }; }
inline const int showmenuformreset = platform::registerstatereset(&resetshowmenuform);

void installmenuforms();
void addmenubuttons(QWidget* detailingscreen);

}  // namespace detailing
