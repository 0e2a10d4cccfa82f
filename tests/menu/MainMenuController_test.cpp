/*
 * Drives the menu with taps, back presses and direct calls of its handlers, then reads the outcome
 * from panel visibility and alpha, the controller's public fields, the saved record, the current
 * scene and the trace lines. A test begins with StartMenu when the saved record matters, or with
 * StartLaterRun for a menu already past its first run. The fade handles, the quit count and the
 * gate's digits and progress are state of the controller, which tests read or preset between
 * steps. Table-driven suites cover the back key, the gate, the paths to the links and the choice
 * of a body.
 */
#include "LayoutRules.h"
#include "MenuFixture.h"

#include "menu/Orbit.h"

#include "engine/scene/random.h"
#include "engine/scene/trace.h"
#include "tests/support/NamedCases.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using test_support::PrintTo;

// --- first and second start ------------------------------------------------------------------

TEST_F(MenuTest, FirstStartWritesTheDefaultsAndCountsTheInformationPanel) {
    StartMenu();
    const gameDataSerialize saved = data.Saved();
    gameDataSerialize expected = gameDataSerialize::FirstRunDefaults();
    // The first start leaves 2 here; the rest of the record must equal the defaults field for
    // field.
    expected.intCategory = 2;
    EXPECT_EQ(saved, expected);
}

TEST_F(MenuTest, FirstStartFadesTheInformationPanelInFromHalfASecond) {
    StartMenu();
    EXPECT_FALSE(Shown("GOFirstInfoPanel"));
    // The checks close in on the fade from both sides: nothing at 0.45 s, partly faded at 0.55 s,
    // and full by 0.95 s.
    driver->Seconds(0.45);
    EXPECT_FALSE(Shown("GOFirstInfoPanel"));
    driver->Seconds(0.1);
    EXPECT_TRUE(Shown("GOFirstInfoPanel"));
    EXPECT_GT(Alpha("GOFirstInfoPanel"), 0.0F);
    EXPECT_LT(Alpha("GOFirstInfoPanel"), 1.0F);
    driver->Seconds(0.4);
    EXPECT_FLOAT_EQ(Alpha("GOFirstInfoPanel"), 1.0F);
}

TEST_F(MenuTest, SecondStartShowsNoInformationPanel) {
    StartMenu();
    Restart();
    StartMenu();
    // Two seconds run well past the half second after which a first start brings the panel in, so
    // a panel that came late would be caught too.
    driver->Seconds(2);
    EXPECT_FALSE(Shown("GOFirstInfoPanel"));
    EXPECT_EQ(data.Saved().intCategory, 2);
}

TEST_F(MenuTest, AnEarlierRunKeepsItsSettingsAtStart) {
    gameDataSerialize earlier = gameDataSerialize::FirstRunDefaults();
    earlier.strLanguage = "german";
    earlier.boolHint = false;
    earlier.intLevels = 9;
    // A count other than 2 makes a rewrite visible: the whole record must come back as written, so
    // start may neither restore defaults nor count another panel.
    earlier.intCategory = 5;
    data.Write(earlier);
    StartMenu();
    EXPECT_EQ(data.Saved(), earlier);
}

TEST_F(MenuTest, StartHidesGateParentAreaAndMoreAppsAndLeavesFadesAtZero) {
    StartMenu();
    for (const char* panel :
         {"GOGate", "GOParent", "GOFirstInfoPanel", "GOSettings", "GOLanguage", "GOMoreAppPanel"}) {
        EXPECT_FALSE(Shown(panel)) << panel;
    }
    // These are the panels that fade. One left hidden with alpha above 0 would not begin its next
    // fade-in from nothing.
    for (const char* panel : {"GOSettings", "GOLanguage", "GOFirstInfoPanel"}) {
        EXPECT_EQ(Alpha(panel), 0.0F) << panel;
    }
}

// --- fades -----------------------------------------------------------------------------------

TEST_F(MenuTest, SettingsFadeInAndOutTakeTheirTimes) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnSettings");
    EXPECT_TRUE(Shown("GOSettings"));
    // The click lands in the tap's last frame, where the fade makes its first step at once.
    EXPECT_NEAR(Alpha("GOSettings"), kFrame / MainMenuController::kFadeInSeconds, 1e-5);
    driver->Seconds(0.35);
    EXPECT_FLOAT_EQ(Alpha("GOSettings"), 1.0F);

    driver->Tap("GOSettings/BtnSettingsExit");
    EXPECT_TRUE(Shown("GOSettings"));
    // Counted from the closing click, the panel is still there at 0.12 s and gone at 0.17 s, so
    // the fade-out ends between the two. At its end it both hides the panel and leaves alpha at 0.
    driver->Seconds(0.12);
    EXPECT_TRUE(Shown("GOSettings"));
    driver->Seconds(0.05);
    EXPECT_FALSE(Shown("GOSettings"));
    EXPECT_EQ(Alpha("GOSettings"), 0.0F);
}

// Opening and closing happen here with no frame between them. The fade-out hides the panel within
// three frames but does not stop the fade-in, which carries the hidden panel's alpha on to 1.
// Visibility and alpha can therefore disagree, and a test has to check the one it means.
TEST_F(MenuTest, OpeningAndAtOnceClosingRunsBothFadesTogether) {
    StartLaterRun();
    Menu().btnClickedSettings();
    Menu().btnClickedSettingsExit();
    driver->Frames(3);
    EXPECT_FALSE(Shown("GOSettings"));
    EXPECT_TRUE(Menu().CRTFadeIn.IsRunning());
    driver->Seconds(0.4);
    EXPECT_FALSE(Shown("GOSettings"));
    EXPECT_FLOAT_EQ(Alpha("GOSettings"), 1.0F);
}

