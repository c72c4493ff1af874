/*
 * Counts frame times in two sets of bins and answers percentiles by walking the counts upwards.
 * Add rounds a time to whole microseconds and counts it in a page of exact bins when it fits,
 * otherwise in a logarithmic bin. Percentile visits the pages and then the wide bins, which is
 * rising order of time, so its running sum can be compared with a rank.
 */
#include "platform/app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr double kFirstWideMs = 65.536;
constexpr double kWideRatio = 1.001;
constexpr double kLastWideMs = 3.0 * 3600.0 * 1000.0;

std::size_t WideBins() {
    return static_cast<std::size_t>(std::ceil(std::log(kLastWideMs / kFirstWideMs) / std::log(kWideRatio))) + 1;
}

}  // namespace

std::size_t FrameTimeHistogram::WideBin(double ms) {
    const double bin = std::floor(std::log(ms / kFirstWideMs) / std::log(kWideRatio));
    // A time of 65.5358 ms rounds to 65536 microseconds and so lands here although it is below
    // kFirstWideMs; its bin of -1 is raised to 0.
    return static_cast<std::size_t>(std::clamp(bin, 0.0, static_cast<double>(WideBins() - 1)));
}

double FrameTimeHistogram::WideBinTime(std::size_t bin) {
    return kFirstWideMs * std::pow(kWideRatio, static_cast<double>(bin) + 0.5);
}

void FrameTimeHistogram::Add(double ms) {
    if (!(ms > 0.0)) ms = 0.0;  // also NaN
    ms = std::min(ms, kLastWideMs);
    if (count_ == std::numeric_limits<std::uint32_t>::max()) return;  // no bin can overflow
    ++count_;
    const double micro = std::round(ms * 1000.0);
    if (micro < static_cast<double>(kPages * kPageBins)) {
        const auto bin = static_cast<std::size_t>(micro);
        std::unique_ptr<Page>& page = pages_[bin / kPageBins];
        if (page == nullptr) page = std::make_unique<Page>(Page{});
        ++(*page)[bin % kPageBins];
        return;
    }
    if (wide_.empty()) wide_.assign(WideBins(), 0);
    ++wide_[WideBin(ms)];
}

double FrameTimeHistogram::Percentile(double percent) const {
    if (count_ == 0) return 0.0;
    const double rank = std::ceil(percent / 100.0 * static_cast<double>(count_));
    // The rank is at least 1, so 0 percent finds the lowest filled bin; 50 percent of 5 frames is
    // 2.5, rounded up to the third.
    const auto wanted = static_cast<std::uint64_t>(std::clamp(rank, 1.0, static_cast<double>(count_)));
    std::uint64_t seen = 0;
    for (std::size_t p = 0; p < kPages; ++p) {
        if (pages_[p] == nullptr) continue;
        for (std::size_t i = 0; i < kPageBins; ++i) {
            seen += (*pages_[p])[i];
            // Page 1, bin 904 is 5000 microseconds, returned as 5.0 ms.
            if (seen >= wanted) return static_cast<double>(p * kPageBins + i) / 1000.0;
        }
    }
    for (std::size_t i = 0; i < wide_.size(); ++i) {
        seen += wide_[i];
        if (seen >= wanted) return WideBinTime(i);
    }
    return kLastWideMs;
}

}  // namespace engine
