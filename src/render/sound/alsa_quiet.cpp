#include "render/sound/alsa_quiet.h"

#include <dlfcn.h>

namespace hd {
namespace {

// The handler's type as alsa/error.h declares it (snd_lib_error_handler_t); the library is reached by
// name at run time, as SDL reaches it, so the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

extern "C" void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAlsaErrors() {
  // Kept open for the rest of the process: the handler must stay set in the library SDL uses.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&dropAlsaError);
}

}  // namespace hd
