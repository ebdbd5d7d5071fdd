// java.lang boxes and java.util collections, registered under their Java names.
#include "android/JavaCollections.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "android/StandInObjects.h"
#include "engine/java/JavaRegistry.h"

namespace android {


// The getters go by the type value_ holds, not by the class name, so an Integer box made from a
// double still converts.
JavaBox::JavaBox(std::string className, JavaValue value) : JavaInstance(std::move(className)), value_(std::move(value)) {
  Define("intValue", [this](const JavaArgs&) {
    if (auto* i = std::get_if<std::int32_t>(&value_)) return JavaValue{*i};
    if (auto* l = std::get_if<std::int64_t>(&value_)) return JavaValue{static_cast<std::int32_t>(*l)};
    if (auto* f = std::get_if<float>(&value_)) return JavaValue{static_cast<std::int32_t>(*f)};
    // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&value_)) return JavaValue{static_cast<std::int32_t>(*d)};
    // Reached for a null, a boolean, a text or an object. Within the constructor plain className
    // means the parameter, which has been moved from, so this-> is needed to reach the method.
    throw engine::AndroidJavaException("java.lang.ClassCastException: " + this->className());
  });
  Define("floatValue", [this](const JavaArgs&) {
    if (auto* f = std::get_if<float>(&value_)) return JavaValue{*f};
    if (auto* d = std::get_if<double>(&value_)) return JavaValue{static_cast<float>(*d)};
    if (auto* i = std::get_if<std::int32_t>(&value_)) return JavaValue{static_cast<float>(*i)};
    throw engine::AndroidJavaException("java.lang.ClassCastException: " + this->className());
  });
  Define("doubleValue", [this](const JavaArgs&) {
    if (auto* d = std::get_if<double>(&value_)) return JavaValue{*d};
    if (auto* f = std::get_if<float>(&value_)) return JavaValue{static_cast<double>(*f)};
    if (auto* i = std::get_if<std::int32_t>(&value_)) return JavaValue{static_cast<double>(*i)};
    if (auto* l = std::get_if<std::int64_t>(&value_)) return JavaValue{static_cast<double>(*l)};
    throw engine::AndroidJavaException("java.lang.ClassCastException: " + this->className());
  });
  Define("longValue", [this](const JavaArgs&) {
    if (auto* l = std::get_if<std::int64_t>(&value_)) return JavaValue{*l};
    if (auto* i = std::get_if<std::int32_t>(&value_)) return JavaValue{static_cast<std::int64_t>(*i)};
    throw engine::AndroidJavaException("java.lang.ClassCastException: " + this->className());
  });
  Define("booleanValue", [this](const JavaArgs&) {
    // Numbers are not converted: a box holding 1 raises the exception.
    if (auto* b = std::get_if<bool>(&value_)) return JavaValue{*b};
    throw engine::AndroidJavaException("java.lang.ClassCastException: " + this->className());
  });
  Define("toString", [this](const JavaArgs&) { return JavaValue{ToString()}; });
}

std::string JavaBox::ToString() const { return JavaText(value_); }

JavaHashMap::JavaHashMap() : JavaInstance("java.util.HashMap") {
  // shared_from_this() needs an owning shared_ptr, so maps have to be made with std::make_shared.
  // JavaText() knows the map by its class and does not call toString on it, so the two don't loop.
  Define("toString", [this](const JavaArgs&) { return JavaValue{JavaText(JavaValue{shared_from_this()})}; });
  Define("put", [this](const JavaArgs& a) {
    std::string key = JavaArg<std::string>(a, 0);
    // Copied out before the entry is overwritten. As in Java, the first put of a key returns null
    // and a second one returns the value it replaced.
    JavaValue previous;
    if (auto it = entries_.find(key); it != entries_.end()) previous = it->second;
    entries_[key] = a.size() > 1 ? a[1] : JavaValue{};
    return previous;
  });
  // Null can mean a missing key or a stored null; containsKey tells them apart.
  Define("get", [this](const JavaArgs& a) {
    auto it = entries_.find(JavaArg<std::string>(a, 0));
    return it == entries_.end() ? JavaValue{} : it->second;
  });
  Define("containsKey", [this](const JavaArgs& a) {
    return JavaValue{entries_.count(JavaArg<std::string>(a, 0)) != 0};
  });
  Define("size", [this](const JavaArgs&) { return JavaValue{static_cast<std::int32_t>(entries_.size())}; });
  // keySet().iterator() walks a snapshot of the keys.
  Define("keySet", [this](const JavaArgs&) {
    struct Iterator : engine::JavaInstance {
      explicit Iterator(std::vector<std::string> keys) : JavaInstance("java.util.Iterator"), keys_(std::move(keys)) {
        Define("hasNext", [this](const JavaArgs&) { return JavaValue{next_ < keys_.size()}; });
        Define("next", [this](const JavaArgs&) {
          // Tested before next_ moves on, so a call past the end throws and leaves the position as
          // it was.
          if (next_ >= keys_.size()) throw engine::AndroidJavaException("java.util.NoSuchElementException");
          return JavaValue{keys_[next_++]};
        });
      }
      std::vector<std::string> keys_;
      size_t next_ = 0;
    };
    struct KeySet : engine::JavaInstance {
      explicit KeySet(std::vector<std::string> keys) : JavaInstance("java.util.Set"), keys_(std::move(keys)) {
        // Each iterator gets its own copy of the keys and starts at the first one, so two walks
        // over one set don't disturb each other.
        Define("iterator", [this](const JavaArgs&) { return JavaValue{JavaRef(std::make_shared<Iterator>(keys_))}; });
        Define("size", [this](const JavaArgs&) { return JavaValue{static_cast<std::int32_t>(keys_.size())}; });
      }
      std::vector<std::string> keys_;
    };
    std::vector<std::string> keys;
    // With the keys copied, the game may put entries during a walk; a key added then is not part
    // of that walk.
    for (const auto& [k, v] : entries_) keys.push_back(k);
    return JavaValue{JavaRef(std::make_shared<KeySet>(std::move(keys)))};
  });
}

JavaArrayList::JavaArrayList() : JavaInstance("java.util.ArrayList") {
  Define("toString", [this](const JavaArgs&) { return JavaValue{JavaText(JavaValue{shared_from_this()})}; });
  Define("add", [this](const JavaArgs& a) {
    items_.push_back(a.empty() ? JavaValue{} : a[0]);
    // Java's add reports whether the list changed, which for an ArrayList is true each time.
    return JavaValue{true};
  });
  Define("get", [this](const JavaArgs& a) {
    const auto i = JavaArg<std::int32_t>(a, 0);
    // A list of three items takes the indexes 0 to 2; -1 or 3 raises the Java exception with the
    // index in its text.
    if (i < 0 || static_cast<size_t>(i) >= items_.size())
      throw engine::AndroidJavaException("java.lang.IndexOutOfBoundsException: " + std::to_string(i));
    return items_[static_cast<size_t>(i)];
  });
  Define("size", [this](const JavaArgs&) { return JavaValue{static_cast<std::int32_t>(items_.size())}; });
}

namespace {
// Java prints whole floats with ".0".
template <class F>
std::string Number(F f) {
  // std::to_chars writes the shortest text that reads back to the same number, which fits well
  // within 64 characters.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // 3.0 comes out as "3" and becomes "3.0", while 0.5 has its point already. Text with an exponent
  // is left as it is, and the finite test keeps ".0" off infinity and NaN.
  if (std::isfinite(f) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}
}  // namespace

std::string JavaText(const JavaValue& value) {
  // std::visit needs a match for each type a JavaValue can hold, so a type added there needs its
  // text here as well.
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(std::int64_t l) const { return std::to_string(l); }
    std::string operator()(float f) const { return Number(f); }
    std::string operator()(double d) const { return Number(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const JavaRef& o) const {
      if (!o) return "null";
      // Boxes, maps and lists are handled before the toString lookup, because their own toString
      // handlers come back to JavaText(); for a map or list, asking for toString first would
      // recurse without end.
      if (auto* box = dynamic_cast<const JavaBox*>(o.get())) return box->ToString();
      if (auto* map = dynamic_cast<const JavaHashMap*>(o.get())) {
        std::string out = "{";
        // Only the opening brace is there before the first entry, so a length above 1 means a
        // comma is due: {a=1, b=null}. Nested collections are written by the same function.
        for (const auto& [k, v] : map->entries()) out += (out.size() > 1 ? ", " : "") + k + "=" + JavaText(v);
        return out + "}";
      }
      if (auto* list = dynamic_cast<const JavaArrayList*>(o.get())) {
        std::string out = "[";
        for (const auto& v : list->items()) out += (out.size() > 1 ? ", " : "") + JavaText(v);
        return out + "]";
      }
      // The answer goes through JavaText() again, since a Java call returns a JavaValue and not a
      // plain text.
      if (o->HasMethod("toString")) return JavaText(o->Call("toString", {}));
      return o->className();
    }
  };
  return std::visit(Visitor{}, value);
}

// Gives an empty result for null and for whatever is not a JavaHashMap, so callers can pass an
// argument without testing it. Nested values are flattened to their text.
std::map<std::string, std::string> JavaMapTexts(const JavaValue& map) {
  std::map<std::string, std::string> out;
  if (auto* ref = std::get_if<JavaRef>(&map))
    if (auto* m = dynamic_cast<const JavaHashMap*>(ref->get()))
      for (const auto& [k, v] : m->entries()) out[k] = JavaText(v);
  return out;
}

// Keeps only boxes that hold a 32-bit int. A list of Integer 3, text "4", Long 5 and Integer 6
// gives {3, 6}, so positions in the result need not match those in the list.
std::vector<int> JavaIntList(const JavaValue& list) {
  std::vector<int> out;
  if (auto* ref = std::get_if<JavaRef>(&list))
    if (auto* l = dynamic_cast<const JavaArrayList*>(ref->get()))
      for (const auto& item : l->items())
        if (auto* o = std::get_if<JavaRef>(&item))
          if (auto* box = dynamic_cast<const JavaBox*>(o->get()))
            if (auto* i = std::get_if<std::int32_t>(&box->value())) out.push_back(*i);
  return out;
}

namespace {

// new java.lang.X(String): parsed as Java would, a bad number raising NumberFormatException.
template <class T>
T ParseNumber(const std::string& text, const char* className) {
  T value{};
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars does not take a leading plus sign, which Java allows, so "+7" is read from the
  // 7.
  if (begin != end && *begin == '+') ++begin;
  auto [p, ec] = std::from_chars(begin, end, value);
  // Catches an empty text or a lone "+", a value out of range such as "3000000000" for an Integer,
  // and leftovers as in "12px", where parsing stops before the end.
  if (begin == end || ec != std::errc() || p != end)
    throw engine::AndroidJavaException(std::string("java.lang.NumberFormatException: ") + className + " \"" + text +
                                       "\"");
  return value;
}

void RegisterBox(const char* name, std::function<JavaValue(const std::string&)> parse) {
  engine::JavaClassDefinition d;
  d.name = name;
  d.construct = [name = std::string(name), parse](const JavaArgs& a) -> JavaRef {
    // The conditional yields a temporary, and binding it to the const reference keeps it alive to
    // the end of the handler. Without an argument the box holds null.
    const JavaValue& arg = a.empty() ? JavaValue{} : a[0];
    // parse runs before the box is made, so a bad number raises the exception and no box exists.
    if (auto* text = std::get_if<std::string>(&arg)) return std::make_shared<JavaBox>(name, parse(*text));
    return std::make_shared<JavaBox>(name, arg);  // new X(primitive)
  };
  engine::JavaRegistry::Register(std::move(d));
}

// Runs at static initialisation. The last registration's result becomes the value of the constant,
// which gives the whole block its place in an initialiser.
const bool registered = [] {
  RegisterBox("java.lang.Integer", [](const std::string& t) { return JavaValue{ParseNumber<std::int32_t>(t, "Integer")}; });
  RegisterBox("java.lang.Long", [](const std::string& t) { return JavaValue{ParseNumber<std::int64_t>(t, "Long")}; });
  RegisterBox("java.lang.Float", [](const std::string& t) { return JavaValue{ParseNumber<float>(t, "Float")}; });
  RegisterBox("java.lang.Double", [](const std::string& t) { return JavaValue{ParseNumber<double>(t, "Double")}; });
  // Java: true only for "true", in any case.
  RegisterBox("java.lang.Boolean", [](const std::string& t) {
    std::string lower;
    // The cast keeps negative char values away from std::tolower, which is undefined for them.
    // "TRUE" gives true; "yes" and "1" give false, with no exception as for the number boxes.
    for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return JavaValue{lower == "true"};
  });
  engine::JavaClassDefinition map;
  map.name = "java.util.HashMap";
  // Made through std::make_shared because the map's toString calls shared_from_this(); the list
  // below needs the same.
  map.construct = [](const JavaArgs&) -> JavaRef { return std::make_shared<JavaHashMap>(); };
  engine::JavaRegistry::Register(std::move(map));
  engine::JavaClassDefinition list;
  list.name = "java.util.ArrayList";
  list.construct = [](const JavaArgs&) -> JavaRef { return std::make_shared<JavaArrayList>(); };
  return engine::JavaRegistry::Register(std::move(list));
}();

}  // namespace

}  // namespace android
