/*
 * Turns the XML string table into maps and writes such maps out again. Read yields one language
 * with its line-break escapes decoded, while ReadAll yields the texts of every language as stored.
 * Both parse the resource afresh on each call through LoadTable. SaveAll builds a new document
 * from pairs of the kind ReadAll fills in.
 */
#include "data/LocalizationReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "data/KorvaneLocalization.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/AtomicFile.h"

namespace Korvane {

namespace {

pugi::xml_document LoadTable() {
  std::optional<std::string> text = engine::Resources::LoadText(LocalizationReader::path);
  if (!text) throw std::runtime_error(std::string("no text resource ") + LocalizationReader::path);
  pugi::xml_document doc;
  // load_buffer parses its own copy, so the returned document does not depend on the local text.
  pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
  if (!parsed)
    throw std::runtime_error(std::string(LocalizationReader::path) + " is not XML: " + parsed.description());
  return doc;
}

// An empty value attribute is accepted as an empty key; only a missing one throws.
std::string ValueOf(const pugi::xml_node& element) {
  pugi::xml_attribute value = element.attribute("value");
  if (!value) throw std::runtime_error("a <string> element has no value attribute");
  return value.value();
}

}  // namespace

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Resuming after the inserted text keeps it from being matched again: "a" to "aa" turns "ba"
    // into "baa" and ends. `from` must not be empty, since it would match forever.
    at += to.size();
  }
  return text;
}

const std::vector<std::string>& LocalizationReader::languageNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    // Built once by counting from 0 to zh_tw, so the enum must stay contiguous with zh_tw last; a
    // language added after it would not be listed.
    for (int i = 0; i <= static_cast<int>(Localization::Languages::zh_tw); ++i)
      all.push_back(Localization::LanguageName(static_cast<Localization::Languages>(i)));
    return all;
  }();
  return names;
}

std::string LocalizationReader::FormatRead(const std::string& value) { return ReplaceAll(value, "\\n", "\n"); }

std::string LocalizationReader::FormatWrite(const std::string& value) { return ReplaceAll(value, "\n", " | "); }

std::string LocalizationReader::FormatLanguageString(const std::string& language) {
  if (language.size() < 2) return language;
  // Skips the separator at index 2, whatever it is: "en_us" leaves "us", which becomes "US".
  std::string rest = language.size() > 3 ? language.substr(3) : std::string();
  std::transform(rest.begin(), rest.end(), rest.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return language.substr(0, 2) + "-" + rest;
}

void LocalizationReader::Read(const std::string& language, std::map<std::string, std::string>& dictionary) {
  dictionary.clear();
  pugi::xml_document doc = LoadTable();
  for (pugi::xpath_node hit : doc.select_nodes("//string")) {
    const pugi::xml_node element = hit.node();
    const std::string key = FormatRead(ValueOf(element));
    pugi::xml_node child = element.child(language.c_str());
    // A string without this language is left out, so a repeat of its key goes unnoticed here.
    if (!child) continue;
    if (!dictionary.emplace(key, FormatRead(child.text().get())).second)
      throw std::runtime_error("repeated localization key '" + key + "'");
  }
}

// Unlike Read, a repeated key is logged, not thrown; a missing table or value attribute still
// throws.
void LocalizationReader::ReadAll(std::map<std::string, LocalizationPairs>& dictionary) {
  dictionary.clear();
  pugi::xml_document doc = LoadTable();
  // Filled apart from the caller's map, so a repeated key leaves that map empty and not half
  // filled.
  std::map<std::string, LocalizationPairs> read;
  std::vector<std::string> values;
  bool repeated = false;
  for (pugi::xpath_node hit : doc.select_nodes("//string")) {
    const pugi::xml_node element = hit.node();
    const std::string key = ValueOf(element);
    values.push_back(key);
    LocalizationPairs pairs;
    for (pugi::xml_node child : element.children())
      if (child.type() == pugi::node_element) pairs.emplace_back(child.name(), child.text().get());
    if (!read.emplace(key, std::move(pairs)).second) repeated = true;
  }
  if (repeated) {
    // Sorting puts equal keys on neighbouring lines, which makes the repeats easy to spot in the
    // log.
    std::sort(values.begin(), values.end());
    std::string all;
    for (const auto& v : values) all += v + "\n";
    engine::Log::Info(all);
    engine::Log::Exception("ArgumentException", "An item with the same key has already been added");
    return;
  }
  dictionary = std::move(read);
}

void LocalizationReader::SaveAll(const std::map<std::string, LocalizationPairs>& dictionary) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Root");
  for (const auto& [key, pairs] : dictionary) {
    pugi::xml_node element = root.append_child("string");
    element.append_attribute("value") = FormatWrite(key).c_str();
    for (const auto& [language, text] : pairs) {
      // An empty text gets no element, the form Read takes as not translated. The key's own
      // element is written even when no text remains.
      if (text.empty()) continue;
      const std::string name = FormatWrite(language);
      pugi::xml_node child = element.append_child(name.c_str());
      child.text() = FormatWrite(text).c_str();
    }
  }
  // Serialized in memory first, so the file write receives the complete table at once.
  std::ostringstream out;
  doc.save(out, "  ");
  const auto file = std::filesystem::path(engine::Application::persistentDataPath()) / "Resources" /
                    "Localization" / "Localization.xml";
  if (!engine::AtomicFile::Write(file, out.str()))
    throw std::runtime_error("the localization table could not be saved to " + file.string());
}

}  // namespace Korvane
