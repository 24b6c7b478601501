/*
 * Sorts a face name into a kind by its spelling; that kind then picks both the family list and the
 * style hint of a font copied from the application's own.
 */
#include "platform/qt/fonts.h"

#include <QApplication>

namespace platform::qt {

namespace {

enum class kind { mono, sans, serif, other };

// Case and outer spaces do not count: " Arial Black " becomes "arial black" and is sans, while
// "Arialic" fits no test and is other.
kind kindof(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n.contains("courier") || n == "fixedsys" || n == "terminal" || n == "lucida console" || n == "consolas" ||
      n == "monospace")
    return kind::mono;
  if (n == "arial" || n.startsWith("arial ") || n == "helvetica" || n == "sans-serif" || n == "sans serif" ||
      n == "ms sans serif" || n == "microsoft sans serif")
    return kind::sans;
  if (n.startsWith("times") || n == "serif" || n == "ms serif") return kind::serif;
  return kind::other;
}

}  // namespace

QStringList metricfaces(const QString& name) {
  switch (kindof(name)) {
    case kind::mono: return {"Liberation Mono", "Cousine", "Courier New", "monospace"};
    case kind::sans: return {"Liberation Sans", "Arimo", "Arial", "sans-serif"};
    case kind::serif: return {"Liberation Serif", "Tinos", "Times New Roman", "serif"};
    case kind::other: break;
  }
  // An unrecognised name is still asked for first, exactly as given.
  return {name, "sans-serif"};
}

QFont screenfont(const QString& name, double points, bool bold) {
  QFont f = QApplication::font();
  const kind k = kindof(name);
  f.setFamilies(metricfaces(name));
  // The kind other also takes the sans hint, in step with the sans-serif ending its list.
  f.setStyleHint(k == kind::mono    ? QFont::Monospace
                 : k == kind::serif ? QFont::Serif
                                    : QFont::SansSerif);
  if (points > 0) f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace platform::qt
