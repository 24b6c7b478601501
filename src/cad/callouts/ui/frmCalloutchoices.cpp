/*
 * Builds a modal Qt dialog over a model object that holds the values, texts and enabled states,
 * and shows it through a hook. A user's change goes from the widget into the model, the model's
 * handler may alter other controls, and refresh() then copies the model back into the widgets. The
 * buttons and the close box leave the decision to the model: the window closes once the model is
 * unloaded, otherwise it stays open. The focused box's text must reach the model before Okay or
 * the close box is handled.
 */
#include "cad/callouts/ui/frmCalloutchoices.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cad/callouts/choicesdialog.h"
#include "platform/text.h"

namespace cad {

namespace {

// The model keeps cp1252 bytes and Qt keeps Unicode, so text crosses between them only through
// qs() and bytes().
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string bytes(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }

// The slots hold references into the model's members, so the model object must outlive the dialog.
class choicesview : public QDialog {
 public:
  explicit choicesview(QWidget* parent) : QDialog(parent), m_(CADfrmzALinputs) {
    setObjectName("CADfrmzALinputs");
    setWindowTitle(choicesdialog::caption);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    // Left: the length unit, the text settings, the range and heading.
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 3);
    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName("Frame2");
    auto* f2 = new QGridLayout(frame2);
    // The helpers create a control with the dialog as parent; adding it to a frame's layout moves
    // it into the frame. findChild() searches through the frames too, so lookup by name still
    // works.
    f2->addWidget(option(m_.optLenimperial, "optLenimperial", "IMPERIAL Callout Lengths", [] {}), 0, 0, 1, 2);
    f2->addWidget(option(m_.optLenmetric, "optLenmetric", "METRIC Callout Lengths", [] {}), 1, 0, 1, 2);
    f2->addWidget(new QLabel("Text Height for Callouts", frame2), 2, 0);
    f2->addWidget(text(m_.txtTextheight, "txtTextheight", nullptr, nullptr), 2, 1);
    f2->addWidget(new QLabel("Text Width Scale Factor ", frame2), 3, 0);
    f2->addWidget(text(m_.txtTextwidthscalefactor, "txtTextwidthscalefactor", nullptr, nullptr), 3, 1);
    left->addWidget(frame2);
    auto* frame1 = new QGroupBox("Format: Bend Schedule ", this);
    frame1->setObjectName("Frame1");
    auto* f1 = new QGridLayout(frame1);
    f1->addWidget(new QLabel("HEADING Title (leave blank for no heading)", frame1), 0, 0, 1, 2);
    f1->addWidget(text(m_.txtALheading, "txtALheading", [this] { m_.txtALheading_GotFocus(); },
                       [this] { m_.txtALheading_LostFocus(); }),
                  1, 0, 1, 2);
    f1->addWidget(new QLabel("FIRST Line in File to Callout", frame1), 2, 0);
    f1->addWidget(text(m_.txtLinenumberstart, "txtLinenumberstart", nullptr, [this] { m_.txtLinenumberstart_LostFocus(); }),
                  2, 1);
    f1->addWidget(new QLabel("LAST Line in File for Callout", frame1), 3, 0);
    f1->addWidget(text(m_.txtLinenumberend, "txtLinenumberend", nullptr, [this] { m_.txtLinenumberend_LostFocus(); }),
                  3, 1);
    label6_ = new QLabel(frame1);
    label6_->setObjectName("Label6");
    f1->addWidget(label6_, 4, 0);
    auto* fab = text(m_.txtFabvalue, "txtFabvalue", nullptr, nullptr);
    // Qt applies the limit to text set by refresh() as well, not only to typing.
    fab->setMaxLength(4);
    auto* fabrow = new QHBoxLayout;
    fabrow->addWidget(fab);
    label7_ = new QLabel(frame1);
    label7_->setObjectName("Label7");
    fabrow->addWidget(label7_);
    f1->addLayout(fabrow, 4, 1);
    f1->addWidget(check(m_.chkSelectbendschedlinesondwg, "chkSelectbendschedlinesondwg",
                        "Select Bend Schedule lines on Dwg screen", nullptr),
                  5, 0, 1, 2);
    left->addWidget(frame1);
    left->addStretch();

