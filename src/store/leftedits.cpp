#include "store/leftedits.h"

#include <algorithm>
#include <utility>

#include "platform/state.h"

namespace store {
namespace {

std::vector<std::pair<std::string, leftedit>>& kept() {
  static std::vector<std::pair<std::string, leftedit>> edits;
  return edits;
}
const int keptreset = platform::registerstatereset([] { kept().clear(); });

}  // namespace

void keepleftedit(const std::string& key, leftedit edit) {
  takeleftedit(key);
  kept().emplace_back(key, std::move(edit));
}

void takeleftedit(const std::string& key) {
  auto& edits = kept();
  edits.erase(std::remove_if(edits.begin(), edits.end(), [&](const auto& e) { return e.first == key; }), edits.end());
}

void forgetleftedits() { kept().clear(); }

bool anyleftedits() { return !kept().empty(); }

std::vector<std::string> saveleftedits() {
  std::vector<std::string> unsaved;
  // A save takes the edit up itself (takeleftedit): go over a copy.
  const std::vector<std::pair<std::string, leftedit>> edits = kept();
  for (const auto& [key, edit] : edits) {
    if (edit.save && edit.save()) {
      takeleftedit(key);
      continue;
    }
    unsaved.push_back(edit.what);
  }
  return unsaved;
}

}  // namespace store
