/*
 * Reads JSON values as typed C++ values and turns a mismatch into a DescriptionError carrying the
 * file and the value's path. The At methods step down one key or index and return a new reader
 * with a longer path, so a fault deep in a document can say where it sits. The typed readers check
 * before they convert, and the keyed overloads build on Has and At to supply a fallback. A failed
 * check goes through Fail, which throws, so the code after it may rely on the checked type.
 */
#include "tools/giantgen/JsonFields.h"

#include <cmath>
#include <limits>

#include "tools/giantgen/DescriptionError.h"

namespace giantgen {

// Keeps a pointer to the value, not a copy: the JSON document must outlive this reader and those
// obtained from it through At.
JsonFields::JsonFields(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

void JsonFields::Fail(const std::string& fault) const {
  throw DescriptionError(file_, (path_.empty() ? std::string("top level") : path_) + ": " + fault);
}

bool JsonFields::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

JsonFields JsonFields::At(const std::string& key) const {
  if (!value_->is_object()) Fail("expected an object");
  auto it = value_->find(key);
  if (it == value_->end()) Fail("\"" + key + "\" is missing");
  // The top level has an empty path, so its keys stand alone: "giant", then "giant.shapes", then
  // "giant.shapes[3]".
  return JsonFields(*it, file_, path_.empty() ? key : path_ + "." + key);
}

JsonFields JsonFields::At(std::size_t index) const {
  if (!value_->is_array() || index >= value_->size()) Fail("expected a list of at least " + std::to_string(index + 1));
  return JsonFields((*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

std::size_t JsonFields::Size() const {
  if (!value_->is_array()) Fail("expected a list");
  return value_->size();
}

void JsonFields::OnlyKeys(std::initializer_list<const char*> known) const {
  if (!value_->is_object()) Fail("expected an object");
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Fail("unknown key \"" + it.key() + "\"");
  }
}

bool JsonFields::IsList() const { return value_->is_array(); }
bool JsonFields::IsObject() const { return value_->is_object(); }
bool JsonFields::IsString() const { return value_->is_string(); }

std::string JsonFields::String() const {
  if (!value_->is_string()) Fail("expected a text");
  return value_->get<std::string>();
}

double JsonFields::Number() const {
  if (!value_->is_number()) Fail("expected a number");
  const double v = value_->get<double>();
  if (!std::isfinite(v)) Fail("expected a finite number");
  return v;
}

int JsonFields::Int() const {
  const double v = Number();
  // 3.0 passes as a whole number and 2.5 fails; the 1e9 limit keeps the cast below within the
  // range of a 32-bit int.
  if (v != std::floor(v) || std::fabs(v) > 1e9) Fail("expected a whole number");
  return static_cast<int>(v);
}

bool JsonFields::Bool() const {
  if (!value_->is_boolean()) Fail("expected true or false");
  return value_->get<bool>();
}

engine::Vector3 JsonFields::Vec3() const {
  if (!value_->is_array() || value_->size() != 3) Fail("expected [x, y, z]");
  return {static_cast<float>(At(0).Number()), static_cast<float>(At(1).Number()), static_cast<float>(At(2).Number())};
}

engine::Vector3Int JsonFields::Vec3Int() const {
  if (!value_->is_array() || value_->size() != 3) Fail("expected [x, y, z] of whole numbers");
  return {At(0).Int(), At(1).Int(), At(2).Int()};
}

engine::Color JsonFields::Color() const {
  if (!value_->is_array() || (value_->size() != 3 && value_->size() != 4)) Fail("expected [r, g, b] or [r, g, b, a]");
  // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < value_->size(); ++i) {
    const double v = At(i).Number();
    if (v < 0 || v > 1) At(i).Fail("a colour channel lies in 0..1");
    c[i] = static_cast<float>(v);
  }
  return {c[0], c[1], c[2], c[3]};
}

std::vector<std::string> JsonFields::Strings() const {
  std::vector<std::string> out;
  // Size() faults on anything but a list, so a lone text is rejected rather than read as a list of
  // one.
  for (std::size_t i = 0; i < Size(); ++i) out.push_back(At(i).String());
  return out;
}

// The fallback serves a missing key, or a value that is no object; a key present with the wrong
// type, null included, still faults.
std::string JsonFields::String(const std::string& key, std::string fallback) const {
  return Has(key) ? At(key).String() : fallback;
}
double JsonFields::Number(const std::string& key, double fallback) const {
  return Has(key) ? At(key).Number() : fallback;
}
int JsonFields::Int(const std::string& key, int fallback) const { return Has(key) ? At(key).Int() : fallback; }
bool JsonFields::Bool(const std::string& key, bool fallback) const { return Has(key) ? At(key).Bool() : fallback; }
engine::Vector3 JsonFields::Vec3(const std::string& key, engine::Vector3 fallback) const {
  return Has(key) ? At(key).Vec3() : fallback;
}

}  // namespace giantgen
