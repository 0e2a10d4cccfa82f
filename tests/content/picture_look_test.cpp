// How the cooked pictures look on the game's dark sky: every prop's silhouette stands out
// against the background and nothing of it is cut off at the picture's edge; every slot outline
// is one clean shape; and Mercury does not look like the Moon.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kRoot{LO_CONTENT_DIR};
constexpr int kProps = 20;
constexpr double kLeastContrast = 3.0;   // WCAG's ratio for graphics that must be seen
constexpr double kLeastEdgeShare = 0.97; // of a prop's edge pixels that reach it
constexpr int kOpaque = 200;             // alpha from which a pixel counts as drawn
// A border pixel of alpha 15 still passes as empty, while 16 counts as touching.
constexpr int kClearAtBorder = 16;       // alpha below which a border pixel counts as empty
constexpr int kSlotVisible = 64;

// Channels run from 0 to 1 and the colour is not premultiplied by alpha. The default has alpha 0,
// which Sky and Mean also return when they have no colour to give.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// Owns one decoded picture. Callers must check Loaded first, because the other methods read the
// surface without a null test.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded != nullptr) {
            // RGBA32 puts the bytes in the order red, green, blue, alpha on any byte order, which
            // At relies on.
            m_surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
    }
    bool Loaded() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    Rgba At(int x, int y) const {
        // The pitch is the length of a row in bytes and can be more than four times the width, so
        // rows are stepped by pitch.
        const auto* row = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch;
        const Uint8* p = row + 4 * x;
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
    }
    // Rounding brings back the stored byte. Plain truncation could turn 200 into 199 after the
    // division and multiplication by 255, and so miss kOpaque.
    int Alpha(int x, int y) const { return static_cast<int>(std::lround(At(x, y).a * 255)); }
    // Weights each colour by its alpha, so clear pixels do not pull the average towards black: one
    // opaque pixel with red 1 beside one clear pixel gives red 1, not 0.5. The rectangle must lie
    // inside the picture, since At does not check its coordinates.
    Rgba Mean(int x0, int y0, int w, int h) const {
        Rgba sum;
        double weight = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const Rgba c = At(x, y);
                sum.r += c.r * c.a;
                sum.g += c.g * c.a;
                sum.b += c.b * c.a;
                weight += c.a;
            }
        }
        return weight > 0 ? Rgba{sum.r / weight, sum.g / weight, sum.b / weight, 1} : Rgba{};
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> m_surface;
};

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgba& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(const Rgba& a, const Rgba& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The order of the two colours does not matter. Equal colours give 1, and white on black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Blends a colour over one taken as opaque: white at alpha 0.8 over black gives 0.8 in each
// channel.
Rgba Over(const Rgba& top, const Rgba& below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

std::string PropPath(int number) {
    return "Items/imgitem" + std::to_string(number) + ".png";
}

// The game background's own colour, averaged over the whole sky.
Rgba Sky() {
    const Picture sky(kRoot / "Backgrounds/game.png");
    return sky.Loaded() ? sky.Mean(0, 0, sky.Width(), sky.Height()) : Rgba{};
}

bool IsEdge(const Picture& p, int x, int y) {
    if (p.Alpha(x, y) < kOpaque) {
        return false;
    }
    constexpr std::array<std::array<int, 2>, 4> kSides = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    return std::any_of(kSides.begin(), kSides.end(), [&](const auto& d) {
        const int nx = x + d[0], ny = y + d[1];
        // A side outside the picture counts as not drawn, so a drawn pixel on the border is an
        // edge too. The bounds are tested first because Alpha reads memory unchecked.
        return nx < 0 || ny < 0 || nx >= p.Width() || ny >= p.Height() || p.Alpha(nx, ny) < kOpaque;
    });
}

// Pieces of visible pixels, eight-connected.
int Regions(const Picture& p) {
    // A flood fill with its own stack, so a large shape cannot exhaust the call stack.
    std::vector<char> seen(static_cast<std::size_t>(p.Width() * p.Height()), 0);
    int regions = 0;
    std::vector<std::array<int, 2>> stack;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            if (seen[y * p.Width() + x] || p.Alpha(x, y) < kSlotVisible) {
                continue;
            }
            // A visible pixel that no earlier fill reached must belong to a new piece.
            ++regions;
            stack.push_back({x, y});
            seen[y * p.Width() + x] = 1;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= p.Width() || ny >= p.Height() ||
                            seen[ny * p.Width() + nx] || p.Alpha(nx, ny) < kSlotVisible) {
                            continue;
                        }
                        // Marked when pushed rather than when popped, so no pixel enters the stack
                        // twice.
                        seen[ny * p.Width() + nx] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
    }
    return regions;
}

} // namespace

