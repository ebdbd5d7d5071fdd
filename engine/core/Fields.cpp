/*
 * Reads or writes a component's fields as JSON through the same calls, so one Serialize method
 * serves both directions. A Fields object is a reader if it was given a source, otherwise a
 * writer. Nested lists and objects are entered with BeginList or BeginObject and left with End,
 * which keep a stack of open JSON nodes and a matching path for messages. When reading, an absent
 * key silently leaves the field as it was, and a value of the wrong kind does the same with a
 * warning.
 */
#include "engine/core/Fields.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Accepts a JSON number only if it is whole and within min to max; out is written only on success.
// A float with no fraction counts, so 3.0 gives 3 while 3.5 is refused.
bool ToInteger(const json& j, long long min, long long max, long long& out) {
  // Tested first because the JSON library also calls unsigned numbers integers, and one above the
  // signed 64-bit range would not survive the signed read below.
  if (j.is_number_unsigned()) {
    auto u = j.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(max)) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<long long>();
    if (v < min || v > max) return false;
    out = v;
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Range-checked before the cast: an out-of-range float-to-int cast is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(min) ||
        d > static_cast<double>(max))
      return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

bool ToFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // A finite value too large for a float, such as 1e39, is refused rather than cast. Extra
  // precision is merely rounded away.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

// The shortest decimal that reads back as the same float, so files show 0.1, not 0.100000001.
json FloatJson(float f) {
  // JSON has no NaN or infinity, so null stands in for them.
  if (!std::isfinite(f)) return nullptr;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  // Reading the short text back as a double gives the number to store: 0.1f prints as 0.1 and is
  // stored as the double 0.1.
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

// Takes an array of minCount to N numbers. Places the array leaves out keep what out already held,
// so the caller puts its defaults there first.
template <size_t N>
bool ToFloats(const json& j, float (&out)[N], size_t minCount = N) {
  if (!j.is_array() || j.size() < minCount || j.size() > N) return false;
  // Filled aside and copied at the end, so a bad element halfway leaves out untouched.
  float tmp[N];
  for (size_t i = 0; i < N; ++i) tmp[i] = out[i];
  for (size_t i = 0; i < j.size(); ++i)
    if (!ToFloat(j[i], tmp[i])) return false;
  for (size_t i = 0; i < N; ++i) out[i] = tmp[i];
  return true;
}

json FloatsJson(std::initializer_list<float> values) {
  json a = json::array();
  for (float v : values) a.push_back(FloatJson(v));
  return a;
}

}  // namespace

// Whether source is null decides the direction for the object's whole life. A target is reset to
// an empty object, which drops anything it held.
Fields::Fields(const json* source, json* target, FieldReferences* refs, Context context)
    : reading_(source != nullptr), refs_(refs), context_(std::move(context)) {
  if (source) readStack_.push_back(source);
  if (target) {
    *target = json::object();
    writeStack_.push_back(target);
  }
}

Fields Fields::Reader(const json& source, FieldReferences* refs, Context context) {
  return Fields(&source, nullptr, refs, std::move(context));
}

Fields Fields::Writer(json& target, FieldReferences* refs, Context context) {
  return Fields(nullptr, &target, refs, std::move(context));
}

GameObject* Fields::AsGameObject(Object* object) { return dynamic_cast<GameObject*>(object); }

// Null when the object is null or is not a component.
GameObject* Fields::OwnerOf(Object* object) {
  auto* c = dynamic_cast<Component*>(object);
  return c ? &c->gameObject() : nullptr;
}

// Looks only in the innermost open node, by position in a list or by name in an object. Null means
// absent, which the callers treat as "keep the current value" and not as an error.
const json* Fields::Find(Key key) {
  const json* top = readStack_.back();
  if (key.index != kNoIndex) return top->is_array() && key.index < top->size() ? &(*top)[key.index] : nullptr;
  if (!top->is_object()) return nullptr;
  auto it = top->find(key.name);
  return it == top->end() ? nullptr : &*it;
}

// Creates the entry if it is missing; an index past the end makes the JSON array grow to fit. The
// reference can dangle once the same parent grows again, so it is used before the next sibling is
// written.
json& Fields::Slot(Key key) {
  json& top = *writeStack_.back();
  if (key.index != kNoIndex) return top[key.index];
  return top[std::string(key.name)];
}

// With targets and index 2 open and the key weight, the result is targets[2].weight. The key
// itself is not on path_ yet, so it is appended last.
std::string Fields::PathOf(Key key) const {
  std::string path;
  auto append = [&path](const Key& k) {
    if (k.index != kNoIndex) {
      path += "[" + std::to_string(k.index) + "]";
    } else {
      if (!path.empty()) path += '.';
      path += k.name;
    }
  };
  for (const Key& k : path_) append(k);
  append(key);
  return path;
}

// Only logs. Keeping the old value is up to the caller, which must not have changed it before
// calling this.
void Fields::Wrong(Key key, std::string_view expected) {
  std::string text = context_.file.empty() ? std::string("(no file)") : context_.file;
  text += ": object '" + context_.object + "' component '" + context_.component + "' field '" +
          PathOf(key) + "': expected " + std::string(expected) + "; keeping the default";
  Log::Warning(text);
}

