/*
 * Turns a rig's JSON text into a FigureRig and files it under its name. Control runs from
 * loadDirectory through loadFile to loadText, which reads the bones first, because hips, limbs and
 * looks refer to bones by name and are stored as indexes into that list. One Reader passes through
 * all these steps: it logs a problem, notes that the load has failed and lets reading go on, so
 * one run can report many mistakes. Only a rig whose Reader is still ok at the end enters the
 * library, so a half-read one is never found there.
 */
#include "platform/animation/figure_rig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/scene/field_codec.h"
#include "platform/scene/settings_json.h"
#include "platform/text/log.h"

namespace hd {
namespace {

using Json = nlohmann::json;

// Names match exactly, case included. The error text in readBones spells out the same four, so a
// new kind has to be added in both places.
constexpr std::array<std::pair<const char*, RigSolid>, 4> kKinds{
    {{"Box", RigSolid::Box}, {"Sphere", RigSolid::Sphere}, {"Capsule", RigSolid::Capsule}, {"Cylinder", RigSolid::Cylinder}}};

// Reads the fields of one JSON object, each problem an error line "where: path.field: message".
class Reader {
 public:
  // Keeps a view and a reference, not copies: the text behind `where` and the log must outlive the
  // reader.
  Reader(std::string_view where, Log& log) : where_(where), log_(log) {}
  bool ok() const { return ok_; }

  // Nothing sets the flag back to true, so one failure anywhere decides the whole load.
  void fail(const std::string& path, const std::string& message) {
    log_.error("{}: {}: {}", where_, path, message);
    ok_ = false;
  }
  /// Fails on a field of `object` not among `known`; false when `object` is not an object.
  bool fields(const Json& object, const std::string& path, std::initializer_list<std::string_view> known) {
    if (!object.is_object()) {
      fail(path, "expected an object, got " + object.dump());
      return false;
    }
    // An unknown field is a problem, yet the result stays true so that the caller still checks the
    // known fields.
    for (auto& [key, value] : object.items())
      if (std::find(known.begin(), known.end(), key) == known.end()) fail(path + "." + key, "unknown field");
    return true;
  }
  // An absent or bad field leaves `out` as it was, so the caller puts the default there first.
  // With a `min` of 0.05, a height of 0.01 is reported and the default stays.
  void number(const Json& object, const std::string& path, const char* field, float min, float& out) {
    if (!object.contains(field)) return;
    const Json& j = object[field];
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < min) {
      fail(path + "." + field, fmt::format("expected a number of at least {}, got {}", min, j.dump()));
      return;
    }
    out = j.get<float>();
  }
  void vec3(const Json& object, const std::string& path, const char* field, glm::vec3& out, bool positive = false) {
    if (!object.contains(field)) return;
    const Json& j = object[field];
    ReadContext ctx;
    glm::vec3 v{0.0f};
    // One test of the sum covers all three parts, as an infinity or a NaN in any of them makes the
    // sum non-finite too.
    if (!FieldCodec<glm::vec3>::read(j, v, ctx) || !std::isfinite(v.x + v.y + v.z) ||
        (positive && (v.x < 0 || v.y < 0 || v.z < 0))) {
      fail(path + "." + field, fmt::format("expected {}[x, y, z], got {}", positive ? "sizes of at least 0 " : "", j.dump()));
      return;
    }
    out = v;
  }
  // Empty means either absent (silent) or not a usable name (already reported); a caller that
  // needs the name must report the absent case itself.
  std::string text(const Json& object, const std::string& path, const char* field) {
    if (!object.contains(field)) return {};
    const Json& j = object[field];
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
      fail(path + "." + field, "expected a name, got " + j.dump());
      return {};
    }
    return j.get<std::string>();
  }
  /// A bone named by `field`; -1 (and no problem) when the field is absent and not `required`.
  int bone(const FigureRig& rig, const Json& object, const std::string& path, const char* field, bool required) {
    if (!object.contains(field)) {
      if (required) fail(path + "." + field, "missing");
      return -1;
    }
    const std::string name = text(object, path, field);
    // A present but unusable name was reported by text(), so no second error is added here.
    if (name.empty()) return -1;
    const int index = rig.bone(name);
    if (index < 0) fail(path + "." + field, fmt::format("no bone '{}'", name));
    return index;
  }

