#pragma once
// Screen fonts by the names the program's layouts were made with ("Courier", "Arial", ...).
// Each name is asked for as faces with the same metrics that a Linux desktop carries, in order,
// then the fontconfig generic family, so that a desktop with another set of fonts (a missing
// face, or "Courier" standing for a taller Nimbus Mono) gives the widths and heights the
// layouts were sized with, or the nearest the machine has.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform::qt {

// The faces asked for in place of a named one, best first; the last is a generic family.
QStringList metricfaces(const QString& name);

// A font of the named face at the given points (0 keeps the application's size).
QFont screenfont(const QString& name, double points = 0, bool bold = false);

// The fixed-pitch font lists and text viewers use ("Courier" in the layouts).
inline QFont fixedfont(double points = 0) { return screenfont(QStringLiteral("Courier"), points); }

}  // namespace platform::qt
