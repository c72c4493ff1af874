#pragma once
// The frame times of a run (milliseconds), kept as counts per bin so that a run
// of any length holds the same few pages of memory: to the microsecond below
// 65.536 ms (the figures print to the microsecond, so their percentiles come out
// exactly as from the samples themselves), and above that in bins 0.1 % wide,
// up to a frame of three hours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class FrameTimeHistogram {
public:
    /// Adds one frame's time; negative and non-finite times count as 0.
    void Add(double ms);
    /// Frames added.
    std::uint64_t Count() const { return count_; }
    /// Nearest-rank percentile (0–100) of the times added, in milliseconds; 0 for none.
    double Percentile(double percent) const;

private:
    static constexpr std::size_t kPageBins = 4096;
    static constexpr std::size_t kPages = 16;  ///< microsecond bins up to 65.536 ms
    using Page = std::array<std::uint32_t, kPageBins>;

    /// Index of the bin above the microsecond ones that holds `ms`.
    static std::size_t WideBin(double ms);
    /// The time a wide bin stands for (its geometric middle).
    static double WideBinTime(std::size_t bin);

    std::array<std::unique_ptr<Page>, kPages> pages_;  ///< allocated when first used
    std::vector<std::uint32_t> wide_;                  ///< sized when first used
    std::uint64_t count_ = 0;
};

}  // namespace engine
