// Timed sequences: C++20 coroutines a behaviour starts and owns. Between steps a sequence waits seconds
// of game time (`co_await waitSeconds(s)`) or one frame (`co_await nextFrame()`).
//
//   hd::Sequence Fader::fadeOut() {
//     image->crossFadeColor(black, 1.0f);
//     co_await hd::waitSeconds(1.0);
//     object().setActive(false);
//   }
//   ...  startSequence(fadeOut(), "fadeOut");
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace hd {

/// What a suspended sequence waits for.
struct SequenceWait {
  enum Kind { None, Seconds, Frame } kind = None;
  int64_t durationNs = 0;
};

/// The coroutine type of a timed sequence. Created suspended; Component::startSequence runs it.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  /// Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

/// Awaitable: suspends the sequence until a wait ends.
struct SequenceAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (standing still at time scale 0). A wait of 0 ends in the next frame.
SequenceAwaiter waitSeconds(double seconds);
/// Waits exactly one frame, also at time scale 0.
inline SequenceAwaiter nextFrame() { return {{SequenceWait::Frame, 0}}; }

}  // namespace hd
