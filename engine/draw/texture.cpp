#include "engine/draw/texture.h"

#include "engine/draw/decoder_pool.h"
#include "engine/draw/sdl_handles.h"
#include "engine/scene/log.h"
#include "engine/scene/std_compat.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <variant>

namespace engine {

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The IEND chunk: no data, its type and its fixed CRC.
constexpr std::array<unsigned char, 12> kPngEnd{0,   0,   0,    0,    'I',  'E',
                                                'N', 'D', 0xAE, 0x42, 0x60, 0x82};

struct Size {
    int width = 0;
    int height = 0;
    bool opaque = false; // known from the header: no alpha channel and no transparent colour
};

// Colour types of the IHDR chunk with an alpha channel (grey and alpha, RGBA).
constexpr unsigned char kGreyAlpha = 4;
constexpr unsigned char kRgba = 6;
// Chunks read past the header looking for a transparent colour before the pixels start.
constexpr int kMostChunksBeforePixels = 32;

std::uint32_t BigEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Whether the chunks between the header and the pixels hold a transparent colour (tRNS); a
// file that cannot say counts as having one.
bool HasTransparentColour(std::ifstream& in) {
    std::array<unsigned char, 8> chunk{};
    for (int i = 0; i < kMostChunksBeforePixels; ++i) {
        if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
            return true;
        }
        if (std::memcmp(chunk.data() + 4, "tRNS", 4) == 0) {
            return true;
        }
        if (std::memcmp(chunk.data() + 4, "IDAT", 4) == 0 ||
            std::memcmp(chunk.data() + 4, "IEND", 4) == 0) {
            return false;
        }
        if (!in.seekg(static_cast<std::streamoff>(BigEndian(chunk.data())) + 4, std::ios::cur)) {
            return true;
        }
    }
    return true;
}

// A PNG starts with its signature and the IHDR chunk (width and height, big-endian) and ends
// with the IEND chunk: a file without it was cut short, which the decoder would find only once
// the pixels are wanted (in a headless run, never). Returns the size, or why the file is refused
// at that density (too large for it, or a size it does not divide).
std::variant<Size, std::string> PngSize(const std::filesystem::path& file, int density) {
    // The signature, then IHDR: its length and type, width, height, bit depth, colour type,
    // three more bytes and its CRC.
    std::array<unsigned char, 33> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::string("cannot open it");
    }
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin()) ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        return std::string("it is not a PNG picture");
    }
    const std::uint32_t w = BigEndian(head.data() + 16);
    const std::uint32_t h = BigEndian(head.data() + 20);
    const auto largest = static_cast<std::uint32_t>(kLargestPictureSide * std::max(density, 1));
    if (w == 0 || h == 0) {
        return std::string("its header gives no pixels");
    }
    if (w > largest || h > largest) {
        return "it is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than the " +
               std::to_string(largest) + " a side the game's pictures keep to";
    }
    std::array<unsigned char, kPngEnd.size()> tail{};
    if (!in.seekg(-static_cast<std::streamoff>(tail.size()), std::ios::end) ||
        !in.read(reinterpret_cast<char*>(tail.data()), tail.size()) || tail != kPngEnd) {
        return std::string("it is cut short (no end chunk)");
    }
    if (density < 1 || w % static_cast<std::uint32_t>(density) != 0 ||
        h % static_cast<std::uint32_t>(density) != 0) {
        return "its size does not divide by its density " + std::to_string(density);
    }
    const unsigned char colourType = head[25];
    const bool opaque = colourType != kGreyAlpha && colourType != kRgba &&
                        in.seekg(static_cast<std::streamoff>(head.size())) &&
                        !HasTransparentColour(in);
    return Size{static_cast<int>(w), static_cast<int>(h), opaque};
}

Texture::PixelStore StoreOf(std::vector<Pixel> pixels) {
    auto owner = std::make_shared<std::vector<Pixel>>(std::move(pixels));
    return {owner, owner->data(), owner->size()};
}

