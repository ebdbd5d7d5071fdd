#pragma once
// Parses JSON text with a nesting limit, so a hostile or damaged file is refused instead
// of overflowing the stack when it is later copied or written back.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
 public:
  // Far deeper than any file the game writes or authors.
  static constexpr int kMaxDepth = 64;

  // The document, or nothing when the text is not JSON or nests deeper than kMaxDepth;
  // `why` (when given) then says which, with the parser's position.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string* why = nullptr);

  // The deepest nesting of arrays and objects, counted until it passes `limit`.
  static int Depth(std::string_view text, int limit = kMaxDepth);
};

}  // namespace engine