 private:
  std::string_view where_;
  Log& log_;
  bool ok_ = true;
};

// Appends the bones in file order. Since rig.bone() sees only those already appended, the same
// lookup finds duplicate names and enforces parents before children.
void readBones(const Json& bones, FigureRig& rig, Reader& read) {
  if (!bones.is_array() || bones.empty()) {
    read.fail("bones", "expected a list of bones");
    return;
  }
  for (size_t i = 0; i < bones.size(); ++i) {
    const std::string path = fmt::format("bones[{}]", i);
    const Json& b = bones[i];
    // An entry that is not an object gets no bone, so later bones sit at lower indexes than their
    // places in the file; the load has failed by then and the rig is dropped.
    if (!read.fields(b, path, {"name", "parent", "at", "rotation", "kind", "size", "center", "color"})) continue;
    RigBone bone;
    bone.name = read.text(b, path, "name");
    if (bone.name.empty()) read.fail(path + ".name", "missing");
    else if (rig.bone(bone.name) >= 0) read.fail(path + ".name", fmt::format("a second bone '{}'", bone.name));
    if (b.contains("parent")) {
      const std::string parent = read.text(b, path, "parent");
      // A bone naming itself or a later one gets -1 here and an error below. In the list hips,
      // thighL, the parent "hips" of thighL gives 0.
      bone.parent = rig.bone(parent);
      if (!parent.empty() && bone.parent < 0) read.fail(path + ".parent", fmt::format("no earlier bone '{}'", parent));
    }
    read.vec3(b, path, "at", bone.at);
    if (b.contains("rotation")) {
      ReadContext ctx;
      if (!FieldCodec<glm::quat>::read(b["rotation"], bone.rotation, ctx)) read.fail(path + ".rotation", ctx.error());
    }
    read.vec3(b, path, "size", bone.size, true);
    read.vec3(b, path, "center", bone.center);
    if (b.contains("kind")) {
      const Json& k = b["kind"];
      auto it = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& e) { return k.is_string() && k.get<std::string>() == e.first; });
      if (it == kKinds.end()) read.fail(path + ".kind", "expected \"Box\", \"Sphere\", \"Capsule\" or \"Cylinder\", got " + k.dump());
      else bone.kind = it->second;
    }
    bone.color = read.text(b, path, "color");
    // A bone without a size needs no slot yet; if a look gives it a size, readLooks asks for the
    // slot then.
    if (bone.size != glm::vec3(0.0f) && bone.color.empty()) read.fail(path + ".color", "missing: the colour slot of a bone with a size");
    // Appended even after a problem, so that children and limbs naming this bone don't raise
    // follow-up errors.
    rig.bones.push_back(std::move(bone));
  }
}

// A chain's bones must each be the child of the one before, so the pose can bend it at its joints.
void checkChain(const FigureRig& rig, const std::string& path, std::initializer_list<std::pair<const char*, int>> chain,
                Reader& read) {
  const std::pair<const char*, int>* before = nullptr;
  for (const auto& link : chain) {
    // Compares neighbours only: lower against upper, then foot or hand against lower. An index of
    // -1 was already reported by read.bone() and must not be used to index the bones, so such a
    // pair is skipped.
    if (before && before->second >= 0 && link.second >= 0 && rig.bones[link.second].parent != before->second)
      read.fail(path + "." + link.first, fmt::format("'{}' is not a child of '{}'", rig.bones[link.second].name,
                                                     rig.bones[before->second].name));
    before = &link;
  }
}

