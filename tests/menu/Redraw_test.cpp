// The window is drawn only when the menu changed: a still menu draws once, a panel fading in
// draws every frame of its fade and then stops, and a forced redraw draws one frame.

#include "MenuFixture.h"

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
        driver->world.SetDrawStage(stage.get());
    }
    ~RedrawTest() override { driver->world.SetDrawStage(nullptr); }

    /// Starts a later run's menu and lets its opening settle.
    void StartStill() {
        StartLaterRun();
        driver->Seconds(3.0);
    }
    long long Drawn() const { return renderer->FramesDrawn(); }

    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<DrawWhenChanged> stage;
};

TEST_F(RedrawTest, AStillMenuIsDrawnOnceAndThenNotAgain) {
    StartLaterRun();
    EXPECT_GE(Drawn(), 1);
    driver->Seconds(3.0);
    const long long settled = Drawn();
    driver->Frames(300);
    EXPECT_EQ(Drawn(), settled);
}

TEST_F(RedrawTest, APanelFadingInDrawsEachFrameOfItsFadeThenStops) {
    StartStill();
    const long long before = Drawn();
    driver->Tap("MainMenu/BtnSettings");
    driver->Frames(10);
    ASSERT_TRUE(Shown("GOSettings"));
    EXPECT_GE(Drawn(), before + 10);
    driver->Seconds(3.0);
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
