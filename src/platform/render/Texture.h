#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the top), or a white
// picture that keeps only its coverage (one byte a pixel: font atlases). The renderer
// uploads it on first use and again whenever its version changes; sprites, UI
// images and materials share it by pointer. A renderer told to free what it has
// uploaded (the game's window) empties the pixels once they are on the GPU.
// A picture painted by code can be made with its painter instead of its pixels:
// they are painted when first read, so a run that never draws it (a headless
// run draws nothing) never pays for them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    /// A picture whose pixels `paint` makes (width × height × 4 bytes) when they are first read.
    Texture(int width, int height, std::function<std::vector<std::uint8_t>()> paint);
    /// A white picture of the given coverage (alpha), one byte a pixel: a quarter of
    /// an RGBA picture's memory, here and on the GPU. The UI draws it tinted by its
    /// quads' colour.
    static std::shared_ptr<Texture> Coverage(int width, int height, std::vector<std::uint8_t> alpha);
    /// A texture of one colour (components 0–255).
    static std::shared_ptr<Texture> Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          std::uint8_t a = 255);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Bytes a pixel: 4 (RGBA), or 1 for a coverage picture (its alpha; the colour is white).
    int Channels() const { return channels_; }
    /// Width × height × Channels() bytes (painted now if they are still to be), or empty once released.
    const std::vector<std::uint8_t>& Pixels() const;
    /// Replaces the pixels (same or new size, Channels() bytes a pixel) and bumps the version.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// Frees the pixels (the GPU holds the only copy from then on). Size, version
    /// and the sampling flags stay; SetPixels gives it pixels again.
    void ReleasePixels();
    /// False once released (a picture of no pixels has none to release).
    bool HasPixels() const { return paint_ != nullptr || !rgba_.empty(); }

    /// Unique for the life of the process; the renderer's cache key.
    std::uint64_t Id() const { return id_; }
    /// Changes whenever the pixels change.
    std::uint64_t Version() const { return version_; }

    /// Linear filtering (true) or nearest-pixel (false, for pixel-exact UI pictures).
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth) { smooth_ = smooth; }

    /// Tiles when texture coordinates leave 0–1 (ground, ballast); clamps to the edge
    /// otherwise (sprites, UI pictures).
    bool Repeat() const { return repeat_; }
    void SetRepeat(bool repeat) { repeat_ = repeat; }

private:
    size_t ByteCount() const;

    int width_;
    int height_;
    int channels_ = 4;
    mutable std::vector<std::uint8_t> rgba_;
    mutable std::function<std::vector<std::uint8_t>()> paint_;  ///< until the pixels are first read
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    bool smooth_ = true;
    bool repeat_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

/// The next smaller level of a picture of `channels` bytes a pixel, `w` × `h`:
/// `nw` × `nh` (half, at least 1), each pixel the average of the 2×2 (or, at an
/// odd edge, 2×1 or 1×1) pixels it covers, as glGenerateMipmap makes them. The
/// renderer makes its mipmaps with it instead of the driver (a software driver
/// renders each level with shaders it first has to compile, slower than this).
std::vector<std::uint8_t> HalfSize(const std::uint8_t* px, int channels, int w, int h, int& nw, int& nh);

}  // namespace engine
