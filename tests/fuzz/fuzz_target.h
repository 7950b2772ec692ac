// What every fuzz target shares: the entry point libFuzzer (and the corpus replay) calls with one
// input, a check that stops the process on a broken property, and a scratch folder for targets that
// read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/services/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

/// A property the input broke: says which, and aborts so the fuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// The process's scratch folder, made on first use and removed at exit.
inline const std::filesystem::path& scratch() {
  static hd::TempFolder folder("homeday-fuzz");
  if (!folder.ok()) fail("no scratch folder");
  return folder.path();
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) fail("cannot write the input to the scratch folder");
}

}  // namespace fuzz