void Fields::Primitive(Key key, int& v) {
  if (!reading_) {
    Slot(key) = v;
    return;
  }
  if (const json* j = Find(key)) {
    // Read into a wider type first, so a number such as 3000000000 is refused with a warning
    // instead of being cut down to 32 bits.
    long long out;
    if (ToInteger(*j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out))
      v = static_cast<int>(out);
    else
      Wrong(key, "a 32-bit integer");
  }
}

void Fields::Primitive(Key key, long long& v) {
  if (!reading_) {
    Slot(key) = v;
    return;
  }
  if (const json* j = Find(key)) {
    // Can read straight into v, because ToInteger leaves it alone on failure.
    if (!ToInteger(*j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), v))
      Wrong(key, "an integer");
  }
}

void Fields::Primitive(Key key, unsigned& v) {
  if (!reading_) {
    Slot(key) = v;
    return;
  }
  if (const json* j = Find(key)) {
    long long out;
    // The lower bound of 0 refuses negative numbers, which would otherwise wrap to large ones.
    if (ToInteger(*j, 0, std::numeric_limits<unsigned>::max(), out))
      v = static_cast<unsigned>(out);
    else
      Wrong(key, "a 32-bit unsigned integer");
  }
}

void Fields::Primitive(Key key, float& v) {
  if (!reading_) {
    Slot(key) = FloatJson(v);
    return;
  }
  if (const json* j = Find(key))
    if (!ToFloat(*j, v)) Wrong(key, "a number");
}

void Fields::Primitive(Key key, double& v) {
  if (!reading_) {
    // A NaN or infinity is written as null. Reading that null back warns and keeps the current
    // value, since null is not a number.
    Slot(key) = std::isfinite(v) ? json(v) : json(nullptr);
    return;
  }
  if (const json* j = Find(key)) {
    if (j->is_number())
      v = j->get<double>();
    else
      Wrong(key, "a number");
  }
}

void Fields::Primitive(Key key, bool& v) {
  if (!reading_) {
    Slot(key) = v;
    return;
  }
  if (const json* j = Find(key)) {
    if (j->is_boolean())
      v = j->get<bool>();
    else
      Wrong(key, "true or false");
  }
}

void Fields::Primitive(Key key, std::string& v) {
  if (!reading_) {
    Slot(key) = v;
    return;
  }
  if (const json* j = Find(key)) {
    if (j->is_string())
      v = j->get<std::string>();
    else
      Wrong(key, "a text");
  }
}

void Fields::Primitive(Key key, ResourceRef& v) {
  if (!reading_) {
    // An empty path is written as null, and null is read back as an empty path, so "no resource"
    // survives a round trip without a warning.
    Slot(key) = v.path.empty() ? json(nullptr) : json(v.path);
    return;
  }
  if (const json* j = Find(key)) {
    if (j->is_string())
      v.path = j->get<std::string>();
    else if (j->is_null())
      v.path.clear();
    else
      Wrong(key, "a resource path");
  }
}

void Fields::Primitive(Key key, Vector2& v) {
  if (!reading_) {
    Slot(key) = FloatsJson({v.x, v.y});
    return;
  }
  if (const json* j = Find(key)) {
    float f[2] = {v.x, v.y};
    if (ToFloats(*j, f))
      v = {f[0], f[1]};
    else
      Wrong(key, "[x, y]");
  }
}

void Fields::Primitive(Key key, Vector3& v) {
  if (!reading_) {
    Slot(key) = FloatsJson({v.x, v.y, v.z});
    return;
  }
  if (const json* j = Find(key)) {
    float f[3] = {v.x, v.y, v.z};
    if (ToFloats(*j, f))
      v = {f[0], f[1], f[2]};
    else
      Wrong(key, "[x, y, z]");
  }
}

void Fields::Primitive(Key key, Vector3Int& v) {
  if (!reading_) {
    Slot(key) = json::array({v.x, v.y, v.z});
    return;
  }
  if (const json* j = Find(key)) {
    long long c[3];
    bool ok = j->is_array() && j->size() == 3;
    // Stops at the first bad element. c is used only if all three were converted, so v is never
    // half updated.
    for (size_t i = 0; ok && i < 3; ++i)
      ok = ToInteger((*j)[i], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), c[i]);
    if (ok)
      v = {static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2])};
    else
      Wrong(key, "[x, y, z] integers");
  }
}

void Fields::Primitive(Key key, Quaternion& v) {
  if (!reading_) {
    Slot(key) = FloatsJson({v.x, v.y, v.z, v.w});
    return;
  }
  if (const json* j = Find(key)) {
    float f[4] = {v.x, v.y, v.z, v.w};
    if (ToFloats(*j, f))
      v = {f[0], f[1], f[2], f[3]};
    else
      Wrong(key, "[x, y, z, w]");
  }
}

