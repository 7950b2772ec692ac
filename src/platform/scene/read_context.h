// Where a value being read from a scene file sits (file, object path, field with list indices) and the
// first problem found, as one message "FILE: OBJECT/PATH: Type.field: problem". While a scene loads it
// also resolves "#id" references against the objects being built and collects the link steps that
// set handles once those objects are in the engine. The validator has it keep every problem instead.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class SceneObject;

/// One problem kept by a collecting ReadContext: where it is, and what.
struct ReadProblem {
  std::string file;
  std::string object;
  std::string field;
  std::string message;
  /// Where in the load it comes (PlanObject::order of its object), so the problems of one file can be
  /// put in the order of its objects whichever stage found them.
  size_t order = 0;
};

class ReadContext {
 public:
  /// Finds the object an id names in the current id scope, or nullptr.
  using Resolver = std::function<SceneObject*(std::string_view id)>;

  // The setters copy into buffers kept from one value to the next: a load sets them for every field
  // it reads, so they must not allocate each time.
  /// The content-relative file the value comes from ("scenes/main.json").
  void setFile(std::string_view file) { file_.assign(file); }
  const std::string& file() const { return file_; }
  /// Names from the root, "/"-separated ("Canvas/Panel/GoButton").
  void setObject(std::string_view path) { object_.assign(path); }
  const std::string& object() const { return object_; }
  /// The field being read ("Button.onClick"); nested names and indices are pushed on it.
  void setField(std::string_view field) { field_.assign(field); }
  /// The field `member` of `type`, as "Type.member".
  void setField(std::string_view type, std::string_view member);
  const std::string& field() const { return field_; }
  /// The place of the current object in the load, for ReadProblem::order.
  void setOrder(size_t order) { order_ = order; }

  /// Appends ".name" or "[index]" to the field for its lifetime.
  class Scope {
   public:
    Scope(ReadContext& ctx, std::string_view member);
    Scope(ReadContext& ctx, size_t index);
    ~Scope() { ctx_.field_.resize(size_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& ctx_;
    size_t size_;
  };

  /// Records `problem` at the current place unless a problem was recorded before. Returns false, so
  /// codecs can `return ctx.fail(...)`.
  bool fail(std::string_view problem);
  bool failed() const { return !error_.empty(); }
  /// The first problem, as one message naming file, object path and field.
  const std::string& error() const { return error_; }

  /// Keeps every problem recorded from now on in `out` as well (the validator's mode). A stage that
  /// can carry on past a problem calls recover() and goes on; a game load collects nothing and stops.
  void collectProblems(std::vector<ReadProblem>* out) { problems_ = out; }
  /// Forgets the problem just recorded, so the next one is recorded too. False, leaving the problem,
  /// when problems are not collected: the caller then stops as a load does.
  bool recover();

  /// Lets references be read (with setLinks); without them a reference is an error.
  void setResolver(Resolver resolver) { resolver_ = std::move(resolver); }
  bool canResolve() const { return resolver_ && links_; }
  SceneObject* findObject(std::string_view id) const { return resolver_ ? resolver_(id) : nullptr; }
  /// Where link steps go (a SceneBuild's links).
  void setLinks(std::vector<std::function<void()>>* links) { links_ = links; }
  /// Queues a step that runs once the built objects have handles, before any hook.
  void link(std::function<void()> step);

  /// True while a value is read into a temporary (a property): references need the final storage.
  bool readingTemporary() const { return temporary_ > 0; }
  class Temporary {
   public:
    explicit Temporary(ReadContext& ctx) : ctx_(ctx) { ++ctx_.temporary_; }
    ~Temporary() { --ctx_.temporary_; }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

   private:
    ReadContext& ctx_;
  };

 private:
  std::string file_;
  std::string object_;
  std::string field_;
  std::string error_;
  size_t order_ = 0;
  std::vector<ReadProblem>* problems_ = nullptr;
  Resolver resolver_;
  std::vector<std::function<void()>>* links_ = nullptr;
  int temporary_ = 0;
};

/// "FILE: OBJECT/PATH: FIELD: problem", leaving out empty parts.
std::string locate(std::string_view file, std::string_view object, std::string_view field, std::string_view problem);

}  // namespace hd
