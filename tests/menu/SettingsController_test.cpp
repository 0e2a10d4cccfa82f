/*
 * Taps through the menu's settings and language panels on a headless world, then compares what is
 * shown (labels, check marks, the flag button's picture) with the record read back from the save
 * file. Tests write a record or take the later-run defaults, start the menu on it, and usually run
 * one more frame or open a panel, because the panel fills its labels only after the first frame. A
 * few call the controller directly, to pass numbers that no button sends or to repeat a choice.
 * The last one restarts on the same folder, where the file is the only link between the two runs.
 */
#include "MenuFixture.h"

#include "core/Constants.h"

#include "menu/ButtonLanguage.h"
#include "menu/ButtonLanguageSettings.h"

#include "engine/draw/image.h"
#include "engine/draw/sprite.h"
#include "engine/draw/text_label.h"
#include "tests/support/NamedCases.h"

#include <functional>
#include <vector>

namespace {

using test_support::PrintTo;

// The order matters: a button's position plus one is the number CheckedButton reports and
// btnClickedLanguage takes, so BtnGerman at index 2 is number 3.
const std::array<const char*, 6> kLanguageButtons{"BtnEnglish", "BtnFrench",   "BtnGerman",
                                                  "BtnItalian", "BtnJapanese", "BtnSpanish"};

// The helpers read the live world, so their answers hold for the frame last run and must be asked
// for again after a tap. By default no pictures are found, which keeps the tests quick; tests that
// compare flags derive from SettingsWithFlags.
class Settings : public MenuTest {
protected:
    explicit Settings(Content content = Content::None) : MenuTest(content) {}

    /// Starts the menu with an earlier run's record and lets the panel set itself up.
    void StartWith(const gameDataSerialize& record) {
        data.Write(record);
        StartMenu();
        driver->Frames(1);
    }
    void OpenSettings() {
        driver->Tap("MainMenu/BtnSettings");
        // Gives the panel half a second to open before a test taps one of its buttons.
        driver->Seconds(0.5);
    }
    // The labels of a record with every switch off and the slow reading speed.
    void ExpectEveryToggleOffAndSlow() const {
        EXPECT_EQ(Label("txtHint"), "Hint OFF");
        EXPECT_EQ(Label("txtSounds"), "Sounds OFF");
        EXPECT_EQ(Label("txtNarration"), "Narration OFF");
        EXPECT_EQ(Label("txtCaps"), "Caps OFF");
        EXPECT_EQ(Label("txtSpeed"), "Speed Slow");
    }
    // Callers name only the label, so it is looked for under the five toggle buttons in turn. A
    // missing label fails the test as well as returning an empty text, which keeps it apart from a
    // label that exists and is still blank.
    std::string Label(const std::string& name) const {
        for (const char* button :
             {"BtnHints", "BtnSounds", "BtnCaps", "BtnSpeed", "BtnNarration"}) {
            if (auto* label =
                    driver->world.FindPath("GOSettings/" + std::string(button) + "/" + name)) {
                return label->GetComponent<engine::TextLabel>()->Text();
            }
        }
        ADD_FAILURE() << "no label " << name;
        return {};
    }
    /// The button number whose check mark shows; 0 for none, -1 for more than one.
    int CheckedButton() const {
        int checked = 0;
        for (std::size_t i = 0; i < kLanguageButtons.size(); ++i) {
            const auto& mark = driver->Object("GOLanguage/" + std::string(kLanguageButtons[i]))
                                   .GetComponent<ButtonLanguage>()
                                   ->GOCheckMark;
            if (mark->ActiveSelf()) {
                // The first mark found stores its number and a further one turns the result into
                // -1, which stays. Marks at indexes 0 and 2 give 1, then -1; a third mark finds
                // -1, not 0, and leaves it.
                checked = checked == 0 ? static_cast<int>(i) + 1 : -1;
            }
        }
        return checked;
    }
    const engine::Sprite& Flag() const {
        return driver->Object("MainMenu/BtnLanguageSetting")
            .GetComponent<engine::Image>()
            ->GetSprite();
    }
    // Loads through the driver's own resources, since the tests compare texture pointers and not
    // pixels: a match means the button holds the very texture this path gives.
    std::shared_ptr<engine::Texture> FlagPicture(const std::string& key) const {
        return engine::LoadSprite(driver->world.Resources(), ButtonLanguageSettings::FlagPath(key))
            .texture;
    }
};

/// For the tests that compare flag pictures.
class SettingsWithFlags : public Settings {
protected:
    // Cooked content is needed here: with no pictures to find, a flag comparison would have
    // nothing to tell one language from another.
    SettingsWithFlags() : Settings(Content::Cooked) {}
};

// --- toggles ---------------------------------------------------------------------------------

struct ToggleCase {
    const char* button;
    const char* label;
    // Reads the switch from a saved record, not from the screen, so label and file are checked
    // independently.
    std::function<bool(const gameDataSerialize&)> isOn;
    const char* onText;
    const char* offText;
};

// GoogleTest finds this overload by the argument's type and prints the button's name instead of
// the raw bytes of the case.
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.button;
}

