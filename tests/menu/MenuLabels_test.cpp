#include "MenuFixture.h"

#include "core/Constants.h"
#include "menu/MenuLabels.h"

#include "engine/draw/font_library.h"
#include "engine/draw/renderer.h"
#include "engine/draw/text_label.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

class MenuLabelsTest : public MenuTest {
protected:
    MenuLabelsTest() : MenuTest(Content::Cooked) {}

    void StartIn(const std::string& language) {
        gameDataSerialize record = gameDataSerialize::FirstRunDefaults();
        record.intCategory = 2;
        record.strLanguage = language;
        data.Write(record);
        StartMenu();
        driver->Frames(2);
    }
    std::string Text(std::string_view path) const {
        return driver->Object(path).GetComponent<engine::TextLabel>()->Text();
    }
};

void CollectLabels(const engine::SceneObject& object, std::vector<engine::TextLabel*>& out) {
    if (auto* label = object.GetComponent<engine::TextLabel>()) {
        out.push_back(label);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectLabels(*object.Child(i), out);
    }
}

// Every label of the scene, shown or not.
std::vector<engine::TextLabel*> EveryLabel(const engine::World& world) {
    std::vector<engine::TextLabel*> labels;
    for (const engine::SceneObject* root : world.Roots()) {
        CollectLabels(*root, labels);
    }
    return labels;
}

std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::SceneObject* p = object.Parent(); p; p = p->Parent()) {
        path = p->Name() + "/" + path;
    }
    return path;
}

// Every label has a text in each of the six languages, and each character of it a glyph in
// the font that draws it (the cooked Japanese font is cut down to the characters the game uses).
TEST_F(MenuLabelsTest, EveryLabelHasAllSixLanguagesWithTheirGlyphs) {
    ASSERT_FALSE(menu::MenuLabelTable().empty());
    const engine::FontFiles files = engine::FindFontFiles(driver->world.Resources());
    ASSERT_TRUE(files.japanese && files.japanese->string().starts_with(LO_CONTENT_DIR));
    for (const menu::MenuLabelTexts& row : menu::MenuLabelTable()) {
        for (const Constants::Language& language : Constants::arrayLanguages) {
            const std::string_view text = menu::MenuLabel(row.label, language.key);
            EXPECT_FALSE(text.empty()) << row.label << " " << language.key;
            for (char32_t c : engine::DecodeUtf8(text)) {
                _TTF_Font* font = engine::OpenFont(files, engine::RoleOf(c), 48);
                ASSERT_NE(font, nullptr);
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                    << row.label << " " << language.key << " U+" << std::hex
                    << static_cast<std::uint32_t>(c);
            }
        }
    }
}

TEST(MenuLabel, FallsBackToEnglishAndNamesAMissingLabel) {
    engine::LogCapture log;
    EXPECT_EQ(menu::MenuLabel("settings", "klingon"), "Settings");
    EXPECT_EQ(menu::MenuLabel("settings", ""), "Settings");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(menu::MenuLabel("no_such_label", "italian"), "no_such_label");
    EXPECT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(log.CountContaining("no label \"no_such_label\""), 1);
}

struct LabelsIn {
    const char* language;
    const char* solarSystem;
    const char* settingsTitle;
    const char* languageTitle;
    const char* grownUps;
};

void PrintTo(const LabelsIn& c, std::ostream* os) {
    *os << c.language;
}

class InEveryLanguage : public MenuLabelsTest, public ::testing::WithParamInterface<LabelsIn> {};

