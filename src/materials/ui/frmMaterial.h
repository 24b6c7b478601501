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
  // Cancel and the close box: after a refused save (or with the rows of a screen left so taken
  // up) the screen asks whether to leave all the same, keeping the typed rows for its next
  // opening in this run.
  void done(int result) override;

 private:
  // The grid's rows as materials, a row the screen shows as it was taken as its base row.
  std::vector<materialrecord> typedrows() const;
  platform::qt::qtgrid* grid_;
  std::vector<materialrecord> base_;  // each row as it stood when its edits here began
  bool unsaved_ = false;              // a save was refused, or refused rows were taken up
};

class frmUnitPricscreen : public QDialog {
  Q_OBJECT
 public:
  explicit frmUnitPricscreen(QWidget* parent = nullptr);
  platform::qt::qtgrid* grid() const { return grid_; }
  const std::string& filename() const { return file_; }
  // Saves the file whichever way the screen closes; a save refused or failed asks whether to
  // leave all the same, keeping the typed prices for the file's next opening in this run.
  void done(int result) override;

 private:
  platform::qt::qtgrid* grid_;
  std::string file_;
  bool loaded_ = false;
  std::vector<unitpricerow> base_;  // each row as it stood when its edits here began
};

// Fills materialshooks.showmaterialscreen and materialshooks.showunitpricingscreen (called once at start-up).
void installmaterialscreens();

}  // namespace materials
