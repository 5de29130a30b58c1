#include "measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "framework/text.h"

namespace qv::bench {
namespace {

std::string TimeText(double seconds) {
  return seconds >= 0.1 ? Printf("%.0f ms", seconds * 1000) : Printf("%.2f ms", seconds * 1000);
}

void PrintRow(const std::string& work, const std::string& ours, const std::string& reference,
              const std::string& ratio, const std::string& goal) {
  std::printf("| %-30s | %10s | %-34s | %5s | %-16s |\n", work.c_str(), ours.c_str(),
              reference.c_str(), ratio.c_str(), goal.c_str());
  std::fflush(stdout);
}

std::string Goal(double value, double limit, const char* unit) {
  return Printf("%g%s%s", limit, unit, value <= limit ? "" : " MISSED");
}

}  // namespace

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

double MedianOf(int runs, const std::function<double()>& sample) {
  std::vector<double> samples(runs);
  std::generate(samples.begin(), samples.end(), sample);
  return Median(std::move(samples));
}

void Require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error("Expected " + what);
}

void PrintHeading() {
  PrintRow("work", "Quorvex", "compared with", "ratio", "at most");
  PrintRow("---", "--:", "---", "--:", "---");
}

void PrintTimes(const std::string& work, double seconds, const std::string& reference,
                double referenceSeconds, double limit) {
  const double ratio = seconds / referenceSeconds;
  PrintRow(work, TimeText(seconds), reference + ": " + TimeText(referenceSeconds),
           Printf("%.2f", ratio), Goal(ratio, limit, ""));
}

void PrintBytes(const std::string& work, double bytes, const std::string& reference,
                double referenceBytes, double limit) {
  PrintRow(work, Printf("%.0f bytes", bytes),
           Printf("%s: %.0f bytes", reference.c_str(), referenceBytes),
           Printf("%.2f", bytes / referenceBytes), Goal(bytes, limit, " bytes"));
}

}  // namespace qv::bench
