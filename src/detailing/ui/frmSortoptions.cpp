#include "detailing/ui/frmSortoptions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <string>

#include "detailing/menus/bulksort.h"
#include "functions/engine/sort.h"
#include "platform/text.h"

namespace detailing {

namespace {

QString caption(const std::string& name) {
  return QString::fromStdString(platform::cp1252toutf8(sortoptionscaptions().at(name)));
}

class sortoptionsdialog : public QDialog {
 public:
  sortoptionsdialog(sortoptionsform& m, QWidget* parent) : QDialog(parent), m_(m) {
    setObjectName("frmSortoptions");
    setWindowTitle(caption("frmSortoptions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(check("chkSortnot"));
    top->addStretch();
    auto* cancel = new QPushButton(caption("cmdCancel"), this);
    cancel->setObjectName("cmdCancel");
    auto* okay = new QPushButton(caption("cmdOkay"), this);
    okay->setObjectName("cmdOkay");
    okay->setDefault(true);
    top->addWidget(cancel);
    top->addWidget(okay);
    outer->addLayout(top);
    outer->addWidget(group("Frame1", sortoptionsform::frame1options()));
    outer->addWidget(group("Frame2", sortoptionsform::frame2options()));
    for (const auto& c : sortoptionsform::checkboxes())
      if (c != "chkSortnot") outer->addWidget(check(c));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(okay, &QPushButton::clicked, this, [this] {
      m_.cmdOkay_Click();
      QDialog::accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    refresh();
    okay->setFocus();
  }

  void reject() override {
    if (!m_.closed) m_.cmdCancel_Click();
    QDialog::reject();
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (!m_.closed) m_.closebox();
    e->accept();
    QDialog::accept();
  }

 private:
  QCheckBox* check(const std::string& name) {
    auto* b = new QCheckBox(caption(name), this);
    b->setObjectName(QString::fromStdString(name));
    controls_[name] = b;
    connect(b, &QCheckBox::clicked, this, [this, name](bool on) {
      m_.click(name, on);
      refresh();
    });
    return b;
  }
  QGroupBox* group(const std::string& frame, const std::vector<std::string>& options) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QString::fromStdString(frame));
    auto* l = new QVBoxLayout(box);
    auto* g = new QButtonGroup(box);
    for (const auto& name : options) {
      auto* b = new QRadioButton(caption(name), box);
      b->setObjectName(QString::fromStdString(name));
      g->addButton(b);
      l->addWidget(b);
      controls_[name] = b;
      connect(b, &QRadioButton::clicked, this, [this, name] {
        m_.click(name, true);
        refresh();
      });
    }
    return box;
  }
  void refresh() {
    for (auto& [name, w] : controls_) {
      w->setChecked(m_.value[name]);
      w->setEnabled(m_.enabled[name]);
    }
  }

  sortoptionsform& m_;
  std::map<std::string, QAbstractButton*> controls_;
};

}  // namespace

QDialog* makefrmSortoptions(sortoptionsform& m, QWidget* parent) { return new sortoptionsdialog(m, parent); }

void installsortoptionsdialog() {
  showsortoptionsform = [](sortoptionsform& m) {
    std::unique_ptr<QDialog> d(makefrmSortoptions(m, nullptr));
    showsortoptionsdialog(*d);
  };
  functions::sorthooks.showsortoptions = [] { frmSortoptions(); };
}

}  // namespace detailing
