#include "../anagram/AnagramFixture.h"
#include "LayoutRules.h"

#include "engine/draw/image.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 4> kPieces{"GOWinningPanel/Confetti", "GOWinningPanel/Rocket",
                                             "GOWinningPanel/Star", "GOWinningPanel/Trophy"};

// Upright boxes that share more than an edge.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

engine::Rect Bounds(const engine::SceneObject& object) {
    return TapRect(object); // the drawn picture's box, whether or not it takes taps
}

std::string Describe(const engine::Rect& r) {
    return " (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

class CelebrationLayout : public AnagramTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    /// Mercury in Italian, "mercurio": the longest name, every column of the rows taken, each
    /// letter spelled and the word spoken, so the slots punch as the celebration starts.
    void SolveTheLongestName() {
        const ScreenShape shape = GetParam();
        driver.world.SetScreenSize({1080 * shape.width / shape.height, 1080});
        ReachAnagram(2, {.language = "italian"});
        ASSERT_EQ(Stage().charGameLetters.size(), 8U);
        for (std::size_t i = 0; i < 8; ++i) {
            Place(i, i);
        }
        for (int frame = 0; frame < 60 * 30 && !driver.Object("GOWinningPanel").ActiveSelf();
             ++frame) {
            driver.Frames(1);
        }
        ASSERT_TRUE(driver.Object("GOWinningPanel").ActiveSelf());
    }

    /// What the celebration must never cover, as drawn this frame.
    std::vector<std::pair<std::string, engine::Rect>> Covered() const {
        std::vector<std::pair<std::string, engine::Rect>> out;
        for (std::size_t i = 0; i < 8; ++i) {
            out.emplace_back("LetterSlot#" + std::to_string(i + 1), Bounds(Slot(i).Object()));
            out.emplace_back("Letter" + std::to_string(i), Bounds(Tile(i).Object()));
        }
        out.emplace_back("the body", Bounds(driver.Object("GOPlanet")));
        out.emplace_back("the face", Bounds(driver.Object("GOPlanet/GOFace/GOEyeL")));
        out.emplace_back("the face", Bounds(driver.Object("GOPlanet/GOFace/GOEyeR")));
        out.emplace_back("GOButtonDone", Bounds(driver.Object("GOButtonDone")));
        out.emplace_back("BtnHome", Bounds(driver.Object("BtnHome")));
        return out;
    }
};

// From the win until every piece has traded places, each piece stays on the canvas and off
// the spelled name, the body with its face, and the Done and home buttons.
TEST_P(CelebrationLayout, NeverCoversTheNameTheBodyOrTheButtons) {
    SolveTheLongestName();
    int covered = 0;
    for (int frame = 0; frame < 60 * 7 && covered < 10; ++frame) {
        const std::string when = " at frame " + std::to_string(frame);
        for (const char* path : kPieces) {
            const engine::Rect piece = Bounds(driver.Object(path));
            ASSERT_GT(piece.width, 0.0F) << path;
            EXPECT_GE(piece.x, kMarginPx) << path << when;
            EXPECT_GE(piece.y, kMarginPx) << path << when;
            EXPECT_LE(piece.x + piece.width, 1920 - kMarginPx) << path << when;
            EXPECT_LE(piece.y + piece.height, 1080 - kMarginPx) << path << when;
            for (const auto& [name, rect] : Covered()) {
                if (Overlap(piece, rect)) {
                    ++covered;
                    ADD_FAILURE() << path << Describe(piece) << " covers " << name << Describe(rect)
                                  << when;
                }
            }
        }
        driver.Frames(1);
    }
    EXPECT_EQ(driver.world.Tweens().Count(), 0U) << "the trading of places is over";
}

INSTANTIATE_TEST_SUITE_P(Game, CelebrationLayout, ::testing::ValuesIn(kScreenShapes),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ':', 'x');
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
