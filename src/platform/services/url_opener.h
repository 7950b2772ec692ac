// Hands a link to the desktop. Behind an interface so headless runs and tests record links instead of
// starting a browser.
#pragma once

#include <string>
#include <vector>

namespace hd {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Opens an already checked URL. False with `error` when it could not be handed over.
  virtual bool open(const std::string& url, std::string& error) = 0;
};

/// Starts `program URL` (xdg-open by default, looked up on PATH) as a child process with an argument
/// vector, never through a shell, and does not wait for it.
class SpawnUrlOpener : public UrlOpener {
 public:
  explicit SpawnUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool open(const std::string& url, std::string& error) override;

 private:
  std::string program_;
};

/// Keeps the URLs it is given, in order, and opens nothing.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url, std::string& error) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace hd