class Toggle : public Settings, public ::testing::WithParamInterface<ToggleCase> {};

// The starting state is read from the file, so the same steps serve switches that begin on and the
// speed, which begins at normal. The second press must bring back both the label and the stored
// value.
TEST_P(Toggle, EachPressFlipsShowsAndSavesAtOnce) {
    const ToggleCase& c = GetParam();
    StartLaterRun();
    OpenSettings();
    const bool startedOn = c.isOn(data.Saved());
    EXPECT_EQ(Label(c.label), startedOn ? c.onText : c.offText);
    driver->Tap("GOSettings/" + std::string(c.button));
    EXPECT_EQ(Label(c.label), startedOn ? c.offText : c.onText);
    EXPECT_EQ(c.isOn(data.Saved()), !startedOn);
    driver->Tap("GOSettings/" + std::string(c.button));
    EXPECT_EQ(Label(c.label), startedOn ? c.onText : c.offText);
    EXPECT_EQ(c.isOn(data.Saved()), startedOn);
}

// For the speed, "on" means slow: 0.8 is above 0.5 and reads "Speed Slow", 0.0 is below it and
// reads "Speed Normal".
INSTANTIATE_TEST_SUITE_P(
    Menu, Toggle,
    ::testing::Values(
        ToggleCase{"BtnHints", "txtHint", [](const auto& r) { return r.boolHint; }, "Hint ON",
                   "Hint OFF"},
        ToggleCase{"BtnSounds", "txtSounds", [](const auto& r) { return r.boolSounds; },
                   "Sounds ON", "Sounds OFF"},
        ToggleCase{"BtnNarration", "txtNarration", [](const auto& r) { return r.boolNarration; },
                   "Narration ON", "Narration OFF"},
        ToggleCase{"BtnCaps", "txtCaps", [](const auto& r) { return r.boolCapsOn; }, "Caps ON",
                   "Caps OFF"},
        ToggleCase{"BtnSpeed", "txtSpeed", [](const auto& r) { return r.floatSpeed > 0.5F; },
                   "Speed Slow", "Speed Normal"}),
    [](const auto& info) { return std::string(info.param.button); });

// The toggle cases only ask which side of 0.5 the speed is on; this pins the stored numbers
// exactly, 0.8 after one press and 0.0 after two.
TEST_F(Settings, SpeedTakesExactlyItsTwoValues) {
    StartLaterRun();
    OpenSettings();
    driver->Tap("GOSettings/BtnSpeed");
    EXPECT_EQ(data.Saved().floatSpeed, 0.8F);
    driver->Tap("GOSettings/BtnSpeed");
    EXPECT_EQ(data.Saved().floatSpeed, 0.0F);
}

TEST_F(Settings, ATogglePressTouchesOnlyItsOwnField) {
    StartLaterRun();
    OpenSettings();
    // The whole record is kept and one field changed by hand, so a press that altered another
    // field would fail the comparison.
    gameDataSerialize expected = data.Saved();
    driver->Tap("GOSettings/BtnCaps");
    expected.boolCapsOn = false;
    EXPECT_EQ(data.Saved(), expected);
}

