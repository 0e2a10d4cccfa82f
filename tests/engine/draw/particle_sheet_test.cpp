// The turned and sized frames of a particle's picture: each frame shows the picture at its turn
// and size, centred, with the light of the picture kept; turns repeat with the picture's
// symmetry, sizes are kept within the sheet, and a sheet is made once for all its emitters.

#include "engine/draw/particle_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr int kSide = 64;
// The bar of the picture, in its pixels: 48 wide, 8 high, centred.
constexpr int kBarWidth = 48;
constexpr int kBarHeight = 8;

// An opaque white bar across a clear square: its long axis shows the turn.
Sprite Bar() {
    auto texture = Texture::Make(kSide, kSide);
    for (int y = (kSide - kBarHeight) / 2; y < (kSide + kBarHeight) / 2; ++y) {
        for (int x = (kSide - kBarWidth) / 2; x < (kSide + kBarWidth) / 2; ++x) {
            texture->SetPixel(x, y, {255, 255, 255, 255});
        }
    }
    return Sprite::Whole(texture, "bar");
}

// The light of a frame: its total, where its middle lies from the frame's centre, and the
// direction of its long axis in degrees (from the second moments).
struct Light {
    double total = 0;
    double dx = 0;
    double dy = 0;
    double axis = 0;
};

Light Measure(const ParticleSheet& sheet, Rect frame) {
    const int w = static_cast<int>(frame.width);
    const int h = static_cast<int>(frame.height);
    const std::vector<Pixel> pixels =
        sheet.Picture()->GetPixels(static_cast<int>(frame.x), static_cast<int>(frame.y), w, h);
    Light l;
    double sx = 0;
    double sy = 0;
    double sxx = 0;
    double syy = 0;
    double sxy = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double a = pixels[static_cast<std::size_t>(y * w + x)].a / 255.0;
            const double px = x + 0.5 - w / 2.0;
            const double py = y + 0.5 - h / 2.0;
            l.total += a;
            sx += a * px;
            sy += a * py;
            sxx += a * px * px;
            syy += a * py * py;
            sxy += a * px * py;
        }
    }
    l.dx = sx / l.total;
    l.dy = sy / l.total;
    const double mxx = sxx / l.total - l.dx * l.dx;
    const double myy = syy / l.total - l.dy * l.dy;
    const double mxy = sxy / l.total - l.dx * l.dy;
    l.axis = 0.5 * std::atan2(2 * mxy, mxx - myy) * 180 / std::numbers::pi;
    return l;
}

// Degrees between two directions of an axis (which looks the same turned half a turn).
double AxisGap(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 180.0);
    return std::min(d, 180.0 - d);
}

struct FrameCase {
    float degrees;
    float side;
};

constexpr FrameCase kFrames[] = {{0, 36},   {30, 36},  {45, 20},    {100, 30},
                                 {-60, 24}, {172, 16}, {263.4F, 33}};

TEST(ParticleSheetTest, EachFrameShowsThePictureAtItsTurnAndSize) {
    const auto sheet = ParticleSheet::Of(Bar(), 36, 360);
    ASSERT_NE(sheet, nullptr);
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, " << c.side << " pixels");
        const Light l = Measure(*sheet, sheet->Frame(c.degrees, c.side));
        const double bar = static_cast<double>(kBarWidth * kBarHeight) / (kSide * kSide);
        EXPECT_NEAR(l.total, bar * c.side * c.side, 0.04 * bar * c.side * c.side);
        EXPECT_LT(std::hypot(l.dx, l.dy), 0.6) << "centred";
        EXPECT_LT(AxisGap(l.axis, c.degrees), ParticleSheet::kTurnStep / 2 + 1.5);
    }
}

TEST(ParticleSheetTest, TurnsRepeatWithThePicturesSymmetryAndSizesStayWithinTheSheet) {
    const auto star = ParticleSheet::Of(Bar(), 20, 90);
    EXPECT_EQ(star->Turns(), 12);
    for (float degrees : {0.0F, 17.0F, 44.0F, 89.0F}) {
        EXPECT_EQ(star->Frame(degrees, 12), star->Frame(degrees + 90, 12));
        EXPECT_EQ(star->Frame(degrees, 12), star->Frame(degrees - 270, 12));
    }
    EXPECT_EQ(star->Frame(10, 0.2F), star->Frame(10, 1)) << "no frame is smaller than a pixel";
    EXPECT_EQ(star->Frame(10, 500), star->Frame(10, 20)) << "none larger than the largest";
    EXPECT_EQ(ParticleSheet::Of(Bar(), 20, 0)->Turns(), 1) << "a round picture is never turned";
}

TEST(ParticleSheetTest, IsMadeOnceForEveryEmitterOfThePicture) {
    const Sprite bar = Bar();
    const auto first = ParticleSheet::Of(bar, 24, 90);
    EXPECT_EQ(ParticleSheet::Of(bar, 24, 90), first);
    EXPECT_NE(ParticleSheet::Of(bar, 48, 90), first) << "another size is another sheet";
    EXPECT_EQ(ParticleSheet::Of(Sprite{}, 24, 90), nullptr);
}

} // namespace
} // namespace engine
