#pragma once
// The texts of a drawing that touch each other, as a reader of the drawing sees them.
#include <string>
#include <vector>

#include "platform/cad.h"

namespace cadtest {

// The pairs of texts whose boxes come nearer than a tenth of the text height each, where the
// letters of one run into the other's, by their texts.
inline std::vector<std::string> touchingtexts(const platform::cad::document& doc) {
  std::vector<const platform::cad::entity*> texts;
  for (const auto& h : doc.order())
    if (const auto* e = doc.byhandle(h); e && e->kind == platform::cad::entitykind::text) texts.push_back(e);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const auto a = doc.boundingbox(*texts[i]), b = doc.boundingbox(*texts[j]);
      const double m = 0.1 * (texts[i]->height + texts[j]->height);
      if (a && b && a->min.x < b->max.x + m && b->min.x < a->max.x + m && a->min.y < b->max.y + m &&
          b->min.y < a->max.y + m)
        out.push_back(texts[i]->text + " / " + texts[j]->text);
    }
  return out;
}

}  // namespace cadtest
