#pragma once
// The drawing window: the active document of platform::cad::app() on screen (entities in
// their layer or own colours on a dark ground), pan and zoom, a command line at the bottom
// with the prompts, and the Qt picker that answers points, entities and selections in a local
// event loop while the window waits.
//
// Keys: Home or "Z E" zoom to extents, + and - zoom, arrows pan, Enter ends a selection (and
// takes a typed "x,y" point), Escape cancels a pick. Mouse: wheel zooms about the pointer, the
// middle button pans, the left button picks; a drag chooses by window (left to right: wholly
// inside) or crossing (right to left: touching as well).
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad.h"

class QEventLoop;
class QLabel;
class QLineEdit;

namespace platform::cad {

// World (drawing) coordinates to widget pixels: y up in the drawing, down on the screen.
struct viewtransform {
  double scale = 1;       // pixels per drawing unit
  double originx = 0;     // the drawing point at the widget's left edge
  double originy = 0;     // and at its bottom edge
  double height = 0;      // widget height in pixels
  QPointF toscreen(const point& p) const;
  point toworld(const QPointF& s) const;
};

// The colour of a colour number (1..255; 7 white on the dark ground).
QColor colornumber(std::int32_t aci);
// The strokes an entity is drawn with, in drawing coordinates (arcs, bulges, circles and
// ellipses as short chords); texts give their outline box. Also used to pick the nearest.
std::vector<std::vector<point>> entitystrokes(const document& doc, const entity& e);
// The distance from a point to the entity's strokes (0 inside a text's box).
double entitydistance(const document& doc, const entity& e, const point& p);

class cadcanvas;

class cadwindow : public QWidget {
  Q_OBJECT
 public:
  explicit cadwindow(QWidget* parent = nullptr);
  ~cadwindow() override;

  cadcanvas* canvas() const { return canvas_; }
  void zoomextents();
  // The view fitted to a window of the drawing (lower left, upper right).
  void zoomto(const bbox& window);
  void zoomby(double factor, const QPointF& about);
  void pan(double dxpixels, double dypixels);
  const viewtransform& view() const;
  // The document shown: the application's active one.
  document* shown() const;
  // Shows the application's state: visibility, place, caption and the document.
  void fromapplication();
  // The command line: the prompt in use and the lines above it.
  void setprompt(const QString& text);
  QString prompttext() const;
  QStringList history() const;

  // --- picks, each in a local event loop; nothing when cancelled ---
  std::optional<point> getpoint(const std::string& prompt, const point* base);
  std::optional<std::pair<std::string, point>> getentity(const std::string& prompt);
  std::optional<std::vector<std::string>> select(const std::string& prompt);
  bool picking() const { return mode_ != mode::none; }
  void cancelpick();
  // The handles chosen so far by the selection that runs.
  const std::vector<std::string>& chosen() const { return chosen_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class cadcanvas;
  enum class mode { none, point, entity, select };
  void finish(bool accepted);
  void clicked(const QPointF& at);
  void dragged(const QPointF& from, const QPointF& to);
  void typed();
  std::string nearest(const QPointF& at, double pixels) const;
  void runloop();
  void answered(const QString& answer);  // the prompt with its answer into the history
  void showcount();
  // What the reader of the shown drawing changed or does not show, on the status lines once.
  void tellnotes();

  cadcanvas* canvas_ = nullptr;
  QLabel* history_ = nullptr;
  QLabel* promptlabel_ = nullptr;
  QLineEdit* input_ = nullptr;
  QStringList lines_;
  mode mode_ = mode::none;
  QEventLoop* loop_ = nullptr;
  bool accepted_ = false;
  bool finishing_ = false;
  std::optional<point> base_;
  std::optional<point> pickedpoint_;
  std::string pickedentity_;
  std::vector<std::string> chosen_;
  QString currentprompt_;
  std::array<int, 4> lastplace_{-1, -1, -1, -1};  // the program's place last applied
  std::uint32_t lastzoom_ = 0;                     // the application's zoom last applied
};

// The picker of the drawing window: every pick shows the window and waits in it.
class qtpicker : public picker {
 public:
  std::optional<point> getpoint(document& doc, const std::string& prompt, const point* base) override;
  std::optional<std::pair<std::string, point>> getentity(document& doc, const std::string& prompt) override;
  std::optional<std::vector<std::string>> select(document& doc, const std::string& prompt) override;
  void prompt(const std::string& text) override;
  void regenerate(document& doc) override;
};

// The one drawing window of the program (made on first use).
cadwindow* drawingwindow();
// Makes the window the application's picker and its window: activation by caption, placing
// and showing. Call again after resetapp().
void installcadwindow();

}  // namespace platform::cad
