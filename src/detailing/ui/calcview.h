#pragma once
// A Qt dialog over a calculator model (detailing/calculators.h): one widget per control of the
// model, placed in twips, the model told of every focus change, typed text and key, and the
// widgets refreshed from the model afterwards.
#include <QDialog>
#include <map>
#include <string>

#include "detailing/calculators.h"
#include "detailing/gridstate.h"

class QWidget;

namespace detailing::ui {

class calcview : public QDialog {
 public:
  // rects: where each named control stands (twips); controls without one are not shown.
  calcview(calcwindow& model, const std::map<std::string, twipsrect>& rects, QWidget* parent = nullptr);
  QWidget* widget(const std::string& name) const;
  // The widgets from the model's texts; the keyboard focus where the model has it.
  void refresh();
  void applyfocus();
  std::function<void(const std::string& name)> clicked;  // buttons, options, the list

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  calcwindow& model_;
  std::map<std::string, QWidget*> widgets_;
  bool refreshing_ = false;
};

}  // namespace detailing::ui
