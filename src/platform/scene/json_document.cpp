/*
 * Parses JSON text into a document's flat arrays and reads values back out of them. During a parse
 * the builder appends one node per value and parks each child's slot on a stack; when a container
 * closes, its slots move to the document together. For [1,[2]] the inner list closes first and
 * takes slot 0, then the outer one takes slots 1 and 2. Nodes, slots and text refer to each other
 * by index or offset, so the arrays may regrow while parsing. The readers follow those indices
 * from a document pointer and a node index, so parsing again invalidates earlier values and string
 * views.
 */
#include "platform/scene/json_document.h"

#include <algorithm>
#include <limits>

namespace hd {

using Kind = JsonValue::Kind;

// nlohmann's SAX events turned into nodes. Children wait on one shared stack until their container
// closes, then move to the document's slots in one piece, so a container's slots are contiguous.
class JsonDocumentBuilder {
 public:
  using Json = nlohmann::json;

  JsonDocumentBuilder(JsonDocument& doc, int maxDepth) : doc_(doc), maxDepth_(static_cast<size_t>(maxDepth)) {}

  bool null() { return add(Kind::Null) != kFailed; }
  bool boolean(bool v) {
    uint32_t n = add(Kind::Bool);
    doc_.nodes_[n].flag = v;
    return true;
  }
  // The parser reports negative whole numbers here and the others through number_unsigned, so -5
  // becomes Integer and 5 becomes Unsigned.
  bool number_integer(Json::number_integer_t v) {
    doc_.nodes_[add(Kind::Integer)].integer = v;
    return true;
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    doc_.nodes_[add(Kind::Unsigned)].unsignedInteger = v;
    return true;
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) {
    doc_.nodes_[add(Kind::Float)].real = v;
    return true;
  }
  // The parser has already decoded escapes, so the count is the decoded length in bytes.
  bool string(Json::string_t& s) {
    uint32_t n = add(Kind::String);
    doc_.nodes_[n].first = intern(s);
    doc_.nodes_[n].count = static_cast<uint32_t>(s.size());
    return true;
  }
  bool binary(Json::binary_t&) { return false; }  // JSON text has none
  bool start_object(std::size_t) { return open(Kind::Object); }
  bool key(Json::string_t& k) {
    key_ = intern(k);
    keyLength_ = static_cast<uint32_t>(k.size());
    return true;
  }
  bool end_object() { return close(true); }
  bool start_array(std::size_t) { return open(Kind::Array); }
  bool end_array() { return close(false); }
  // The message is copied because the exception belongs to the parser; returning false ends the
  // parse.
  bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
    error = e.what();
    return false;
  }

  bool tooDeep = false;
  std::string error;

 private:
  static constexpr uint32_t kFailed = std::numeric_limits<uint32_t>::max();
  using Slot = JsonDocument::Slot;

  struct Open {
    uint32_t node;
    size_t firstChild;  // in pending_
  };

  uint32_t intern(const std::string& s) {
    auto offset = static_cast<uint32_t>(doc_.strings_.size());
    doc_.strings_ += s;
    return offset;
  }

  // The slot takes the current key at once, before keys inside a nested container overwrite key_.
  // List elements carry a leftover key, which is harmless because keys are looked at for objects
  // only.
  uint32_t add(Kind kind) {
    auto index = static_cast<uint32_t>(doc_.nodes_.size());
    doc_.nodes_.emplace_back().kind = kind;
    if (!open_.empty()) pending_.push_back({key_, keyLength_, index});
    return index;
  }

  // With maxDepth 2, the brackets of [[[ find 0, 1 and 2 containers open, so the third is refused
  // before it gets a node. The container's own slot is pushed before firstChild is noted, which
  // leaves it with the parent's children.
  bool open(Kind kind) {
    if (open_.size() >= maxDepth_) {
      tooDeep = true;
      return false;
    }
    uint32_t n = add(kind);
    open_.push_back({n, pending_.size()});
    return true;
  }

  std::string_view keyOf(const Slot& s) const { return doc_.text(s.key, s.keyLength); }

  bool close(bool isObject) {
    Open o = open_.back();
    open_.pop_back();
    auto first = pending_.begin() + static_cast<std::ptrdiff_t>(o.firstChild);
    auto last = pending_.end();
    if (isObject) {
      auto notAscending = [this](const Slot& a, const Slot& b) { return !(keyOf(a) < keyOf(b)); };
      // Equal neighbours count as not ascending too, so repeated keys also take the sorting path;
      // members already in strict key order skip it.
      if (std::adjacent_find(first, last, notAscending) != last) {
        // As in nlohmann::json's std::map: key order, and a repeated key keeps its last value.
        std::sort(first, last, [this](const Slot& a, const Slot& b) {
          int c = keyOf(a).compare(keyOf(b));
          // Node indices grow in document order, so the tie-break puts the last written duplicate
          // at the end of its run.
          return c < 0 || (c == 0 && a.node < b.node);
        });
        // Only the last slot of each run of equal keys is kept. {"b":1,"a":2,"b":3} sorts to a, b
        // (1), b (3) and keeps a and b (3); the node of the dropped value stays in nodes_ without
        // a slot.
        auto kept = first;
        for (auto it = first; it != last; ++it) {
          if (it + 1 != last && keyOf(*it) == keyOf(*(it + 1))) continue;
          *kept++ = *it;
        }
        last = kept;
      }
    }
    JsonDocument::Node& node = doc_.nodes_[o.node];
    node.first = static_cast<uint32_t>(doc_.slots_.size());
    node.count = static_cast<uint32_t>(last - first);
    doc_.slots_.insert(doc_.slots_.end(), first, last);
    // Drops this container's children, duplicates included, so the parent's pending slots are on
    // top again.
    pending_.resize(o.firstChild);
    return true;
  }