// Runs on a worker thread: the file and libpng only, no SDL and no video. libpng's simplified
// reader keeps its messages for the caller instead of printing them, so a damaged picture is
// one log line that names its file.
Texture::Decoded DecodeFile(const std::filesystem::path& file, Size expected) {
    Texture::Decoded decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        decoded.error = image.message;
        return decoded;
    }
    if (static_cast<int>(image.width) != expected.width ||
        static_cast<int>(image.height) != expected.height) {
        png_image_free(&image);
        decoded.error = "its size is not the one its header gives";
        return decoded;
    }
    // A file without an alpha channel or a transparent colour is opaque by its header.
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    const std::size_t count =
        static_cast<std::size_t>(expected.width) * static_cast<std::size_t>(expected.height);
    static_assert(sizeof(Pixel) == 4, "a pixel is four bytes, R G B A");
    Texture::PixelStore store;
    try {
        // Not cleared first: libpng writes every byte, and a large picture's memory is then
        // touched once, not twice.
        const auto bytes = std::make_shared_for_overwrite<std::uint8_t[]>(count * sizeof(Pixel));
        store = {bytes, reinterpret_cast<Pixel*>(bytes.get()), count};
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        decoded.error = "no memory for its pixels";
        return decoded;
    }
    if (png_image_finish_read(&image, nullptr, store.data, 0, nullptr) == 0) {
        decoded.error = image.message;
        return decoded;
    }
    const std::span<const Pixel> pixels = store.Span();
    decoded.opaque = !hasAlpha || std::all_of(pixels.begin(), pixels.end(),
                                              [](const Pixel& p) { return p.a == 255; });
    decoded.pixels = std::move(store);
    return decoded;
}

// SDL works out the CPU's features and picks its blitters the first time a surface is made or
// converted, in unlocked statics: two threads doing that first at once can leave SDL believing
// the CPU has no SSE at all, for the rest of the run (then every audio conversion fails and
// blits lose their fast paths). Pictures decode with libpng alone, but the first scene may be
// built beside the window, and its text labels make and convert surfaces: so the main thread
// makes the first surface and the first conversion before any other thread can.
bool PrepareSdlForDecoders() {
    const sdl::SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 24, SDL_PIXELFORMAT_RGB24));
    if (pixel) {
        sdl::ToRgba(pixel.get());
    }
    return true;
}

} // namespace

void PrepareDecoders() {
    static const bool prepared = PrepareSdlForDecoders();
    (void)prepared;
}

Texture::Texture(int width, int height, std::vector<Pixel> topDownRows)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
    topDownRows.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    m_pixels = StoreOf(std::move(topDownRows));
}

std::shared_ptr<Texture> Texture::Make(int width, int height) {
    return std::make_shared<Texture>(width, height, std::vector<Pixel>{});
}

std::shared_ptr<Texture> Texture::MakeRemakable(int width, int height,
                                                std::vector<Pixel> topDownRows,
                                                std::function<std::vector<Pixel>()> remake) {
    auto texture = std::make_shared<Texture>(width, height, std::move(topDownRows));
    texture->m_remake = std::move(remake);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, int density,
                                           std::string* refusal) {
    const auto header = PngSize(file, density);
    const Size* size = std::get_if<Size>(&header);
    if (size == nullptr) {
        if (refusal != nullptr) {
            *refusal = std::get<std::string>(header);
        }
        return nullptr;
    }
    PrepareDecoders();
    auto texture = std::make_shared<Texture>(0, 0, std::vector<Pixel>{});
    texture->m_width = size->width / density;
    texture->m_height = size->height / density;
    texture->m_density = density;
    texture->m_file = file;
    // A picture opaque by its header is known to be without decoding it; one with an alpha
    // channel is learnt from its pixels.
    texture->m_opaque = size->opaque;
    texture->m_opacityKnown = size->opaque;
    return texture;
}

void Texture::Prefetch() const {
    if (m_pixels.count > 0 || m_decoding.valid() || m_file.empty()) {
        return;
    }
    // With no decoder thread to be had (an address-space limit) the picture decodes where its
    // pixels are first wanted.
    auto job = std::make_shared<std::packaged_task<Decoded()>>(
        [file = m_file, size = Size{StoredWidth(), StoredHeight()}] {
            return DecodeFile(file, size);
        });
    std::future<Decoded> decoding = job->get_future();
    if (DecoderPool::Shared().Queue([job] { (*job)(); })) {
        m_decoding = std::move(decoding);
    }
}

void Texture::Take(Decoded decoded) const {
    if (decoded.pixels.count == 0) {
        LogError("Cannot decode the picture " + m_file.string() + ": " + decoded.error);
        decoded.pixels =
            StoreOf(std::vector<Pixel>(static_cast<std::size_t>(StoredWidth()) * StoredHeight()));
        decoded.opaque = false;
    }
    m_pixels = std::move(decoded.pixels);
    m_opaque = decoded.opaque;
    m_opacityKnown = true;
}

