// The menu on a high-density screen: its bodies come from the double-size atlas, and the menu
// is laid out and drawn as on a normal screen.

#include "MenuFixture.h"

#include "engine/draw/animator.h"
#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"

#include <cstdlib>
#include <map>

namespace {

// Where each body picture is drawn, and from which rectangle of which atlas.
struct BodyDrawing {
    engine::Rect source;
    engine::Vec2 position;
    int atlasWidth = 0;
    int atlasHeight = 0;
    int density = 0;
    friend bool operator==(const BodyDrawing&, const BodyDrawing&) = default;
};

class DensityTest : public MenuTest {
protected:
    DensityTest() : MenuTest(Content::Cooked) {}

    /// Starts the menu with pictures chosen for the draw scale and holds its faces still.
    void StartAt(float drawScale) {
        Restart();
        driver->world.Resources().SetDrawScale(drawScale);
        StartLaterRun();
        for (auto* animator : driver->world.FindAllActive<engine::Animator>()) {
            animator->SetSpeed(0.0F);
        }
    }

    /// The body sprites drawn, by sprite name.
    std::map<std::string, BodyDrawing> Bodies() const {
        std::map<std::string, BodyDrawing> bodies;
        for (const engine::Image* image : driver->world.FindAllActive<engine::Image>()) {
            const engine::Sprite& sprite = image->GetSprite();
            if (!sprite || sprite.rect.width != 256 || sprite.texture->Width() != 1024) {
                continue;
            }
            const engine::Vec3 at = image->Object().WorldPosition();
            bodies[sprite.name] = {sprite.rect,
                                   {at.x, at.y},
                                   sprite.texture->Width(),
                                   sprite.texture->Height(),
                                   sprite.texture->Density()};
        }
        return bodies;
    }

    std::shared_ptr<engine::Texture> Screenshot(const std::string& name) {
        const auto renderer = engine::Renderer::Offscreen(driver->world.ScreenSize());
        const auto file = shots.Path() / name;
        EXPECT_TRUE(renderer->SaveScreenshot(driver->world, file));
        return engine::Texture::LoadFile(file);
    }

    TempFolder shots;
};

TEST_F(DensityTest, AtTwiceTheDensityTheBodiesComeFromTheDoubleAtlasInTheSamePlaces) {
    StartAt(1.0F);
    const auto normal = Bodies();
    StartAt(2.0F);
    const auto dense = Bodies();
    ASSERT_EQ(normal.size(), 12U);
    ASSERT_EQ(dense.size(), 12U);
    for (const auto& [name, drawing] : normal) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(dense.contains(name));
        EXPECT_EQ(drawing.density, 1);
        BodyDrawing expected = drawing;
        expected.density = 2;
        EXPECT_EQ(dense.at(name), expected) << "same atlas size, rectangle and place";
    }
}

// Drawn on the same canvas, the double atlas shrunk shows what the normal one shows: no pixel
// far off, and the two pictures close on average (only the filtering of edges differs).
TEST_F(DensityTest, TheMenuDrawnFromTheDoubleAtlasLooksTheSame) {
    StartAt(1.0F);
    const auto normal = Screenshot("normal.png");
    StartAt(2.0F);
    const auto dense = Screenshot("dense.png");
    ASSERT_TRUE(normal && dense);
    ASSERT_EQ(normal->Width(), dense->Width());
    ASSERT_EQ(normal->Height(), dense->Height());
    const auto a = normal->GetPixels(0, 0, normal->Width(), normal->Height());
    const auto b = dense->GetPixels(0, 0, dense->Width(), dense->Height());
    long long total = 0;
    long long far = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d =
            std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
        total += d;
        far += d > 96 ? 1 : 0;
    }
    const double mean = static_cast<double>(total) / static_cast<double>(a.size() * 3);
    EXPECT_LT(mean, 0.6) << "mean difference per channel";
    EXPECT_LT(static_cast<double>(far) / static_cast<double>(a.size()), 0.0005)
        << far << " pixels far off";
}

} // namespace
