#pragma once
// A dictionary from text to any value, as the SDK bridge passes one to Java: numbers, flags,
// texts, nested dictionaries, Java objects or null, in the order they were added.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/java/JavaValue.h"

namespace Velmo {

struct DictValue;
using Dictionary = std::vector<std::pair<std::string, DictValue>>;

struct DictValue
    : std::variant<std::monostate, std::int32_t, float, double, std::int64_t, bool, std::string,
                   std::shared_ptr<const Dictionary>, engine::JavaRef> {
  using variant::variant;
  DictValue(std::nullptr_t) : variant(std::monostate{}) {}
  DictValue(const char* text) : variant(std::string(text ? text : "")) {}
  DictValue(Dictionary nested) : variant(std::make_shared<const Dictionary>(std::move(nested))) {}
};

// A text-to-text dictionary as the usage records build it.
using TextDictionary = std::map<std::string, std::string>;

inline Dictionary FromTexts(const TextDictionary& texts) {
  Dictionary out;
  out.reserve(texts.size());
  for (const auto& [k, v] : texts) out.emplace_back(k, v);
  return out;
}

}  // namespace Velmo