// The controller keeps one handle for fading in and one for fading out, shared by the panels.
// Opening the language panel therefore stops the settings panel's fade-in, while a fade-out under
// way is left alone.
TEST_F(MenuTest, AFadeInStopsOnlyThePreviousFadeIn) {
    StartLaterRun();
    Menu().btnClickedSettings();
    // Kept as a copy because the next opening puts a new tween into CRTFadeIn, and the test still
    // has to ask about the old one.
    const engine::TweenHandle first = Menu().CRTFadeIn;
    Menu().btnClickedSelectLanguageExit();
    const engine::TweenHandle fadeOut = Menu().CRTFadeOut;
    Menu().btnClickedSelectLanguage();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(fadeOut.IsRunning());
    EXPECT_TRUE(Menu().CRTFadeIn.IsRunning());
}

// The welcome panel's delayed fade-in replaces the settings panel's, which then ends fully shown
// rather than half transparent.
TEST_F(MenuTest, AFadeInReplacedByTheWelcomePanelsEndsFullyShown) {
    StartMenu();
    // The welcome panel is due at 0.5 s. Opening the settings at 0.3 s and waiting another 0.25 s
    // passes that moment while the settings would still be fading in, so the replacement happens
    // in mid-fade.
    driver->Seconds(0.3);
    driver->Tap("MainMenu/BtnSettings");
    driver->Seconds(0.25);
    ASSERT_TRUE(Shown("GOFirstInfoPanel"));
    EXPECT_TRUE(Shown("GOSettings"));
    EXPECT_FLOAT_EQ(Alpha("GOSettings"), 1.0F);
    driver->Seconds(1);
    EXPECT_FLOAT_EQ(Alpha("GOSettings"), 1.0F);
    EXPECT_FLOAT_EQ(Alpha("GOFirstInfoPanel"), 1.0F);
}

// A panel that is closing while its fade-in is replaced goes on closing: no flash to full.
TEST_F(MenuTest, AReplacedFadeInOfAClosingPanelDoesNotShowItFully) {
    StartLaterRun();
    Menu().btnClickedSettings();
    // Six frames give the panel some alpha to lose; the single frame after the close then lets the
    // fade-out take a first step before the fade-in is replaced.
    driver->Frames(6);
    Menu().btnClickedSettingsExit();
    driver->Frames(1);
    const float closing = Alpha("GOSettings");
    Menu().btnClickedSelectLanguage();
    // No frame has run since the alpha was read, so an equal value is allowed. Finishing the
    // replaced fade-in, as is done for a panel that stays open, would have made it jump to 1 here.
    EXPECT_LE(Alpha("GOSettings"), closing);
    driver->Seconds(0.4);
    EXPECT_FALSE(Shown("GOSettings"));
    EXPECT_FLOAT_EQ(Alpha("GOLanguage"), 1.0F);
}

// --- back key --------------------------------------------------------------------------------

struct BackCase {
    const char* name;
    std::vector<const char*> open;                   // panels shown before the presses
    // One inner list per press that closes something. With {{}} a single press leaves no panel
    // open, whereas {} means that no press closes anything and the first one already arms the
    // quit.
    std::vector<std::vector<const char*>> stillOpen; // after each closing press
};

class BackKey : public MenuTest, public ::testing::WithParamInterface<BackCase> {};

// Each press closes the first open panel in the order parent, gate, language, settings,
// first-information; then one press arms and the next quits.
TEST_P(BackKey, ClosesOnePanelPerPressThenArmsThenQuits) {
    StartLaterRun();
    for (const char* panel : GetParam().open) {
        // Shown directly, without taps, fades or the gate, so that any combination of panels can
        // be set up, including ones the buttons would not lead to.
        driver->Object(panel).SetActive(true);
    }
    for (const auto& expected : GetParam().stillOpen) {
        driver->Press("back");
        driver->Frames(1);
        for (const char* panel : {"GOParent", "GOGate", "GOLanguage", "GOSettings",
                                  "GOFirstInfoPanel", "GOMoreAppPanel"}) {
            // Wrapped in string_view so that the texts are compared; two plain const char pointers
            // would compare addresses.
            const bool shouldShow = std::find_if(expected.begin(), expected.end(), [&](auto* p) {
                                        return std::string_view(p) == panel;
                                    }) != expected.end();
            EXPECT_EQ(Shown(panel), shouldShow) << panel;
        }
        // A press that closes a panel must not count towards quitting as well, or a single press
        // more would leave the game.
        EXPECT_EQ(Menu().intQuitCount, 0);
        EXPECT_FALSE(Shown("GOQuitHint"));
        EXPECT_FALSE(driver->world.QuitRequested());
    }
    // With no panel left, the first press arms and shows the hint without quitting, and the second
    // asks the world to quit with exit code 0.
    driver->Press("back");
    EXPECT_EQ(Menu().intQuitCount, 1);
    EXPECT_TRUE(Shown("GOQuitHint"));
    EXPECT_FALSE(driver->world.QuitRequested());
    driver->Press("back");
    EXPECT_TRUE(driver->world.QuitRequested());
    EXPECT_EQ(driver->world.ExitCode(), 0);
}

