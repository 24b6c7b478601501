#pragma once
// The two preference entry screens: frmGetparms edits the setup preferences (PARMS.TXT, 800
// lines), CADfrmGetparms the CAD preferences (PARMSCAD.TXT, 400 lines). One grid row per line,
// the prompt locked beside its value; Find searches the lines, Print Hardcopy prints a range of
// them. Every way of closing writes the file and decodes the settings again.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/qt/qtgrid.h"

class QPushButton;

namespace settings {

class preferencesscreen : public QDialog {
  Q_OBJECT
 public:
  platform::qt::qtgrid* grid() const { return grid_; }
  QPushButton* findbutton() const { return find_; }

  void setupgrid();
  void cmdFind_Click();
  void cmdPrintfile_Click();
  void cmdExit_Click();  // the setup screen's "Esc to Exit"
  void Saveandrefresh();
  // Every way of closing passes here: the lines are saved and decoded; closing is never refused.
  void Form_QueryUnload();
  // After closing: the search texts are forgotten, so a screen shown again starts afresh.
  void Form_Unload();
  void done(int result) override;

 protected:
  struct twin {
    bool cad;
    const char* caption;
    const char* promptheading;
    const char* inputheading;
    const char* printtitle;
    int upper;
  };
  preferencesscreen(const twin& t, QWidget* parent);
  void Form_Load();
  std::vector<std::string>& lines();

 private:
  // Searches lines a..b; true when the user stopped the search.
  bool searchrange(int a, int b);
  void finishfind();

  twin twin_;
  platform::qt::qtgrid* grid_;
  QPushButton* find_;
  QPushButton* print_;
  QPushButton* exit_ = nullptr;
  std::string searchtext_;
  std::string lastsearch_;
  int match_ = 0;
  bool saved_ = false;
};

class frmGetparms : public preferencesscreen {
  Q_OBJECT
 public:
  explicit frmGetparms(QWidget* parent = nullptr);
};

class CADfrmGetparms : public preferencesscreen {
  Q_OBJECT
 public:
  explicit CADfrmGetparms(QWidget* parent = nullptr);
};

}  // namespace settings
