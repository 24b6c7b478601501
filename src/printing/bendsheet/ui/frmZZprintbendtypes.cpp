/*
 * Shows the bend types dialog and connects it to the printing routines and to the screens that
 * open it. Each user action calls a routine that changes the shared btf, and the widgets are then
 * filled from that state, so the dialog holds no data of its own. The install routine hands out
 * three hooks: the menu's dialog, the chart that returns a picked bend type, and the sampling of a
 * picture into dots for the printed sheet.
 */
#include "printing/bendsheet/ui/frmZZprintbendtypes.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "detailing/editing/lineediting.h"
#include "detailing/menus/menus.h"
#include "platform/qt/wmfplayer.h"
#include "platform/state.h"
#include "platform/text.h"
#include "printing/bendsheet/bendsheet.h"

namespace printing {

namespace {

// The program's texts are in code page 1252 and Qt's are Unicode, so texts cross through these two
// in both directions.
QString q(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string s8(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }

// Twips as the form lays itself out: 15 to the pixel.
int px(int twips) { return twips / 15; }

}  // namespace

frmZZprintbendtypes::frmZZprintbendtypes(QWidget* parent) : QDialog(parent) {
  setObjectName("frmZZprintbendtypes");
  setWindowTitle("Bendtypes");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The designed places as a grid of layouts, so that no caption is cut at the user's font.
  Picture1 = new platform::qt::pictureimage(this);
  Picture1->setObjectName("Picture1");
  Picture1->setMinimumSize(px(3615), px(1815));
  cmdPrintbendtypes = new QPushButton("Print Bend Types", this);
  cmdPrintbendtypes->setObjectName("cmdPrintbendtypes");
  cmdPrintbendtypes->setMinimumSize(px(2655), px(495));
  cmdExit = new QPushButton("Exit", this);
  cmdExit->setObjectName("cmdExit");
  cmdExit->setMinimumSize(px(2655), px(495));
  File1 = new QListWidget(this);
  File1->setObjectName("File1");
  File1->setMinimumSize(px(1215), px(1455));
  Label2 = new QLabel("Type: ", this);
  Label2->setObjectName("Label2");
  QFont bold = Label2->font();
  bold.setBold(true);
  bold.setPointSize(12);
  Label2->setFont(bold);
  // Room for a four-letter type in the bold font, so the layout need not shift when a longer name
  // is clicked.
  Label2->setMinimumWidth(QFontMetrics(bold).horizontalAdvance("Type WWWW") + 8);
  Label3 = new QLabel("<< Click to Choose", this);
  Label3->setObjectName("Label3");
  Label1 = new QLabel("Enter a Prefix below if you do not want to print ALL bend types", this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(px(2655));
  txtSubset = new QLineEdit("ALL", this);
  txtSubset->setObjectName("txtSubset");
  txtSubset->setMaximumWidth(px(1815));

  auto* labels = new QVBoxLayout;
  labels->addWidget(Label2);
  labels->addStretch();
  labels->addWidget(Label3);
  auto* below = new QHBoxLayout;
  below->addWidget(File1);
  below->addLayout(labels, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(Picture1, 1);
  left->addLayout(below);
  auto* right = new QVBoxLayout;
  right->addWidget(cmdPrintbendtypes);
  right->addWidget(cmdExit);
  right->addStretch();
  right->addWidget(Label1);
  right->addWidget(txtSubset);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addSpacing(px(360));
  all->addLayout(right);

  connect(File1, &QListWidget::currentTextChanged, this, [this](const QString& name) {
    // With no current item the text is empty, as can happen when refresh clears the list; there is
    // then no picture to load.
    if (name.isEmpty()) return;
    bendtypesfileclicked(s8(name));
    Picture1->setpicture(btf.preview);
    Label2->setText(q(btf.label2));
  });
  // textEdited reports only the user's typing, so the corrected text set below does not call this
  // again.
  connect(txtSubset, &QLineEdit::textEdited, this, [this](const QString& text) {
    bendtypessubsetchanged(s8(text));
    if (s8(txtSubset->text()) != btf.subset) {
      txtSubset->setText(q(btf.subset));
      txtSubset->setCursorPosition(txtSubset->text().size());
    }
    refresh();
  });
  connect(cmdPrintbendtypes, &QPushButton::clicked, this, [this] {
    cmdPrintbendtypes_Click();
    // A finished run closes the dialog. After a declined or empty one it stays open, and the list
    // is shown again because the print button may have changed its folder.
    if (btf.unloaded) accept();
    else refresh();
  });
  connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
  // Fills btf.files, so it has to come before refresh copies them into the list.
  bendtypesformload();
  refresh();
  File1->setFocus();
}

void frmZZprintbendtypes::refresh() {
  File1->clear();
  for (const auto& f : btf.files) File1->addItem(q(f));
  Label1->setVisible(btf.labelsvisible);
  Label2->setVisible(btf.labelsvisible);
  Label3->setVisible(btf.labelsvisible);
}

// How the form is shown modally; tests replace it to click in the form instead.
platform::seam<void(frmZZprintbendtypes&)> showbendtypesform{"printing::showbendtypesform",
                                                             [](frmZZprintbendtypes& f) { f.exec(); }};

namespace {
// Tests get the modal run back.
void resetshowbendtypesform() { showbendtypesform = [](frmZZprintbendtypes& f) { f.exec(); }; }
// The constant exists for its initializer, which registers the reset when the program starts.
const int showbendtypesformreset = platform::registerstatereset(&resetshowbendtypesform);
}  // namespace

void installbendtypesform() {
  detailing::menuhooks.frmZZprintbendtypes = [] {
    frmZZprintbendtypes form;
    showbendtypesform(form);
  };
  // "?" in the Typ column: the chart shown modally; the picture last clicked is the bend type.
  detailing::editinghooks.showbendtypeschart = [] {
    // Cleared first, so closing the chart without a click gives an empty bend type and not the one
    // picked last time.
    pickedbendtype.clear();
    {
      frmZZprintbendtypes form;
      showbendtypesform(form);
    }
    detailing::eds.chosenbendtype = pickedbendtype;
  };
  bendsheethooks.dotpattern = [](const platform::picture& pic,
                                 int step) -> std::optional<std::vector<std::pair<int, int>>> {
    // The picture at its own size, one pixel a twip, in the preview box's frame.
    QImage image(3615, 1815, QImage::Format_ARGB32);
    // Pixels the picture never paints keep alpha 0 and are skipped in the scan below.
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      const double w = pic.ownwidth * 1440, h = pic.ownheight * 1440;
      // Without a size of its own the picture cannot be placed; returning nothing makes the caller
      // draw it whole.
      if (w <= 0 || h <= 0) return std::nullopt;
      platform::qt::playwmf(painter, pic, QRectF(0, 0, w, h));
    }
    // The pixel near the top left corner stands for the background, so a picture with a line
    // running through that point would lose the dots of that colour.
    const QRgb background = image.pixel(1, 1);
    std::vector<std::pair<int, int>> dots;
    // The step must be above 0 or the loops never end; picturecell passes at least 5. At 5 the
    // scan visits x = 1, 6, 11 and so on, 723 columns of 363 points.
    for (int x = 1; x < image.width(); x += step)
      for (int y = 1; y < image.height(); y += step) {
        const QRgb c = image.pixel(x, y);
        if (qAlpha(c) == 0 || c == background) continue;
        dots.emplace_back(x, y);
      }
    return dots;
  };
}

}  // namespace printing
