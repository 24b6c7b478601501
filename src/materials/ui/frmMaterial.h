#pragma once
// The materials file screen and the unit pricing files screen. Both edit the program's grid
// (platform/qt/qtgrid.h, rows and columns from 1); the materials screen writes the materials file
// on Save, the unit pricing screen saves its file on closing.
#include <QDialog>
#include <string>
#include <vector>

#include "materials/materials.h"

namespace platform::qt {
class qtgrid;
}

namespace materials {

class frmMaterialscreen : public QDialog {
  Q_OBJECT
 public:
  explicit frmMaterialscreen(QWidget* parent = nullptr);
  platform::qt::qtgrid* grid() const { return grid_; }
  // Grid rows back into the table and the file; false (after a message) when it failed.
  bool savegrid();

 private:
  platform::qt::qtgrid* grid_;
  std::vector<materialrecord> base_;  // the table as the screen opened with it
};

class frmUnitPricscreen : public QDialog {
  Q_OBJECT
 public:
  explicit frmUnitPricscreen(QWidget* parent = nullptr);
  platform::qt::qtgrid* grid() const { return grid_; }
  const std::string& filename() const { return file_; }
  void done(int result) override;  // saves the file whichever way the screen closes

 private:
  platform::qt::qtgrid* grid_;
  std::string file_;
  bool loaded_ = false;
};

// Fills materialshooks.showmaterialscreen and materialshooks.showunitpricingscreen (called once at start-up).
void installmaterialscreens();

}  // namespace materials
