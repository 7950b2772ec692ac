#include "platform/services/url_opener.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace hd {

bool SpawnUrlOpener::open(const std::string& url, std::string& error) {
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    error = "cannot start " + program_ + ": " + std::strerror(rc);
    return false;
  }
  // The desktop opener may keep running as long as the browser it started; reap it whenever it ends
  // so it never lingers as a zombie, without holding up the frame.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool RecordingUrlOpener::open(const std::string& url, std::string&) {
  opened_.push_back(url);
  return true;
}

}  // namespace hd
