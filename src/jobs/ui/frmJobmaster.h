#pragma once
// The jobs screen "Jobmaster": the job list in a grid window, with the buttons of the program
// mode. The screen's work is done by jobs::jobscreen (jobs/jobscreen.h); this form shows it and
// hands it the user's keys, clicks, typing and scrolling.
//
// Names: two descriptions of this screen name its data differently. These hold in the code;
// the other names mean the same thing:
//   joblst                 jobarray                     the job list
//   linesperscreen         jobrowsperpage               job rows of one page
//   highlightedrow         jobshadedrow                 the row with the current-row shade
//   isformloading          isjobscreenloading
//   hasjobfilelock         hasjobfilepermission         this workstation may change jobs
//   iscustomcols           iscustomjoblayout            a custom column layout is in force
//   customcoltable         jobcustomcolumns             the custom layout table
//   ntocolno               jobcolumnmap                 grid column -> standard column
//   colcount               jobcolumncount               39
//   zjobfieldtext          jobgridcelltext              display text of a cell
//   zcelltojob             jobgridcelltorecord          a cell's text into its job
//   zrowforindex           jobgridrowofindex
//   zindexforrow           jobindexofgridrow
//   ztopindexfor           jobpagestartofindex
//   zjobtorow              jobrecordtogridrow
//   zshowscreen            jobshowgridpageofindex
//   lastjobsort            jobsortchoice
//   extragridheight        jobgridextraheight
//   isgoingtoestimatelist  isgoingtoestlist
//   jobrowmarkoff          jobrowshadeoff (settings)    -1: no current-row shade
//   jobrowshade            jobrowshadestep (settings)
//   parmsline449           jobnumberlimit (settings)
#include <QDialog>

#include <map>
#include <string>

#include "jobs/jobscreen.h"

class QScrollBar;
class QWidget;

namespace platform::qt {
class qtgrid;
}

namespace jobs {

class frmJobmaster : public QDialog {
  Q_OBJECT
 public:
  explicit frmJobmaster(QWidget* parent = nullptr);
  jobscreen& screen() { return screen_; }
  platform::qt::qtgrid* zgrid() const { return grid_; }
  QScrollBar* vsbCurrenttopindex() const { return vsb_; }
  QWidget* widget(const std::string& name) const;
  // Leaving the screen: geometry kept for the run, the list saved or the lock given up; the
  // screen may refuse (a running operation, or Cancel in the missing modes warning).
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void syncview();
  bool isgrideditor(QObject* o) const;

  jobscreen screen_;
  platform::qt::qtgrid* grid_ = nullptr;
  QScrollBar* vsb_ = nullptr;
  std::map<std::string, QWidget*> widgets_;
  bool syncing_ = false;
};

// Opens the jobs screen modally from the release-number dialog of the detailing screen.
void showjobsscreen();

}  // namespace jobs
