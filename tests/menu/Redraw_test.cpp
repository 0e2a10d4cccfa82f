// The window is drawn only when the menu changed: a still menu (its faces held) draws once,
// moving faces and a panel fading in draw the frames that change and then stop, and a forced
// redraw draws one frame. Living faces draw only on the steps of their shared pose clock, and
// only where they changed: the output redrawn in part is, pixel for pixel, the frame drawn
// whole, at the canvas' size and at others, in memory and in a window, in software and with OpenGL.

#include "MenuFixture.h"

#include "tests/support/RendererOutput.h"

#include "engine/draw/animator.h"
#include "engine/draw/renderer.h"

#include <string>

namespace {

using testing_support::Drawing;
using testing_support::RendererOutput;

// Draws each frame the way the window does, into memory or the window.
class DrawWhenChanged : public engine::FrameStage {
public:
    explicit DrawWhenChanged(RendererOutput& output) : m_output(output) {}
    void Run(engine::World& world, float) override { m_output.DrawFrame(world); }

private:
    RendererOutput& m_output;
};

class RedrawTest : public MenuTest {
protected:
    RedrawTest() : MenuTest(Content::Cooked) {
        std::string unused;
        DrawInto(Drawing::InMemory, driver->world.ScreenSize(), unused);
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
    /// Draws into an output of the given size, the way drawing says, from now on; false and why
    /// when there is no such output here.
    bool DrawInto(Drawing drawing, engine::Vec2 size, std::string& whyNot) {
        driver->world.SetDrawStage(nullptr);
        stage.reset();
        renderer = nullptr;
        drawn.reset();
        this->drawing = drawing;
        drawn = testing_support::MakeOutput(drawing, driver->world.ScreenSize(), size, whyNot);
        reference = testing_support::MakeOutput(drawing, driver->world.ScreenSize(), size, whyNot);
        if (!drawn || !reference) {
            return false;
        }
        renderer = drawn->renderer.get();
        stage = std::make_unique<DrawWhenChanged>(*drawn);
        return true;
    }
    /// The output pixels that differ from the current frame drawn whole into another output of
    /// the same kind and size, and where the first one is. The software renderer's whole frame
    /// is the world drawn afresh, quad by quad; OpenGL's comes through the renderer's own whole
    /// redraw, whose background layer is stretched as the software renderer stretches it,
    /// where OpenGL drawing the world afresh (as screenshots do) scales the picture itself.
    std::string DifferencesFromAWholeRedraw(engine::Vec2 size) const {
        if (drawing == Drawing::GlAsTheDriverKeepsIt || drawing == Drawing::GlInATexture) {
            reference->renderer->ForceRedraw();
            reference->DrawFrame(driver->world);
        } else {
            reference->renderer->DrawWorld(driver->world);
        }
        const std::vector<engine::Pixel> whole = reference->renderer->ReadOutput();
        const std::vector<engine::Pixel> shown = renderer->ReadOutput();
        if (whole.size() != shown.size() || whole.empty()) {
            return "outputs of different sizes";
        }
        std::size_t differ = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != shown[i] && differ++ == 0) {
                first = i;
            }
        }
        if (differ == 0) {
            return "";
        }
        const auto width = static_cast<std::size_t>(size.x);
        return std::to_string(differ) + " pixels differ, the first at " +
               std::to_string(first % width) + "," + std::to_string(first / width);
    }

    Drawing drawing = Drawing::InMemory;
    std::unique_ptr<RendererOutput> drawn;
    std::unique_ptr<RendererOutput> reference;
    engine::Renderer* renderer = nullptr;
    std::unique_ptr<DrawWhenChanged> stage;
};

class RedrawOutputTest : public RedrawTest, public ::testing::WithParamInterface<Drawing> {};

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

TEST_P(RedrawOutputTest, LivingFacesRedrawOnlyWhereTheyChangedAndGiveTheWholeFrame) {
    for (const OutputCase& output : kOutputs) {
        SCOPED_TRACE(output.name);
        std::filesystem::remove(data.SaveFilePath());
        Restart();
        std::string whyNot;
        if (!DrawInto(GetParam(), output.size, whyNot)) {
            GTEST_SKIP() << whyNot;
        }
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

TEST_P(RedrawOutputTest, APanelOpeningOverLivingFacesRedrawsToTheWholeFrame) {
    constexpr engine::Vec2 kOutput{1280, 720};
    std::string whyNot;
    if (!DrawInto(GetParam(), kOutput, whyNot)) {
        GTEST_SKIP() << whyNot;
    }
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

INSTANTIATE_TEST_SUITE_P(Drawings, RedrawOutputTest,
                         ::testing::Values(Drawing::InMemory, Drawing::GlAsTheDriverKeepsIt,
                                           Drawing::GlInATexture, Drawing::SoftwareWindow),
                         testing_support::DrawingName);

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