std::span<const Pixel> Texture::Pixels() const {
    if (m_decoding.valid()) {
        Take(m_decoding.get());
    } else if (m_pixels.count == 0 && !m_file.empty()) {
        Take(DecodeFile(m_file, {StoredWidth(), StoredHeight()}));
    } else if (m_pixels.count == 0 && m_remake) {
        std::vector<Pixel> remade = m_remake();
        remade.resize(static_cast<std::size_t>(StoredWidth()) * StoredHeight());
        m_pixels = StoreOf(std::move(remade));
    }
    return m_pixels.Span();
}

std::span<Pixel> Texture::WritablePixels() {
    Pixels();
    // Written pixels are no longer the file's (or the remake's): they stay in memory from now on.
    m_file.clear();
    m_remake = nullptr;
    m_opaque = false;
    ++m_version;
    return m_pixels.Span();
}

bool Texture::Opaque() const {
    // Known from the header of a file without alpha, or else learnt from the first decoding and
    // kept when the copy goes: asking never decodes the file again, nor waits for a decoding
    // once it is known.
    if (!m_opacityKnown) {
        Pixels();
    }
    return m_opaque;
}

std::size_t Texture::Uploaded() const {
    return m_decoding.valid() ? 0 : LetGo();
}

std::size_t Texture::LetGo() const {
    if (m_readable || !CanBeMadeAgain()) {
        return 0;
    }
    // A decoding done holds its pixels, counted as the copy's; one under way finishes unused.
    if (m_decoding.valid() &&
        m_decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Take(m_decoding.get());
    }
    m_decoding = {};
    const std::size_t bytes = m_pixels.count * sizeof(Pixel);
    m_pixels = {};
    return bytes;
}

std::size_t Texture::Index(int x, int y) const {
    const int row = StoredHeight() - 1 - y;
    return static_cast<std::size_t>(row) * StoredWidth() + x;
}

// A pixel is the density-by-density block of stored pixels it covers. Its colour is weighted by
// alpha, so the transparent pixels around an edge do not darken it.
Pixel Texture::Read(std::span<const Pixel> pixels, int x, int y) const {
    if (m_density == 1) {
        return pixels[Index(x, y)];
    }
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    unsigned a = 0;
    for (int dy = 0; dy < m_density; ++dy) {
        for (int dx = 0; dx < m_density; ++dx) {
            const Pixel& p = pixels[Index(x * m_density + dx, y * m_density + dy)];
            r += p.r * p.a;
            g += p.g * p.a;
            b += p.b * p.a;
            a += p.a;
        }
    }
    if (a == 0) {
        return {};
    }
    const unsigned count = static_cast<unsigned>(m_density * m_density);
    auto channel = [a](unsigned sum) { return static_cast<std::uint8_t>((sum + a / 2) / a); };
    return {channel(r), channel(g), channel(b), static_cast<std::uint8_t>((a + count / 2) / count)};
}

void Texture::Write(std::span<Pixel> pixels, int x, int y, Pixel pixel) {
    for (int dy = 0; dy < m_density; ++dy) {
        for (int dx = 0; dx < m_density; ++dx) {
            pixels[Index(x * m_density + dx, y * m_density + dy)] = pixel;
        }
    }
}

Pixel Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {};
    }
    return Read(Pixels(), x, y);
}

void Texture::SetPixel(int x, int y, Pixel pixel) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    Write(WritablePixels(), x, y, pixel);
}

std::vector<Pixel> Texture::GetPixels(int x, int y, int width, int height) const {
    const std::span<const Pixel> pixels = Pixels();
    std::vector<Pixel> block;
    block.reserve(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int px = x + col;
            const int py = y + row;
            const bool inside = px >= 0 && py >= 0 && px < m_width && py < m_height;
            block.push_back(inside ? Read(pixels, px, py) : Pixel{});
        }
    }
    return block;
}

void Texture::SetPixels(int x, int y, int width, int height, std::span<const Pixel> pixels) {
    const std::span<Pixel> mine = WritablePixels();
    std::size_t next = 0;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width && next < pixels.size(); ++col, ++next) {
            const int px = x + col;
            const int py = y + row;
            if (px >= 0 && py >= 0 && px < m_width && py < m_height) {
                Write(mine, px, py, pixels[next]);
            }
        }
    }
}

std::optional<std::pair<int, int>> PictureFileSize(const std::filesystem::path& file, int density) {
    const auto header = PngSize(file, density);
    const Size* size = std::get_if<Size>(&header);
    if (size == nullptr) {
        return std::nullopt;
    }
    return std::pair{size->width, size->height};
}

} // namespace engine
