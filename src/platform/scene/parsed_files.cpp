/*
 * Keeps parsed documents by key under a mutex. A lookup compares the whole stored text, so changed
 * bytes miss, and a later keep replaces the entry.
 */
#include "platform/scene/parsed_files.h"

namespace hd {

std::shared_ptr<const JsonDocument> ParsedFiles::find(const std::string& key, const std::string& text) const {
  std::lock_guard lock(mutex_);
  auto it = byKey_.find(key);
  return it != byKey_.end() && it->second.text == text ? it->second.doc : nullptr;
}

void ParsedFiles::keep(const std::string& key, std::string text, std::shared_ptr<const JsonDocument> doc) {
  std::lock_guard lock(mutex_);
  byKey_[key] = {std::move(text), std::move(doc)};
}

}  // namespace hd