    // Middle: the check boxes.
    auto* middle = new QVBoxLayout;
    columns->addLayout(middle, 3);
    middle->addWidget(check(m_.chkDocumentationonly, "chkDocumentationonly", "Documentation Callout, Not a True Callout",
                            [this] { m_.chkDocumentationonly_Click(); }));
    middle->addWidget(check(m_.chkDrawboxes, "chkDrawboxes", "Draw BOXES around callouts", nullptr));
    middle->addWidget(check(m_.chkSort, "chkSort", "SORT (and accumulate) Lines for callout", [this] { m_.chkSort_Click(); }));
    middle->addWidget(check(m_.chkIncludenotes, "chkIncludenotes", "Include NOTE field in callout", nullptr));
    middle->addWidget(check(m_.chkIncludecommentlines, "chkIncludecommentlines", "Include COMMENT lines", nullptr));
    middle->addWidget(check(m_.chkBentbars, "chkBentbars", "Include BENT BARS", nullptr));
    middle->addWidget(check(m_.chkStrbars, "chkStrbars", "Include STRAIGHT BARS", nullptr));
    middle->addWidget(check(m_.chkMarkbars, "chkMarkbars", "Include MARK lines", nullptr));
    middle->addWidget(check(m_.chkIncludeweight, "chkIncludeweight", "Include WEIGHT in callout", nullptr));
    middle->addWidget(check(m_.chkIncludetimesfield, "chkIncludetimesfield", "Include TIMES Field in callout",
                            [this] { m_.chkIncludetimesfield_Click(); }));
    middle->addWidget(check(m_.chkIncludetimesinqty, "chkIncludetimesinqty", "Include Times in the computed Quantity",
                            [this] { m_.chkIncludetimesinqty_Click(); }));
    middle->addStretch();

    // Right: the formats, top to bottom 2, 1, 5, 3, 4, 6, 7, 8, 9.
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 3);
    for (int f : calloutformatorder) {
      // Object names are matched case-sensitively when after() looks up the model's focus name, so
      // f = 8 gives "OptFormat8" while f = 2 gives "optFormat2".
      const std::string name = f == 8 ? "OptFormat8" : "optFormat" + std::to_string(f);
      right->addWidget(option(m_.optFormat[static_cast<std::size_t>(f)], name, calloutformatcaptions[static_cast<std::size_t>(f)],
                              [this, f] { m_.optFormat_Click(f); }));
    }
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* okay = new QPushButton("Okay", this);
    okay->setObjectName("cmdOkay");
    okay->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    buttons->addWidget(okay);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(okay, &QPushButton::clicked, this, [this] {
      // Enter can press this default button while a text box still has the focus, so that box is
      // handed over before the model handles Okay.
      takefocused();
      m_.cmdOkay_Click();
      after();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
      m_.cmdCancel_Click();
      after();
    });
    refresh();
    place();
  }

  // Setting a check box emits toggled, and disabling the focused text box can emit
  // editingFinished. While syncing_ is set the slots ignore both, so copying the model out does
  // not run its handlers or start another refresh.
  void refresh() {
    syncing_ = true;
    for (auto& r : refreshers_) r();
    label6_->setText(qs(m_.Label6));
    label7_->setText(qs(m_.Label7));
    syncing_ = false;
  }

 protected:
  // With the model still loaded, closebox() decides: if it stays loaded the event is ignored and
  // the dialog remains. Otherwise QDialog::closeEvent calls reject() while the dialog is visible,
  // so that path also goes through cmdCancel_Click() and after().
  void closeEvent(QCloseEvent* e) override {
    if (!m_.loaded) return QDialog::closeEvent(e);
    takefocused();
    m_.closebox();
    if (m_.loaded) {
      e->ignore();
      after();
      return;
    }
    QDialog::closeEvent(e);
  }
  void reject() override {  // Escape: as Cancel
    m_.cmdCancel_Click();
    after();
  }

