// The window is drawn only when the menu changed: a still menu (its faces held) draws once,
// moving faces and a panel fading in draw the frames that change and then stop, and a forced
// redraw draws one frame.

#include "MenuFixture.h"

#include "engine/draw/animator.h"
#include "engine/draw/renderer.h"

namespace {

// Draws each frame the way the window does, into memory.
class DrawWhenChanged : public engine::FrameStage {
public:
    explicit DrawWhenChanged(engine::Renderer& renderer) : m_renderer(renderer) {}
    void Run(engine::World& world, float) override { m_renderer.DrawIfChanged(world); }

private:
    engine::Renderer& m_renderer;
};

class RedrawTest : public MenuTest {
protected:
    RedrawTest() : MenuTest(Content::Cooked) {
        renderer = engine::Renderer::Offscreen(driver->world.ScreenSize());
        stage = std::make_unique<DrawWhenChanged>(*renderer);
    }
    ~RedrawTest() override { driver->world.SetDrawStage(nullptr); }

    void Draw() { driver->world.SetDrawStage(stage.get()); }
    /// Starts a later run's menu, lets every face begin (the longest delay is 6 s) undrawn,
    /// holds the faces still and draws from then on.
    void StartStill() {
        StartLaterRun();
        driver->Seconds(6.5);
        HoldFaces(true);
        Draw();
        driver->Frames(1);
    }
    void HoldFaces(bool held) {
        for (auto* animator : driver->world.FindAllActive<engine::Animator>()) {
            animator->SetSpeed(held ? 0.0F : 1.0F);
        }
    }
    long long Drawn() const { return renderer->FramesDrawn(); }

    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<DrawWhenChanged> stage;
};

TEST_F(RedrawTest, TheFirstFrameDraws) {
    Draw();
    StartLaterRun();
    EXPECT_EQ(Drawn(), 1);
}

TEST_F(RedrawTest, AStillMenuIsDrawnOnceAndThenNotAgain) {
    StartStill();
    EXPECT_EQ(Drawn(), 1);
    driver->Frames(300);
    EXPECT_EQ(Drawn(), 1);
}

TEST_F(RedrawTest, MovingFacesDrawTheFramesTheyChangeAgain) {
    StartStill();
    ASSERT_FALSE(driver->world.FindAllActive<engine::Animator>().empty());
    const long long still = Drawn();
    HoldFaces(false);
    driver->Seconds(2.0);
    EXPECT_GT(Drawn(), still + 2);
    HoldFaces(true);
    driver->Frames(1);
    const long long held = Drawn();
    driver->Frames(120);
    EXPECT_EQ(Drawn(), held);
}

TEST_F(RedrawTest, APanelFadingInDrawsEachFrameOfItsFadeThenStops) {
    StartStill();
    const long long before = Drawn();
    driver->Tap("MainMenu/BtnSettings");
    driver->Frames(10);
    ASSERT_TRUE(Shown("GOSettings"));
    EXPECT_GE(Drawn(), before + 10);
    driver->Seconds(1.5);
    const long long faded = Drawn();
    driver->Frames(120);
    EXPECT_EQ(Drawn(), faded);
    EXPECT_FLOAT_EQ(Alpha("GOSettings"), 1.0F);
}

TEST_F(RedrawTest, AForcedRedrawDrawsOneFrame) {
    StartStill();
    const long long before = Drawn();
    renderer->ForceRedraw();
    driver->Frames(60);
    EXPECT_EQ(Drawn(), before + 1);
}

TEST_F(RedrawTest, AScreenshotOfAStillMenuShowsIt) {
    StartStill();
    const TempFolder folder;
    const auto file = folder.Path() / "still.png";
    ASSERT_TRUE(renderer->SaveScreenshot(driver->world, file));
    EXPECT_GT(std::filesystem::file_size(file), 1000U);
}

} // namespace
