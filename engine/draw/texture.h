#pragma once
// Textures: pictures the engine owns as RGBA pixels in memory.
//
// Pixel blocks are addressed with the origin at the bottom-left corner and y up, like sprite
// rectangles; a block's pixels are listed row by row from its bottom row, left to right. The
// renderer uploads a texture when it is first drawn and again after its pixels change, so
// textures can be made, read and written with no display at all.
//
// Loading and memory. A PNG's size is read from its header at once; its pixels are decoded only
// when they are wanted, so a run decodes just the pictures it draws or reads. Prefetch starts
// the decoding on a worker thread (decoder_pool.h): the renderer asks it for every picture a
// frame draws that it has not uploaded yet, and the start asks it for what the first scene shows,
// so those decode while the window opens. The first use of the pixels waits for a decoding under
// way, or decodes the file where it is. Decoders never touch video or GL: the renderer makes its
// textures on the main thread. Once uploaded, a loaded picture that was never written gives up
// its copy in memory, unless marked readable; reading its pixels later decodes the file again,
// once, and keeps the copy from then on. A made texture that can be made again (a text label's
// rasterised text) gives up its copy the same way, and is made again when read.
//
// Density. A picture loaded at density 2 (a double-size file drawn in place of a normal one on
// a high-density screen) holds two stored pixels a side for each of its pixels. Everything the
// game sees is in its own pixels: Width, Height, sprite and source rectangles are those of the
// normal picture, and only the renderer deals in stored pixels. Reading a pixel gives the
// average of the stored pixels it covers (weighted by their alpha, so transparent ones add no
// colour); writing one sets them all.

#include "engine/scene/color.h"
#include "engine/scene/math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The largest side of a picture at density 1, in pixels: the largest the game's content needs
/// (its sprite sheets are at most 4096 a side), so a damaged or foreign file cannot make the game
/// decode a picture of gigabytes. A density-2 picture may be twice that.
inline constexpr int kLargestPictureSide = 4096;

/// A picture in memory. Always held by std::shared_ptr (Make, Load).
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// A transparent texture of the given size (negative sizes count as 0).
    static std::shared_ptr<Texture> Make(int width, int height);
    /// A texture of the given pixels (rows from the top) that remake gives again whenever asked:
    /// once uploaded it lets its copy go like a loaded picture, and its next read remakes it.
    static std::shared_ptr<Texture> MakeRemakable(int width, int height,
                                                  std::vector<Pixel> topDownRows,
                                                  std::function<std::vector<Pixel>()> remake);
    /// Loads a PNG file; nullptr, with the reason in refusal when given, when it is missing, its
    /// header is unreadable, it is larger than kLargestPictureSide times density a side, it is
    /// cut short, or its size does not divide by density. All of that is read from the file's
    /// two ends, before any pixel: the pixels are decoded when first wanted (see above), and a
    /// picture whose pixels then fail to decode reads as transparent, with one log line.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, int density = 1,
                                             std::string* refusal = nullptr);

    /// Width and height in the picture's own pixels (see Density above).
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Stored pixels a side per pixel: 1, or 2 for a double-density picture.
    int Density() const { return m_density; }
    /// Width and height of the stored pixels, as uploaded.
    int StoredWidth() const { return m_width * m_density; }
    int StoredHeight() const { return m_height * m_density; }

    /// The pixel at x, y (bottom-left origin); transparent outside the texture.
    Pixel GetPixel(int x, int y) const;
    /// Sets one pixel; outside the texture does nothing.
    void SetPixel(int x, int y, Pixel pixel);
    /// The pixels of a block, bottom row first; parts outside the texture read as transparent.
    std::vector<Pixel> GetPixels(int x, int y, int width, int height) const;
    /// Writes a block, bottom row first; pixels falls short or outside the texture are skipped.
    void SetPixels(int x, int y, int width, int height, std::span<const Pixel> pixels);

    /// Stored rows from the top (StoredWidth by StoredHeight), as uploaded to the renderer.
    std::span<const Pixel> TopDownRows() const { return Pixels(); }
    /// Counts changes; the renderer re-uploads when it differs from what it uploaded.
    std::uint64_t Version() const { return m_version; }
    /// True when every pixel is fully opaque (a loaded background): drawn without blending.
    /// Known without decoding for a file with no alpha channel and no transparent colour.
    /// Made and written textures count as not opaque.
    bool Opaque() const;

    /// Keeps the copy in memory after upload, for pictures read often.
    void MarkReadable() { m_readable = true; }
    bool Readable() const { return m_readable; }
    /// Called by the renderer once the pixels are on the GPU: a loaded (or remakable), unwritten
    /// picture that is not readable lets its copy go. Returns the bytes let go.
    std::size_t Uploaded() const;
    /// Lets go of a loaded (or remakable), unwritten picture's copy, or of its decoding under
    /// way (left to finish unused), unless it is readable; its next use decodes the file (or
    /// remakes it) again. Returns the bytes let go.
    std::size_t LetGo() const;
    /// True when the copy can be let go and made again: a loaded or remakable, unwritten
    /// picture.
    bool CanBeMadeAgain() const { return !m_file.empty() || m_remake != nullptr; }
    /// The file a loaded picture's pixels are, until they are written; empty for made textures.
    const std::filesystem::path& SourceFile() const { return m_file; }
    /// True while the pixels are in memory (or decoding).
    bool HoldsPixels() const { return m_pixels.count > 0 || m_decoding.valid(); }
    /// Starts decoding a loaded picture's pixels on a worker thread unless they are in memory
    /// or decoding already; their first use waits for it. With no worker to be had it does
    /// nothing, and the first use decodes them.
    void Prefetch() const;

    /// Use Make or LoadFile.
    Texture(int width, int height, std::vector<Pixel> topDownRows);

    /// Rows of pixels and what keeps them: a vector, or the decoder's own picture (so a
    /// decoded file is never copied).
    struct PixelStore {
        std::shared_ptr<void> owner;
        Pixel* data = nullptr;
        std::size_t count = 0;
        std::span<Pixel> Span() const { return {data, count}; }
    };
    /// Pixels as a worker decoded them; no pixels when the file could not be decoded.
    struct Decoded {
        PixelStore pixels;
        bool opaque = false;
        std::string error;
    };

private:
    std::span<const Pixel> Pixels() const;
    std::span<Pixel> WritablePixels();
    std::size_t Index(int x, int y) const;
    Pixel Read(std::span<const Pixel> pixels, int x, int y) const;
    void Write(std::span<Pixel> pixels, int x, int y, Pixel pixel);
    void Take(Decoded decoded) const;

    int m_width = 0;
    int m_height = 0;
    int m_density = 1;
    // The copy in memory (rows from the top), filled from m_decoding or m_file when needed.
    mutable PixelStore m_pixels;
    mutable std::future<Decoded> m_decoding;
    std::filesystem::path m_file; // the picture's file while its pixels are as loaded
    std::function<std::vector<Pixel>()> m_remake; // gives the pixels again, until written
    std::uint64_t m_version = 1;
    mutable bool m_opaque = false;
    // False for a loaded picture with alpha (or a transparent colour) until it is first decoded.
    mutable bool m_opacityKnown = true;
    bool m_readable = false;
};

/// Readies SDL for decoding pictures on worker threads (texture.cpp says why). The first load
/// does it; a program that builds scenes on another thread calls it on the main one first.
void PrepareDecoders();

/// The size a PNG file's header gives, in stored pixels; nullopt when LoadFile would refuse it
/// at that density.
std::optional<std::pair<int, int>> PictureFileSize(const std::filesystem::path& file,
                                                   int density = 1);

} // namespace engine
