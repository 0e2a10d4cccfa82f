/*
 * Builds one texture holding a picture at each whole size from 1 to a largest and at evenly spaced
 * turns, and finds the frame nearest to a wanted turn and size. Of looks for a living sheet in a
 * static map and otherwise calls Make. Make reads the picture into premultiplied floats, turns it
 * at the largest size, shrinks that for the smaller sizes, cuts clear borders off and packs the
 * results. Frames are stored by size and then by turn, and Make and Frame must agree on that
 * index.
 */
#include "engine/draw/particle_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace engine {
namespace {

// Premultiplied colour from 0 to 1, so averaging never bleeds the colour of clear pixels.
struct Light {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    Light& operator+=(const Light& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    Light operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
};

// A square of premultiplied pixels, rows from the bottom.
struct Square {
    int side = 0;
    std::vector<Light> pixels;

    Light& At(int x, int y) { return pixels[static_cast<std::size_t>(y * side + x)]; }
    const Light& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * side + x)]; }
};

// The picture's pixels, premultiplied, rows from the bottom.
struct Source {
    int width = 0;
    int height = 0;
    std::vector<Light> pixels;

    explicit Source(const Sprite& picture) {
        const Rect r = picture.rect;
        // A rect narrower than half a pixel would round to 0, so at least one pixel is read each
        // way.
        width = std::max(1, static_cast<int>(std::lround(r.width)));
        height = std::max(1, static_cast<int>(std::lround(r.height)));
        const std::vector<Pixel> read = picture.texture->GetPixels(
            static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), width, height);
        pixels.reserve(read.size());
        for (const Pixel& p : read) {
            const float a = p.a / 255.0f;
            pixels.push_back({p.r / 255.0f * a, p.g / 255.0f * a, p.b / 255.0f * a, a});
        }
    }

    Light At(int x, int y) const {
        // Beyond its border the picture counts as clear, so samples near the edge fade out instead
        // of repeating the last pixel.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return {};
        }
        return pixels[static_cast<std::size_t>(y * width + x)];
    }

    // Bilinear between pixel centres; u and v from 0 to 1 across the picture.
    Light Sample(float u, float v) const {
        // Pixel centres lie at halves, hence the shift: with width 4, u = 0.5 gives x = 1.5, an
        // even mix of pixels 1 and 2. At u = 0, x is -0.5, which floor takes to -1 where a plain
        // cast would give 0.
        const float x = u * static_cast<float>(width) - 0.5f;
        const float y = v * static_cast<float>(height) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        Light l = At(x0, y0) * ((1 - fx) * (1 - fy));
        l += At(x0 + 1, y0) * (fx * (1 - fy));
        l += At(x0, y0 + 1) * ((1 - fx) * fy);
        l += At(x0 + 1, y0 + 1) * (fx * fy);
        return l;
    }
};

// The side of a square canvas that holds a square of `side` turned by the angle.
int CanvasFor(float side, float radians) {
    // The width of a turned unit square: 1 unturned, about 1.414 at 45 degrees, so a side of 10
    // needs 15 pixels. The small amount taken off below keeps float error from adding a pixel when
    // the product is meant to be whole.
    const float reach = std::abs(std::cos(radians)) + std::abs(std::sin(radians));
    return std::max(1, static_cast<int>(std::ceil(side * reach - 1e-3f)));
}

