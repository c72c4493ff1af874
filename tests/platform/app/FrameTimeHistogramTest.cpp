// The frame-time histogram behind --stats: its percentiles print as those of
// the samples themselves below 65.536 ms, and stay within 0.1 % above.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/app/FrameTimeHistogram.h"

namespace {

/// Nearest-rank percentile of the samples, as --stats used to work it out.
double ExactPercentile(std::vector<double> values, double percent) {
    // Takes the vector by value, so sorting leaves the caller's samples in the order they were
    // drawn.
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(values.size()));
    // Percent 0 gives rank 0, which the clamp lifts to 1, the smallest sample; p50 of 5000 samples
    // is rank 2500, index 2499. At least one sample is needed, or the clamp's bounds cross.
    return values[static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1];
}

std::string Printed(double ms) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", ms);
    return buf;
}

struct Spread {
    const char* name;
    double low, high;  ///< milliseconds, drawn log-uniformly
    int samples;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of raw bytes.
void PrintTo(const Spread& s, std::ostream* out) { *out << s.name; }

class FrameTimes : public ::testing::TestWithParam<Spread> {};

TEST_P(FrameTimes, GiveThePercentilesOfTheSamples) {
    const Spread c = GetParam();
    std::mt19937 rng(11);
    // Uniform in the logarithm, so each factor of ten gets an equal share: for 0.01 to 2 ms, about
    // 43 % of the samples fall below 0.1 ms.
    std::uniform_real_distribution<double> u(std::log(c.low), std::log(c.high));
    engine::FrameTimeHistogram histogram;
    std::vector<double> samples;
    for (int i = 0; i < c.samples; ++i) {
        samples.push_back(std::exp(u(rng)));
        histogram.Add(samples.back());
    }
    EXPECT_EQ(histogram.Count(), static_cast<std::uint64_t>(c.samples));
    for (const double p : {0.0, 1.0, 50.0, 90.0, 99.0, 99.9, 100.0}) {
        const double exact = ExactPercentile(samples, p);
        // Set just under 65.536 ms, so a percentile right at the edge is judged by the relative
        // tolerance: at 100 ms that allows 0.1 ms either way.
        if (exact < 65.5) {
            EXPECT_EQ(Printed(histogram.Percentile(p)), Printed(exact)) << "p" << p;
        } else {
            EXPECT_NEAR(histogram.Percentile(p), exact, exact * 0.001) << "p" << p;
        }
    }
}

// The 40 to 120 ms spread takes both branches of the check; the three before it stay on equal
// text, the last on the tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTimes,
                         ::testing::Values(Spread{"OneSample", 3.0, 3.1, 1}, Spread{"QuickFrames", 0.01, 2.0, 20000},
                                           Spread{"AroundAFrame", 10.0, 25.0, 5000},
                                           Spread{"AcrossTheFineEdge", 40.0, 120.0, 5000},
                                           Spread{"SlowLoads", 100.0, 30000.0, 3000}),
                         [](const ::testing::TestParamInfo<Spread>& info) { return std::string(info.param.name); });

TEST(FrameTimeHistogram, EmptyAndOddTimes) {
    engine::FrameTimeHistogram histogram;
    EXPECT_EQ(histogram.Percentile(50), 0.0);
    histogram.Add(-4.0);
    histogram.Add(std::nan(""));
    EXPECT_EQ(histogram.Percentile(100), 0.0);  // both count as 0
    histogram.Add(1e12);                        // far past the last bin: held there
    EXPECT_EQ(histogram.Count(), 3u);
    // Three hours are 10,800,000 ms, so the tolerance here is 10,800 ms.
    EXPECT_NEAR(histogram.Percentile(100), 3.0 * 3600.0 * 1000.0, 3.0 * 3600.0 * 1000.0 * 0.001);
}

}  // namespace
