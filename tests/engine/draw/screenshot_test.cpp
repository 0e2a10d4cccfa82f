#include "tests/support/run_helpers.h"

#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <span>

namespace engine {
namespace {

using testing_support::RunScene;
using testing_support::TempFolder;

ImageDef Box(Color color, Vec2 size) {
    ImageDef def;
    def.color = color;
    def.size = size;
    return def;
}

// Red background over the whole window; a green square at the bottom-left; a blue child
// square drawn over the green one; a half-faded white square; a hidden-by-fade square; a
// two-colour texture cut in half with the bottom-left-origin rule.
void PaintedScene(World& world) {
    ImageDef background = Box({1, 0, 0, 1}, {10, 10});
    background.fillsWindow = true;
    world.CreateObject("Background").AddComponent<Image>(background);

    SceneObject& green = world.CreateObject("Green");
    green.SetLocalPosition({100, 100, 0});
    green.AddComponent<Image>(Box({0, 1, 0, 1}, {200, 200}));
    SceneObject& blue = green.CreateChild("Blue");
    blue.SetLocalPosition({50, 50, 0});
    blue.AddComponent<Image>(Box({0, 0, 1, 1}, {50, 50}));

    SceneObject& faded = world.CreateObject("Faded");
    faded.SetLocalPosition({1000, 500, 0});
    faded.AddComponent<FadeGroup>(0.5f);
    faded.CreateChild("White").AddComponent<Image>(Box({1, 1, 1, 1}, {100, 100}));

    SceneObject& gone = world.CreateObject("Gone");
    gone.SetLocalPosition({1500, 500, 0});
    gone.AddComponent<FadeGroup>(0.0f);
    gone.AddComponent<Image>(Box({1, 1, 1, 1}, {100, 100}));

    // Bottom half yellow, top half cyan; the sprite takes only the top half.
    auto texture = Texture::Make(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            texture->SetPixel(x, y, y < 2 ? Pixel{255, 255, 0, 255} : Pixel{0, 255, 255, 255});
        }
    }
    ImageDef cut = Box({1, 1, 1, 1}, {100, 100});
    cut.sprite = Sprite::FromTextureRect(texture, {0, 2, 4, 2});
    SceneObject& top = world.CreateObject("TopHalf");
    top.SetLocalPosition({1700, 900, 0});
    top.AddComponent<Image>(cut);
}

struct Probe {
    const char* what;
    int x; // canvas pixels, y up
    int y;
    Pixel expected;
};

constexpr Probe kProbes[] = {
    {"background", 1900, 1060, {255, 0, 0, 255}},
    {"green square", 30, 30, {0, 255, 0, 255}},
    {"blue child on top", 150, 150, {0, 0, 255, 255}},
    {"half-faded white", 1000, 500, {255, 128, 128, 255}},
    {"alpha 0 not drawn", 1500, 500, {255, 0, 0, 255}},
    {"top half of the texture", 1700, 900, {0, 255, 255, 255}},
};

// Runs a scene for one frame with a screenshot and checks the probes against it.
void ExpectProbes(const SceneBuilder& scene, std::span<const Probe> probes) {
    TempFolder folder;
    RunOptions options;
    options.frames = 1;
    options.screenshot = folder.Path() / "shot.png";
    ASSERT_EQ(RunScene(scene, options).exitCode, 0);
    const auto shot = Texture::LoadFile(*options.screenshot);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1920);
    ASSERT_EQ(shot->Height(), 1080);
    for (const Probe& probe : probes) {
        const Pixel p = shot->GetPixel(probe.x, probe.y);
        EXPECT_NEAR(p.r, probe.expected.r, 2) << probe.what;
        EXPECT_NEAR(p.g, probe.expected.g, 2) << probe.what;
        EXPECT_NEAR(p.b, probe.expected.b, 2) << probe.what;
    }
}

TEST(ScreenshotTest, DrawsTheCanvasInHierarchyOrder) {
    ExpectProbes(PaintedScene, kProbes);
}

// Four colours, one per quarter: bottom-left red, bottom-right green, top-left blue,
// top-right white (y up).
std::shared_ptr<Texture> Quarters() {
    auto texture = Texture::Make(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool right = x >= 32;
            const bool top = y >= 32;
            texture->SetPixel(x, y,
                              top ? (right ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 255, 255})
                                  : (right ? Pixel{0, 255, 0, 255} : Pixel{255, 0, 0, 255}));
        }
    }
    return texture;
}

// A panel-sized picture (software renderers once wrapped these), one turned a quarter, one
// mirrored.
void TexturedScene(World& world) {
    ImageDef def = Box({1, 1, 1, 1}, {1000, 900});
    def.sprite = Sprite::Whole(Quarters());
    SceneObject& large = world.CreateObject("Large");
    large.SetLocalPosition({520, 540, 0});
    large.AddComponent<Image>(def);

    def.size = {300, 300};
    SceneObject& turned = world.CreateObject("Turned");
    turned.SetLocalPosition({1400, 800, 0});
    turned.SetLocalRotation(90); // counterclockwise: bottom-left red goes to bottom-right
    turned.AddComponent<Image>(def);

    SceneObject& mirrored = world.CreateObject("Mirrored");
    mirrored.SetLocalPosition({1400, 300, 0});
    mirrored.SetLocalScale({-1, 1, 1});
    mirrored.AddComponent<Image>(def);
}

constexpr Probe kTextureProbes[] = {
    {"large: bottom-left", 60, 130, {255, 0, 0, 255}},
    {"large: bottom-right", 980, 130, {0, 255, 0, 255}},
    {"large: top-left", 60, 950, {0, 0, 255, 255}},
    {"large: top-right", 980, 950, {255, 255, 255, 255}},
    {"turned: bottom-right is red", 1500, 700, {255, 0, 0, 255}},
    {"turned: top-right is green", 1500, 900, {0, 255, 0, 255}},
    {"mirrored: bottom-left is green", 1300, 200, {0, 255, 0, 255}},
    {"mirrored: top-right is blue", 1500, 400, {0, 0, 255, 255}},
};

TEST(ScreenshotTest, LargeTurnedAndMirroredTexturesLandWhereTheyShould) {
    ExpectProbes(TexturedScene, kTextureProbes);
}

TEST(ScreenshotTest, ScriptCommandWritesAFile) {
    TempFolder folder;
    RunOptions options;
    const auto file = folder.Path() / "from_script.png";
    options.script = folder.Write("s.txt", "frames 1\nscreenshot " + file.string() + "\n");
    ASSERT_EQ(RunScene(PaintedScene, options).exitCode, 0);
    const auto shot = Texture::LoadFile(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetPixel(30, 30), (Pixel{0, 255, 0, 255}));
}

} // namespace
} // namespace engine