 private:
  // After a button: closed when the model unloaded, else the focus where a check put it.
  void after() {
    // The result is Accepted after Cancel as well, so it cannot tell the two buttons apart;
    // showmodal ignores it.
    if (!m_.loaded) {
      done(QDialog::Accepted);
      return;
    }
    // Refresh comes first because a disabled widget cannot take the focus, and the handler may
    // just have enabled the one it names.
    refresh();
    if (!m_.focus.empty())
      if (auto* w = findChild<QWidget*>(QString::fromStdString(m_.focus))) w->setFocus();
  }
  // The text box that has the focus gives its text and leaving event to the model first.
  void takefocused() {
    // Emitting the signal by hand runs the slot made in text(), which stores the text and calls
    // the box's leaving handler.
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget())) emit e->editingFinished();
  }
  // On a free area of 1920 x 1040 with a smaller size hint, the dialog becomes 1860 x 650, placed
  // 30 from the left and 195 from the top. A larger hint wins up to the screen size, and the left
  // offset shrinks to 0 when no width remains.
  void place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect a = screen->availableGeometry();
    const QSize hint = sizeHint();
    const int w = std::min(a.width(), std::max(hint.width(), a.width() * 31 / 32));
    const int h = std::min(a.height(), std::max(hint.height(), a.height() * 5 / 8));
    resize(w, h);
    move(a.left() + std::max(0, std::min(a.width() / 64, a.width() - w)), a.top() + (a.height() - h) / 2);
  }
  QCheckBox* check(choicecontrol& c, const std::string& name, const char* caption, std::function<void()> clicked) {
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(QString::fromStdString(name));
    connect(b, &QCheckBox::toggled, this, [this, &c, clicked](bool on) {
      if (syncing_ || !m_.loaded) return;  // a closed dialog's last events change nothing
      // The value is stored before the handler runs so that the handler sees the new state; the
      // refresh then shows whatever it changed elsewhere.
      c.value = on;
      if (clicked) clicked();
      refresh();
    });
    refreshers_.push_back([b, &c] {
      b->setChecked(c.value);
      b->setEnabled(c.enabled);
    });
    return b;
  }
  QRadioButton* option(choicecontrol& c, const std::string& name, const char* caption, std::function<void()> clicked) {
    auto* b = new QRadioButton(caption, this);
    b->setObjectName(QString::fromStdString(name));
    // Qt also refuses to uncheck the checked button of an exclusive group, which would block
    // refresh().
    b->setAutoExclusive(false);  // the model chooses
    // The checked argument is ignored: clicking a button that is already on turns it off on
    // screen, and refresh() restores it from the model.
    connect(b, &QRadioButton::clicked, this, [this, &c, name, clicked](bool) {
      if (syncing_ || !m_.loaded) return;  // a closed dialog's last events change nothing
      if (name == "optLenimperial" || name == "optLenmetric") {
        // The pair is kept opposite: a click on metric makes imperial false and therefore metric
        // true.
        m_.optLenimperial.value = name == "optLenimperial";
        m_.optLenmetric.value = !m_.optLenimperial.value;
      } else {
        clicked();
      }
      (void)c;
      refresh();
    });
    refreshers_.push_back([b, &c] {
      b->setChecked(c.value);
      b->setEnabled(c.enabled);
    });
    return b;
  }
  QLineEdit* text(choicetextbox& t, const std::string& name, std::function<void()> entered, std::function<void()> left) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromStdString(name));
    // Typing is stored at once but without the leaving handler or a refresh, which wait for
    // editingFinished.
    connect(e, &QLineEdit::textEdited, this, [this, &t](const QString& s) {
      if (m_.loaded) t.text = bytes(s);
    });
    connect(e, &QLineEdit::editingFinished, this, [this, &t, e, left] {
      if (syncing_ || !m_.loaded) return;  // a closed dialog's last events change nothing
      t.text = bytes(e->text());
      if (left) left();
      refresh();
    });
    if (entered) {
      e->installEventFilter(this);
      entered_[e] = [this, entered, e] {
        entered();
        refresh();
        e->selectAll();
      };
    }
    refreshers_.push_back([e, &t] {
      // Setting equal text again would still move the cursor and drop the selection and undo
      // history.
      if (e->text() != qs(t.text)) e->setText(qs(t.text));
      e->setEnabled(t.enabled);
    });
    return e;
  }
  bool eventFilter(QObject* o, QEvent* ev) override {
    if (ev->type() == QEvent::FocusIn)
      if (auto it = entered_.find(o); it != entered_.end()) QTimer::singleShot(0, this, it->second);
    return QDialog::eventFilter(o, ev);
  }

  choicesdialog& m_;
  std::vector<std::function<void()>> refreshers_;
  // Keyed by the watched text box, with entries only for boxes that were given an entering
  // handler.
  std::map<QObject*, std::function<void()>> entered_;
  QLabel* label6_ = nullptr;
  QLabel* label7_ = nullptr;
  bool syncing_ = false;
};

}  // namespace

// showmodal casts the result back to choicesview, so this must keep returning that type.
QWidget* makecalloutchoicesdialog(QWidget* parent) { return new choicesview(parent ? parent : QApplication::activeWindow()); }

void installcalloutchoicesscreen() {
  choicesdialoghooks.showmodal = [] {
    auto* d = static_cast<choicesview*>(makecalloutchoicesdialog());
    // The dialog is deleted explicitly after exec(); deletion on close as well would free it
    // twice.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    // The range is what the user types first.
    if (auto* first = d->findChild<QWidget*>("txtLinenumberstart")) first->setFocus();
    d->exec();
    delete d;
  };
}

}  // namespace cad
