// A fresh folder under the system's temporary directory, removed with everything in it at the end of
// the test that made it; a test cannot go on without one.
#pragma once

#include <cstdlib>

#include "platform/services/temp_folder.h"

namespace hd::test {

class TempDir : public TempFolder {
 public:
  TempDir() : TempFolder("homeday-test") {
    if (!ok()) std::abort();
  }
};

}  // namespace hd::test
