/*
 * Implements the parts of Component that need the full Engine, SceneObject or type registry.
 * Sequences and repeating calls are forwarded to the engine's scheduler with this component as
 * owner, so those methods need a component that an engine has already registered.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace hd {

Component::~Component() = default;

ObjectRef Component::objectRef() const { return object_->ref(); }

namespace {
const std::string& demangledName(const std::type_info& t) {
  static thread_local std::unordered_map<const std::type_info*, std::string> names;
  // Cached per thread, so no lock is needed, and the returned reference stays valid as the map
  // grows because its nodes do not move.
  auto [it, added] = names.try_emplace(&t);
  if (added) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> s(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && s ? s.get() : t.name();
    // Keeps what follows the last "::", so "hd::AudioSource" becomes "AudioSource".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    it->second = name;
  }
  return it->second;
}
}  // namespace

const std::string& Component::typeName() const { return type_ ? type_->name : demangledName(typeid(*this)); }

void Component::setEnabled(bool enabled) {
  if (hookState_.enabled == enabled) return;
  hookState_.enabled = enabled;
  // runPendingStarts drops a disabled component from the queue without starting it, so enabling
  // has to queue it again. A component still waiting there is not added twice, because queueStart
  // checks for that.
  if (enabled && hookState_.activated && !hookState_.started && object_->engine()) object_->engine()->queueStart(*this);
}

bool Component::isActiveAndEnabled() const { return hookState_.enabled && object_->activeInHierarchy(); }

void Component::startSequence(Sequence sequence, const char* name) {
  engine().scheduler().start(*this, std::move(sequence), name);
}

void Component::startSequence(Sequence sequence, const Component& subject, const char* name) {
  engine().scheduler().start(*this, std::move(sequence), name, subject.slot_);
}

void Component::stopAllSequences() { engine().scheduler().endSequencesOf(*this); }

RepeatId Component::repeat(std::function<void()> fn, double first, double period, const char* name) {
  return engine().scheduler().addRepeat(*this, std::move(fn), first, period, name);
}

void Component::cancelRepeat(RepeatId id) { engine().scheduler().cancelRepeat(id); }

void Component::cancelAllRepeats() { engine().scheduler().cancelRepeatsOf(*this); }

}  // namespace hd
