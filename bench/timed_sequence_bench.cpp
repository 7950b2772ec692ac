// Timed sequences with waits of 0.1-1.0 s: N behaviours each own a sequence that waits a random span
// of that range, forever, so about N/33 resume in a 60 Hz frame while the rest wait. The baseline is
// the same workload on plain C++20 coroutines kept in a min-heap on due time, resumed by a loop: what
// the scheduler's bookkeeping (handles, owners, resumption order) costs on top. Per item is a frame's
// time divided by N.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <queue>
#include <random>
#include <vector>

#include "bench_objects.h"
#include "bench_summary.h"
#include "platform/core/engine.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

/// The waits every sequence cycles through: the same spans for the engine and the baseline.
std::vector<double> waitSpans(uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> span(0.1, 1.0);
  std::vector<double> out(16);
  for (double& s : out) s = span(rng);
  return out;
}

class Waiter : public hd::Component {
 public:
  void onStart() override { startSequence(waitForever(), "waitForever"); }
  int64_t resumes() const { return resumes_; }
  std::vector<double> spans;

 private:
  hd::Sequence waitForever() {
    for (size_t i = 0;; i = (i + 1) % spans.size()) {
      co_await hd::waitSeconds(spans[i]);
      ++resumes_;
    }
  }
  int64_t resumes_ = 0;
};

void timedSequences(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  std::vector<hd::Ref<Waiter>> waiters = hd::bench::makeBehaviours<Waiter>(engine, n, "waiter");
  for (size_t i = 0; i < waiters.size(); ++i) waiters[i]->spans = waitSpans(static_cast<uint32_t>(i));
  engine.runFrame(kFrameSeconds);  // starts every sequence
  if (engine.scheduler().liveSequences() != static_cast<size_t>(n)) {
    state.SkipWithError("not every sequence started");
    return;
  }
  for (int i = 0; i < 120; ++i) engine.runFrame(kFrameSeconds);  // spread the due times
  for (auto _ : state) engine.runFrame(kFrameSeconds);
  benchmark::DoNotOptimize(waiters.front()->resumes());
  hd::bench::setItemsPerIteration(state, n);
}

// The baseline: a bare coroutine type and a heap of (due time, handle).
struct PlainTask {
  struct promise_type {
    int64_t dueNs = 0;
    PlainTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  std::coroutine_handle<promise_type> handle;
};

struct PlainClock {
  int64_t nowNs = 0;
};

struct PlainWait {
  PlainClock* clock;
  int64_t ns;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<PlainTask::promise_type> h) const noexcept {
    h.promise().dueNs = clock->nowNs + ns;
  }
  void await_resume() const noexcept {}
};

PlainTask plainWaiter(PlainClock& clock, std::vector<double> spans, int64_t& resumes) {
  for (size_t i = 0;; i = (i + 1) % spans.size()) {
    co_await PlainWait{&clock, static_cast<int64_t>(spans[i] * 1e9)};
    ++resumes;
  }
}

void timedCoroutinesPlain(benchmark::State& state) {
  const int64_t n = state.range(0);
  PlainClock clock;
  int64_t resumes = 0;
  using Handle = std::coroutine_handle<PlainTask::promise_type>;
  auto later = [](Handle a, Handle b) { return a.promise().dueNs > b.promise().dueNs; };
  std::priority_queue<Handle, std::vector<Handle>, decltype(later)> heap(later);
  std::vector<Handle> all;
  for (int64_t i = 0; i < n; ++i) {
    Handle h = plainWaiter(clock, waitSpans(static_cast<uint32_t>(i)), resumes).handle;
    all.push_back(h);
    heap.push(h);
  }
  const auto frameNs = static_cast<int64_t>(kFrameSeconds * 1e9);
  auto frame = [&] {
    clock.nowNs += frameNs;
    while (!heap.empty() && heap.top().promise().dueNs <= clock.nowNs) {
      Handle h = heap.top();
      heap.pop();
      h.resume();
      heap.push(h);
    }
  };
  for (int i = 0; i < 120; ++i) frame();
  for (auto _ : state) frame();
  benchmark::DoNotOptimize(resumes);
  for (Handle h : all) h.destroy();
  hd::bench::setItemsPerIteration(state, n);
}

}  // namespace

BENCHMARK(timedSequences)->Name("Sequences/Timed")->Apply(hd::bench::perItemRuns);
BENCHMARK(timedCoroutinesPlain)->Name("Sequences/TimedPlain")->Apply(hd::bench::perItemRuns);
