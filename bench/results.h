// Runs the registered benchmarks, keeps every repetition's time by benchmark name,
// and writes the rows of the summary table that scripts/bench prints.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

struct Results {
  // Seconds per iteration of each repetition, by registered name.
  std::map<std::string, std::vector<double>> seconds;
  // The counters of the last repetition, by registered name.
  std::map<std::string, benchmark::UserCounters> counters;
  // Benchmarks that failed, with the reason.
  std::map<std::string, std::string> errors;

  bool Has(const std::string& name) const { return seconds.count(name) != 0; }
  // The median of the repetitions; 0 when there is none.
  double Median(const std::string& name) const;
  double Counter(const std::string& name, const std::string& counter) const;
};

// Initialises the library from the command line (false on an unknown flag), runs
// what was registered with the usual console output, and collects the results.
bool RunBenchmarks(int& argc, char** argv, Results& results);

// One line of the table: what was measured against what, the ratio, and the
// absolute times it was formed from, tab-separated. Appended to the file named by
// KESTOVA_BENCH_ROWS, else printed on stdout.
void WriteRow(const std::string& figure, const std::string& ratio, const std::string& absolute);

// "2.41x"; "-" when the divisor is 0.
std::string Ratio(double numerator, double denominator);
// Seconds as "412 us" or "3.20 ms", whichever reads better.
std::string Duration(double seconds);
