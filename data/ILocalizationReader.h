#pragma once
// How the XML string table is read and written: one language into a key-to-text map, or
// every key with its (language, text) pairs.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

using LocalizationPairs = std::vector<std::pair<std::string, std::string>>;

class ILocalizationReader {
 public:
  virtual ~ILocalizationReader() = default;
  virtual void Read(const std::string& language, std::map<std::string, std::string>& dictionary) = 0;
  virtual void ReadAll(std::map<std::string, LocalizationPairs>& dictionary) = 0;
  virtual void SaveAll(const std::map<std::string, LocalizationPairs>& dictionary) = 0;
};

}  // namespace Korvane