void readLimbs(const Json& doc, FigureRig& rig, Reader& read) {
  if (doc.contains("legs")) {
    const Json& legs = doc["legs"];
    if (!legs.is_array()) read.fail("legs", "expected a list");
    // The list test is repeated in the condition so that a value of another type, reported just
    // above, is not walked.
    for (size_t i = 0; legs.is_array() && i < legs.size(); ++i) {
      const std::string path = fmt::format("legs[{}]", i);
      const Json& l = legs[i];
      if (!read.fields(l, path, {"upper", "lower", "foot", "walkPhase", "runPhase", "knee"})) continue;
      RigLeg leg;
      leg.upper = read.bone(rig, l, path, "upper", true);
      leg.lower = read.bone(rig, l, path, "lower", true);
      leg.foot = read.bone(rig, l, path, "foot", true);
      // Phases have a lower bound only: 1.25 is stored as 1.25, not wrapped to 0.25.
      read.number(l, path, "walkPhase", 0.0f, leg.walkPhase);
      read.number(l, path, "runPhase", 0.0f, leg.runPhase);
      if (l.contains("knee")) {
        const Json& k = l["knee"];
        // A JSON value that is not a string equals neither word and ends in the error; an absent
        // knee keeps the default of +1.
        if (k == "Forward") leg.knee = 1.0f;
        else if (k == "Back") leg.knee = -1.0f;
        else read.fail(path + ".knee", "expected \"Forward\" or \"Back\", got " + k.dump());
      }
      checkChain(rig, path, {{"upper", leg.upper}, {"lower", leg.lower}, {"foot", leg.foot}}, read);
      rig.legs.push_back(leg);
    }
  }
  if (doc.contains("arms")) {
    const Json& arms = doc["arms"];
    if (!arms.is_array()) read.fail("arms", "expected a list");
    for (size_t i = 0; arms.is_array() && i < arms.size(); ++i) {
      const std::string path = fmt::format("arms[{}]", i);
      const Json& a = arms[i];
      if (!read.fields(a, path, {"upper", "lower", "hand", "side"})) continue;
      RigArm arm;
      arm.upper = read.bone(rig, a, path, "upper", true);
      arm.lower = read.bone(rig, a, path, "lower", true);
      arm.hand = read.bone(rig, a, path, "hand", true);
      // An absent side becomes a JSON null, which matches neither word, so it is reported by the
      // same error with "got null".
      const Json side = a.contains("side") ? a["side"] : Json();
      if (side == "Left") arm.side = RigSide::Left;
      else if (side == "Right") arm.side = RigSide::Right;
      else read.fail(path + ".side", "expected \"Left\" or \"Right\", got " + side.dump());
      checkChain(rig, path, {{"upper", arm.upper}, {"lower", arm.lower}, {"hand", arm.hand}}, read);
      rig.arms.push_back(arm);
    }
  }
}

// At least one look is required. Needs the finished bone list, both to turn the names under
// `sizes` into indexes and to check that the bones a look shows have a colour.
void readLooks(const Json& looks, FigureRig& rig, Reader& read) {
  if (!looks.is_object() || looks.empty()) {
    read.fail("looks", "expected an object of looks by name");
    return;
  }
  for (auto& [name, l] : looks.items()) {
    const std::string path = "looks." + name;
    if (!read.fields(l, path, {"height", "colors", "sizes"})) continue;
    RigLook look;
    look.name = name;
    // Set before reading, so a look without a height is as tall as the rig and is not scaled.
    look.height = rig.height;
    read.number(l, path, "height", 0.05f, look.height);
    if (l.contains("colors") && l["colors"].is_object()) {
      for (auto& [slot, value] : l["colors"].items()) {
        ReadContext ctx;
        Color c;
        if (FieldCodec<Color>::read(value, c, ctx)) look.colors[slot] = c;
        else read.fail(path + ".colors." + slot, ctx.error());
      }
    } else {
      read.fail(path + ".colors", "expected an object of colours by slot");
    }
    if (l.contains("sizes")) {
      if (!l["sizes"].is_object()) read.fail(path + ".sizes", "expected an object of sizes by bone");
      for (auto& [bone, value] : l["sizes"].items()) {
        const int index = rig.bone(bone);
        if (index < 0) {
          read.fail(path + ".sizes." + bone, "no such bone");
          continue;
        }
        glm::vec3 size{0.0f};
        // vec3() looks a field up by name, so it gets the whole `sizes` object and the bone's name
        // instead of `value`.
        read.vec3(l["sizes"], path + ".sizes", bone.c_str(), size, true);
        look.sizes[index] = size;
      }
    }
    for (size_t b = 0; b < rig.bones.size(); ++b) {
      const RigBone& bone = rig.bones[b];
      // The look's size wins over the rig's, in both directions. A belly with no size in the rig
      // and [0.36, 0.36, 0.3] here is drawn and needs a colour; a bone given [0, 0, 0] here is
      // hidden and needs none. The contains() test comes first because [] on the map would insert
      // a zero size and hide the bone.
      const bool drawn = look.sizes.contains(static_cast<int>(b)) ? look.sizes[static_cast<int>(b)] != glm::vec3(0.0f)
                                                                 : bone.size != glm::vec3(0.0f);
      if (drawn && bone.color.empty()) read.fail(fmt::format("{}.sizes.{}", path, bone.name), "the bone has no colour slot");
      else if (drawn && !look.colors.contains(bone.color))
        read.fail(path + ".colors", fmt::format("no colour for slot '{}' (bone '{}')", bone.color, bone.name));
    }
    rig.looks.push_back(std::move(look));
  }
}

}  // namespace

