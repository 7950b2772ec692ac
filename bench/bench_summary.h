// The benchmarks' console output plus a closing summary: each benchmark reports its cost per item
// (a "per_item" counter, in seconds), and the summary sets engine figures against their baselines and
// targets so a run ends with the numbers that matter.
#pragma once

#include <benchmark/benchmark.h>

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

/// Engine dispatch against a plain baseline at each size: `<name>/<size>` against `<baseline>/<size>`.
struct RatioTarget {
  std::string title;
  std::string name;
  std::string baseline;
  double maxRatio;
};

/// A cost per item that must stay under a bound, for every size of `name`.
struct CostTarget {
  std::string title;
  std::string name;
  double maxNs;
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter(std::vector<RatioTarget> ratios, std::vector<CostTarget> costs)
      : ratios_(std::move(ratios)), costs_(std::move(costs)) {}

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
  std::map<std::string, std::vector<double>> samples_;  // per-iteration-run figures, seconds per item
  std::map<std::string, double> medians_;               // from repetition aggregates, when asked for
};

}  // namespace hd::bench
