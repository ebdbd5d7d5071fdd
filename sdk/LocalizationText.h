#pragma once
// A text label that looks its text up by key at each read while localizing is on.
#include <string>

#include "engine/ui/Text.h"

namespace Glentary {

class LocalizationText : public engine::Text {
 public:
  std::string KeyString;
  bool IsOpenLocalize = true;

  // The localized text of KeyString (looked up again on every read) when localizing is on and
  // a key is set; otherwise the text last set.
  const std::string& text();

  void Serialize(engine::Fields& f) override;
  void OnEnable() override { text(); }
};

}  // namespace Glentary
