/*
 * Forwards each static call to one process-wide PreferenceStore while holding its mutex. WithStore
 * is the single way to that store, so the locking lives in one place and the methods only choose
 * the operation. Changes stay in memory until Save.
 */
#include "engine/storage/PlayerPrefs.h"

#include <mutex>

#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

// The SDK's callbacks may read preferences off the main thread, hence the lock.
struct Shared {
  std::mutex mutex;
  PreferenceStore store;
};

// A function-local static is built on first use, and C++ makes that safe when several threads
// arrive together.
Shared& State() {
  static Shared shared;
  return shared;
}

// The lock is held until f returns. The mutex is not recursive, so f must not call back into
// PlayerPrefs, and it should return values, not references into the store.
template <class F>
auto WithStore(F&& f) {
  Shared& s = State();
  std::lock_guard lock(s.mutex);
  return f(s.store);
}

}  // namespace

void PlayerPrefs::SetDirectory(const std::filesystem::path& folder) {
  // The files are read before the lock is taken, so other threads wait only for the move.
  PreferenceStore loaded(folder);
  WithStore([&](PreferenceStore& store) { store = std::move(loaded); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return WithStore([&](PreferenceStore& s) { return s.GetInt(key, defaultValue); });
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  WithStore([&](PreferenceStore& s) { s.SetInt(key, value); });
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return WithStore([&](PreferenceStore& s) { return s.GetFloat(key, defaultValue); });
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  WithStore([&](PreferenceStore& s) { s.SetFloat(key, value); });
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return WithStore([&](PreferenceStore& s) { return s.GetString(key, defaultValue); });
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  WithStore([&](PreferenceStore& s) { s.SetString(key, value); });
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return WithStore([&](PreferenceStore& s) { return s.HasKey(key); });
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  WithStore([&](PreferenceStore& s) { s.DeleteKey(key); });
}
void PlayerPrefs::DeleteAll() {
  WithStore([](PreferenceStore& s) { s.DeleteAll(); });
}
bool PlayerPrefs::Save() {
  return WithStore([](PreferenceStore& s) { return s.Save(); });
}

}  // namespace engine
