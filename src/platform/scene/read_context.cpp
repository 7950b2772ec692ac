/*
 * Keeps the place of the value being read as plain strings that scopes extend and cut back, and
 * turns the first failure there into one message. Later failures are dropped until recover()
 * clears the error, which it does only while problems are being collected.
 */
#include "platform/scene/read_context.h"

#include <charconv>

namespace hd {

// The length is taken before appending, so the destructor can cut the field back to it; scopes
// must therefore end in reverse order of creation.
ReadContext::Scope::Scope(ReadContext& ctx, std::string_view member) : ctx_(ctx), size_(ctx.field_.size()) {
  if (!ctx_.field_.empty()) ctx_.field_ += '.';
  ctx_.field_ += member;
}

ReadContext::Scope::Scope(ReadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.field_.size()) {
  // A 64-bit index has at most 20 digits, so to_chars can't run out of room.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  ctx_.field_ += '[';
  ctx_.field_.append(digits, end);
  ctx_.field_ += ']';
}

void ReadContext::setField(std::string_view type, std::string_view member) {
  field_.assign(type);
  field_ += '.';
  field_ += member;
}

std::string locate(std::string_view file, std::string_view object, std::string_view field, std::string_view problem) {
  std::string out;
  for (std::string_view part : {file, object, field, problem}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ": ";
    out += part;
  }
  return out;
}

bool ReadContext::fail(std::string_view problem) {
  if (!error_.empty()) return false;
  error_ = locate(file_, object_, field_, problem);
  if (problems_) problems_->push_back({file_, object_, field_, std::string(problem), order_});
  return false;
}

bool ReadContext::recover() {
  if (!problems_) return false;
  error_.clear();
  return true;
}

void ReadContext::link(std::function<void()> step) {
  if (links_) links_->push_back(std::move(step));
}

}  // namespace hd
