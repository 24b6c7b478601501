#pragma once
// The Qt calculator windows: frmQtycalc (the quantity calculator), frmLencalc (the length
// calculator) and frmZZScalecalculator (the plot-to-paper scale calculator), each shown
// modally over its model. installcalculatorforms puts them behind detailing::calculatorhooks (the scale calculator behind
// the setup menu's menuhooks.frmZZScalecalculator) and
// installs the Qt keyboard helpers.
#include <memory>

class QWidget;

namespace detailing::ui {

class calcview;

// The forms built but not run (tests look at them and drive them).
std::unique_ptr<calcview> makefrmQtycalc();
std::unique_ptr<calcview> makefrmLencalc();
std::unique_ptr<calcview> makefrmZZScalecalculator();
// Shown modally; each returns when its window has closed.
void frmQtycalc();
void frmLencalc();
void frmZZScalecalculator();

void installcalculatorforms();

}  // namespace detailing::ui
