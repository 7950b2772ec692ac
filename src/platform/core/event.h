// A list of scene bindings ({"call": "#id.Type/Operation", "arg": value}) that a button click or a
// scene event invokes, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace hd {

struct Binding {
  /// The object for the built-in "#id/SetActive"; the component for operations.
  ObjectRef object;
  Ref<Component> component;
  /// Null for "#id/SetActive" and "#id.Type/SetEnabled", which every object and behaviour has.
  const OperationInfo* operation = nullptr;
  enum class Builtin { None, SetActive, SetEnabled } builtin = Builtin::None;
  ArgValue arg;
  /// The text of the call, for messages.
  std::string call;
};

class Event {
 public:
  /// Calls every binding in order. A binding whose target is gone writes one error line and the rest
  /// still run; an exception from an operation is reported as "<Type>.<Operation>: <what>".
  void invoke() const;
  void add(Binding b) { bindings_.push_back(std::move(b)); }
  const std::vector<Binding>& bindings() const { return bindings_; }
  /// For the scene loader's link steps, which set the targets once the objects have handles.
  std::vector<Binding>& bindings() { return bindings_; }
  bool empty() const { return bindings_.empty(); }

 private:
  std::vector<Binding> bindings_;
};

/// A list of {"call": "#id.Type/Operation", "arg": value}; "#id/SetActive" and "#id.Type/SetEnabled"
/// take a bool. The arg must match the operation's ArgKind and is left out for operations without one.
template <>
struct FieldCodec<Event> {
  static std::string typeName() { return "event"; }
  static bool read(const nlohmann::json& j, Event& v, ReadContext& ctx);
  /// [{"call": text, "target": "#path" or null, "arg": value}, ...]
  static nlohmann::json write(const Event& v);
};

}  // namespace hd
