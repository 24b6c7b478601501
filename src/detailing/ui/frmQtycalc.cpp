#include "detailing/ui/frmQtycalc.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>

#include "detailing/calculators.h"
#include "detailing/calculatorsscale.h"
#include "detailing/menus/menus.h"
#include "detailing/gridstate.h"
#include "detailing/ui/calcview.h"
#include "platform/qt/qtkeys.h"
#include "platform/text.h"

namespace detailing::ui {

namespace {

// A calculator window that hands its result back on every way of closing.
template <typename model>
class calcdialog : public calcview {
 public:
  calcdialog(std::unique_ptr<model> m, const std::map<std::string, twipsrect>& rects)
      : calcview(*m, rects), model_(std::move(m)) {}
  model& m() { return *model_; }
  std::function<void()> onclose;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (onclose && !closed_) onclose();
    closed_ = true;
    e->accept();
  }
  void done(int r) override {
    if (onclose && !closed_) onclose();
    closed_ = true;
    calcview::done(r);
  }

 private:
  std::unique_ptr<model> model_;
  bool closed_ = false;
};

std::map<std::string, twipsrect> columnlayout(int boxes, double notesheight) {
  std::map<std::string, twipsrect> r;
  static const char* const qty[] = {"txtLength", "txtWidth", "txtLenspacing", "txtWidspacing", "txtClrlengthwise",
                                    "txtClrwidthwise", "txtClrfirstlengthwise", "txtClrfirstwidthwise"};
  static const char* const len[] = {"txtLength", "txtElevation1", "txtElevation2", "txtClr1", "txtClr2", "txtFactor"};
  static const char* const qtylabels[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"};
  static const char* const lenlabels[] = {"Label1", "Label2", "Label3", "Label5", "Label6", "Label7"};
  for (int k = 0; k < boxes; ++k) {
    const double top = boxes == 8 ? 840 + 480 * k : 840 + 600 * k;
    r[boxes == 8 ? qty[k] : len[k]] = {480, top, 1215, 375};
    // The labels have room for a wrapped second line at the usual font.
    r[boxes == 8 ? qtylabels[k] : lenlabels[k]] = {1920, top, 4800, 450};
  }
  r[boxes == 8 ? "txtTotalquantity" : "txtTotallength"] = {3600, 240, 1215, 375};
  r[boxes == 8 ? "Label9" : "Label9"] = {1500, 300, 2000, 375};
  r["cmdClose"] = {5400, 240, 1215, 375};
  r["txtInstructions"] = {480, 4800, 6135, notesheight};
  return r;
}

void place(QWidget& w, double left, double top, double width, double height) {
  w.setGeometry(static_cast<int>(left / 15), static_cast<int>(top / 15), static_cast<int>(width / 15),
                static_cast<int>(height / 15));
}

}  // namespace

std::unique_ptr<calcview> makefrmQtycalc() {
  auto d = std::make_unique<calcdialog<qtycalcmodel>>(std::make_unique<qtycalcmodel>(), columnlayout(8, 1935));
  auto* raw = d.get();
  raw->setWindowTitle("Quantity Calculator");
  raw->setObjectName("frmQtycalc");
  raw->m().load();
  // No title-bar close box: Close is the way out.
  raw->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  place(*raw, raw->m().left, raw->m().top, 7035, std::max(6900.0, std::min(raw->m().height, 7500.0)));
  raw->clicked = [raw](const std::string& n) {
    if (n == "cmdClose") raw->close();
  };
  raw->onclose = [raw] { raw->m().close(); };
  raw->m().activate();
  raw->refresh();
  raw->applyfocus();
  return d;
}

std::unique_ptr<calcview> makefrmLencalc() {
  auto d = std::make_unique<calcdialog<lencalcmodel>>(std::make_unique<lencalcmodel>(), columnlayout(6, 2775));
  auto* raw = d.get();
  raw->setWindowTitle("Length Calculator");
  raw->setObjectName("frmLencalc");
  raw->m().load();
  raw->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
  place(*raw, raw->m().left, raw->m().top, 6945, std::max(7800.0, std::min(raw->m().height, 8400.0)));
  raw->clicked = [raw](const std::string& n) {
    if (n == "cmdClose") raw->close();
  };
  raw->onclose = [raw] { raw->m().close(); };
  raw->m().activate();
  raw->refresh();
  raw->applyfocus();
  return d;
}

std::unique_ptr<calcview> makefrmZZScalecalculator() {
  std::map<std::string, twipsrect> r;
  // The list at the left, the boxes in the middle, the options at the right; the buttons above
  // the list and the labels, the result line above the boxes.
  r["cmdPrintthisscreen"] = {120, 120, 1500, 375};
  r["cmdRecalculate"] = {1740, 120, 1500, 375};
  r["Label2"] = {5640, 0, 6600, 420};
  r["txtFullscaledrawingdimensions"] = {5640, 420, 8400, 375};
  r["lstPapersizes"] = {120, 960, 5000, 4200};
  static const char* const boxes[] = {"txtPaperwidth", "txtPaperlength", "txtMarginleftandright",
                                      "txtMargintopandbottom", "txtTitleblockwidthinches", "txtScalenominal",
                                      "txtScalefactor"};
  static const char* const labels[] = {"Label1", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"};
  for (int k = 0; k < 7; ++k) {
    r[labels[k]] = {5400, 960.0 + 540 * k, 3300, 375};
    r[boxes[k]] = {8760, 960.0 + 540 * k, 1800, 375};
  }
  r["Frame1"] = {10800, 960, 2760, 1000};
  r["optPortrait"] = {10920, 1040, 2500, 375};
  r["optLandscape"] = {10920, 1460, 2500, 375};
  r["Frame2"] = {10800, 2100, 2760, 1000};
  r["optTitleblockrightleft"] = {10920, 2180, 2600, 375};
  r["optTitleblocktopbottom"] = {10920, 2600, 2600, 375};
  r["chkViewportignoremargins"] = {10800, 3300, 3600, 375};
  auto d = std::make_unique<calcdialog<scalecalcmodel>>(std::make_unique<scalecalcmodel>(), r);
  auto* raw = d.get();
  auto& m = raw->m();
  raw->setWindowTitle("Plot-to-Paper Scale Calculator");
  raw->setObjectName("frmZZScalecalculator");
  m.load();
  raw->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
  place(*raw, m.left, m.top, std::max(14000.0, m.width), std::max(5600.0, m.height));
  auto* list = static_cast<QListWidget*>(raw->widget("lstPapersizes"));
  for (const auto& row : m.papersizes) list->addItem(QString::fromStdString(platform::cp1252toutf8(row)));
  auto sync = [raw] {
    auto& mm = raw->m();
    static_cast<QRadioButton*>(raw->widget("optPortrait"))->setChecked(mm.portrait);
    static_cast<QRadioButton*>(raw->widget("optLandscape"))->setChecked(mm.landscape);
    static_cast<QRadioButton*>(raw->widget("optTitleblockrightleft"))->setChecked(mm.titleright);
    static_cast<QRadioButton*>(raw->widget("optTitleblocktopbottom"))->setChecked(mm.titletop);
    static_cast<QCheckBox*>(raw->widget("chkViewportignoremargins"))->setChecked(mm.ignoremargins);
  };
  raw->clicked = [raw, list, sync](const std::string& n) {
    auto& mm = raw->m();
    if (n == "cmdRecalculate") mm.recalculate();
    else if (n == "cmdPrintthisscreen") mm.printthisscreen();
    else if (n == "lstPapersizes") mm.pickpapersize(list->currentRow());
    else mm.clickoption(n);
    sync();
  };
  raw->onclose = [raw] { raw->m().queryunload(); };
  m.activate();
  raw->refresh();
  sync();
  raw->applyfocus();
  return d;
}

void frmQtycalc() { makefrmQtycalc()->exec(); }
void frmLencalc() { makefrmLencalc()->exec(); }
void frmZZScalecalculator() { makefrmZZScalecalculator()->exec(); }

void installcalculatorforms() {
  platform::qt::installqtkeys();
  calculatorhooks.showqtycalc = frmQtycalc;
  calculatorhooks.showlencalc = frmLencalc;
  menuhooks.frmZZScalecalculator = frmZZScalecalculator;
}

}  // namespace detailing::ui
