#pragma once
// UTF-8 to code points and back, for text layout and text input.

#include <string>
#include <string_view>

namespace engine {

// Each malformed byte becomes U+FFFD; `hadErrors` (optional) tells whether one did.
std::u32string DecodeUtf8(std::string_view text, bool* hadErrors = nullptr);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
