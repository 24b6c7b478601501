// A text's box in the drawing is the box its letters cover in the drawing window: the window's
// own face measured by Qt, letter for letter, for the texts the structures write and every
// printable character.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cad.h"
#include "platform/cadtextink.h"
#include "support/qtapp.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;

TEST(textink, aTextsBoxIsTheInkTheWindowDraws) {
  testsupport::qtapp();
  // As the window draws: a 100-pixel font whose text height is 72 of its pixels.
  QFont font("Liberation Sans");
  font.setPixelSize(100);
  ASSERT_EQ(QFontInfo(font).family(), "Liberation Sans") << "the window's face is not installed";
  const QFontMetricsF metrics(font);
  std::vector<std::string> texts = {"2-#5 x 8-02", "@ 12\"", "7 @ 1'-0\"", "Structure below:  #5 Spac @ 1'-0\" ",
                                    "MK5A1 @ 12\"", "1-#11 x 40-00", "Plc L-R @ 300", "12-15M x 6000", "gjpqy",
                                    "WWW", "iii", "AVATAR", "LT Ty 11", "Opg #1 3'-0\" x 7'-0\""};
  for (char c = '!'; c <= '~'; ++c) texts.emplace_back(1, c);
  platform::cad::document d;
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    entity e;
    e.kind = entitykind::text;
    e.points = {{0, 0, 0}};
    e.height = 72;
    e.text = t;
    const auto box = d.boundingbox(e);
    ASSERT_TRUE(box);
    // Qt's box runs down from the baseline, the drawing's up from it; Qt's reaches the baseline
    // always, so a letter above it (a quote) is compared by its top only. Qt kerns by the face's
    // pair classes, a little beyond its table of pairs: a long line may end a few hundredths of
    // its height apart.
    // Across, the box runs from the line's start to its advance and wherever the ink reaches
    // beyond.
    const QString q = QString::fromLatin1(t.c_str());
    const QRectF ink = metrics.tightBoundingRect(q);
    const double tolerance = 1.5 + 0.004 * ink.width();
    EXPECT_NEAR(box->min.x, std::min(0.0, ink.left()), tolerance);
    EXPECT_NEAR(box->max.x, std::max(metrics.horizontalAdvance(q), ink.right()), tolerance);
    // The ink alone, where a leader ends.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(platform::cad::textinkbox(e, 1, x0, y0, x1, y1));
    EXPECT_NEAR(x0, ink.left(), tolerance);
    EXPECT_NEAR(x1, ink.right(), tolerance);
    EXPECT_NEAR(y1, -ink.top(), tolerance);
    if (box->min.y <= 0) EXPECT_NEAR(box->min.y, -ink.bottom(), tolerance);
    EXPECT_NEAR(box->max.y, -ink.top(), tolerance);
  }
}

}  // namespace