// A linear search giving the first match, or -1; readBones calls it while the list is still
// growing.
int FigureRig::bone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the `looks` vector, so adding looks to the rig afterwards may invalidate
// it.
const RigLook* FigureRig::look(std::string_view name) const {
  for (const RigLook& l : looks)
    if (l.name == name) return &l;
  return nullptr;
}

const FigureRig* FigureRigLibrary::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

bool FigureRigLibrary::loadDirectory(const std::string& directory, Log& log) {
  std::error_code ec;
  // With an error code exists() doesn't throw; a folder that cannot be examined gives false as
  // well and counts as missing.
  if (!std::filesystem::exists(directory, ec)) return true;
  return loadJsonFolder(directory, log, [&](const std::string& path) { return loadFile(path, log); });
}

bool FigureRigLibrary::loadFile(const std::string& path, Log& log) {
  std::string error;
  std::optional<std::string> text = readSettingsFile(path, error);
  if (!text) {
    log.error("{}", error);
    return false;
  }
  // The stem is the rig's name: "figures/cat.json" gives "cat". The full path serves only for
  // messages.
  return loadText(std::filesystem::path(path).stem().string(), *text, path, log);
}

bool FigureRigLibrary::loadText(std::string name, std::string_view text, std::string_view where, Log& log) {
  std::string error;
  std::optional<Json> parsed = parseSettingsJson<Json>(text, where, error);
  if (!parsed) {
    log.error("{}", error);
    return false;
  }
  const Json& doc = *parsed;
  Reader read(where, log);
  // Stops only when the document is not an object; after unknown fields it goes on.
  if (!read.fields(doc, "rig", {"height", "hips", "spine", "head", "tail", "bones", "legs", "arms", "looks"})) return false;
  FigureRig rig;
  rig.name = std::move(name);
  read.number(doc, "rig", "height", 0.05f, rig.height);
  // Without "bones" a JSON null is passed, which readBones reports as not being a list.
  readBones(doc.contains("bones") ? doc["bones"] : Json(), rig, read);
  rig.hips = read.bone(rig, doc, "rig", "hips", true);
  if (rig.hips >= 0 && rig.bones[rig.hips].parent >= 0) read.fail("rig.hips", "the hips must be a root bone");
  rig.spine = read.bone(rig, doc, "rig", "spine", false);
  rig.head = read.bone(rig, doc, "rig", "head", false);
  rig.tail = read.bone(rig, doc, "rig", "tail", false);
  readLimbs(doc, rig, read);
  readLooks(doc.contains("looks") ? doc["looks"] : Json(), rig, read);
  if (!read.ok()) return false;
  // The first rig of a name stays and the later one is refused, so pointers from find() keep their
  // meaning.
  if (byName_.contains(rig.name)) {
    log.error("{}: a rig with this name is already loaded", where);
    return false;
  }
  // Store first, index second: the map's key is a view of the name, so it must view the stored
  // rig's string, not that of the local one, which is moved from and ends with this call.
  FigureRig& stored = rigs_.emplace_back(std::move(rig));
  byName_.emplace(stored.name, &stored);
  return true;
}

}  // namespace hd
