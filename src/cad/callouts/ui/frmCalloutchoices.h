#pragma once
// The Qt dialog "TrilkCAD Callout Choices" over the model CADfrmzALinputs: every control under
// its name; each event goes to the model and the controls then show the model again.
class QWidget;

namespace cad {

// Makes the dialog the choices dialog's modal screen (choicesdialoghooks.showmodal).
void installcalloutchoicesscreen();
// The dialog over the loaded model, not yet shown (the screen's tests look at it).
QWidget* makecalloutchoicesdialog(QWidget* parent = nullptr);

}  // namespace cad
