#pragma once
// The font resource of each language of the XML string table, loaded when asked for and kept
// for the language asked for last. A scene singleton.

#include <filesystem>
#include <string>
#include <vector>

#include "core/kit/SingletonBehaviour.h"
#include "data/KorvaneLocalization.h"

namespace Korvane {

// A font of the resources folder: the resource path it was asked by and the file it names.
struct LocalizedFont {
  std::string path;
  std::filesystem::path file;
};

class LocalizationFontsData : public SingletonBehaviour<LocalizationFontsData> {
 public:
  // By Localization::Languages value; set in the scene.
  std::vector<std::string> fontPaths;
  Localization::Languages current = Localization::Languages::en_us;

  // The scene instance's font for the current language; null when there is no instance.
  static const LocalizedFont* Get();
  // Loads the language's font when none is kept or the language changed; null (logged) when
  // the language has no path or its font is missing.
  const LocalizedFont* GetInternal(Localization::Languages language);

  void Serialize(engine::Fields& f) override;

 protected:
  void Initialize() override {}
  void Shutdown() override {}

 private:
  bool loaded_ = false;
  bool found_ = false;
  LocalizedFont font_;
};

}  // namespace Korvane
