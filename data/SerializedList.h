#pragma once
// Shared part of the saved unlock lists: the records, their count, and the file and key
// they are saved under.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SaveFile.h"

namespace Korvane {

template <class Record>
class SerializedList {
 public:
  // New empty list that reads and writes its file through the given save files.
  void Init(engine::SaveFile& saves) {
    saves_ = &saves;
    list_.clear();
    UnlockCount = 0;
  }

  const std::vector<Record>& Records() const { return list_; }

  // When the file exists, the stored list replaces the one in memory.
  void LoadFromFile(engine::SaveFile& saves) {
    saves_ = &saves;
    if (saves_->FileExists(file_)) {
      LoadFromFile_Imp();
      UnlockCount = static_cast<std::int32_t>(list_.size());
    }
  }
  void LoadFromFile_Imp() {
    if (saves_ && saves_->KeyExists(key_, file_))
      list_ = saves_->template Load<std::vector<Record>>(key_, file_, {});
  }
  // Writes the list as its file's only key; false (logged) when the write failed.
  bool SaveToFile() const {
    if (!saves_) return false;
    engine::SaveFile::Set set = saves_->Begin();
    StageTo(set);
    return set.Commit();
  }
  // Adds the list's file to a set of writes that land together.
  void StageTo(engine::SaveFile::Set& set) const { set.Replace(file_).Save(key_, list_, file_); }
  std::string_view FileName() const { return file_; }

  std::int32_t UnlockCount = 0;

 protected:
  SerializedList(std::string_view key, std::string_view file) : key_(key), file_(file) {}

  // The first of the first UnlockCount records with the ID, or null.
  Record* Find(std::int32_t ID) {
    for (std::int32_t i = 0; i < UnlockCount && i < static_cast<std::int32_t>(list_.size()); ++i)
      if (list_[static_cast<size_t>(i)].ID == ID) return &list_[static_cast<size_t>(i)];
    return nullptr;
  }
  const Record* Find(std::int32_t ID) const { return const_cast<SerializedList*>(this)->Find(ID); }
  void Append(Record record) {
    list_.push_back(std::move(record));
    UnlockCount = static_cast<std::int32_t>(list_.size());
  }
  // Count IDs, the i-th being the ID of record i mod UnlockCount; empty without records.
  std::vector<std::int32_t> IDsLoop(std::int32_t count) const {
    std::vector<std::int32_t> ids;
    if (UnlockCount <= 0) return ids;
    for (std::int32_t i = 0; i < count; ++i) ids.push_back(list_[static_cast<size_t>(i % UnlockCount)].ID);
    return ids;
  }

  std::vector<Record> list_;

 private:
  engine::SaveFile* saves_ = nullptr;
  std::string_view key_;
  std::string_view file_;
};

}  // namespace Korvane