// The picture stretched to a square of `side` pixels and turned anticlockwise, on a canvas
// that holds it at that turn, each pixel the mean of n x n samples.
Square Turned(const Source& source, int side, float radians) {
    // About two samples per source pixel along an axis, within limits: a 64 pixel source on a side
    // of 32 takes 4 x 4, and no pixel takes more than 8 x 8.
    const int n = std::clamp(static_cast<int>(std::ceil(
                                 2.0f * static_cast<float>(std::max(source.width, source.height)) /
                                 static_cast<float>(side))),
                             2, 8);
    Square out{CanvasFor(static_cast<float>(side), radians), {}};
    out.pixels.resize(static_cast<std::size_t>(out.side * out.side));
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float centre = static_cast<float>(out.side) * 0.5f;
    const float half = static_cast<float>(side) * 0.5f;
    const float weight = 1.0f / static_cast<float>(n * n);
    for (int y = 0; y < out.side; ++y) {
        for (int x = 0; x < out.side; ++x) {
            Light sum;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const float dx =
                        static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / n - centre;
                    const float dy =
                        static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / n - centre;
                    // Back from the turned canvas into the unturned square.
                    const float u = dx * c + dy * s;
                    const float v = -dx * s + dy * c;
                    // Samples outside the square add nothing, yet weight still divides by all n *
                    // n of them. A pixel with half its samples inside thus gets half the light,
                    // which smooths the turned edges.
                    if (std::abs(u) <= half && std::abs(v) <= half) {
                        sum += source.Sample(u / side + 0.5f, v / side + 0.5f);
                    }
                }
            }
            out.At(x, y) = sum * weight;
        }
    }
    return out;
}

// For each pixel of a row of `to` pixels, the pixels of a row of `from` it covers and how much
// of each, when `from` is shrunk by k about both centres.
std::vector<std::vector<std::pair<int, float>>> Coverage(int from, int to, float k) {
    std::vector<std::vector<std::pair<int, float>>> weights(static_cast<std::size_t>(to));
    const float fromCentre = static_cast<float>(from) * 0.5f;
    const float toCentre = static_cast<float>(to) * 0.5f;
    for (int i = 0; i < to; ++i) {
        // The span a to b is the target pixel mapped back to the source row. From 4 to 2 pixels
        // with k = 0.5, pixel 0 covers 0 to 2, so source pixels 0 and 1 weigh 0.5 each.
        const float a = (static_cast<float>(i) - toCentre) / k + fromCentre;
        const float b = (static_cast<float>(i + 1) - toCentre) / k + fromCentre;
        // Only the part inside the source counts, so weights at the border may add up to less than
        // 1 and fade it. From 3 to 2 with k = 0.5, pixel 0 spans -0.5 to 1.5 and its weights are
        // 0.5 and 0.25.
        for (int j = std::max(0, static_cast<int>(std::floor(a)));
             j < std::min(from, static_cast<int>(std::ceil(b))); ++j) {
            const float covered =
                std::min(b, static_cast<float>(j + 1)) - std::max(a, static_cast<float>(j));
            if (covered > 0) {
                weights[static_cast<std::size_t>(i)].emplace_back(j, covered * k);
            }
        }
    }
    return weights;
}

// `from` shrunk by k about its centre onto a canvas of `side`, each pixel the mean of what it
// covers.
Square Shrunk(const Square& from, float k, int side) {
    // Shrinking works on each axis separately, rows first and then columns. Both canvases are
    // square and share their centres, so one table serves both passes.
    const auto cover = Coverage(from.side, side, k);
    Square rows{side, {}};
    // Between the passes the block is already side wide but still from.side high.
    rows.pixels.resize(static_cast<std::size_t>(side * from.side));
    for (int y = 0; y < from.side; ++y) {
        for (int x = 0; x < side; ++x) {
            Light sum;
            for (const auto& [j, w] : cover[static_cast<std::size_t>(x)]) {
                sum += from.At(j, y) * w;
            }
            rows.pixels[static_cast<std::size_t>(y * side + x)] = sum;
        }
    }
    Square out{side, {}};
    out.pixels.resize(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            Light sum;
            for (const auto& [j, w] : cover[static_cast<std::size_t>(y)]) {
                sum += rows.pixels[static_cast<std::size_t>(j * side + x)] * w;
            }
            out.At(x, y) = sum;
        }
    }
    return out;
}

// Divides the alpha back out of the colour, so clear pixels must leave before the division. With r
// = 0.25 and a = 0.5, red is 0.5 and is stored as 128; adding 0.5 rounds to the nearest value.
Pixel ToPixel(const Light& l) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    if (l.a <= 0) {
        return {};
    }
    return {channel(l.r / l.a), channel(l.g / l.a), channel(l.b / l.a), channel(l.a)};
}

// One frame cut down to the pixels it reaches, the same number from each side.
struct Cut {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // rows from the bottom
};

