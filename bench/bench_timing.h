// bench/bench_timing.h: wall-clock timing shared by the benchmarks that time frames by hand.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace zul::bench {

inline double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The middle value: one slow frame (a page fault, another process) does not move it.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace zul::bench
