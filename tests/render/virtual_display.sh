# Sourced by the window's tests: they draw in a virtual X server (xvfb-run) with Mesa's software
# renderer, and fail at once when xvfb-run is missing.
if ! command -v xvfb-run >/dev/null; then
  echo "FAIL: xvfb-run is missing; scripts/bootstrap installs it (package xvfb)"
  exit 1
fi
export LIBGL_ALWAYS_SOFTWARE=1
# In the sanitized pass: SDL's D-Bus link and Mesa's driver (unloaded at exit, so no suppression can
# name it) leave allocations behind that are not ours. Memory errors and undefined behaviour still stop
# the run; our own code's leaks are the unit tests' business.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0; fi