Cut CutDown(const Square& square) {
    const int side = square.side;
    // Clear as stored: its alpha rounds to 0.
    auto clear = [&](int x, int y) { return square.At(x, y).a < 0.5f / 255.0f; };
    auto columnClear = [&](int x) {
        for (int y = 0; y < side; ++y) {
            // A column goes only if its mirror image is clear too. Cutting both sides alike keeps
            // the turning centre in the middle of the frame, so a frame drawn centred on a point
            // does not shift from one turn to another.
            if (!clear(x, y) || !clear(side - 1 - x, y)) {
                return false;
            }
        }
        return true;
    };
    auto rowClear = [&](int y) {
        for (int x = 0; x < side; ++x) {
            if (!clear(x, y) || !clear(x, side - 1 - y)) {
                return false;
            }
        }
        return true;
    };
    int mx = 0;
    // Stops while something is left, even in a wholly clear square: a side of 5 keeps at least 1
    // column and a side of 4 keeps 2.
    while (2 * (mx + 1) < side && columnClear(mx)) {
        ++mx;
    }
    int my = 0;
    while (2 * (my + 1) < side && rowClear(my)) {
        ++my;
    }
    Cut cut{side - 2 * mx, side - 2 * my, {}};
    cut.pixels.reserve(static_cast<std::size_t>(cut.width * cut.height));
    for (int y = my; y < side - my; ++y) {
        for (int x = mx; x < side - mx; ++x) {
            cut.pixels.push_back(ToPixel(square.At(x, y)));
        }
    }
    return cut;
}

// Frames placed on shelves from the bottom, one clear pixel between them.
struct Packed {
    int width = 0;
    int height = 0;
    std::vector<Rect> places;
};

Packed Pack(const std::vector<Cut>& cuts) {
    long long area = 0;
    int widest = 0;
    for (const Cut& c : cuts) {
        area += static_cast<long long>(c.width + 1) * (c.height + 1);
        widest = std::max(widest, c.width);
    }
    Packed packed;
    // A little wider than a square of the total area, and never narrower than the widest frame, so
    // each frame fits on a shelf. Nine 4 x 4 frames count 25 pixels each with their gaps, 225 in
    // all: 15 * 1.1 rounds up to 17.
    packed.width =
        std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.1)));
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const Cut& c : cuts) {
        // The frame does not fit on this shelf, so a new one starts above the tallest frame so
        // far. In a width of 17, 4 x 4 frames go at x = 0, 5 and 10; the fourth would end at 19
        // and moves up to y = 5.
        if (x + c.width > packed.width) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        packed.places.push_back({static_cast<float>(x), static_cast<float>(y),
                                 static_cast<float>(c.width), static_cast<float>(c.height)});
        x += c.width + 1;
        shelf = std::max(shelf, c.height);
    }
    packed.height = y + shelf;
    return packed;
}

