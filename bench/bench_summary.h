// The benchmarks' console output plus a closing summary: each benchmark reports its cost per item
// (a "per_item" counter, in seconds), and the summary sets engine figures against their baselines and
// targets so a run ends with the numbers that matter. With repetitions the summary judges the median
// repetition: the fastest one hides a cost that most frames pay.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace hd::bench {

/// Adds the per-item counter: `items` per iteration, reported as seconds per item.
inline void setItemsPerIteration(benchmark::State& state, int64_t items) {
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * items);
}

/// The "min" statistic over repetitions; register it with ->ComputeStatistics("min", minimum).
inline double minimum(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

/// The settings every per-item benchmark shares: N = 1k, 10k, 100k, microseconds, the "min" statistic.
inline void perItemRuns(benchmark::internal::Benchmark* b) {
  b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", minimum);
}

/// Engine dispatch against a plain baseline at each size: `<name>/<size>` against `<baseline>/<size>`.
/// A `maxRatio` of 0 shows the ratio without a target.
struct RatioTarget {
  std::string title;
  std::string name;
  std::string baseline;
  double maxRatio;
};

/// A cost per item that must stay under a bound, for every size of `name`; printed in `unit`
/// ("ns", "us" or "ms").
struct CostTarget {
  std::string title;
  std::string name;
  double maxNs;
  std::string unit = "ns";
};

/// How much the cost per item of `name` may grow from its smallest size to its largest.
struct GrowthTarget {
  std::string title;
  std::string name;
  double maxRatio;
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter(std::vector<RatioTarget> ratios, std::vector<CostTarget> costs,
                  std::vector<GrowthTarget> growths = {})
      : ratios_(std::move(ratios)), costs_(std::move(costs)), growths_(std::move(growths)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  /// Prints the summary; false when a measured figure misses its target.
  bool printSummary() const;

 private:
  /// Nanoseconds per item for a "<name>/<size>" benchmark, or a negative value when it did not run.
  double perItemNs(const std::string& key) const;
  /// The sizes "<name>/<size>" ran with, ascending.
  std::vector<long> sizesOf(const std::string& name) const;

  std::vector<RatioTarget> ratios_;
  std::vector<CostTarget> costs_;
  std::vector<GrowthTarget> growths_;
  std::map<std::string, std::vector<double>> samples_;  // per-iteration-run figures, seconds per item
  std::map<std::string, double> medians_;               // from repetition aggregates
};

}  // namespace hd::bench