  JsonDocument& doc_;
  size_t maxDepth_;
  std::vector<Open> open_;
  std::vector<Slot> pending_;
  uint32_t key_ = 0, keyLength_ = 0;
};

JsonDocument::ParseResult JsonDocument::parse(std::string_view text, int maxDepth, std::string& error) {
  nodes_.clear();
  slots_.clear();
  strings_.clear();
  // Offsets, counts and node indices are 32-bit, and none of them can exceed the text's length.
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    error = "the text is too long for one document";
    return ParseResult::Malformed;
  }
  // Decoded strings are never longer than their text, so the pool never moves. The other two are
  // guesses from the scene files' density (about one value per 12 bytes) to spare most regrowth.
  strings_.reserve(text.size());
  nodes_.reserve(text.size() / 12);
  slots_.reserve(text.size() / 12);
  JsonDocumentBuilder builder(*this, maxDepth);
  // Strict means that anything but whitespace or comments after the top-level value is an error.
  bool ok = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                                      /*ignore_comments=*/true);
  if (ok) return ParseResult::Parsed;
  // Without nodes root() is absent, so a failed parse exposes no half-built tree.
  nodes_.clear();
  // Stopping for depth does not go through parse_error, so `error` is left as the caller passed
  // it.
  if (builder.tooDeep) return ParseResult::TooDeep;
  error = builder.error;
  return ParseResult::Malformed;
}

Kind JsonValue::kind() const { return doc_->nodes_[index_].kind; }

std::string_view JsonValue::string() const {
  const auto& n = doc_->nodes_[index_];
  return n.kind == Kind::String ? doc_->text(n.first, n.count) : std::string_view();
}

bool JsonValue::boolean() const {
  const auto& n = doc_->nodes_[index_];
  return n.kind == Kind::Bool && n.flag;
}

int64_t JsonValue::integer() const {
  const auto& n = doc_->nodes_[index_];
  if (n.kind == Kind::Integer) return n.integer;
  // Values above the int64 range wrap: 18446744073709551615 comes out as -1.
  if (n.kind == Kind::Unsigned) return static_cast<int64_t>(n.unsignedInteger);
  return 0;
}

uint64_t JsonValue::unsignedInteger() const {
  const auto& n = doc_->nodes_[index_];
  return n.kind == Kind::Unsigned ? n.unsignedInteger : 0;
}

double JsonValue::number() const {
  const auto& n = doc_->nodes_[index_];
  switch (n.kind) {
    case Kind::Integer: return static_cast<double>(n.integer);
    case Kind::Unsigned: return static_cast<double>(n.unsignedInteger);
    case Kind::Float: return n.real;
    default: return 0;
  }
}

size_t JsonValue::size() const {
  const auto& n = doc_->nodes_[index_];
  return n.kind == Kind::Array || n.kind == Kind::Object ? n.count : 0;
}

// Nothing is checked here: the value must be present and i below size(). On an object this gives
// the i-th member's value in key order.
JsonValue JsonValue::operator[](size_t i) const {
  return {doc_, doc_->slots_[doc_->nodes_[index_].first + i].node};
}

// An absent value gives an absent member, so lookups can be chained without testing each step. The
// search is linear, and at most one slot can match since close() removed duplicates.
JsonValue JsonValue::member(std::string_view key) const {
  if (!doc_) return {};
  const auto& n = doc_->nodes_[index_];
  if (n.kind != Kind::Object) return {};
  for (uint32_t s = n.first; s < n.first + n.count; ++s) {
    const auto& slot = doc_->slots_[s];
    if (doc_->text(slot.key, slot.keyLength) == key) return {doc_, slot.node};
  }
  return {};
}

JsonMembers JsonValue::members() const {
  const auto& n = doc_->nodes_[index_];
  // For other kinds the count of 0 makes begin equal end, so `first`, which may be a string
  // offset, is not followed.
  return {doc_, n.first, n.kind == Kind::Object ? n.count : 0};
}

JsonMember JsonMemberIterator::operator*() const {
  const auto& slot = doc_->slots_[slot_];
  return {doc_->text(slot.key, slot.keyLength), JsonValue(doc_, slot.node)};
}

nlohmann::json JsonValue::toJson() const {
  // Recursion is bounded by the nesting cap the document was parsed with.
  const auto& n = doc_->nodes_[index_];
  switch (n.kind) {
    case Kind::Null: return nullptr;
    case Kind::Bool: return n.flag;
    case Kind::Integer: return n.integer;
    case Kind::Unsigned: return n.unsignedInteger;
    case Kind::Float: return n.real;
    case Kind::String: return std::string(doc_->text(n.first, n.count));
    case Kind::Array: {
      nlohmann::json out = nlohmann::json::array();
      out.get_ref<nlohmann::json::array_t&>().reserve(n.count);
      for (uint32_t i = 0; i < n.count; ++i) out.push_back((*this)[i].toJson());
      return out;
    }
    case Kind::Object: {
      nlohmann::json out = nlohmann::json::object();
      // Keys are already unique here, so emplace drops no member.
      for (auto [key, value] : members()) out.emplace(std::string(key), value.toJson());
      return out;
    }
  }
  return nullptr;
}

}  // namespace hd