std::shared_ptr<ParticleSheet> Make(const Sprite& picture, int largest, float symmetry) {
    // The turns are a whole number that divides the symmetry evenly, so the last one is a step
    // short of the first and no look is made twice. The step is then worked out from that count,
    // not taken from kTurnStep.
    const int turns =
        symmetry <= 0
            ? 1
            : std::max(1, static_cast<int>(std::lround(symmetry / ParticleSheet::kTurnStep)));
    const float step = (symmetry <= 0 ? 0.0f : symmetry / static_cast<float>(turns)) *
                       std::numbers::pi_v<float> / 180.0f;
    const Source source(picture);
    std::vector<Cut> cuts(static_cast<std::size_t>(largest * turns));
    for (int t = 0; t < turns; ++t) {
        const float radians = step * static_cast<float>(t);
        // The source is sampled once per turn; smaller sizes are averaged from this square, not
        // from each other, so blur does not build up.
        const Square big = Turned(source, largest, radians);
        for (int size = largest; size >= 1; --size) {
            const float k = static_cast<float>(size) / static_cast<float>(largest);
            cuts[static_cast<std::size_t>((size - 1) * turns + t)] = CutDown(
                size == largest ? big
                                : Shrunk(big, k, CanvasFor(static_cast<float>(size), radians)));
        }
    }
    // The largest first, so each shelf is about as high as its frames.
    std::vector<std::size_t> order(cuts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Sizes ascend in cuts, so reading it backwards puts the largest first. The order is kept
        // because the frames have to return to their old indices after packing.
        order[i] = order.size() - 1 - i;
    }
    std::vector<Cut> ordered;
    ordered.reserve(cuts.size());
    for (std::size_t i : order) {
        ordered.push_back(std::move(cuts[i]));
    }
    const Packed packed = Pack(ordered);
    std::vector<Pixel> pixels(static_cast<std::size_t>(packed.width * packed.height));
    std::vector<Rect> frames(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const Cut& cut = ordered[i];
        const Rect& at = packed.places[i];
        for (int y = 0; y < cut.height; ++y) {
            std::copy_n(cut.pixels.begin() + static_cast<std::ptrdiff_t>(y * cut.width), cut.width,
                        pixels.begin() + static_cast<std::ptrdiff_t>((static_cast<int>(at.y) + y) *
                                                                         packed.width +
                                                                     static_cast<int>(at.x)));
        }
        // Back to the index by size and turn that Frame computes, whatever the place on the
        // shelves.
        frames[order[i]] = at;
    }
    auto texture = Texture::Make(packed.width, packed.height);
    texture->SetPixels(0, 0, packed.width, packed.height, pixels);
    return std::make_shared<ParticleSheet>(std::move(texture), std::move(frames), largest, turns,
                                           symmetry);
}

} // namespace

// The frames must number largest * turns, ordered by size and then by turn, as Frame indexes them
// without a check.
ParticleSheet::ParticleSheet(std::shared_ptr<engine::Texture> texture, std::vector<Rect> frames,
                             int largest, int turns, float symmetry)
    : m_texture(std::move(texture)), m_frames(std::move(frames)), m_largest(largest),
      m_turns(turns), m_symmetry(symmetry) {}

// Gives null for an empty picture or a largest size below 1. The map holds weak pointers, so a
// sheet lives only as long as its users keep it and is made again on the next request.
std::shared_ptr<const ParticleSheet> ParticleSheet::Of(const Sprite& picture, int largest,
                                                       float symmetry) {
    if (!picture || largest < 1) {
        return nullptr;
    }
    using Key = std::tuple<const engine::Texture*, float, float, float, float, int, float>;
    struct Entry {
        std::weak_ptr<const engine::Texture> texture;
        std::weak_ptr<const ParticleSheet> sheet;
    };
    static std::map<Key, Entry> sheets;
    const Rect r = picture.rect;
    Entry& entry = sheets[{picture.texture.get(), r.x, r.y, r.width, r.height, largest, symmetry}];
    // The key holds a bare address, which a new texture can take over once the old one is gone.
    // Comparing with the locked texture keeps such a newcomer from getting the old picture's
    // sheet.
    if (entry.texture.lock() == picture.texture) {
        if (auto sheet = entry.sheet.lock()) {
            return sheet;
        }
    }
    std::shared_ptr<const ParticleSheet> sheet = Make(picture, largest, symmetry);
    entry = {picture.texture, sheet};
    return sheet;
}

Rect ParticleSheet::Frame(float degrees, float side) const {
    // Sizes past the largest get the largest frame, and the caller has to stretch it.
    const int size = std::clamp(static_cast<int>(std::lround(side)), 1, m_largest);
    int turn = 0;
    // With a single turn the symmetry may be 0, which fmod could not divide by.
    if (m_turns > 1) {
        const float step = m_symmetry / static_cast<float>(m_turns);
        // The second fmod brings negative angles into range: with a symmetry of 90, -30 becomes
        // 60.
        const float within = std::fmod(std::fmod(degrees, m_symmetry) + m_symmetry, m_symmetry);
        // Rounding can reach the full count, which looks like turn 0: with 9 steps of 10 degrees,
        // 86 rounds to 9 and wraps to 0.
        turn = static_cast<int>(std::lround(within / step)) % m_turns;
    }
    return m_frames[static_cast<std::size_t>((size - 1) * m_turns + turn)];
}

} // namespace engine
