// Sparkles as the renderer gets them: one quad a particle, fading with its life, each a plain
// copy of a frame of the turned picture (neither scaled nor turned on the output) at the screen
// density the store draws for, and stretched only beyond the sheet's largest frame.

#include "engine/draw/draw_command.h"
#include "engine/draw/particle_emitter.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr Vec2 kCanvas{1920, 1080};

// Keeps what the emitter asks to draw.
class Recorder : public DrawContext {
public:
    void DrawQuad(const std::shared_ptr<Texture>& texture, Rect source, const Quad& quad,
                  Color color) override {
        commands.push_back({texture, texture ? texture->Version() : 0, source, quad, color});
    }
    Rect VisibleArea() const override { return {0, 0, kCanvas.x, kCanvas.y}; }

    std::vector<DrawCommand> commands;
};

// A four-pointed star, the picture of the game's sparkle in small.
std::shared_ptr<Texture> Star() {
    auto texture = Texture::Make(32, 32);
    for (int i = 2; i < 30; ++i) {
        for (int w = 14; w < 18; ++w) {
            texture->SetPixel(i, w, {255, 255, 255, 255});
            texture->SetPixel(w, i, {255, 255, 255, 255});
        }
    }
    return texture;
}

class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitter& Emitter(float objectScale) {
        SceneObject& object = world.CreateObject("Sparkle");
        object.SetLocalPosition({600, 400, 0});
        object.SetLocalScale({objectScale, objectScale, 1});
        ParticleEmitterDef def;
        def.sprite = Sprite::Whole(Star(), "star");
        def.burst = 30;
        def.symmetry = 90;
        return object.AddComponent<ParticleEmitter>(def);
    }

    World world;
};

struct DensityCase {
    const char* name;
    float pixels; // screen pixels per canvas pixel
};

constexpr DensityCase kDensities[] = {
    {"the canvas at its size", 1}, {"a small window", 0.667F}, {"a 4K screen", 2}};

TEST_F(ParticleEmitterTest, EachParticleIsAPlainCopyOfAFrameAtTheScreensDensity) {
    for (const DensityCase& c : kDensities) {
        SCOPED_TRACE(c.name);
        world.Resources().SetDrawScale(c.pixels);
        ParticleEmitter& emitter = Emitter(1);
        emitter.Play();
        for (int frame = 0; frame < 20; ++frame) {
            world.Frame(1.0F / 60.0F);
        }
        Recorder recorder;
        emitter.Draw(recorder, 0.5F);
        ASSERT_EQ(recorder.commands.size(), emitter.ParticleCount());
        ASSERT_GT(recorder.commands.size(), 0U);
        const CanvasView view = CanvasView::Fit(kCanvas, kCanvas * c.pixels);
        for (const DrawCommand& command : recorder.commands) {
            const Placement placed = Place(command, view);
            EXPECT_EQ(placed.angle, 0.0);
            EXPECT_FALSE(placed.mirrored);
            EXPECT_EQ(static_cast<int>(placed.target.w), placed.pixels.w) << "not scaled";
            EXPECT_EQ(static_cast<int>(placed.target.h), placed.pixels.h);
            EXPECT_TRUE(placed.clipsExactly);
            EXPECT_GT(command.color.a, 0.0F);
            EXPECT_LT(command.color.a, 0.5F) << "faded with its life and the group's alpha";
        }
        emitter.Object().Destroy();
        world.Frame(1.0F / 60.0F);
    }
}

TEST_F(ParticleEmitterTest, ParticlesLargerThanTheSheetAreStretchedNotCut) {
    world.Resources().SetDrawScale(1);
    ParticleEmitter& emitter = Emitter(3);
    emitter.Play();
    Recorder recorder;
    emitter.Draw(recorder, 1);
    ASSERT_FALSE(recorder.commands.empty());
    for (const DrawCommand& command : recorder.commands) {
        const float width = command.quad[1].x - command.quad[0].x;
        // A new particle is the whole size, three times the emitter's: the star reaches 7/8 of
        // it, three times wider than the sheet's largest frame.
        EXPECT_GT(width, ParticleEmitterDef{}.size * 3 * 0.7F);
        EXPECT_GT(width, command.source.width * 2);
    }
}

} // namespace
} // namespace engine
