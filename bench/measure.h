// Timing, and the table that the benchmark prints.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv::bench {

double Seconds(const std::function<void()>& work);
double Median(std::vector<double> samples);
// The median of several runs of `sample`, which returns what it has measured.
double MedianOf(int runs, const std::function<double()>& sample);
inline double MedianSeconds(int runs, const std::function<void()>& work) {
  return MedianOf(runs, [&] { return Seconds(work); });
}

// Throws when a subject has not done the work that was timed.
void Require(bool condition, const std::string& what);

void PrintHeading();
// A time beside the one it is compared with, and the ratio that it may reach.
void PrintTimes(const std::string& work, double seconds, const std::string& reference,
                double referenceSeconds, double limit);
void PrintBytes(const std::string& work, double bytes, const std::string& reference,
                double referenceBytes, double limit);

}  // namespace qv::bench
