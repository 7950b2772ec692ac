/*
 * Collects per-item figures while the benchmarks run and judges them against the targets
 * afterwards. Each reported batch goes to the console first and is then filed by run name, medians
 * apart from single runs. The summary works out from those names which sizes a target ran with,
 * then looks up and compares the figure for each size. Figures are stored in seconds and turned
 * into nanoseconds on lookup.
 */
#include "bench_summary.h"

#include <algorithm>
#include <cstdio>

namespace hd::bench {

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    auto it = run.counters.find("per_item");
    if (run.error_occurred || it == run.counters.end()) continue;
    // run_name carries no aggregate suffix, so a median and the repetitions behind it share one
    // key.
    std::string key = run.run_name.str();
    if (run.run_type == Run::RT_Aggregate) {
      // Other aggregates, such as the mean or "min", are dropped here so that they never count as
      // samples.
      if (run.aggregate_name == "median") medians_[key] = it->second.value;
    } else {
      samples_[key].push_back(it->second.value);
    }
  }
}

double SummaryReporter::perItemNs(const std::string& key) const {
  if (auto m = medians_.find(key); m != medians_.end()) return m->second * 1e9;
  auto s = samples_.find(key);
  if (s == samples_.end() || s->second.empty()) return -1;
  std::vector<double> v = s->second;
  std::sort(v.begin(), v.end());
  // With an even count this is the upper of the two middle values: of four samples, the third
  // smallest.
  return v[v.size() / 2] * 1e9;
}

std::vector<long> SummaryReporter::sizesOf(const std::string& name) const {
  std::vector<long> sizes;
  auto collect = [&](const std::string& key) {
    // The slash is part of the match, so FrameHooks/DeltaTime does not pick up
    // FrameHooks/DeltaTimePlain/1000.
    if (key.size() > name.size() + 1 && key.compare(0, name.size() + 1, name + "/") == 0) {
      long n = std::stol(key.substr(name.size() + 1));
      if (std::find(sizes.begin(), sizes.end(), n) == sizes.end()) sizes.push_back(n);
    }
  };
  for (auto& [key, values] : samples_) collect(key);
  for (auto& [key, value] : medians_) collect(key);
  // The growth check relies on this order: it takes the first entry as the smallest size and the
  // last as the largest.
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

bool SummaryReporter::printSummary() const {
  bool met = true;
  std::printf("\nSummary (ns per item: median of the repetitions, or of the runs without repetitions)\n");
  for (const RatioTarget& t : ratios_)
    for (long n : sizesOf(t.name)) {
      double engine = perItemNs(t.name + "/" + std::to_string(n));
      double base = perItemNs(t.baseline + "/" + std::to_string(n));
      // A baseline that did not run gives -1; leaving out zero as well keeps the division defined.
      if (base <= 0) continue;
      double ratio = engine / base;
      std::printf("  %s, N=%ld: engine %.2f ns, baseline %.2f ns, ratio %.2f", t.title.c_str(), n, engine, base,
                  ratio);
      if (t.maxRatio > 0) {
        bool ok = ratio <= t.maxRatio;
        met = met && ok;
        std::printf(" (target <= %.2f) %s", t.maxRatio, ok ? "met" : "MISSED");
      }
      std::printf("\n");
    }
  for (const CostTarget& t : costs_)
    for (long n : sizesOf(t.name)) {
      double ns = perItemNs(t.name + "/" + std::to_string(n));
      if (ns < 0) continue;
      bool ok = ns <= t.maxNs;
      met = met && ok;
      double scale = t.unit == "ms" ? 1e6 : t.unit == "us" ? 1e3 : 1.0;
      std::printf("  %s, N=%ld: %.2f %s (target <= %g %s) %s\n", t.title.c_str(), n, ns / scale,
                  t.unit.c_str(), t.maxNs / scale, t.unit.c_str(), ok ? "met" : "MISSED");
    }
  for (const GrowthTarget& t : growths_) {
    const std::vector<long> sizes = sizesOf(t.name);
    if (sizes.size() < 2) continue;
    double small = perItemNs(t.name + "/" + std::to_string(sizes.front()));
    double large = perItemNs(t.name + "/" + std::to_string(sizes.back()));
    if (small <= 0 || large < 0) continue;
    // For example, 40 ns at N=1000 and 60 ns at N=100000 give 1.5, which meets a limit of 2.0.
    bool ok = large / small <= t.maxRatio;
    met = met && ok;
    std::printf("  %s: N=%ld %.2f ns, N=%ld %.2f ns, ratio %.2f (target <= %.2f) %s\n", t.title.c_str(),
                sizes.front(), small, sizes.back(), large, large / small, t.maxRatio, ok ? "met" : "MISSED");
  }
  return met;
}

}  // namespace hd::bench