TEST_F(Settings, LabelsShowTheStoredValuesOnTheFrameAfterStart) {
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.boolHint = false;
    record.boolSounds = false;
    record.boolNarration = false;
    record.boolCapsOn = false;
    record.floatSpeed = 0.8F;
    data.Write(record);
    StartMenu();
    // StartMenu has already run one frame, and the labels are still blank; the panel fills them on
    // the next. Code that reads them must wait for that frame.
    EXPECT_EQ(Label("txtHint"), "");
    driver->Frames(1);
    ExpectEveryToggleOffAndSlow();
}

// --- languages -------------------------------------------------------------------------------

// Written out by hand, so a languages table whose rows drift apart (a button, a label or a voice
// suffix paired with the wrong key) fails here whatever order its rows are in.
struct LanguageCase {
    const char* button;
    // The expected result of CheckedButton, which follows kLanguageButtons and not the order of
    // the languages table.
    int number;
    const char* key;
    const char* label;
    const char* suffix;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.key;
}

class Language : public SettingsWithFlags, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Language, ChoosingStoresTheKeyChecksOnlyItsButtonAndShowsItsFlag) {
    StartLaterRun();
    driver->Tap("MainMenu/BtnLanguageSetting");
    driver->Seconds(0.5);
    driver->Tap("GOLanguage/" + std::string(GetParam().button));
    EXPECT_EQ(data.Saved().strLanguage, GetParam().key);
    EXPECT_EQ(CheckedButton(), GetParam().number);
    // Must come before the comparison below: two null textures would be equal and the check would
    // pass without a picture.
    ASSERT_NE(FlagPicture(GetParam().key), nullptr);
    EXPECT_EQ(Flag().texture, FlagPicture(GetParam().key));
    EXPECT_EQ(log.Count("Language Clicked"), 1);
    // Drops the leading "Btn", so "BtnGerman" becomes "German" and the label looked up is
    // GOLanguage/NameGerman.
    const std::string name = std::string(GetParam().button).substr(3);
    EXPECT_EQ(driver->Object("GOLanguage/Name" + name).GetComponent<engine::TextLabel>()->Text(),
              GetParam().label);
    EXPECT_EQ(Constants::LanguageAudioSet(GetParam().key), GetParam().suffix);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, Language,
    ::testing::Values(LanguageCase{"BtnEnglish", 1, "english", "English", ""},
                      LanguageCase{"BtnFrench", 2, "french", "Français", "fr"},
                      LanguageCase{"BtnGerman", 3, "german", "Deutsch", "de"},
                      LanguageCase{"BtnItalian", 4, "italian", "Italiano", "it"},
                      LanguageCase{"BtnJapanese", 5, "japanese", "にほんご", "jp"},
                      LanguageCase{"BtnSpanish", 6, "spanish", "Español", "es"}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(Settings, ChoosingTheChosenLanguageAgainSavesItAgain) {
    StartLaterRun();
    // Lets the panel set itself up before the controller is called directly, without a tap.
    driver->Frames(1);
    // With the file gone, Saved() can find a record only if the click writes one, even though the
    // language does not change.
    std::filesystem::remove(data.SaveFilePath());
    auto* settings = driver->world.FindActive<SettingsController>();
    settings->btnClickedLanguage(1);
    EXPECT_EQ(data.Saved().strLanguage, "english");
    EXPECT_EQ(CheckedButton(), 1);
}

struct StoredLanguage {
    const char* name;
    // Optional because a record can hold no language at all; nullopt is stored and compared as
    // such, distinct from an empty key.
    std::optional<std::string> key;
    int checked;
    const char* flagOf; // the language whose flag the button shows
};

class StartLanguage : public SettingsWithFlags,
                      public ::testing::WithParamInterface<StoredLanguage> {};

// The flag button has its picture from the scene's first frame, before the panel sets itself up.
// A stored key that is no language is read as English; the file keeps it until the next save.
TEST_P(StartLanguage, StartChecksTheStoredLanguageWithoutSaving) {
    gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
    record.intCategory = 2; // a later start, which saves nothing
    record.strLanguage = GetParam().key;
    data.Write(record);
    // Loads the scene without StartMenu, which would also run a frame, so that the loop's first
    // pass sees the flag before any frame has run.
    driver->world.LoadSceneNow("MainMenu");
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(static_cast<bool>(Flag())) << "frame " << frame;
        EXPECT_EQ(Flag().texture, FlagPicture(GetParam().flagOf)) << "frame " << frame;
        driver->Frames(1);
    }
    EXPECT_EQ(CheckedButton(), GetParam().checked);
    // Compares with the key as stored, not as read: for "klingon" the English button is checked
    // while the file still says "klingon".
    EXPECT_EQ(data.Saved().strLanguage, GetParam().key);
}

// The "English" case shows that keys are matched with their case: the capital makes it an unknown
// key, which gives English only through the fallback. The names become part of the test names, so
// they must be plain letters or digits.
INSTANTIATE_TEST_SUITE_P(Menu, StartLanguage,
                         ::testing::Values(StoredLanguage{"Spanish", "spanish", 6, "spanish"},
                                           StoredLanguage{"Japanese", "japanese", 5, "japanese"},
                                           StoredLanguage{"Empty", "", 1, "english"},
                                           StoredLanguage{"Null", std::nullopt, 1, "english"},
                                           StoredLanguage{"Unknown", "klingon", 1, "english"},
                                           StoredLanguage{"CapitalLetter", "English", 1,
                                                          "english"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, AnInvalidButtonNumberIsLoggedAndChangesNothing) {
    StartLaterRun();
    driver->Frames(1);
    const gameDataSerialize before = data.Saved();
    auto* settings = driver->world.FindActive<SettingsController>();
    // 0 and 7 lie just outside the valid numbers 1 to 6, and -1 covers a negative one.
    for (int number : {0, 7, -1}) {
        settings->btnClickedLanguage(number);
    }
    EXPECT_EQ(log.Count("Incorrect intelligence level."), 3);
    // The click is logged even for a number that is refused, so three calls leave three of both
    // lines.
    EXPECT_EQ(log.Count("Language Clicked"), 3);
    EXPECT_EQ(data.Saved(), before);
    EXPECT_EQ(CheckedButton(), 1);
}

TEST(ButtonLanguageCheckMark, FollowsItsArgument) {
    engine::World world;
    world.RegisterScene("Empty", [](engine::World&) {});
    world.LoadSceneNow("Empty");
    engine::SceneObject& button = world.CreateObject("Button");
    auto& language = button.AddComponent<ButtonLanguage>();
    language.GOCheckMark = &button.CreateChild("Check");
    // True comes twice in a row so that a version which flipped the mark, instead of setting it,
    // would fail on the third step.
    for (bool on : {false, true, true, false}) {
        language.SetCheckMark(on);
        EXPECT_EQ(language.GOCheckMark->ActiveSelf(), on);
    }
}

// --- surviving a restart ---------------------------------------------------------------------

TEST_F(SettingsWithFlags, EveryChangeIsShownAgainAfterARestart) {
    StartLaterRun();
    OpenSettings();
    for (const char* toggle : {"BtnHints", "BtnSounds", "BtnNarration", "BtnCaps", "BtnSpeed"}) {
        driver->Tap("GOSettings/" + std::string(toggle));
    }
    // The settings panel is closed and given time to go before the next tap, which aims at a
    // button of the menu behind it.
    driver->Tap("GOSettings/BtnSettingsExit");
    driver->Seconds(0.3);
    driver->Tap("MainMenu/BtnLanguageSetting");
    driver->Seconds(0.5);
    driver->Tap("GOLanguage/BtnGerman");

    // Destroys the world and opens a new one on the same data folder, so whatever is shown from
    // here on was read from the file.
    Restart();
    StartMenu();
    driver->Frames(1);
    // One tap each from the defaults turned the four switches off and moved the speed from normal
    // to slow.
    ExpectEveryToggleOffAndSlow();
    EXPECT_EQ(CheckedButton(), 3);
    EXPECT_EQ(Flag().texture, FlagPicture("german"));
}

} // namespace
