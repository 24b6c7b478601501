#pragma once
// The Qt form of the Sort Options dialog, a view over detailing::sortoptionsform.
// installsortoptionsdialog puts it behind the sort's dialog hook.
#include <QDialog>

#include <functional>

namespace detailing {

class sortoptionsform;

// The form built over the model (already activated); not shown.
QDialog* makefrmSortoptions(sortoptionsform& m, QWidget* parent);
// How the form is shown modally; tests replace it to look at and press the form instead.
inline std::function<void(QDialog&)> showsortoptionsdialog = [](QDialog& d) { d.exec(); };

void installsortoptionsdialog();

}  // namespace detailing
