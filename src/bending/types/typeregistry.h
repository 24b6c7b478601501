#pragma once
// A table of rules keyed by bend type, filled by family functions in the order of the chain of
// type tests: where two families name a type, the first one keeps it. The bending sequences and
// the drawing paths each keep one.
#include <string>
#include <unordered_map>

namespace bending {

template <class rule>
class typeregistry {
 public:
  // Names each of the blank-separated types with the rule. A type already named keeps its
  // earlier rule; returns false when that happened for any of the types.
  bool add(const std::string& types, const rule& r) {
    bool allnew = true;
    std::size_t start = 0;
    while (start < types.size()) {
      std::size_t end = types.find(' ', start);
      if (end == std::string::npos) end = types.size();
      if (end > start) allnew = rules_.emplace(types.substr(start, end - start), r).second && allnew;
      start = end + 1;
    }
    return allnew;
  }
  // The rule of the type (exact, case-sensitive), nullptr when no rule names it.
  const rule* find(const std::string& type) const {
    auto it = rules_.find(type);
    return it == rules_.end() ? nullptr : &it->second;
  }
  std::size_t size() const { return rules_.size(); }
  // Every type named, in no particular order.
  template <class out>
  void eachname(out&& f) const {
    for (const auto& [name, r] : rules_) f(name);
  }

 private:
  std::unordered_map<std::string, rule> rules_;
};

}  // namespace bending
