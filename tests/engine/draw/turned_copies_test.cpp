// Turned and mirrored pictures in the software renderer: a picture turned a quarter or mirrored
// at its own size shows exactly the pixels of the same picture turned or mirrored beforehand and
// drawn straight, so the turn goes the right way, lands in place and loses no pixel.

#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace engine {
namespace {

constexpr int kSide = 16;
constexpr Vec2 kCanvas{200, 200};

// Opaque pixels that all differ from their neighbours.
Pixel NoiseAt(int x, int y) {
    const auto seed = static_cast<std::uint32_t>(x * 7919 + y * 104729 + 17) * 2654435761U;
    return {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
            static_cast<std::uint8_t>(seed >> 8), 255};
}

// The noise picture with each pixel taken from where `from` says.
std::shared_ptr<Texture> Picture(const std::function<Pixel(int, int)>& from) {
    auto texture = Texture::Make(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            texture->SetPixel(x, y, from(x, y));
        }
    }
    return texture;
}

// The output of a world showing one picture at its size, centred on whole pixels.
std::vector<Pixel> Drawn(std::shared_ptr<Texture> texture, float degrees, Vec3 scale) {
    World world;
    world.SetScreenSize(kCanvas);
    SceneObject& object = world.CreateObject("Picture");
    object.SetLocalPosition({100, 100, 0});
    object.SetLocalRotation(degrees);
    object.SetLocalScale(scale);
    ImageDef def;
    def.sprite = Sprite::Whole(std::move(texture));
    def.size = {kSide, kSide};
    object.AddComponent<Image>(def);
    const auto renderer = Renderer::Offscreen(kCanvas);
    renderer->DrawWorld(world);
    return renderer->ReadOutput();
}

// The largest difference of a channel between two outputs.
int LargestDifference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    int largest = a.size() == b.size() ? 0 : 256;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        largest = std::max({largest, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                            std::abs(a[i].b - b[i].b)});
    }
    return largest;
}

struct TurnCase {
    const char* name;
    float degrees;
    Vec3 scale;
    // Where each pixel of the picture drawn straight comes from in the noise.
    std::function<Pixel(int, int)> from;
};

TEST(TurnedCopiesTest, ATurnedOrMirroredPictureShowsThePictureTurnedOrMirrored) {
    const int last = kSide - 1;
    const TurnCase cases[] = {
        {"a quarter turn anticlockwise",
         90,
         {1, 1, 1},
         [last](int x, int y) { return NoiseAt(y, last - x); }},
        {"a half turn",
         180,
         {1, 1, 1},
         [last](int x, int y) { return NoiseAt(last - x, last - y); }},
        {"mirrored left to right",
         0,
         {-1, 1, 1},
         [last](int x, int y) { return NoiseAt(last - x, y); }},
        {"mirrored and a quarter turn",
         90,
         {-1, 1, 1},
         [last](int x, int y) { return NoiseAt(last - y, last - x); }},
    };
    const auto noise = Picture(NoiseAt);
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Pixel> turned = Drawn(noise, c.degrees, c.scale);
        const std::vector<Pixel> straight = Drawn(Picture(c.from), 0, {1, 1, 1});
        EXPECT_LE(LargestDifference(turned, straight), 2);
    }
}

} // namespace
} // namespace engine
