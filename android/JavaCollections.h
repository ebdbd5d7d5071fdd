#pragma once
// Stand-ins of the Java library objects the bridge builds: boxed numbers (java.lang) and the
// hash map and array list (java.util). C++ code on the Java side reads them directly.
#include <map>
#include <string>
#include <vector>
#include "engine/java/JavaInstance.h"

namespace android {

// java.lang.Integer, Float, Double, Long or Boolean.
class JavaBox : public engine::JavaInstance {
 public:
  JavaBox(std::string className, engine::JavaValue value);
  const engine::JavaValue& value() const { return value_; }
  std::string ToString() const;

 private:
  engine::JavaValue value_;
};

// java.util.HashMap with text keys (the only keys the game puts).
class JavaHashMap : public engine::JavaInstance {
 public:
  JavaHashMap();
  const std::map<std::string, engine::JavaValue>& entries() const { return entries_; }
  void Put(std::string key, engine::JavaValue value) { entries_[std::move(key)] = std::move(value); }

 private:
  std::map<std::string, engine::JavaValue> entries_;
};

// java.util.ArrayList.
class JavaArrayList : public engine::JavaInstance {
 public:
  JavaArrayList();
  const std::vector<engine::JavaValue>& items() const { return items_; }

 private:
  std::vector<engine::JavaValue> items_;
};

// The text form a Java value prints as (a map as {k=v, ...}), for records and logs.
std::string JavaText(const engine::JavaValue& value);
// A Java map's entries as texts; empty for anything that is not a map.
std::map<std::string, std::string> JavaMapTexts(const engine::JavaValue& map);
// A Java list of boxed integers as numbers; other items are skipped.
std::vector<int> JavaIntList(const engine::JavaValue& list);

}  // namespace android
