#pragma once
// The Qt form of the Sort Options dialog, a view over detailing::sortoptionsform.
// installsortoptionsdialog puts it behind the sort's dialog hook.
#include <QDialog>

#include <functional>

#include "platform/seam.h"
#include "platform/state.h"

namespace detailing {

class sortoptionsform;

// The form built over the model (already activated); not shown.
QDialog* makefrmSortoptions(sortoptionsform& m, QWidget* parent);
// How the form is shown modally; tests replace it to look at and press the form instead.
inline platform::seam<void(QDialog&)> showsortoptionsdialog{"detailing::showsortoptionsdialog", [](auto& d) { d.exec(); }};
// Back to the modal run (tests).
inline void resetshowsortoptionsdialog() { showsortoptionsdialog = [](auto& d) { d.exec(); }; }
inline const int showsortoptionsdialogreset = platform::registerstatereset(&resetshowsortoptionsdialog);

void installsortoptionsdialog();

}  // namespace detailing
