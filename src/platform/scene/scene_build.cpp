/*
 * Adds objects to a build, which owns them while its roots only point at them, and wraps scenes
 * made by functions in the same load job interface as other scenes.
 */
#include "platform/scene/scene_build.h"

namespace hd {

SceneObject& SceneBuild::create(std::string name, SceneObject* parent) {
  objects.push_back(SceneObject::makeDetached(std::move(name)));
  SceneObject& o = *objects.back();
  if (parent)
    o.setParent(parent, false);
  else
    roots.push_back(&o);
  return o;
}

namespace {
class CodeJob : public SceneLoadJob {
 public:
  CodeJob(std::string name, CodeSceneProvider::Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
  bool readFiles(std::string&) override { return true; }
  bool parse(std::string&) override { return true; }
  // The name is set before the builder runs, so a builder may replace it.
  bool build(SceneBuild& out, std::string&) override {
    out.sceneName = name_;
    builder_(out);
    return true;
  }

 private:
  std::string name_;
  CodeSceneProvider::Builder builder_;
};
}  // namespace

void CodeSceneProvider::add(std::string name, Builder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      // Replacing keeps names unique, so the first match in makeJob is the only one.
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(std::move(name), std::move(builder));
}

// The job gets its own copy of the builder, so a later add under the same name doesn't change it.
std::unique_ptr<SceneLoadJob> CodeSceneProvider::makeJob(const std::string& name) {
  for (auto& [n, b] : builders_)
    if (n == name) return std::make_unique<CodeJob>(n, b);
  return nullptr;
}

}  // namespace hd
