// The usage-record vocabulary: the consent-gated door, free-form and typed records.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "engine/testing/LogCapture.h"
#include "sdk/KorvaneUsageManager.h"
#include "sdk/SDKUtil.h"
#include "sdk/TLog.h"

namespace {

using Korvane::EventKey;
using Korvane::EventPath;
using Korvane::KorvaneUsageManager;
using Korvane::TLog;
using Texts = std::map<std::string, std::string>;

// Adds nothing to SdkWorld, which starts with consent given: the tests send records through the
// different entry points and read back what reached the device.
class UsageRecordsTest : public ::testing::Test, public sdktest::SdkWorld {};

TEST_F(UsageRecordsTest, AFreeFormRecordCarriesItsPairsAndEventName) {
  // The arguments after the event name are taken two by two as key and value, and numbers become
  // text, so 5 arrives as "5". The name itself is stored under "event".
  TLog::Add("path_level", "enter_level", "level", 5);
  Korvane::TrackingPointUtil::Add("path_skelda", "network_available", "network_if", 0, "ad_position", "giant_double_coin_R");
  auto level = sdktest::RecordsOf("path_level");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].values, (Texts{{"level", "5"}, {"event", "enter_level"}}));
  EXPECT_EQ(sdktest::RecordsOf("path_skelda").at(0).values.at("network_if"), "0");
  // With no pairs at all, the event name is the record's only entry.
  TLog::Add("path_login", "LoginViewBeginLoading");
  EXPECT_EQ(sdktest::RecordsOf("path_login").at(0).values, (Texts{{"event", "LoginViewBeginLoading"}}));
}

TEST_F(UsageRecordsTest, WithoutConsentNothingIsSentOrLogged) {
  // A missing consent key and a stored 0 must both count as no consent, so the same call is tried
  // under each.
  for (bool absent : {true, false}) {
    if (absent) engine::PlayerPrefs::DeleteKey("privacy_policy");
    else engine::PlayerPrefs::SetInt("privacy_policy", 0);
    // Opened after the preference changes and before the call, so that the log holds only what Add
    // itself writes.
    engine::testing::LogCapture log;
    TLog::Add("path_level", "enter_level", "level", 5);
    EXPECT_TRUE(device().Records().empty());
    EXPECT_TRUE(log.Entries().empty());
  }
  // The event name is set even on a dropped record.
  std::map<std::string, std::string> dict{{"a", "b"}};
  // Consent is still 0 from the loop's last pass, so this record is dropped. The map is passed by
  // reference, and the caller sees the added entry.
  Korvane::SDKUtil::Record("path_main", "x", dict);
  EXPECT_EQ(dict.at("event"), "x");
}

TEST_F(UsageRecordsTest, AnOddNumberOfParametersIsRefused) {
  engine::testing::LogCapture log;
  // "level" has no value to go with it, so the whole record is refused instead of being sent with
  // half a pair.
  TLog::Add("path_level", "enter_level", "level");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TLog.Add() parameters count should be even!"));
  // The list form has the same rule but reports it with a different error text.
  Korvane::SDKUtil::Event("odd", {"key"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SDK Error \n"));
  EXPECT_TRUE(device().Records().empty());
}

TEST_F(UsageRecordsTest, TypedRecordsUseTheirPathNameAndOnlyTheirOwnKeys) {
  // The typed route has three steps: fetch the path's empty dictionary, add values by enum key,
  // then record it. Enum values are written as their names, such as "success".
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::game_settlement);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::coins, 120);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::result, Korvane::GameSettlementResult::success);
  KorvaneUsageManager::RecordDictionary(EventPath::game_settlement, dict);
  // The second dictionary must come back empty. If coins = 120 were left over from the first
  // settlement, it would turn up in the failed one.
  dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::game_settlement);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::result, Korvane::GameSettlementResult::fail);
  KorvaneUsageManager::RecordDictionary(EventPath::game_settlement, dict);
  auto settlements = sdktest::RecordsOf("game_settlement");
  ASSERT_EQ(settlements.size(), 2u);
  EXPECT_EQ(settlements[0].values, (Texts{{"coins", "120"}, {"result", "success"}})) << "no event key";
  EXPECT_EQ(settlements[1].values, (Texts{{"result", "fail"}}));

  dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::home_page_show);
  KorvaneUsageManager::AddEventKeyValue(dict, EventKey::property_type, Korvane::PropertyUpType::balance);
  // Given a separate path, the record goes there and the enum's name becomes the "event" value.
  // The two-argument form above uses the name as the path and adds no event.
  KorvaneUsageManager::RecordDictionary("path_main", EventPath::home_page_show, dict);
  EXPECT_EQ(sdktest::RecordsOf("path_main").at(0).values,
            (Texts{{"property_type", "balance"}, {"event", "home_page_show"}}));
}

TEST_F(UsageRecordsTest, OutOfTableValuesAreLoggedAndAddNothing) {
  engine::testing::LogCapture log;
  // The overflow messages end in 32 exclamation marks, built here so that their number can be
  // read.
  const std::string bangs(32, '!');
  // 17 and -1 lie outside the path table, one above and one below. Both give a null dictionary and
  // a log line, not an exception.
  EXPECT_EQ(KorvaneUsageManager::GetEmptyEventPathDictionary(static_cast<EventPath>(17)), nullptr);
  EXPECT_EQ(KorvaneUsageManager::GetEmptyEventPathDictionary(static_cast<EventPath>(-1)), nullptr);
  EXPECT_TRUE(log.Contains("KorvaneUsageManager.GetEmptyRecordDictory eventPath overflow" + bangs));
  auto* dict = KorvaneUsageManager::GetEmptyEventPathDictionary(EventPath::property_up);
  // The dictionary is valid here and only the key is out of range, so it must stay empty.
  KorvaneUsageManager::AddEventKeyValue(dict, static_cast<EventKey>(16), 1);
  EXPECT_TRUE(log.Contains("KorvaneUsageManager.AddEventKeyValue eventKey overflow" + bangs));
  EXPECT_TRUE(dict->empty());
  // A null dictionary from an overflow is harmless further on.
  KorvaneUsageManager::AddEventKeyValue(nullptr, EventKey::level, 1);
  KorvaneUsageManager::RecordDictionary(EventPath::property_up, nullptr);
  EXPECT_TRUE(device().Records().empty());
}

TEST_F(UsageRecordsTest, TheExceptionRecordCarriesConditionAndStack) {
  // The two texts go under fixed keys, and the record has its own path, apart from the game's
  // other records.
  Korvane::TrackingPointUtil::RecordException("cond", "stack");
  EXPECT_EQ(sdktest::RecordsOf("molvar_exception").at(0).values,
            (Texts{{"condition", "cond"}, {"stack_trace", "stack"}, {"event", "exception_log"}}));
}

}  // namespace
