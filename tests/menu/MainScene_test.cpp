#include "LayoutRules.h"
#include "MenuFixture.h"

#include "engine/draw/text_label.h"
#include "engine/draw/texture.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// By body number - 1.
constexpr std::array<const char*, 12> kBodies{"Sun",     "Mercury", "Venus",  "Earth",
                                              "Mars",    "Jupiter", "Saturn", "Uranus",
                                              "Neptune", "Pluto",   "Moon",   "Comet"};

/// A small child's tap: the finger rests on the screen for a third of a second.
constexpr int kChildTapFrames = 20;

bool Contains(const engine::Rect& r, engine::Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class TitleBodies : public MenuTest {
protected:
    TitleBodies() : MenuTest(Content::Cooked) {}

    void Open(const char* language = "english", bool capitals = true) {
        StartTitleScene(language, capitals);
    }
    engine::SceneObject& Body(std::size_t i) const {
        return driver->Object(std::string("Main/") + kBodies[i]);
    }
    /// Where the name's text is drawn: its rasterised lines, centred in the label.
    engine::Rect NameRect(std::size_t i) const {
        auto* label = Body(i).FindChild("Name")->GetComponent<engine::TextLabel>();
        const auto texture = label->Rendered();
        const engine::Vec2 c = label->WorldCentre();
        const float w = texture ? static_cast<float>(texture->Width()) : 0;
        const float h = texture ? static_cast<float>(texture->Height()) : 0;
        return {c.x - w / 2, c.y - h / 2, w, h};
    }
    /// Every body, every name and the scene's other controls, with their drawn rectangles.
    std::vector<std::pair<std::string, engine::Rect>> Drawn() const {
        std::vector<std::pair<std::string, engine::Rect>> out;
        for (std::size_t i = 0; i < kBodies.size(); ++i) {
            out.emplace_back(kBodies[i], TapRect(Body(i)));
            out.emplace_back(std::string(kBodies[i]) + "'s name", NameRect(i));
        }
        out.emplace_back("BtnHome", TapRect(driver->Object("Main/BtnHome")));
        out.emplace_back(
            "Title", DrawnRect(*driver->Object("Main/Title").GetComponent<engine::TextLabel>()));
        return out;
    }
};

// Each body with its name under it, apart from every other body, name and control, in every
// language and both cases, from the first frame.
TEST_F(TitleBodies, StartApartFromEachOtherAndFromTheirNames) {
    for (const char* language : {"english", "italian", "spanish", "german", "french", "japanese"}) {
        for (const bool capitals : {true, false}) {
            Restart();
            Open(language, capitals);
            const auto drawn = Drawn();
            for (std::size_t a = 0; a < drawn.size(); ++a) {
                for (std::size_t b = a + 1; b < drawn.size(); ++b) {
                    const bool ownName = drawn[b].first == drawn[a].first + "'s name";
                    EXPECT_TRUE(ownName || !Overlap(drawn[a].second, drawn[b].second))
                        << drawn[a].first << " and " << drawn[b].first << " in " << language
                        << (capitals ? " capitals" : " small letters");
                }
            }
        }
    }
}

// The tap area is the body's own rectangle wherever it goes, at least as large as its picture,
// and a child's slow tap on a body opens it even when the body slides on from under the
// finger before the finger lifts: Mercury goes a third of its width in a third of a second.
TEST_F(TitleBodies, AChildsTapOnAMovingBodyOpensIt) {
    int tried = 0;
    for (const double at : {0.0, 0.4, 1.1, 2.3, 3.7}) {
        for (std::size_t i = 0; i < kBodies.size(); ++i) {
            Restart();
            Open();
            driver->Seconds(at);
            engine::SceneObject& body = Body(i);
            // Every part of the picture takes the tap, up to its edges, but where another body
            // lies over it.
            const engine::Vec2 centre = engine::DrawnCentre(body);
            const engine::Rect picture = DrawnRect(*body.GetComponent<engine::Image>());
            for (const engine::Vec2 towards : {engine::Vec2{1, 0}, engine::Vec2{-1, 0},
                                               engine::Vec2{0, 1}, engine::Vec2{0, -1}}) {
                const engine::Vec2 edge{centre.x + towards.x * picture.width * 0.48F,
                                        centre.y + towards.y * picture.height * 0.48F};
                engine::SceneObject* hit = engine::HitTest(driver->world, edge);
                ASSERT_NE(hit, nullptr) << kBodies[i] << " at " << at;
                engine::SceneObject* target = engine::PointerTarget(*hit);
                const bool covered = target != &body &&
                                     target->SiblingIndex() > body.SiblingIndex() &&
                                     Contains(TapRect(*target), edge);
                EXPECT_TRUE(target == &body || covered)
                    << kBodies[i] << " at " << at << " s: " << target->Name();
            }
            const engine::Vec2 finger = engine::DrawnCentre(body);
            // Where another body lies over this one the child sees and taps that one.
            if (engine::PointerTarget(*engine::HitTest(driver->world, finger)) != &body) {
                continue;
            }
            const engine::Vec2 before = body.WorldPosition().XY();
            driver->pointer.Queue(engine::PointerAction::Down, finger);
            driver->Frames(kChildTapFrames);
            const engine::Vec2 after = body.WorldPosition().XY();
            driver->pointer.Queue(engine::PointerAction::Up, finger);
            driver->Frames(1);
            ++tried;
            EXPECT_EQ(driver->world.SceneName(), "Game")
                << kBodies[i] << " at " << at << " s, moved "
                << std::hypot(after.x - before.x, after.y - before.y);
            EXPECT_EQ(data.Saved().intLevels, static_cast<int>(i) + 1)
                << kBodies[i] << " at " << at;
        }
    }
    EXPECT_GT(tried, 50);
}

// A finger that slides away from a body before it lifts still changes its mind: no visit.
TEST_F(TitleBodies, AFingerSlidAwayOpensNothing) {
    Open();
    const engine::Vec2 finger = engine::DrawnCentre(Body(8)); // Pluto, the slowest
    driver->pointer.Queue(engine::PointerAction::Down, finger);
    driver->Frames(1);
    driver->pointer.Queue(engine::PointerAction::Move, finger + engine::Vec2{0, -200});
    driver->Frames(1);
    driver->pointer.Queue(engine::PointerAction::Up, finger + engine::Vec2{0, -200});
    driver->Frames(2);
    EXPECT_EQ(driver->world.SceneName(), "Main");
}

} // namespace