// The order shows in EveryPanel, where the lists shrink from the end: GOParent goes first and
// GOFirstInfoPanel last. GOMoreAppPanel alone does not use up a press, but it disappears in the
// same press that closes GOParent, which is why two open panels have just one entry there.
INSTANTIATE_TEST_SUITE_P(
    Menu, BackKey,
    ::testing::Values(
        BackCase{"NothingOpen", {}, {}},
        BackCase{"LanguageOverSettings", {"GOSettings", "GOLanguage"}, {{"GOSettings"}, {}}},
        BackCase{"EveryPanel",
                 {"GOFirstInfoPanel", "GOSettings", "GOLanguage", "GOGate", "GOParent"},
                 {{"GOFirstInfoPanel", "GOSettings", "GOLanguage", "GOGate"},
                  {"GOFirstInfoPanel", "GOSettings", "GOLanguage"},
                  {"GOFirstInfoPanel", "GOSettings"},
                  {"GOFirstInfoPanel"},
                  {}}},
        BackCase{"MoreAppsTakesNoPart", {"GOMoreAppPanel"}, {}},
        BackCase{"MoreAppsClosesWithTheParentArea", {"GOParent", "GOMoreAppPanel"}, {{}}},
        BackCase{"MoreAppsClosesWithTheParentAreaOverSettings",
                 {"GOSettings", "GOParent", "GOMoreAppPanel"},
                 {{"GOSettings"}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second press finds the settings open, so it closes them and takes the hint away instead of
// quitting. The third press then has to arm afresh, and quitting would take a fourth.
TEST_F(MenuTest, APanelOpenedBetweenPressesDisarmsTheQuit) {
    StartLaterRun();
    driver->Press("back");
    EXPECT_EQ(Menu().intQuitCount, 1);
    driver->Object("GOSettings").SetActive(true);
    driver->Press("back");
    EXPECT_FALSE(Shown("GOSettings"));
    EXPECT_FALSE(Shown("GOQuitHint"));
    driver->Press("back");
    EXPECT_FALSE(driver->world.QuitRequested());
}

// The armed quit shows a hint in the language of the settings, which fades after two seconds
// while the quit stays armed; it takes no touches.
struct QuitHintCase {
    const char* name;
    // The language as stored in the saved record, which the menu reads when it starts.
    const char* key;
    const char* hint;
};

class QuitHint : public MenuTest, public ::testing::WithParamInterface<QuitHintCase> {};

TEST_P(QuitHint, ShowsInTheLanguageOfTheSettingsAndFades) {
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    // The value a first start leaves behind. With it the welcome panel stays away and cannot take
    // the back presses meant for the quit.
    record.intCategory = 2;
    record.strLanguage = GetParam().key;
    data.Write(record);
    StartMenu();
    EXPECT_FALSE(Shown("GOQuitHint"));
    driver->Press("back");
    ASSERT_TRUE(Shown("GOQuitHint"));
    EXPECT_EQ(driver->Object("GOQuitHint/txtQuitHint").GetComponent<engine::TextLabel>()->Text(),
              GetParam().hint);
    EXPECT_EQ(Alpha("GOQuitHint"), 1.0F);
    // Tapped while the hint is still at full alpha: the body below must receive the tap and open
    // the game.
    driver->Tap("MainMenu/Mercury");
    EXPECT_EQ(driver->world.SceneName(), "Game") << "the hint held back a tap";
    // The tap has left the menu, so it is loaded again and given a frame to start before the quit
    // is armed anew for the timing checks.
    driver->world.LoadSceneNow("MainMenu");
    driver->Frames(1);
    driver->Press("back");
    // Still at full alpha 0.1 s before kQuitHintSeconds is up and gone 0.4 s after it, so the fade
    // has to fit in between. The count remains 1 throughout, and the next press quits although no
    // hint is showing.
    driver->Seconds(MainMenuController::kQuitHintSeconds - 0.1);
    EXPECT_EQ(Alpha("GOQuitHint"), 1.0F);
    driver->Seconds(0.5);
    EXPECT_FALSE(Shown("GOQuitHint"));
    EXPECT_EQ(Menu().intQuitCount, 1);
    driver->Press("back");
    EXPECT_TRUE(driver->world.QuitRequested());
}

// The last row stores a language the game does not know and expects the English hint rather than
// an empty one.
INSTANTIATE_TEST_SUITE_P(
    Menu, QuitHint,
    ::testing::Values(QuitHintCase{"English", "english", "Press back again to leave"},
                      QuitHintCase{"Italian", "italian", "Premi di nuovo indietro per uscire"},
                      QuitHintCase{"Spanish", "spanish", "Pulsa otra vez atrás para salir"},
                      QuitHintCase{"German", "german", "Noch einmal zurück drücken zum Beenden"},
                      QuitHintCase{"French", "french", "Appuie encore sur retour pour quitter"},
                      QuitHintCase{"Japanese", "japanese", "もういちど もどるを おすと おわります"},
                      QuitHintCase{"UnknownIsEnglish", "klingon", "Press back again to leave"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, APanelClosedByTheBackKeyKeepsItsAlphaAndShowsAtOnceAgain) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnSettings");
    driver->Seconds(0.5);
    // The back key hides the panel at once, without the fade of the exit button, so its alpha
    // stays at 1. That is why the next opening shows it in full straight away, where a panel
    // closed by its button would fade in from 0.
    driver->Press("back");
    driver->Frames(1);
    EXPECT_FALSE(Shown("GOSettings"));
    EXPECT_FLOAT_EQ(Alpha("GOSettings"), 1.0F);
    driver->Tap("MainMenu/BtnSettings");
    EXPECT_TRUE(Shown("GOSettings"));
    EXPECT_FLOAT_EQ(Alpha("GOSettings"), 1.0F);
}

TEST_F(MenuTest, ChoosingABodyOrTheTitleScreenDisarmsTheQuit) {
    StartLaterRun();
    driver->Press("back");
    Menu().btnClickedEnter();
    EXPECT_EQ(Menu().intQuitCount, 0);
}

// --- gate ------------------------------------------------------------------------------------

TEST(NumberWords, DigitsHaveTheirWordsAndAnythingElseIsZero) {
    // Has to exist before the calls, since the message count at the end relies on what it
    // captured.
    engine::LogCapture log;
    const std::vector<std::pair<int, std::string>> cases{
        {0, "zero"}, {1, "one"},   {2, "two"},   {3, "three"}, {4, "four"},  {5, "five"},
        {6, "six"},  {7, "seven"}, {8, "eight"}, {9, "nine"},  {-1, "zero"}, {10, "zero"}};
    for (const auto& [digit, word] : cases) {
        EXPECT_EQ(MainMenuController::intNumbertoStringNo(digit), word) << digit;
    }
    // Just -1 and 10 log this message. A real 0 also gives "zero" but logs nothing, so the count
    // tells the proper digit from the fallback.
    EXPECT_EQ(log.Count("Incorrect intelligence level."), 2);
}

TEST_F(MenuTest, EveryPressOfTheParentButtonDrawsFreshDigitsFromZeroToEight) {
    StartLaterRun();
    // A fixed seed makes the draws repeat from run to run, so the check that each digit turns up
    // cannot fail by chance now and then.
    engine::SeedRandom(7);
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 300; ++i) {
        // Pretends that one digit has been entered already; without this, the check for 0 below
        // could not tell a reset from a value that was 0 anyway.
        Menu().intParentLockSequence = 1;
        Menu().btnClickParentView();
        const auto [first, second] = Menu().intParentLockArray;
        ASSERT_GE(first, 0);
        ASSERT_LE(first, 8);
        ASSERT_GE(second, 0);
        ASSERT_LE(second, 8);
        ++seen[first];
        ++seen[second];
        EXPECT_EQ(Menu().intParentLockSequence, 0);
        // The text must name the same two digits in the same order as the array, since the array
        // is what the presses are checked against: digits 3 and 7 give word 3, " & " and word 7.
        EXPECT_EQ(Menu().txtNumberCombination->Text(),
                  std::string(MainMenuController::kNumberWords[first]) + " & " +
                      std::string(MainMenuController::kNumberWords[second]));
    }
    EXPECT_EQ(seen[9], 0);
    // 300 presses draw 600 digits over nine values, about 67 of each, so a digit never seen points
    // to a range cut short.
    for (int digit = 0; digit <= 8; ++digit) {
        EXPECT_GT(seen[digit], 0) << digit;
    }
}

struct GateCase {
    const char* name;
    // The two digits the gate asks for, in the order in which they must be tapped.
    std::array<int, 2> digits;
    std::vector<int> presses;
    bool opens;
    // 0 also stands after the gate has opened, since passing it resets the progress.
    int progress; // digits entered correctly afterwards
};

class Gate : public MenuTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gate, OpensTheParentAreaOnlyForBothDigitsInOrder) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnParent");
    ASSERT_TRUE(Shown("GOGate"));
    // Set after the tap, because opening the gate draws new digits and would overwrite any placed
    // there earlier.
    Menu().intParentLockArray = GetParam().digits;
    for (int digit : GetParam().presses) {
        driver->Tap("GOGate/Digit" + std::to_string(digit));
    }
    EXPECT_EQ(Shown("GOParent"), GetParam().opens);
    // The gate and the parent area change places: the gate goes exactly when the area opens, and
    // stays up after wrong or incomplete entries.
    EXPECT_EQ(Shown("GOGate"), !GetParam().opens);
    EXPECT_EQ(Menu().intParentLockSequence, GetParam().progress);
}

// A wrong digit sets the progress back to 0. For {4, 4}, tapping 4, 1, 4 goes 1, 0, 1, so the gate
// stays shut with one digit entered. For {3, 7}, tapping 7 then 3 goes 0, 1. The digit 9 is on the
// keypad but is not drawn, so it serves as a wrong digit for any pair.
INSTANTIATE_TEST_SUITE_P(
    Menu, Gate,
    ::testing::Values(GateCase{"RightDigits", {3, 7}, {3, 7}, true, 0},
                      GateCase{"WrongFirst", {3, 7}, {5}, false, 0},
                      GateCase{"WrongFirstThenRight", {3, 7}, {7, 3, 7}, true, 0},
                      GateCase{"WrongSecondStartsOver", {3, 7}, {3, 5}, false, 0},
                      GateCase{"WrongBetweenNeedsTheFirstAgain", {3, 7}, {3, 9, 7}, false, 0},
                      GateCase{"WrongBetweenThenBothAgain", {3, 7}, {3, 9, 3, 7}, true, 0},
                      GateCase{"EqualDigitsWrongBetween", {4, 4}, {4, 1, 4}, false, 1},
                      GateCase{"ReversedOrder", {3, 7}, {7, 3}, false, 1},
                      GateCase{"EqualDigits", {4, 4}, {4, 4}, true, 0},
                      GateCase{"NineIsAlwaysWrong", {0, 8}, {9, 9}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaves once from the gate without passing it and once from the parent area after passing it;
// either way neither panel may remain.
TEST_F(MenuTest, ExitingTheGateOrTheParentAreaHidesBoth) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnParent");
    driver->Tap("GOGate/BtnExitGate");
    EXPECT_FALSE(Shown("GOGate"));
    EXPECT_FALSE(Shown("GOParent"));
    driver->Tap("MainMenu/BtnParent");
    Menu().intParentLockArray = {1, 2};
    driver->Tap("GOGate/Digit1");
    driver->Tap("GOGate/Digit2");
    ASSERT_TRUE(Shown("GOParent"));
    driver->Tap("GOParent/BtnExitParentView");
    EXPECT_FALSE(Shown("GOGate"));
    EXPECT_FALSE(Shown("GOParent"));
}

// --- the parent area's links -----------------------------------------------------------------

class ParentArea : public MenuTest {
protected:
    ParentArea() {
        // Opened addresses are read from the trace: what follows " url " in a line is kept, and 5
        // is the length of that marker with its two spaces. Lines without it are ignored.
        m_listener = engine::AddTraceListener([this](const std::string& line) {
            if (line.find(" url ") != std::string::npos) {
                urls.push_back(line.substr(line.find(" url ") + 5));
            }
        });
        // The fixture goes through the gate with digits of its own choosing, so each test begins
        // inside the parent area with the links live.
        StartLaterRun();
        driver->Tap("MainMenu/BtnParent");
        Menu().intParentLockArray = {6, 0};
        driver->Tap("GOGate/Digit6");
        driver->Tap("GOGate/Digit0");
    }
    // The listener captures this fixture, so it must be removed before the fixture is gone; a
    // later trace line would otherwise write into a destroyed vector.
    ~ParentArea() override { engine::RemoveTraceListener(m_listener); }

    std::vector<std::string> urls;

private:
    int m_listener = 0;
};

TEST_F(ParentArea, PrivacyPolicyOpensItsAddress) {
    driver->Tap("GOParent/BtnPrivacyPolicy");
    // Comparing the whole list also proves that the address was opened once and that nothing else
    // was.
    EXPECT_EQ(urls, std::vector<std::string>{kTestLinks.privacyPolicy});
}

TEST_F(ParentArea, MoreAppsShowsThePanelWithTheStoreLink) {
    driver->Tap("GOParent/BtnMoreApps");
    EXPECT_TRUE(Shown("GOMoreAppPanel"));
    driver->Tap("GOMoreAppPanel/BtnAppStore");
    // One entry after two taps: showing the more-apps panel opens no address, and only the store
    // button does.
    EXPECT_EQ(urls, std::vector<std::string>{kTestLinks.moreApps});
    driver->Tap("GOMoreAppPanel/BtnMoreAppsClose");
    EXPECT_FALSE(Shown("GOMoreAppPanel"));
}

// --- every path to a link --------------------------------------------------------------------

// A link is live only while the parent area is open and the gate was passed since it last
// opened; the more-apps panel goes with the parent area however that closes. Each path is a
// row of steps as a grown-up or a child makes them on the real menu, and names the addresses
// it opens and whether the more-apps panel is left showing.
class LinkPaths : public MenuTest {
protected:
    LinkPaths() {
        m_listener = engine::AddTraceListener([this](const std::string& line) {
            if (line.find(" url ") != std::string::npos) {
                urls.push_back(line.substr(line.find(" url ") + 5));
            }
        });
        // Stops at the plain menu, unlike ParentArea, so that a path has to go through the gate by
        // its own steps or do without it.
        StartLaterRun();
    }
    ~LinkPaths() override { engine::RemoveTraceListener(m_listener); }

    void Step(std::string_view step);

    // The digit the gate waits for now, or one it does not.
    int Needed() { return Menu().intParentLockArray[Menu().intParentLockSequence]; }
    // Taps the real keypad button instead of calling the handler, so the gate must be showing for
    // the digit to arrive.
    void TapDigit(int digit) { driver->Tap("GOGate/Digit" + std::to_string(digit)); }

    struct StepRow {
        std::string_view name;
        // A plain function pointer, so the table's lambdas capture nothing and get the fixture as
        // their argument.
        void (*act)(LinkPaths&);
    };
    // The definition takes its bound from here, so this number must change with the table: an
    // extra row would not compile, and a missing one would leave a blank row with an empty name
    // and a null act.
    static const StepRow kSteps[20];

    std::vector<std::string> urls;

private:
    int m_listener = 0;
};

// The step names used by the path table. "pass" expects the gate open with no digit entered yet.
// "wrong" taps the digit after the one needed, so 8 gives 9, and the remainder keeps the result on
// the keypad. The rows beginning with "call" skip the screen and reach the handler even where a
// tap could not, which tests the handler's own check.
const LinkPaths::StepRow LinkPaths::kSteps[] = {
    {"parent", [](LinkPaths& t) { t.driver->Tap("MainMenu/BtnParent"); }},
    {"pass",
     [](LinkPaths& t) {
         t.TapDigit(t.Needed());
         // Needed is asked again because the first tap moved the progress on: with {3, 7} it gives
         // 3 before that tap and 7 after it.
         t.TapDigit(t.Needed());
     }},
    {"wrong", [](LinkPaths& t) { t.TapDigit((t.Needed() + 1) % 10); }},
    {"privacy", [](LinkPaths& t) { t.driver->Tap("GOParent/BtnPrivacyPolicy"); }},
    {"moreApps", [](LinkPaths& t) { t.driver->Tap("GOParent/BtnMoreApps"); }},
    {"store", [](LinkPaths& t) { t.driver->Tap("GOMoreAppPanel/BtnAppStore"); }},
    {"closeMoreApps", [](LinkPaths& t) { t.driver->Tap("GOMoreAppPanel/BtnMoreAppsClose"); }},
    {"closeParent", [](LinkPaths& t) { t.driver->Tap("GOParent/BtnExitParentView"); }},
    {"closeGate", [](LinkPaths& t) { t.driver->Tap("GOGate/BtnExitGate"); }},
    {"settings", [](LinkPaths& t) { t.driver->Tap("MainMenu/BtnSettings"); }},
    {"language", [](LinkPaths& t) { t.driver->Tap("MainMenu/BtnLanguageSetting"); }},
    {"back", [](LinkPaths& t) { t.driver->Press("back"); }},
    // The handlers as any button bound to them would call them, whatever lies on top.
    {"callExitParent", [](LinkPaths& t) { t.Menu().btnClickedExitParentView(); }},
    {"callExitGate", [](LinkPaths& t) { t.Menu().btnClickedExitGate(); }},
    {"callParentView", [](LinkPaths& t) { t.Menu().btnClickParentView(); }},
    {"callMoreApps", [](LinkPaths& t) { t.Menu().btnClickMoreApps(); }},
    {"callPrivacy", [](LinkPaths& t) { t.Menu().btnPrivacyPolicy(); }},
    {"callStore", [](LinkPaths& t) { t.Menu().btnGoToAppStoreAdApp(); }},
    // A parent area shown by anything but the gate.
    {"showParent", [](LinkPaths& t) { t.driver->Object("GOParent").SetActive(true); }},
    {"showMoreApps", [](LinkPaths& t) { t.driver->Object("GOMoreAppPanel").SetActive(true); }},
};

void LinkPaths::Step(std::string_view step) {
    const auto found = std::find_if(std::begin(kSteps), std::end(kSteps),
                                    [&](const StepRow& row) { return row.name == step; });
    // Catches a misspelt step before the end iterator is used. ASSERT returns from Step alone, so
    // the remaining steps of the path still run, but the test is already marked as failed.
    ASSERT_NE(found, std::end(kSteps)) << "no step " << step;
    found->act(*this);
    // A frame passes after each step, so the next one meets the menu with the effects of the last
    // in place.
    driver->Frames(1);
}

struct LinkPath {
    const char* name;
    std::vector<std::string_view> steps;
    // The addresses in the order they were opened, repeats included; an empty list demands that
    // none was opened at all.
    std::vector<std::string> opened;
    // Left out by the rows that must end with the more-apps panel hidden, which is also what a
    // path that never shows it expects.
    bool moreAppsShown = false;
};

class LinkPathTable : public LinkPaths, public ::testing::WithParamInterface<LinkPath> {};

TEST_P(LinkPathTable, OpensOnlyWhatTheGateLetThrough) {
    for (std::string_view step : GetParam().steps) {
        Step(step);
    }
    // Checked once at the end: the list has gathered the addresses from all steps, so a link that
    // opened too early still shows up.
    EXPECT_EQ(urls, GetParam().opened);
    EXPECT_EQ(Shown("GOMoreAppPanel"), GetParam().moreAppsShown);
}

const std::string kPrivacy = kTestLinks.privacyPolicy;
const std::string kStore = kTestLinks.moreApps;

// In GateAgainUnderMoreApps the gate is passed and more-apps opened; callParentView then brings
// the gate back, which ends the earlier pass and hides the panel, so neither callStore nor a tap
// on the store opens anything. MoreAppsShownWithoutTheGate ends with the panel visible and still
// no address: being shown is not enough, the gate must have been passed.
INSTANTIATE_TEST_SUITE_P(
    Menu, LinkPathTable,
    ::testing::Values(
        // Through the gate, each link opens.
        LinkPath{"GateThenPrivacy", {"parent", "pass", "privacy"}, {kPrivacy}},
        LinkPath{"GateThenStore", {"parent", "pass", "moreApps", "store"}, {kStore}, true},
        LinkPath{"GateThenBothLinks",
                 {"parent", "pass", "privacy", "moreApps", "store", "closeMoreApps", "privacy"},
                 {kPrivacy, kStore, kPrivacy}},
        LinkPath{"WrongDigitThenGate", {"parent", "wrong", "pass", "privacy"}, {kPrivacy}},
        // Without the gate, no tap or handler opens anything.
        LinkPath{"NoGateTapsWhereTheLinksWouldBe", {"privacy", "store", "moreApps", "store"}, {}},
        LinkPath{"GateShowingTapsWhereTheLinksWouldBe", {"parent", "privacy", "store"}, {}},
        LinkPath{"OneDigitThenLinks", {"parent", "wrong", "privacy", "callPrivacy"}, {}},
        LinkPath{"HandlersWithoutTheGate", {"callMoreApps", "callPrivacy", "callStore"}, {}},
        LinkPath{"ParentAreaShownWithoutTheGate",
                 {"showParent", "privacy", "callPrivacy", "callMoreApps", "callStore"},
                 {}},
        LinkPath{"MoreAppsShownWithoutTheGate", {"showMoreApps", "store", "callStore"}, {}, true},
        // Back closes the parent area and the more-apps panel with it; the links die with them.
        LinkPath{"BackFromMoreApps", {"parent", "pass", "moreApps", "back", "store"}, {}},
        LinkPath{"BackFromMoreAppsThenHandlers",
                 {"parent", "pass", "moreApps", "back", "callStore", "callPrivacy"},
                 {}},
        LinkPath{"BackThenGateShowing",
                 {"parent", "pass", "moreApps", "back", "parent", "store", "privacy"},
                 {}},
        LinkPath{"BackThenGateAgainLeavesMoreAppsClosed",
                 {"parent", "pass", "moreApps", "back", "parent", "pass", "callStore", "privacy"},
                 {kPrivacy}},
        LinkPath{"BackFromParentShownByHand",
                 {"parent", "pass", "back", "showParent", "callPrivacy", "callMoreApps"},
                 {}},
        // The parent area's own close and the gate's, by tap and by handler.
        LinkPath{"CloseMoreAppsThenParent",
                 {"parent", "pass", "moreApps", "closeMoreApps", "closeParent", "callStore",
                  "callPrivacy"},
                 {}},
        LinkPath{"ExitParentUnderMoreApps",
                 {"parent", "pass", "moreApps", "callExitParent", "store", "callStore"},
                 {}},
        LinkPath{"ExitGateUnderMoreApps",
                 {"parent", "pass", "moreApps", "callExitGate", "callStore"},
                 {}},
        LinkPath{"GateAgainUnderMoreApps",
                 {"parent", "pass", "moreApps", "callParentView", "callStore", "store"},
                 {}},
        LinkPath{"GateAgainThenWrongDigit",
                 {"parent", "pass", "callParentView", "wrong", "callPrivacy", "callStore"},
                 {}},
        LinkPath{"GateClosedThenOpenedAgain",
                 {"parent", "closeGate", "privacy", "parent", "pass", "moreApps", "store"},
                 {kStore},
                 true},
        // Other panels before, under and after the parent area.
        LinkPath{"GateOverSettingsThenBackTwice",
                 {"settings", "callParentView", "pass", "moreApps", "back", "store", "back",
                  "callStore"},
                 {}},
        LinkPath{"GateOverLanguageThenStoreThenBack",
                 {"language", "callParentView", "pass", "moreApps", "store", "back", "callStore",
                  "back", "callPrivacy"},
                 {kStore}},
        LinkPath{"GateThenSettingsByBack",
                 {"parent", "pass", "back", "settings", "callPrivacy", "back", "callStore"},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One panel, one close: over the parent area the more-apps panel covers it whole, so the
// parent area's close is hidden and the one close left is the more-apps panel's.
TEST_F(LinkPaths, MoreAppsOverTheParentAreaShowsOneClose) {
    Step("parent");
    Step("pass");
    Step("moreApps");
    ASSERT_TRUE(Shown("GOMoreAppPanel"));
    // The comparison covers the full list, so the gate's own exit button must be absent too;
    // passing the gate has hidden it. The parent area's close is still active here and drops out
    // only because it is covered.
    EXPECT_EQ(VisibleCloseButtons(driver->world), std::vector<std::string>{"BtnMoreAppsClose"});
    Step("closeMoreApps");
    // With the cover gone, the parent area's close is visible again, and there is once more
    // exactly one way to close.
    EXPECT_EQ(VisibleCloseButtons(driver->world), std::vector<std::string>{"BtnExitParentView"});
}

// The privacy policy lies in the parent area, the store link in the more-apps panel, which only
// the parent area's button opens.
TEST_F(MenuTest, EveryLinkOutOfTheAppSitsBehindTheGate) {
    StartLaterRun();
    const engine::SceneObject& parentArea = driver->Object("GOParent");
    // Checks the object tree instead of the behaviour: what hangs below GOParent cannot be shown
    // while GOParent is hidden.
    for (const char* inside : {"GOParent/BtnPrivacyPolicy", "GOParent/BtnMoreApps"}) {
        EXPECT_TRUE(driver->Object(inside).IsDescendantOf(parentArea)) << inside;
    }
    EXPECT_TRUE(driver->Object("GOMoreAppPanel/BtnAppStore")
                    .IsDescendantOf(driver->Object("GOMoreAppPanel")));
}

// --- choosing a body -------------------------------------------------------------------------

struct BodyButton {
    // Also the object's name in both scenes, so it forms the path to tap as well as the name of
    // the test.
    const char* name;
    // The value expected in the saved intLevels after the choice.
    int number;
};

class BodyChoice : public MenuTest, public ::testing::WithParamInterface<BodyButton> {};

TEST_P(BodyChoice, StoresTheBodyAndOpensTheGame) {
    StartLaterRun();
    // Arms the quit first, so the body is chosen while the hint is up.
    driver->Press("back");
    driver->Tap(std::string("MainMenu/") + GetParam().name);
    EXPECT_EQ(driver->world.SceneName(), "Game");
    EXPECT_EQ(data.Saved().intLevels, GetParam().number);
}

// The title scene is the Solar System itself; each of its bodies, tapped while it goes round,
// opens its visit as the menu's button does.
TEST_P(BodyChoice, TheTitleScenesBodiesDoTheSame) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnEnter");
    ASSERT_EQ(driver->world.SceneName(), "Main");
    // The title scene is the whole system, so it has no button for it; this case checks the
    // absence and ends there.
    if (GetParam().number == 0) {
        EXPECT_EQ(driver->world.FindPath("Main/SolarSystem"), nullptr);
        return;
    }
    // Gives the bodies time to leave their starting places, so that the tap has to meet one that
    // is under way.
    driver->Seconds(1.3);
    driver->Tap(std::string("Main/") + GetParam().name);
    EXPECT_EQ(driver->world.SceneName(), "Game");
    EXPECT_EQ(data.Saved().intLevels, GetParam().number);
}

// The 13 rows run through both tests above, which keeps the menu and the title scene to the same
// numbers.
INSTANTIATE_TEST_SUITE_P(Menu, BodyChoice,
                         ::testing::Values(BodyButton{"SolarSystem", 0}, BodyButton{"Sun", 1},
                                           BodyButton{"Mercury", 2}, BodyButton{"Venus", 3},
                                           BodyButton{"Earth", 4}, BodyButton{"Mars", 5},
                                           BodyButton{"Jupiter", 6}, BodyButton{"Saturn", 7},
                                           BodyButton{"Uranus", 8}, BodyButton{"Neptune", 9},
                                           BodyButton{"Pluto", 10}, BodyButton{"Moon", 11},
                                           BodyButton{"Comet", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, EnterOpensTheTitleScreenWhoseHomeButtonComesBack) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnEnter");
    EXPECT_EQ(driver->world.SceneName(), "Main");
    driver->Tap("Main/BtnHome");
    EXPECT_EQ(driver->world.SceneName(), "MainMenu");
}

// The title scene's bodies go round at speeds in the order of their real years, the Moon
// about the Earth, and each is named in the language of the settings.
class TitleScene : public MenuTest {
protected:
    void Open(const char* language, bool capitals) { StartTitleScene(language, capitals); }
    engine::Vec2 At(const std::string& body) const {
        // The depth is dropped, since the distances below are measured on the canvas.
        const engine::Vec3 p = driver->Object("Main/" + body).WorldPosition();
        return {p.x, p.y};
    }
    std::string Name(const std::string& body) const {
        return driver->Object("Main/" + body + "/Name").GetComponent<engine::TextLabel>()->Text();
    }
};

TEST_F(TitleScene, InnerBodiesGoRoundFasterAndTheMoonKeepsToTheEarth) {
    Open("english", true);
    const std::vector<std::string> planets{"Mercury", "Venus",  "Earth",   "Mars", "Jupiter",
                                           "Saturn",  "Uranus", "Neptune", "Pluto"};
    // Holds the lap of the planet before. Starting from 0 it also demands a positive lap for
    // Mercury, and after the loop it is Pluto's, which the check of the longest lap uses. The list
    // must therefore stay in order from the Sun outwards.
    float faster = 0;
    for (const std::string& planet : planets) {
        const Orbit* orbit = driver->Object("Main/" + planet).GetComponent<Orbit>();
        ASSERT_NE(orbit, nullptr) << planet;
        // Compares addresses: the planet must go round the very Sun object of this scene, not
        // merely one of the same name.
        EXPECT_EQ(orbit->centre.Get(), &driver->Object("Main/Sun")) << planet;
        EXPECT_GT(orbit->path.lapSeconds, faster) << planet << " is slower than the one inside";
        faster = orbit->path.lapSeconds;
    }
    EXPECT_LE(driver->Object("Main/Mercury").GetComponent<Orbit>()->path.lapSeconds, 10.0F);
    EXPECT_LE(faster, 300.0F) << "Pluto still visibly moves";
    EXPECT_EQ(driver->Object("Main/Moon").GetComponent<Orbit>()->centre.Get(),
              &driver->Object("Main/Earth"));
    EXPECT_GT(driver->Object("Main/Comet").GetComponent<Orbit>()->path.eccentricity, 0.5F);

    // Mercury comes back to where it was after one lap, having been elsewhere meanwhile.
    const engine::Vec2 start = At("Mercury");
    const float lap = driver->Object("Main/Mercury").GetComponent<Orbit>()->path.lapSeconds;
    // Half a lap takes at most 5 s, as the lap was checked above to be no longer than 10. Being
    // over 300 pixels away by then rules out a body that stands still, which would pass the return
    // check below without moving.
    driver->Seconds(lap / 2);
    EXPECT_GT(std::hypot(At("Mercury").x - start.x, At("Mercury").y - start.y), 300.0F);
    driver->Seconds(lap / 2);
    // Time advances in frames, so two half laps need not end exactly on a full one; 6 pixels leave
    // room for that.
    EXPECT_NEAR(At("Mercury").x, start.x, 6.0F);
    EXPECT_NEAR(At("Mercury").y, start.y, 6.0F);
}

struct TitleNames {
    const char* name;
    const char* language;
    // Whether the settings ask for capital letters.
    bool capitals;
    const char* mars;
    const char* sun;
};

class TitleNaming : public TitleScene, public ::testing::WithParamInterface<TitleNames> {};

TEST_P(TitleNaming, NamesTheBodiesInTheLanguageOfTheSettings) {
    Open(GetParam().language, GetParam().capitals);
    EXPECT_EQ(Name("Mars"), GetParam().mars);
    EXPECT_EQ(Name("Sun"), GetParam().sun);
}

// The capitals setting changes "mars" to "MARS" but leaves the Japanese names as they are. The
// unknown language falls back to the English names and still follows the capitals setting, here
// off.
INSTANTIATE_TEST_SUITE_P(Menu, TitleNaming,
                         ::testing::Values(TitleNames{"English", "english", true, "MARS", "SUN"},
                                           TitleNames{"German", "german", false, "mars", "sonne"},
                                           TitleNames{"French", "french", true, "MARS", "SOLEIL"},
                                           TitleNames{"Japanese", "japanese", true, "火星", "太陽"},
                                           TitleNames{"Unknown", "klingon", false, "mars", "sun"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Back means something else here than in the menu: a single press leaves for the menu, with no
// arming and no request to quit.
TEST_F(MenuTest, BackOnTheTitleScreenReturnsToTheMenu) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnEnter");
    driver->Press("back");
    driver->Frames(1);
    EXPECT_EQ(driver->world.SceneName(), "MainMenu");
    EXPECT_FALSE(driver->world.QuitRequested());
}

} // namespace