TEST(PictureLook, EveryPropsSilhouetteStandsOutAgainstTheGameSky) {
    const Rgba sky = Sky();
    ASSERT_GT(sky.a, 0) << "no Backgrounds/game.png";
    for (int number = 1; number <= kProps; ++number) {
        const Picture prop(kRoot / PropPath(number));
        ASSERT_TRUE(prop.Loaded()) << PropPath(number);
        int edges = 0, clear = 0;
        for (int y = 0; y < prop.Height(); ++y) {
            for (int x = 0; x < prop.Width(); ++x) {
                if (IsEdge(prop, x, y)) {
                    ++edges;
                    // An edge pixel may have any alpha from 200 up, so it is blended over the sky
                    // before its contrast is taken, as it would appear on screen.
                    clear += Contrast(Over(prop.At(x, y), sky), sky) >= kLeastContrast ? 1 : 0;
                }
            }
        }
        ASSERT_GT(edges, 0) << PropPath(number);
        // With 100 edge pixels, 97 that reach the contrast are enough and 96 are not.
        EXPECT_GE(static_cast<double>(clear) / edges, kLeastEdgeShare) << PropPath(number);
    }
}

TEST(PictureLook, NoPropIsCutOffAtThePicturesEdge) {
    for (int number = 1; number <= kProps; ++number) {
        const Picture prop(kRoot / PropPath(number));
        ASSERT_TRUE(prop.Loaded()) << PropPath(number);
        int touching = 0;
        // The corners are counted in both loops, which does no harm because the expected total is
        // zero.
        for (int i = 0; i < prop.Width(); ++i) {
            touching += prop.Alpha(i, 0) >= kClearAtBorder;
            touching += prop.Alpha(i, prop.Height() - 1) >= kClearAtBorder;
        }
        for (int i = 0; i < prop.Height(); ++i) {
            touching += prop.Alpha(0, i) >= kClearAtBorder;
            touching += prop.Alpha(prop.Width() - 1, i) >= kClearAtBorder;
        }
        EXPECT_EQ(touching, 0) << PropPath(number) << " reaches its border";
    }
}

TEST(PictureLook, EverySlotOutlineIsOneShapeWithoutStrayDots) {
    int slots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kRoot / "Pieces")) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with("slot_")) {
            // The same folder holds ready-made pieces and the sun's slots, whose names start
            // differently.
            continue;
        }
        ++slots;
        const Picture slot(entry.path());
        ASSERT_TRUE(slot.Loaded()) << name;
        EXPECT_EQ(Regions(slot), 1) << name;
    }
    // Without this, a folder with no slot pictures would pass the test.
    EXPECT_GT(slots, 0);
}

TEST(PictureLook, MercuryIsDarkerAndBrownerThanTheMoon) {
    const Picture mercuryPicture(kRoot / "Planets/planets2048/mercury.png");
    const Picture moonPicture(kRoot / "Planets/planets2048/moon.png");
    ASSERT_TRUE(mercuryPicture.Loaded());
    ASSERT_TRUE(moonPicture.Loaded());
    // The fixed area means both pictures must be at least 512 pixels each way.
    const Rgba mercury = mercuryPicture.Mean(0, 0, 512, 512);
    const Rgba moon = moonPicture.Mean(0, 0, 512, 512);
    EXPECT_GT(Contrast(mercury, moon), 1.8);
    EXPECT_GT(mercury.r - mercury.b, 0.06) << "Mercury is not brownish";
    // Contrast is the same in either order, so this line settles which of the two is the darker.
    EXPECT_LT(Luminance(mercury), Luminance(moon));
}
