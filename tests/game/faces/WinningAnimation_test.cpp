#include "FaceFixture.h"

#include "game/faces/WinningAnimation.h"

#include "core/SceneServices.h"

#include "engine/scene/tween.h"

#include <array>

namespace {

using Lines = std::vector<std::string>;

constexpr std::array<const char*, 4> kObjects{"GOWinningPanel/Confetti", "GOWinningPanel/Rocket",
                                              "GOWinningPanel/Star", "GOWinningPanel/Trophy"};

// Solves the anagram from inside a frame's steps, as the anagram stage does.
class Solver : public engine::Component {
public:
    void OnStep() override {
        if (!m_sent) {
            m_sent = true;
            EventManager::TriggerEvent("AnagramCompleted");
        }
    }

private:
    bool m_sent = false;
};

class Celebration : public FaceTest {
protected:
    /// A visit up to the solved anagram, the props done by the Done button; the anagram is
    /// solved in the frame this returns after, the first of the celebration.
    void Win() {
        VisitWithFace(6);
        PropPlaced();
        Flow().BtnClickedDone();
        driver.Seconds(3); // the Done button's moves are over
        ASSERT_EQ(driver.world.Tweens().Count(), 0U);
        for (std::size_t i = 0; i < kObjects.size(); ++i) {
            const engine::Vec3 at = driver.Object(kObjects[i]).WorldPosition();
            start[i] = {at.x, at.y};
        }
        mark = journal.size();
        driver.world.CreateObject("Solver").AddComponent<Solver>();
        driver.Frames(1);
        ASSERT_TRUE(driver.Object("GOWinningPanel").ActiveSelf());
    }
    engine::Vec2 At(std::size_t i) const {
        const engine::Vec3 at = driver.Object(kObjects[i]).WorldPosition();
        return {at.x, at.y};
    }
    bool Moved(std::size_t i) const { return At(i).x != start[i].x || At(i).y != start[i].y; }

    std::array<engine::Vec2, 4> start{};
    std::size_t mark = 0;
};

TEST_F(Celebration, FourObjectsTradePlacesInPairsOverFourFrames) {
    Win();
    const auto& anim = *driver.Object("GOWinningPanel").GetComponent<WinningAnimation>();
    EXPECT_EQ(anim.Pos1.x, start[0].x);
    EXPECT_EQ(anim.Pos4.y, start[3].y);
    EXPECT_EQ(anim.GO3.Get(), &driver.Object(kObjects[2]));
    // The frame each object starts moving: the first with the win, then one a frame in the
    // order first, second, fourth, third.
    std::array<int, 4> firstMoved{-1, -1, -1, -1};
    for (int frame = 1; frame <= 6; ++frame) {
        if (frame > 1) {
            driver.Frames(1);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (firstMoved[i] < 0 && Moved(i)) {
                firstMoved[i] = frame;
            }
        }
    }
    EXPECT_EQ(firstMoved, (std::array<int, 4>{1, 2, 4, 3}));
    EXPECT_EQ(driver.world.Tweens().Count(), 4U); // the Done button grows only after 0.3 s
}

TEST_F(Celebration, EachMoveEndsSixPointThreeFiveSecondsAfterItStarts) {
    Win(); // the first frame of the celebration has run
    driver.Seconds(6.3);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Moved(i)) << kObjects[i];
    }
    EXPECT_FALSE(At(0).x == start[1].x && At(0).y == start[1].y); // not there yet, however close
    EXPECT_EQ(driver.world.Tweens().Count(), 4U);
    driver.Frames(2); // 6.35 s of the first move: it has ended, the other three have not
    EXPECT_EQ(At(0).x, start[1].x);
    EXPECT_EQ(At(0).y, start[1].y);
    EXPECT_EQ(driver.world.Tweens().Count(), 3U);
    driver.Frames(3); // one frame each for the other three
    EXPECT_EQ(driver.world.Tweens().Count(), 0U);
    EXPECT_EQ(driver.world.Tweens().Count(), 0U);
    const std::array<std::size_t, 4> goesTo{1, 0, 3, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(At(i).x, start[goesTo[i]].x) << kObjects[i];
        EXPECT_EQ(At(i).y, start[goesTo[i]].y) << kObjects[i];
    }
    driver.Seconds(3);
    EXPECT_EQ(At(0).x, start[1].x); // and there they stay
}

TEST_F(Celebration, FairyDustPlaysOnceWithTheFirstMove) {
    Win();
    EXPECT_EQ(JournalSince(mark).front(), "PlaySound 33 0.3");
    driver.Seconds(7);
    // Shown again, it does not play again.
    driver.Object("GOWinningPanel").SetActive(false);
    driver.Object("GOWinningPanel").SetActive(true);
    driver.Seconds(1);
    const Lines lines = JournalSince(mark);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PlaySound 33 0.3"), 1);
    EXPECT_EQ(driver.world.Tweens().Count(), 0U);
}

// A panel built with fewer objects says so and moves what it has.
TEST(CelebrationPanel, AShortPanelIsLoggedAndMovesWhatItHas) {
    engine::LogCapture log;
    engine::World world;
    SceneServices::AddTo(world);
    engine::SceneObject& panel = world.CreateObject("Panel");
    panel.SetActive(false);
    panel.CreateChild("A").SetLocalPosition({100, 100, 0});
    panel.CreateChild("B").SetLocalPosition({500, 100, 0});
    panel.AddComponent<WinningAnimation>();
    world.Frame(kFrame);
    panel.SetActive(true);
    EXPECT_EQ(log.Count("WinningAnimation on Panel: needs 4 children, has 2"), 1);
    world.Advance(7, kFrame);
    EXPECT_EQ(panel.FindChild("A")->WorldPosition().x, 500);
    EXPECT_EQ(panel.FindChild("B")->WorldPosition().x, 100);
}

} // namespace
