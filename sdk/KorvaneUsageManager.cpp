/*
 * Builds usage records as string maps and hands them to SDKUtil::Record. A caller takes the
 * cleared dictionary of a path, adds values under EventKey names, then sends it with one of the
 * RecordDictionary overloads. The dictionaries are shared static state, so asking again for the
 * same path empties a record that an earlier pointer is still filling.
 */
#include "sdk/KorvaneUsageManager.h"

#include "engine/core/Log.h"
#include "sdk/SDKUtil.h"

namespace Korvane {

namespace {

const std::string kBang(32, '!');

// Made at the first call and kept for the life of the process; a std::array never moves its
// elements, so pointers handed out stay valid. Its size must follow EventPath::COUNT, the bound
// that InPaths checks.
std::array<KorvaneUsageManager::EventDictionary, 17>& EventPathDictories() {
  static std::array<KorvaneUsageManager::EventDictionary, 17> dictionaries;
  return dictionaries;
}

bool InPaths(EventPath path) {
  const auto i = static_cast<std::int32_t>(path);
  return i >= 0 && i < static_cast<std::int32_t>(EventPath::COUNT);
}

// Negative values are refused as well: they would index the tables out of range.
bool KeyOk(KorvaneUsageManager::EventDictionary* dict, EventKey key) {
  const auto i = static_cast<std::int32_t>(key);
  if (i < 0 || i >= static_cast<std::int32_t>(EventKey::COUNT)) {
    engine::Log::Error("KorvaneUsageManager.AddEventKeyValue eventKey overflow" + kBang);
    return false;
  }
  // A null dictionary is refused without a log line, so the null from a bad path can pass through
  // the add and record calls harmlessly.
  return dict != nullptr;
}

// Indexes without a check of its own; call it only after KeyOk has accepted the key.
std::string KeyName(EventKey key) {
  return std::string(KorvaneUsageManager::EventKeyStrs[static_cast<size_t>(key)]);
}

}  // namespace

KorvaneUsageManager::EventDictionary* KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath eventPath) {
  if (!InPaths(eventPath)) {
    engine::Log::Error("KorvaneUsageManager.GetEmptyRecordDictory eventPath overflow" + kBang);
    return nullptr;
  }
  EventDictionary& dict = EventPathDictories()[static_cast<size_t>(eventPath)];
  dict.clear();
  return &dict;
}

void KorvaneUsageManager::AddEventKeyValue(EventDictionary* dict, EventKey eventKey, std::int32_t value) {
  if (KeyOk(dict, eventKey)) (*dict)[KeyName(eventKey)] = std::to_string(value);
}

void KorvaneUsageManager::AddEventKeyValue(EventDictionary* dict, EventKey eventKey, const std::string& value) {
  if (KeyOk(dict, eventKey)) (*dict)[KeyName(eventKey)] = value;
}

void KorvaneUsageManager::AddEventKeyValue(EventDictionary* dict, EventKey eventKey, GameSettlementResult result) {
  const auto i = static_cast<std::int32_t>(result);
  // An out-of-table result, COUNT (2) included, adds nothing and logs nothing; fail (1) is stored
  // as "fail".
  if (KeyOk(dict, eventKey) && i >= 0 && i < 2) (*dict)[KeyName(eventKey)] = std::string(GameSettlementResultStrs[i]);
}

void KorvaneUsageManager::AddEventKeyValue(EventDictionary* dict, EventKey eventKey, PropertyUpType type) {
  const auto i = static_cast<std::int32_t>(type);
  if (KeyOk(dict, eventKey) && i >= 0 && i < 3) (*dict)[KeyName(eventKey)] = std::string(PropertyUpTypeStrs[i]);
}

void KorvaneUsageManager::RecordDictionary(EventPath eventPath, EventDictionary* dict) {
  if (!InPaths(eventPath) || !dict) return;
  SDKUtil::Record(std::string(EventPathStrs[static_cast<size_t>(eventPath)]), "", *dict);
}

void KorvaneUsageManager::RecordDictionary(const std::string& path, EventPath eventName, EventDictionary* dict) {
  if (!InPaths(eventName) || !dict) return;
  SDKUtil::Record(path, std::string(EventPathStrs[static_cast<size_t>(eventName)]), *dict);
}

}  // namespace Korvane
