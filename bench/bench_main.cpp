// The benchmark program: Google Benchmark's usual command line, then a summary against the targets.
#include "bench_summary.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize takes the flags it knows out of argv, so whatever is left is an argument the
  // library does not understand. The program then reports it and exits with 1 before any benchmark
  // has run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The lists are ratios to a baseline, cost ceilings and growth limits, in that order. A name
  // here has to equal the registered benchmark name without its size, because the summary looks
  // figures up by that text; a row that matches no run is left out without a message, so a
  // filtered run prints a shorter summary. Cost limits are in nanoseconds whatever unit the row
  // prints in: 50e6 with "ms" is compared as 50,000,000 ns and shown as 50 ms.
  hd::bench::SummaryReporter reporter(
      {{"every-frame hook per behaviour", "FrameHooks/Engine", "FrameHooks/PlainVirtual", 1.5},
       {"every-frame hook reading the frame's delta, per behaviour", "FrameHooks/DeltaTime", "FrameHooks/DeltaTimePlain", 1.5},
       {"trigger detection per physics step (100 movers)", "TriggerStep/Physics", "TriggerStep/PlainGrid", 4.0},
       {"scene switch, each behaviour waiting in a sequence, per object", "SceneSwitch/Sequences", "SceneSwitch/Roots", 0.0},
       {"scene switch, each behaviour with a repeating call, per object", "SceneSwitch/Repeats", "SceneSwitch/Roots", 0.0},
       {"watchers and traffic against the same agents driven plainly (N = agents)", "Actors/TownFrame", "Actors/TownFramePlain", 0.0},
       {"component handle resolution", "Handles/Resolve", "Handles/PlainPointer", 0.0},
       {"timed sequences waiting 0.1-1.0 s, per waiting sequence", "Sequences/Timed", "Sequences/TimedPlain", 2.0}},
      {{"sequence resume (nextFrame)", "Sequences/NextFrame", 100.0},
       {"scene file load, per scene", "SceneLoad/Objects", 50e6, "ms"},
       {"the gameplay scene (the whole town, its navigation mesh) loaded headless (N = level files)", "GameplayLoad", 150e6, "ms"},
       {"navigation mesh of a town, per build (N = metres a side)", "Navigation/BuildTownMesh", 200e6, "ms"},
       {"navigation agents, per frame (N = agents)", "Navigation/CrowdFrame", 0.5e6, "us"},
       {"30 traffic cars and 10 watchers on a town, per frame (N = agents)", "Actors/TownFrame", 1e6, "us"},
       {"skeleton posing of 50 figures, per frame", "Figures/Pose50", 0.5e6, "us"},
       {"gameplay frame at 1280x720, median (N = 0 follow camera, 1 wide shot, 2 it with four figures walking, 10 + L level L's busiest moment)", "GameplayFrame", 16.7e6, "ms"},
       {"whole-game playthrough, wall time per game frame (>= 300x real time)", "Playthrough/WholeGame", 55.6e3, "us"},
       {"each level's share of the whole game, wall time per game frame (>= 300x real time; N = level)", "Playthrough/Level", 55.6e3, "us"}},
      {{"trigger step growth with the number of zones", "TriggerStep/Physics", 1.2},
       {"scene switch growth, sequences, 1k to 100k", "SceneSwitch/Sequences", 2.0},
       {"scene switch growth, repeating calls, 1k to 100k", "SceneSwitch/Repeats", 2.0}});
  // Passing the reporter here puts it in place of the library's default one. This has to come
  // before printSummary, which knows only the figures stored while the benchmarks ran.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  // Missed targets are findings to read, not failures: timings depend on the machine and its load.
  return 0;
}
