#pragma once
// The authored-field visitor: a component lists its fields once in Serialize(Fields&), and
// the same list reads them from a scene file or writes them for the authoring tools.
//
//   void Serialize(engine::Fields& f) override { f("maxCars", maxCars); f("target", target); }
//
// A field behind a setter names its current value and the setter, which reading calls only
// when the file's value differs:  f("alpha", alpha_, [this](float a) { set_alpha(a); });
//
// Reading keeps the code default of a missing field, and of a wrongly typed one (logged).
// Enums read as an int or, with ENGINE_ENUM_NAMES, as a name. Ref<T> fields name objects
// and components of the same file by file-local id.

#include <concepts>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Component;

struct EnumName {
  template <class E>
    requires std::is_enum_v<E>
  constexpr EnumName(E e, const char* n) : value(static_cast<long long>(e)), name(n) {}
  constexpr EnumName(long long v, const char* n) : value(v), name(n) {}
  long long value;
  const char* name;
};

// Lets enum fields read and write by name:
//   ENGINE_ENUM_NAMES(Mode, {Mode::Single, "Single"}, {Mode::Additive, "Additive"})
// at the namespace scope of the enum (found by argument-dependent lookup).
#define ENGINE_ENUM_NAMES(Enum, ...)                                              \
  [[maybe_unused]] inline std::span<const ::engine::EnumName> EngineEnumNames(Enum) { \
    static const ::engine::EnumName names[] = {__VA_ARGS__};                      \
    return names;                                                                 \
  }

// Maps references to file-local ids and back while a file is read or written.
class FieldReferences {
 public:
  virtual ~FieldReferences() = default;
  // The object with that id, or null (logged by the caller) when the file has none.
  virtual Object* Resolve(long long id) = 0;
  // The id to write for an object; 0 when it cannot be written (outside the file).
  virtual long long IdOf(const Object* object) = 0;
};

class Fields {
 public:
  // Where the fields come from, for log lines.
  struct Context {
    std::string file;
    std::string object;
    std::string component;
  };

  // Reads members from `source` (a JSON object of fields).
  static Fields Reader(const nlohmann::json& source, FieldReferences* refs, Context context);
  // Writes members into `target` (made a JSON object).
  static Fields Writer(nlohmann::json& target, FieldReferences* refs, Context context);

  bool reading() const { return reading_; }
  bool writing() const { return !reading_; }

  template <class T>
  void operator()(std::string_view name, T& value) {
    Visit(Key{name, kNoIndex}, value);
  }

  // Through the setter, so authored values get the same checks and effects as code.
  template <class T, class Set>
    requires std::invocable<Set&, T&&>
  void operator()(std::string_view name, const T& current, Set&& set) {
    T value = current;
    Visit(Key{name, kNoIndex}, value);
    if (reading_ && value != current) set(std::move(value));
  }

 private:
  static constexpr size_t kNoIndex = std::numeric_limits<size_t>::max();
  struct Key {
    std::string_view name;
    size_t index;
  };

  template <class T> struct VectorOf : std::false_type {};
  template <class T, class A> struct VectorOf<std::vector<T, A>> : std::true_type {
    using Element = T;
  };
  template <class T> struct RefOf : std::false_type {};
  template <class T> struct RefOf<Ref<T>> : std::true_type {
    using Target = T;
  };

  Fields(const nlohmann::json* source, nlohmann::json* target, FieldReferences* refs,
         Context context);

  template <class T>
  void Visit(Key key, T& value) {
    if constexpr (std::is_enum_v<T>) {
      VisitEnum(key, value);
    } else if constexpr (VectorOf<T>::value) {
      VisitList(key, value);
    } else if constexpr (RefOf<T>::value) {
      VisitRef(key, value);
    } else if constexpr (requires(T& v, Fields& f) { v.Serialize(f); }) {
      if (!BeginObject(key)) return;
      value.Serialize(*this);
      End();
    } else {
      Primitive(key, value);
    }
  }

  template <class E>
  void VisitEnum(Key key, E& value) {
    std::span<const EnumName> names;
    if constexpr (requires { EngineEnumNames(E{}); }) names = EngineEnumNames(E{});
    using U = std::underlying_type_t<E>;
    long long v = static_cast<long long>(value);
    if (EnumValue(key, v, names, static_cast<long long>(std::numeric_limits<U>::min()),
                  static_cast<long long>(std::numeric_limits<U>::max())))
      value = static_cast<E>(static_cast<U>(v));
  }

  template <class V>
  void VisitList(Key key, V& list) {
    size_t count = 0;
    if (!BeginList(key, list.size(), count)) return;
    if (reading_) list.assign(count, typename VectorOf<V>::Element{});
    for (size_t i = 0; i < count; ++i) {
      typename VectorOf<V>::Element element = list[i];  // a copy also serves vector<bool>
      Visit(Key{{}, i}, element);
      list[i] = std::move(element);
    }
    End();
  }

  template <class R>
  void VisitRef(Key key, R& ref) {
    using T = typename RefOf<R>::Target;
    Object* object = ref.get();
    if (!RefValue(key, object)) return;
    if (!object) {
      ref = nullptr;
      return;
    }
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
      // An object id given for a component reference means that object's component,
      // and a component id for an object reference means its object.
      if constexpr (std::is_base_of_v<Component, T>) {
        if (GameObject* go = AsGameObject(object)) typed = go->template GetComponent<T>();
      } else if constexpr (std::is_same_v<T, GameObject>) {
        typed = OwnerOf(object);
      }
    }
    if (!typed) {
      WrongReference(key, object);
      return;
    }
    ref = typed;
  }

  static GameObject* AsGameObject(Object* object);
  static GameObject* OwnerOf(Object* object);

  void Primitive(Key key, int& v);
  void Primitive(Key key, long long& v);
  void Primitive(Key key, unsigned& v);  // 0 to 2^32-1: layer masks, seeds
  void Primitive(Key key, float& v);
  void Primitive(Key key, double& v);
  void Primitive(Key key, bool& v);
  void Primitive(Key key, std::string& v);
  void Primitive(Key key, Vector2& v);
  void Primitive(Key key, Vector3& v);
  void Primitive(Key key, Vector3Int& v);
  void Primitive(Key key, Quaternion& v);
  void Primitive(Key key, Color& v);
  void Primitive(Key key, ResourceRef& v);

  bool EnumValue(Key key, long long& value, std::span<const EnumName> names, long long min,
                 long long max);
  // Reading: true when the field is present (object may be null); writing: writes the id.
  bool RefValue(Key key, Object*& object);
  void WrongReference(Key key, Object* object);
  // Reading: false when the list is absent or not a list; `count` is the file's length.
  bool BeginList(Key key, size_t writeCount, size_t& count);
  bool BeginObject(Key key);
  void End();

  // The value at key when reading, or null (missing); the slot to fill when writing.
  const nlohmann::json* Find(Key key);
  nlohmann::json& Slot(Key key);
  void Wrong(Key key, std::string_view expected);
  std::string PathOf(Key key) const;

  bool reading_;
  std::vector<const nlohmann::json*> readStack_;
  std::vector<nlohmann::json*> writeStack_;
  std::vector<Key> path_;
  FieldReferences* refs_;
  Context context_;
};

}  // namespace engine

