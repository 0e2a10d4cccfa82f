// The window is drawn only when the menu changed: a still menu (its faces held) draws once,
// moving faces and a panel fading in draw the frames that change and then stop, and a forced
// redraw draws one frame. Living faces draw only on the steps of their shared pose clock, and
// only where they changed: the output redrawn in part is, pixel for pixel, the frame drawn
// whole, at the canvas' size and at others.

#include "MenuFixture.h"

#include "engine/draw/animator.h"
#include "engine/draw/renderer.h"

#include <string>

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
    /// Draws into an output of the given size from now on.
    void DrawInto(engine::Vec2 output) {
        driver->world.SetDrawStage(nullptr);
        renderer = engine::Renderer::Offscreen(driver->world.ScreenSize(), output);
        stage = std::make_unique<DrawWhenChanged>(*renderer);
    }
    /// The output pixels that differ from the current frame drawn whole into a fresh output of
    /// the same size, and where the first one is.
    std::string DifferencesFromAWholeRedraw(engine::Vec2 output) const {
        const auto reference = engine::Renderer::Offscreen(driver->world.ScreenSize(), output);
        reference->DrawWorld(driver->world);
        const std::vector<engine::Pixel> whole = reference->ReadOutput();
        const std::vector<engine::Pixel> drawn = renderer->ReadOutput();
        if (whole.size() != drawn.size() || whole.empty()) {
            return "outputs of different sizes";
        }
        std::size_t differ = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != drawn[i] && differ++ == 0) {
                first = i;
            }
        }
        if (differ == 0) {
            return "";
        }
        const auto width = static_cast<std::size_t>(output.x);
        return std::to_string(differ) + " pixels differ, the first at " +
               std::to_string(first % width) + "," + std::to_string(first / width);
    }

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

// The faces' ambient motion poses ten times a second on a clock they share: a menu of living
// faces draws about ten frames a second, not sixty, however their starts are spread.
TEST_F(RedrawTest, LivingFacesDrawOnlyOnTheirSharedSteps) {
    StartLaterRun();
    driver->Seconds(6.5); // every face has begun
    Draw();
    driver->Frames(1);
    const long long begun = Drawn();
    driver->Seconds(3.0);
    EXPECT_GT(Drawn(), begun + 10) << "the faces still move";
    EXPECT_LE(Drawn(), begun + 31);
}

struct OutputCase {
    const char* name;
    engine::Vec2 size;
    bool firstRun; // the first-information panel over the faces
};

// Bands beside the canvas, bands above and below, and the canvas' own size.
constexpr OutputCase kOutputs[] = {
    {"1280x720", {1280, 720}, false},           {"1024x768", {1024, 768}, false},
    {"1920x1080", {1920, 1080}, false},         {"1366x1024", {1366, 1024}, false},
    {"1280x720, first run", {1280, 720}, true}, {"1024x768, first run", {1024, 768}, true},
};

TEST_F(RedrawTest, LivingFacesRedrawOnlyWhereTheyChangedAndGiveTheWholeFrame) {
    for (const OutputCase& output : kOutputs) {
        SCOPED_TRACE(output.name);
        std::filesystem::remove(data.SaveFilePath());
        Restart();
        DrawInto(output.size);
        if (output.firstRun) {
            StartMenu();
        } else {
            StartLaterRun();
        }
        driver->Seconds(6.5); // every face has begun
        ASSERT_EQ(Shown("GOFirstInfoPanel"), output.firstRun);
        Draw();
        for (int check = 0; check < 4; ++check) {
            driver->Frames(37);
            EXPECT_EQ(DifferencesFromAWholeRedraw(output.size), "") << "after check " << check;
        }
        const engine::RedrawCounts counts = renderer->Redraws();
        EXPECT_GT(counts.partial, 5) << "the faces redraw in part";
        const long long outputPixels = static_cast<long long>(output.size.x * output.size.y);
        EXPECT_LT(counts.pixels, outputPixels * (counts.whole + counts.partial) / 2)
            << "less than half the output per frame";
    }
}

TEST_F(RedrawTest, APanelOpeningOverLivingFacesRedrawsToTheWholeFrame) {
    constexpr engine::Vec2 kOutput{1280, 720};
    DrawInto(kOutput);
    StartLaterRun();
    driver->Seconds(6.5);
    Draw();
    driver->Frames(20);
    driver->Tap("MainMenu/BtnSettings");
    for (int frame = 0; frame < 90; frame += 15) {
        driver->Frames(15);
        EXPECT_EQ(DifferencesFromAWholeRedraw(kOutput), "") << "opening, frame " << frame;
    }
    driver->Press("back");
    for (int frame = 0; frame < 90; frame += 15) {
        driver->Frames(15);
        EXPECT_EQ(DifferencesFromAWholeRedraw(kOutput), "") << "closing, frame " << frame;
    }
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