void Fields::Primitive(Key key, Color& v) {
  if (!reading_) {
    Slot(key) = FloatsJson({v.r, v.g, v.b, v.a});
    return;
  }
  if (const json* j = Find(key)) {
    // The fourth place starts at 1 and not at v.a: [1, 0, 0] gives opaque red even if the field's
    // default was transparent.
    float f[4] = {v.r, v.g, v.b, 1.0f};  // alpha may be left out
    if (ToFloats(*j, f, 3))
      v = {f[0], f[1], f[2], f[3]};
    else
      Wrong(key, "[r, g, b] or [r, g, b, a]");
  }
}

// Enums are written by name and read by name or number. Returns true only when reading has put a
// new number in value, so a writer always gets false.
bool Fields::EnumValue(Key key, long long& value, std::span<const EnumName> names, long long min,
                       long long max) {
  if (!reading_) {
    for (const EnumName& n : names)
      if (n.value == value) {
        Slot(key) = n.name;
        return false;
      }
    // A value without a name is written as its number, which the integer branch below can read
    // back.
    Slot(key) = value;
    return false;
  }
  const json* j = Find(key);
  if (!j) return false;
  if (j->is_string()) {
    const std::string& text = j->get_ref<const std::string&>();
    for (const EnumName& n : names)
      if (text == n.name) {
        value = n.value;
        return true;
      }
    Wrong(key, names.empty() ? "an integer" : "one of the enum's names");
    return false;
  }
  // Checked against min and max only, so a number that matches no name is accepted.
  if (ToInteger(*j, min, max, value)) return true;
  Wrong(key, names.empty() ? "an integer" : "an enum name or integer");
  return false;
}

// References are stored as ids, with null for none. True means that reading has set object,
// possibly to null; false means it was left alone or that this is a writer.
bool Fields::RefValue(Key key, Object*& object) {
  if (!reading_) {
    if (!object) {
      Slot(key) = nullptr;
      return false;
    }
    // Id 0 stands for "no id": a missing resolver or an object it doesn't know both end in the
    // warning and a null.
    long long id = refs_ ? refs_->IdOf(object) : 0;
    if (id == 0) {
      Log::Warning((context_.file.empty() ? std::string("(no file)") : context_.file) +
                   ": object '" + context_.object + "' component '" + context_.component +
                   "' field '" + PathOf(key) + "': refers to '" + object->name() +
                   "' outside the file; written as none");
      Slot(key) = nullptr;
    } else {
      Slot(key) = id;
    }
    return false;
  }
  const json* j = Find(key);
  if (!j) return false;
  if (j->is_null()) {
    object = nullptr;
    return true;
  }
  long long id = 0;
  if (!ToInteger(*j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), id)) {
    Wrong(key, "an object id");
    return false;
  }
  // Zero is read as none, matching its meaning when writing, and is never passed to Resolve.
  if (id == 0) {
    object = nullptr;
    return true;
  }
  Object* found = refs_ ? refs_->Resolve(id) : nullptr;
  // An unknown id keeps the current reference and warns; it does not clear the field.
  if (!found) {
    Wrong(key, "the id of an object or component of this file (no id " + std::to_string(id) + ")");
    return false;
  }
  object = found;
  return true;
}

// The object must not be null, because its name goes into the message.
void Fields::WrongReference(Key key, Object* object) {
  Wrong(key, "a reference of the field's type ('" + object->name() + "' is not one)");
}

// On true a node and a path entry have been pushed, and the caller owes one End; on false nothing
// was pushed and End must not be called. count is writeCount when writing and the stored length
// when reading, and is left unset on false.
bool Fields::BeginList(Key key, size_t writeCount, size_t& count) {
  if (!reading_) {
    json& slot = Slot(key);
    slot = json::array();
    // The pointer stays good while the list is open, because new entries go into the list itself
    // and not into its parent.
    writeStack_.push_back(&slot);
    path_.push_back(key);
    count = writeCount;
    return true;
  }
  const json* j = Find(key);
  if (!j) return false;
  if (!j->is_array()) {
    // Called before the key is pushed, since PathOf adds the key itself and would otherwise name
    // it twice.
    Wrong(key, "a list");
    return false;
  }
  readStack_.push_back(j);
  path_.push_back(key);
  count = j->size();
  return true;
}

// Follows the same contract as BeginList: End is owed only after true. A writer always gets true,
// so even an object without fields appears in the file as {}.
bool Fields::BeginObject(Key key) {
  if (!reading_) {
    json& slot = Slot(key);
    slot = json::object();
    writeStack_.push_back(&slot);
    path_.push_back(key);
    return true;
  }
  const json* j = Find(key);
  if (!j) return false;
  if (!j->is_object()) {
    Wrong(key, "an object of fields");
    return false;
  }
  readStack_.push_back(j);
  path_.push_back(key);
  return true;
}

// Closes the innermost list or object. The node stack and path_ must shrink together, or later
// fields would land in the wrong node or be reported under the wrong path.
void Fields::End() {
  if (reading_)
    readStack_.pop_back();
  else
    writeStack_.pop_back();
  path_.pop_back();
}

}  // namespace engine
