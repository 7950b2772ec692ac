// A JSON file held in a few flat arrays for the scene loader, filled by nlohmann's SAX parser: one
// node per value and one pooled buffer for every string and key, where nlohmann::json allocates each
// string, object member and list on its own (a 5,000-object scene is about 165,000 allocations to
// make and as many to free). Members are seen in nlohmann::json's order: sorted by key, the last of a
// repeated key kept. A value goes to the field codecs as nlohmann::json, one at a time (toJson).
#pragma once

#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class JsonDocument;
class JsonMembers;

/// One value of a JsonDocument: a handle of two words, valid while the document lives. A
/// default-constructed one is absent (what member() gives for a missing key) and tests false.
class JsonValue {
 public:
  enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

  JsonValue() = default;
  explicit operator bool() const { return doc_ != nullptr; }

  /// The kind of a present value.
  Kind kind() const;
  /// These are false for an absent value.
  bool isBool() const { return doc_ && kind() == Kind::Bool; }
  bool isString() const { return doc_ && kind() == Kind::String; }
  bool isArray() const { return doc_ && kind() == Kind::Array; }
  bool isObject() const { return doc_ && kind() == Kind::Object; }
  /// The text of a string; empty for any other kind.
  std::string_view string() const;
  /// A bool's value; false for any other kind.
  bool boolean() const;
  /// An Integer's value, or an Unsigned's cast as nlohmann::json::get<int64_t> does; 0 otherwise.
  int64_t integer() const;
  /// An Unsigned's value; 0 otherwise.
  uint64_t unsignedInteger() const;
  /// Any number as a double, as nlohmann::json::get<double> gives it; 0 for any other kind.
  double number() const;
  /// Elements of a list or members of an object; 0 for any other kind.
  size_t size() const;
  /// Element `i` of a list (i < size()).
  JsonValue operator[](size_t i) const;
  /// The member `key` of an object; absent when there is none or this is no object.
  JsonValue member(std::string_view key) const;

  /// The members of an object in key order (nothing for any other kind).
  JsonMembers members() const;

  /// The value as nlohmann::json, for the field codecs and messages. Builds a copy: cheap for the
  /// field values it is used on, not meant for whole files.
  nlohmann::json toJson() const;

 private:
  friend class JsonDocument;
  friend class JsonMemberIterator;
  JsonValue(const JsonDocument* doc, uint32_t index) : doc_(doc), index_(index) {}
  const JsonDocument* doc_ = nullptr;
  uint32_t index_ = 0;
};

/// An object member as members() gives it.
struct JsonMember {
  std::string_view key;
  JsonValue value;
};

class JsonMemberIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = JsonMember;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = JsonMember;

  JsonMemberIterator(const JsonDocument* doc, uint32_t slot) : doc_(doc), slot_(slot) {}
  JsonMember operator*() const;
  JsonMemberIterator& operator++() {
    ++slot_;
    return *this;
  }
  bool operator==(const JsonMemberIterator& other) const { return slot_ == other.slot_; }

 private:
  const JsonDocument* doc_;
  uint32_t slot_;
};

/// The members of one object, for range-for.
class JsonMembers {
 public:
  JsonMembers(const JsonDocument* doc, uint32_t first, uint32_t count) : doc_(doc), first_(first), count_(count) {}
  JsonMemberIterator begin() const { return {doc_, first_}; }
  JsonMemberIterator end() const { return {doc_, first_ + count_}; }

 private:
  const JsonDocument* doc_;
  uint32_t first_, count_;
};

class JsonDocument {
 public:
  enum class ParseResult { Parsed, TooDeep, Malformed };

  /// Replaces the document with `text` parsed (comments allowed). TooDeep as soon as lists and objects
  /// nest deeper than `maxDepth`; Malformed with `error` set to nlohmann's message
  /// ("[json.exception.parse_error.101] parse error at line L, column C: ...") when it is not JSON.
  ParseResult parse(std::string_view text, int maxDepth, std::string& error);

  /// The top-level value; absent before a successful parse.
  JsonValue root() const { return nodes_.empty() ? JsonValue() : JsonValue(this, 0); }

 private:
  friend class JsonValue;
  friend class JsonMemberIterator;
  friend class JsonDocumentBuilder;

  struct Node {
    JsonValue::Kind kind = JsonValue::Kind::Null;
    bool flag = false;  // a bool's value
    uint32_t first = 0;  // a string's offset in strings_; a container's first slot in slots_
    uint32_t count = 0;  // a string's length; a container's elements or members
    union {
      int64_t integer;
      uint64_t unsignedInteger;
      double real;
    };
    Node() : integer(0) {}
  };
  // An element of a list (no key) or a member of an object.
  struct Slot {
    uint32_t key = 0, keyLength = 0;  // in strings_
    uint32_t node = 0;
  };

  std::string_view text(uint32_t offset, uint32_t length) const { return {strings_.data() + offset, length}; }

  std::vector<Node> nodes_;  // in document order; the root first
  std::vector<Slot> slots_;  // each container's slots together, objects' sorted by key
  std::string strings_;
};

}  // namespace hd
