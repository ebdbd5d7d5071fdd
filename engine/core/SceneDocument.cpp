/*
 * Turns JSON text into object and component records and writes such records back as JSON. Parse
 * gives no document only when the text does not parse, is not an object or has no objects list;
 * smaller damage costs one entry or falls back to a default, with a warning kept in the result.
 * Entries are checked one at a time in file order, and parent links once all ids are known. Code
 * that follows parents in a parsed document therefore meets no unknown id and no loop.
 */
#include "engine/core/SceneDocument.h"

#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/data/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

// Accepts whole numbers only, so 3.0 and "3" are refused. An unsigned value above the long long
// range, such as 9223372036854775808, is refused too, as converting it would change it. On failure
// `out` keeps its old value.
bool ReadId(const json& j, long long& out) {
  if (j.is_number_integer()) {
    if (j.is_number_unsigned() && j.get<unsigned long long>() >
                                      static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      return false;
    out = j.get<long long>();
    return true;
  }
  return false;
}

}  // namespace

SceneDocument::ParseResult SceneDocument::Parse(std::string_view text, std::string file) {
  ParseResult result;
  auto warn = [&](const std::string& what) { result.warnings.push_back(file + ": " + what); };

  std::optional<json> parsed = JsonText::Parse(text, &result.error);
  if (!parsed) return result;
  json root = std::move(*parsed);
  if (!root.is_object()) {
    result.error = "the file is not a JSON object";
    return result;
  }
  auto objectsIt = root.find("objects");
  if (objectsIt == root.end() || !objectsIt->is_array()) {
    result.error = "it has no \"objects\" list";
    return result;
  }

  SceneDocument doc;
  doc.file = file;
  std::unordered_set<long long> ids;
  size_t index = 0;
  for (const json& o : *objectsIt) {
    // The counter moves on for skipped entries too, so the number is the entry's position in the
    // list, from 0.
    std::string where = "object #" + std::to_string(index++);
    if (!o.is_object()) {
      warn(where + " is not a JSON object; skipped");
      continue;
    }
    ObjectRecord rec;
    // Missing and null are treated alike, so a null optional key takes its default without a
    // warning.
    auto get = [&o](const char* key) -> const json* {
      auto it = o.find(key);
      return it == o.end() || it->is_null() ? nullptr : &*it;
    };
    if (const json* n = get("name")) {
      if (n->is_string())
        rec.name = n->get<std::string>();
      else
        warn(where + ": \"name\" is not a text; named \"GameObject\"");
    }
    where += " '" + rec.name + "'";
    const json* id = get("id");
    if (!id || !ReadId(*id, rec.id) || rec.id == 0) {
      warn(where + " has no valid \"id\"; skipped");
      continue;
    }
    // Object and component ids share this set, and the first in file order keeps the id. A second
    // object with it is dropped whole, while a second component is kept and only loses its id.
    if (!ids.insert(rec.id).second) {
      warn(where + ": id " + std::to_string(rec.id) + " is used twice; skipped");
      continue;
    }
    if (const json* a = get("active")) {
      if (a->is_boolean())
        rec.active = a->get<bool>();
      else
        warn(where + ": \"active\" is not true or false; active");
    }
    if (const json* l = get("layer")) {
      // Read at full width before the range check: 4294967297 cast straight to int would become 1
      // and pass.
      long long layer = -1;
      if (ReadId(*l, layer) && layer >= 0 && layer < 32)
        rec.layer = static_cast<int>(layer);
      else
        warn(where + ": \"layer\" is not a layer 0..31; layer 0");
    }
    if (const json* t = get("tag")) {
      if (t->is_string())
        rec.tag = t->get<std::string>();
      else
        warn(where + ": \"tag\" is not a text; untagged");
    }
    if (const json* p = get("parent")) {
      if (!ReadId(*p, rec.parent)) {
        warn(where + ": \"parent\" is not an id; made a root");
        rec.parent = 0;
      }
    }
    if (const json* t = get("transform")) {
      if (t->is_object())
        rec.transform = *t;
      else
        warn(where + ": \"transform\" is not an object; default pose");
    }
    if (const json* cs = get("components")) {
      if (!cs->is_array()) {
        warn(where + ": \"components\" is not a list; no components");
      } else {
        size_t ci = 0;
        for (const json& c : *cs) {
          std::string cwhere = where + " component #" + std::to_string(ci++);
          if (!c.is_object()) {
            warn(cwhere + " is not a JSON object; skipped");
            continue;
          }
          ComponentRecord comp;
          auto type = c.find("type");
          // The string test comes before get_ref, which throws on a value of another type.
          if (type == c.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
            warn(cwhere + " has no \"type\"; skipped");
            continue;
          }
          comp.type = type->get<std::string>();
          cwhere += " '" + comp.type + "'";
          if (auto cid = c.find("id"); cid != c.end() && !cid->is_null()) {
            if (!ReadId(*cid, comp.id)) {
              warn(cwhere + ": \"id\" is not an id; nothing can refer to it");
              comp.id = 0;
            } else if (comp.id != 0 && !ids.insert(comp.id).second) {
              warn(cwhere + ": id " + std::to_string(comp.id) + " is used twice; nothing can refer to it");
              comp.id = 0;
            }
          }
          if (auto e = c.find("enabled"); e != c.end() && !e->is_null()) {
            if (e->is_boolean())
              comp.enabled = e->get<bool>();
            else
              warn(cwhere + ": \"enabled\" is not true or false; enabled");
          }
          if (auto f = c.find("fields"); f != c.end() && !f->is_null()) {
            if (f->is_object())
              comp.fields = *f;
            else
              warn(cwhere + ": \"fields\" is not an object; code defaults");
          }
          rec.components.push_back(std::move(comp));
        }
      }
    }
    doc.objects.push_back(std::move(rec));
  }

  // Parents must name an object of the file and must not make a loop.
  std::unordered_map<long long, size_t> byId;
  // Only objects are listed, so a parent id that belongs to a component makes the child a root, as
  // an unknown id does.
  for (size_t i = 0; i < doc.objects.size(); ++i) byId.emplace(doc.objects[i].id, i);
  for (ObjectRecord& rec : doc.objects) {
    if (rec.parent == 0) continue;
    if (!byId.count(rec.parent)) {
      warn("object '" + rec.name + "': parent id " + std::to_string(rec.parent) +
           " is not an object of the file; made a root");
      rec.parent = 0;
    }
  }
  // Walks up from each object. If objects 1 and 2 name each other, 1 meets its own id and becomes
  // a root; then the walk from 2 ends at 1, and 2 stays its child. An object that hangs below a
  // loop not yet cut never meets itself, so the step count stops its walk.
  for (ObjectRecord& rec : doc.objects) {
    long long at = rec.parent;
    for (size_t steps = 0; at != 0; ++steps) {
      if (at == rec.id || steps > doc.objects.size()) {
        warn("object '" + rec.name + "': its parents make a loop; made a root");
        rec.parent = 0;
        break;
      }
      // byId[at] adds no entry here, since the pass above cleared the unknown parents.
      at = doc.objects[byId[at]].parent;
    }
  }
  result.document = std::move(doc);
  return result;
}

// Leaves out a component's zero id and its enabled flag when true, and writes a root's parent as
// null; Parse reads these back as the same values. The file name is not written.
nlohmann::json SceneDocument::ToJson() const {
  json objectsJson = json::array();
  for (const ObjectRecord& rec : objects) {
    json o = json::object();
    o["id"] = rec.id;
    o["name"] = rec.name;
    o["active"] = rec.active;
    o["layer"] = rec.layer;
    o["tag"] = rec.tag;
    o["parent"] = rec.parent == 0 ? json(nullptr) : json(rec.parent);
    o["transform"] = rec.transform;
    json comps = json::array();
    for (const ComponentRecord& c : rec.components) {
      json cj = json::object();
      cj["type"] = c.type;
      if (c.id != 0) cj["id"] = c.id;
      if (!c.enabled) cj["enabled"] = false;
      cj["fields"] = c.fields;
      comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    objectsJson.push_back(std::move(o));
  }
  return json{{"objects", std::move(objectsJson)}};
}

std::string SceneDocument::Dump(int indent) const { return ToJson().dump(indent); }

}  // namespace engine