// The menu's own labels come in the language of the settings, and each fits its box (as wide,
// no more lines than the box has room for at its font size); the
// texts the game quotes as they stand stay as they stand: the toggles' labels, the gate's
// number words and the languages' own names.
TEST_P(InEveryLanguage, TheMenusLabelsFollowTheSettingsAndFitTheirBoxes) {
    const LabelsIn& c = GetParam();
    StartIn(c.language);
    EXPECT_EQ(Text("MainMenu/SolarSystem/Label"), c.solarSystem);
    EXPECT_EQ(Text("GOSettings/Title"), c.settingsTitle);
    EXPECT_EQ(Text("GOLanguage/Title"), c.languageTitle);
    EXPECT_EQ(Text("GOParent/Title"), c.grownUps);
    EXPECT_EQ(Text("MainMenu/Title"), "Little Orbit");
    EXPECT_EQ(Text("GOSettings/BtnHints/txtHint"), "Hint ON");
    EXPECT_EQ(Text("GOLanguage/NameJapanese"), "にほんご");
    driver->Tap("MainMenu/BtnParent");
    EXPECT_TRUE(std::regex_match(Text("GOGate/txtNumberCombination"),
                                 std::regex("(zero|one|two|three|four|five|six|seven|eight) & "
                                            "(zero|one|two|three|four|five|six|seven|eight)")))
        << Text("GOGate/txtNumberCombination");
    for (engine::TextLabel* label : EveryLabel(driver->world)) {
        const auto rendered = label->Rendered();
        if (rendered == nullptr) {
            continue;
        }
        const std::string where = PathOf(label->Object()) + " \"" + label->Text() + "\"";
        EXPECT_LE(static_cast<float>(rendered->Width()), label->Size().x) << where;
        const auto lineRoom = std::max(1, static_cast<int>(label->Size().y) / label->FontSize());
        EXPECT_LE(static_cast<int>(label->Lines().size()), lineRoom) << where;
    }
    EXPECT_EQ(log.CountContaining("label table"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, InEveryLanguage,
    ::testing::Values(
        LabelsIn{"english", "Solar System", "Settings", "Language", "For grown-ups"},
        LabelsIn{"italian", "Sistema Solare", "Impostazioni", "Lingua", "Per i grandi"},
        LabelsIn{"spanish", "Sistema Solar", "Ajustes", "Idioma", "Para los mayores"},
        LabelsIn{"german", "Sonnensystem", "Einstellungen", "Sprache", "Für Erwachsene"},
        LabelsIn{"french", "Système solaire", "Réglages", "Langue", "Pour les grands"},
        LabelsIn{"japanese", "たいようけい", "せってい", "ことば", "おうちの かたへ"},
        LabelsIn{"klingon", "Solar System", "Settings", "Language", "For grown-ups"}),
    [](const auto& info) { return std::string(info.param.language); });

// A label's rasterised text lets its copy go once a renderer has it, like a loaded picture, and
// reads back the same pixels, drawn again from the same text (two fonts in Japanese).
TEST_F(MenuLabelsTest, ADrawnLabelLetsItsCopyGoAndReadsBackTheSamePixels) {
    StartIn("japanese");
    for (const char* path : {"MainMenu/Title", "MainMenu/SolarSystem/Label"}) {
        SCOPED_TRACE(path);
        const auto rendered = driver->Object(path).GetComponent<engine::TextLabel>()->Rendered();
        ASSERT_NE(rendered, nullptr);
        const int w = rendered->Width();
        const int h = rendered->Height();
        const std::vector<engine::Pixel> before = rendered->GetPixels(0, 0, w, h);
        ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                                [](const engine::Pixel& p) { return p.a > 0; }));
        const auto renderer = engine::Renderer::Offscreen(driver->world.ScreenSize());
        ASSERT_TRUE(renderer->DrawIfChanged(driver->world));
        EXPECT_FALSE(rendered->HoldsPixels());
        EXPECT_EQ(rendered->GetPixels(0, 0, w, h), before);
    }
}

// A language chosen on the language panel relabels the menu behind it at once.
TEST_F(MenuLabelsTest, ALanguageChosenInTheMenuRelabelsItAtOnce) {
    StartIn("english");
    driver->Tap("MainMenu/BtnLanguageSetting");
    driver->Seconds(0.5);
    driver->Tap("GOLanguage/BtnJapanese");
    EXPECT_EQ(Text("GOLanguage/Title"), "ことば");
    EXPECT_EQ(Text("MainMenu/SolarSystem/Label"), "たいようけい");
    driver->Tap("GOLanguage/BtnGerman");
    EXPECT_EQ(Text("MainMenu/SolarSystem/Label"), "Sonnensystem");
    EXPECT_EQ(Text("GOGate/Prompt"), "Erwachsene: tippt diese Zahlen");
}

} // namespace
