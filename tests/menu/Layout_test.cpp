/*
 * Holds the buttons of the menu and title scenes to the size, margin and spacing rules of
 * LayoutRules.h. The driver starts a scene, and the buttons are then read from its object tree, so
 * those in hidden panels are measured too. One test measures a scene as it starts, one goes on
 * measuring while time passes, and one compares the buttons of a panel in pairs.
 */
#include "LayoutRules.h"
#include "MenuFixture.h"

#include <string>

namespace {

class MenuLayout : public MenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuLayout, EveryControlSuitsSmallHandsAtEveryScreenShape) {
    StartLaterRun();
    driver->Start(GetParam());
    const auto buttons = Buttons(driver->world);
    ASSERT_FALSE(buttons.empty());
    for (const auto& [path, button] : buttons) {
        ExpectFitForSmallHands(path, TapRect(*button));
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuLayout, ::testing::Values("MainMenu", "Main"),
                         [](const auto& info) { return std::string(info.param); });

// The title scene's bodies move: they stay fit for small hands all the way round, over the
// longest lap (Pluto's).
TEST_F(MenuTest, TheTitleScenesBodiesStayFitAsTheyGoRound) {
    StartLaterRun();
    driver->Start("Main");
    for (int step = 0; step < 400; ++step) {
        driver->Seconds(0.5);
        for (const auto& [path, button] : Buttons(driver->world)) {
            ExpectFitForSmallHands(path + " at " + std::to_string(step * 0.5) + " s",
                                   TapRect(*button));
        }
        // A failed EXPECT does not end the loop, so it ends here: a body out of bounds would
        // otherwise be reported again at up to 400 steps.
        if (HasFailure()) {
            break;
        }
    }
}

TEST_F(MenuTest, ControlsOfOnePanelDoNotOverlap) {
    StartLaterRun();
    for (const char* panel :
         {"MainMenu", "GOSettings", "GOLanguage", "GOFirstInfoPanel", "GOParent", "GOGate"}) {
        std::vector<std::pair<std::string, engine::SceneObject*>> buttons;
        engine::SceneObject& root = driver->Object(panel);
        // Looks at direct children alone; a button nested deeper in the panel takes no part in the
        // comparison.
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            if (root.Child(i)->GetComponent<engine::Button>() != nullptr) {
                buttons.emplace_back(root.Child(i)->Name(), root.Child(i));
            }
        }
        for (std::size_t a = 0; a < buttons.size(); ++a) {
            for (std::size_t b = a + 1; b < buttons.size(); ++b) {
                const engine::Rect ra = TapRect(*buttons[a].second);
                const engine::Rect rb = TapRect(*buttons[b].second);
                // One clear axis is enough, and touching edges count as apart: a button spanning x
                // 100 to 150 passes beside one that begins at 150.
                const bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x ||
                                   ra.y + ra.height <= rb.y || rb.y + rb.height <= ra.y;
                EXPECT_TRUE(apart)
                    << panel << ": " << buttons[a].first << " and " << buttons[b].first;
            }
        }
    }
}

} // namespace
