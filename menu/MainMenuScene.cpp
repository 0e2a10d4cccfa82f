#include "menu/MainMenuScene.h"

#include "core/Bodies.h"
#include "core/Canvas.h"
#include "core/Constants.h"
#include "menu/ButtonLanguage.h"
#include "menu/ButtonLanguageSettings.h"
#include "menu/MainMenuController.h"
#include "menu/MenuFace.h"
#include "menu/MenuLabels.h"

#include "engine/ui/scene_kit.h"
#include "menu/SettingsController.h"

#include "core/SceneServices.h"
#include "faces/FaceRig.h"

#include "engine/draw/fade_group.h"
#include "engine/draw/image.h"

#include <array>
#include <cctype>
#include <string_view>

namespace menu {

using namespace engine::kit;
namespace {

// The bodies at the size the menu draws them (a 2048 sheet would cost a tenth of a second and
// 16 MiB at start-up for 200-pixel buttons).
constexpr std::string_view kBodySheet = "Planets/menubodies";
constexpr std::string_view kBackground = "Backgrounds/menu";
constexpr std::string_view kCloseButton = "UI/button_close";

// The body buttons, by body number 1 to 12, named after their bodies in English.
constexpr std::array<std::string_view, Bodies::kCount> kBodyNames{
    "Sun",    "Mercury", "Venus",   "Earth", "Mars", "Jupiter",
    "Saturn", "Uranus",  "Neptune", "Pluto", "Moon", "Comet"};
// How each body's face comes alive (MenuFace): most smile after their own short delay, so the
// menu wakes up one face at a time; Earth and the Comet greet the child with a wink at once;
// the Sun, the biggest button colour on the screen, stays calm and still.
constexpr std::array<int, Bodies::kCount> kFaceCategories{2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
// A still face shows the calm resting face.
constexpr int kMenuFaceExpression = 1;
constexpr int kBodiesPerRow = 6;
constexpr float kBodyButton = 200;
constexpr float kBodyColumnStep = 240;
constexpr float kFirstBodyColumn = 360;
constexpr std::array<float, 2> kBodyRows{700, 430};

constexpr float kTopBarY = 950;
constexpr Place kSettingsButton{{140, kTopBarY}, {kSmallestControl, kSmallestControl}};
constexpr Place kFlagButton{{360, kTopBarY}, {240, kSmallestControl}};
constexpr Place kParentButton{{1580, kTopBarY}, {kSmallestControl, kSmallestControl}};
constexpr Place kEnterButton{{1780, kTopBarY}, {kSmallestControl, kSmallestControl}};
constexpr Place kTitle{{970, kTopBarY}, {860, 140}};
constexpr Place kSolarSystemButton{{960, 170}, {520, 180}};

constexpr engine::Vec2 kLargePanel{1200, 900};
constexpr engine::Vec2 kSmallPanel{1040, 780};
constexpr Place kSmallPanelClose{{1420, 870}, {kSmallestControl, kSmallestControl}};
constexpr Place kPanelTitle{{960, 900}, {900, 110}};
constexpr Place kPanelClose{{1500, 920}, {kSmallestControl, kSmallestControl}};
constexpr engine::Vec2 kWideButton{480, kSmallestControl};

// Where the toggles of the settings panel sit, in the order of SettingsController::kToggles.
constexpr std::array<engine::Vec2, 5> kToggleCentres{{
    {640, 700},  // hints
    {1280, 700}, // sounds
    {640, 480},  // caps
    {1280, 480}, // speed
    {960, 260},  // narration
}};

// Where the language buttons sit, by button number - 1; what each shows comes from the
// languages table.
constexpr std::array<engine::Vec2, Constants::kLanguageCount> kLanguageCentres{{
    {560, 660},
    {960, 660},
    {1360, 660},
    {560, 330},
    {960, 330},
    {1360, 330},
}};
constexpr engine::Vec2 kFlag{300, 200};
constexpr engine::Vec2 kCheckMarkOffset{125, -75};
constexpr engine::Vec2 kCheckMark{96, 96};
constexpr float kLanguageNameDrop = 140;

// The gate's pad: two rows of five keys, 1 to 5 and 6 to 9 then 0.
constexpr std::array<int, 10> kPadOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
constexpr float kPadKey = kSmallestControl;
constexpr float kPadStep = 200;
constexpr std::array<float, 2> kPadRows{500, 280};

// "english" gives "English": the language button is "Btn" followed by this.
std::string CapitalisedName(std::string_view key) {
    std::string name(key);
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

struct Scene {
    engine::World& world;
    engine::SceneObject& root;
    MainMenuController& controller;
    SettingsController& settings;
    MenuLabels& labels;
};

// A label of the menu's own, in the language of the settings.
engine::TextLabel& AddMenuLabel(Scene& s, engine::SceneObject& parent, std::string name,
                                Place place, std::string_view label, int fontSize) {
    engine::TextLabel& text = AddLabel(parent, std::move(name), place, "", fontSize);
    s.labels.Add(text, label);
    return text;
}

void AddBodyButtons(Scene& s) {
    const std::vector<engine::Sprite> sprites =
        engine::LoadSpriteSheet(s.world.Resources(), kBodySheet);
    for (std::size_t i = 0; i < kBodyNames.size(); ++i) {
        const float x = kFirstBodyColumn + kBodyColumnStep * static_cast<float>(i % kBodiesPerRow);
        const float y = kBodyRows[i / kBodiesPerRow];
        const int number = static_cast<int>(i) + 1;
        engine::SceneObject& button =
            AddButton(s.root, std::string(kBodyNames[i]), {{x, y}, {kBodyButton, kBodyButton}},
                      i < sprites.size() ? sprites[i] : engine::Sprite{},
                      Call(s.controller, &MainMenuController::btnClickedPlanet, number));
        FaceRig::Add(button, s.world, "Face", number, kBodyButton, kMenuFaceExpression)
            .AddComponent<MenuFace>()
            .intPlanetCategory = kFaceCategories[i];
    }
    engine::SceneObject& overview = AddButton(
        s.root, "SolarSystem", kSolarSystemButton, Picture(s.world, "UI/button_wide_green"),
        Call(s.controller, &MainMenuController::btnClickedPlanet, 0));
    overview.GetComponent<engine::Image>()->SetPreserveAspect(false);
    AddMenuLabel(s, overview, "Label", kSolarSystemButton, "solar_system", 64);
}

void AddTopBar(Scene& s) {
    AddLabel(s.root, "Title", kTitle, "Little Orbit", 96);
    AddButton(s.root, "BtnSettings", kSettingsButton, Picture(s.world, "UI/button_settings"),
              Call(s.controller, &MainMenuController::btnClickedSettings));
    engine::SceneObject& flag =
        AddButton(s.root, "BtnLanguageSetting", kFlagButton, {},
                  Call(s.controller, &MainMenuController::btnClickedSelectLanguage));
    auto& flagButton = flag.AddComponent<ButtonLanguageSettings>();
    flagButton.imgFlag = flag.GetComponent<engine::Image>();
    s.settings.btnLanguageSetting = &flagButton;
    AddButton(s.root, "BtnParent", kParentButton, Picture(s.world, "UI/button_parent"),
              Call(s.controller, &MainMenuController::btnClickParentView));
    AddButton(s.root, "BtnEnter", kEnterButton, Picture(s.world, "UI/button_play"),
              Call(s.controller, &MainMenuController::btnClickedEnter));
}

engine::SceneObject& AddFadingPanel(Scene& s, std::string name, std::string_view title) {
    engine::SceneObject& panel = AddPanel(s.world, std::move(name), kLargePanel);
    panel.AddComponent<engine::FadeGroup>(0.0F, true);
    AddMenuLabel(s, panel, "Title", kPanelTitle, title, 72);
    return panel;
}

void AddSettingsPanel(Scene& s) {
    engine::SceneObject& panel = AddFadingPanel(s, "GOSettings", "settings");
    for (std::size_t i = 0; i < SettingsController::kToggles.size(); ++i) {
        const SettingsController::Toggle& toggle = SettingsController::kToggles[i];
        const Place place{kToggleCentres[i], kWideButton};
        engine::SceneObject& button =
            AddButton(panel, std::string(toggle.buttonName), place,
                      Picture(s.world, "UI/button_wide"), Call(s.settings, toggle.handler));
        button.GetComponent<engine::Image>()->SetPreserveAspect(false);
        s.settings.*toggle.label = &AddLabel(button, std::string(toggle.labelName), place, "", 56);
    }
    AddButton(panel, "BtnSettingsExit", kPanelClose, Picture(s.world, kCloseButton),
              Call(s.controller, &MainMenuController::btnClickedSettingsExit));
    s.controller.GOSettings = &panel;
    panel.SetActive(false);
}

void AddLanguagePanel(Scene& s) {
    engine::SceneObject& panel = AddFadingPanel(s, "GOLanguage", "language");
    for (const Constants::Language& language : Constants::arrayLanguages) {
        const auto index = static_cast<std::size_t>(language.button - 1);
        const engine::Vec2 centre = kLanguageCentres[index];
        const std::string name = CapitalisedName(language.key);
        engine::SceneObject& button =
            AddButton(panel, "Btn" + name, {centre, kFlag},
                      Picture(s.world, ButtonLanguageSettings::FlagPath(language.key)),
                      Call(s.settings, &SettingsController::btnClickedLanguage, language.button));
        auto& buttonLanguage = button.AddComponent<ButtonLanguage>();
        buttonLanguage.GOCheckMark =
            &AddPicture(button, "GOCheckMark", {centre + kCheckMarkOffset, kCheckMark},
                        Picture(s.world, "UI/check_mark"));
        buttonLanguage.GOCheckMark->SetActive(false);
        s.settings.btnLanguages[index] = &buttonLanguage;
        AddLabel(panel, "Name" + name, {{centre.x, centre.y - kLanguageNameDrop}, {300, 70}},
                 std::string(language.label), 48);
    }
    AddButton(panel, "BtnLanguageExit", kPanelClose, Picture(s.world, kCloseButton),
              Call(s.controller, &MainMenuController::btnClickedSelectLanguageExit));
    s.controller.GOLanguage = &panel;
    panel.SetActive(false);
}

void AddFirstInfoPanel(Scene& s) {
    engine::SceneObject& panel = AddPanel(s.world, "GOFirstInfoPanel", kSmallPanel);
    panel.AddComponent<engine::FadeGroup>(0.0F, true);
    AddMenuLabel(s, panel, "Title", {{960, 800}, {900, 110}}, "welcome", 72);
    AddMenuLabel(s, panel, "Text", {{960, 500}, {900, 380}}, "welcome_text", 52);
    AddButton(panel, "BtnCloseFirstInfo", kSmallPanelClose, Picture(s.world, kCloseButton),
              Call(s.controller, &MainMenuController::BtnClickedCloseFirstInfo));
    s.controller.GOFirstInfoPanel = &panel;
    panel.SetActive(false);
}

// A panel of its own over the parent area, of the parent area's size and with its close button
// in the same place, so the grown-up sees one panel with one close; the controller closes it
// with the parent area.
void AddMoreAppsPanel(Scene& s) {
    engine::SceneObject& panel = AddPanel(s.world, "GOMoreAppPanel", kLargePanel);
    AddMenuLabel(s, panel, "Title", kPanelTitle, "more_apps", 72);
    AddMenuLabel(s, panel, "Text", {{960, 640}, {1000, 220}}, "more_apps_text", 48);
    AddButton(panel, "BtnAppStore", {{960, 380}, {kSmallestControl + 40, kSmallestControl + 40}},
              Picture(s.world, "UI/button_store"),
              Call(s.controller, &MainMenuController::btnGoToAppStoreAdApp));
    AddButton(panel, "BtnMoreAppsClose", kPanelClose, Picture(s.world, kCloseButton),
              Call(s.controller, &MainMenuController::btnClickMoreAppsClose));
    s.controller.GOMoreAppPanel = &panel;
    panel.SetActive(false);
}

void AddParentArea(Scene& s) {
    engine::SceneObject& panel = AddPanel(s.world, "GOParent", kLargePanel);
    AddMenuLabel(s, panel, "Title", kPanelTitle, "grown_ups", 72);
    AddMenuLabel(s, panel, "Text", {{960, 760}, {1000, 140}}, "grown_ups_text", 44);
    const auto wide = [&](std::string name, float y, std::string_view label,
                          void (MainMenuController::*handler)()) {
        const Place place{{960, y}, {640, kSmallestControl}};
        engine::SceneObject& button =
            AddButton(panel, std::move(name), place, Picture(s.world, "UI/button_wide"),
                      Call(s.controller, handler));
        button.GetComponent<engine::Image>()->SetPreserveAspect(false);
        AddMenuLabel(s, button, "Label", place, label, 56);
    };
    wide("BtnPrivacyPolicy", 540, "privacy_policy", &MainMenuController::btnPrivacyPolicy);
    wide("BtnMoreApps", 320, "more_apps", &MainMenuController::btnClickMoreApps);
    AddButton(panel, "BtnExitParentView", kPanelClose, Picture(s.world, kCloseButton),
              Call(s.controller, &MainMenuController::btnClickedExitParentView));
    s.controller.GOParent = &panel;
    panel.SetActive(false);
}

void AddGate(Scene& s) {
    engine::SceneObject& panel = AddPanel(s.world, "GOGate", kLargePanel);
    AddMenuLabel(s, panel, "Prompt", {{940, 860}, {780, 100}}, "gate_prompt", 48);
    s.controller.txtNumberCombination =
        &AddLabel(panel, "txtNumberCombination", {{960, 720}, {1000, 130}}, "", 88);
    for (std::size_t i = 0; i < kPadOrder.size(); ++i) {
        const int digit = kPadOrder[i];
        const float x = 960 + kPadStep * (static_cast<float>(i % 5) - 2);
        AddButton(panel, "Digit" + std::to_string(digit),
                  {{x, kPadRows[i / 5]}, {kPadKey, kPadKey}},
                  Picture(s.world, "UI/digit_" + std::to_string(digit)),
                  Call(s.controller, &MainMenuController::BtnClickedGatePad, digit));
    }
    AddButton(panel, "BtnExitGate", kPanelClose, Picture(s.world, kCloseButton),
              Call(s.controller, &MainMenuController::btnClickedExitGate));
    s.controller.GOGate = &panel;
    panel.SetActive(false);
}

// Over the body buttons, taking no touches: it only says that one more back press leaves.
void AddQuitHint(Scene& s) {
    constexpr Place kHint{{960, 565}, {1100, 90}};
    engine::SceneObject& hint = s.world.CreateObject("GOQuitHint");
    s.controller.CGQuitHint = &hint.AddComponent<engine::FadeGroup>(0.0F, false);
    AddBoard(hint, "Board", kHint);
    s.controller.txtQuitHint = &AddLabel(hint, "txtQuitHint", kHint, "", 48);
    hint.SetActive(false);
}

} // namespace

std::vector<engine::RequiredResource> MenuPictures() {
    std::vector<engine::RequiredResource> pictures;
    for (std::string_view path : {kBackground, kBodySheet, kCloseButton}) {
        pictures.push_back({std::string(path), {".png"}});
    }
    // Without its cuts the body atlas would be one button showing every body.
    pictures.push_back({std::string(kBodySheet), {".sheet"}});
    return pictures;
}

void BuildMainMenu(engine::World& world, const MenuLinks& links) {
    SceneServices::AddTo(world);
    AddBackground(world, kBackground);
    engine::SceneObject& root = world.CreateObject("MainMenu");
    auto& controller = root.AddComponent<MainMenuController>();
    controller.strPrivacyPolicyUrl = links.privacyPolicy;
    controller.strMoreAppsUrl = links.moreApps;
    auto& settings = world.CreateObject("SettingsController").AddComponent<SettingsController>();
    auto& labels = world.CreateObject("MenuLabels").AddComponent<MenuLabels>();
    Scene s{world, root, controller, settings, labels};
    // Every panel and the quit hint are built hidden, as they open only later: what a start
    // prepares ahead of the first frame (its pictures, its text) is then only what it shows.
    AddBodyButtons(s);
    AddTopBar(s);
    AddFirstInfoPanel(s);
    AddSettingsPanel(s);
    AddLanguagePanel(s);
    AddParentArea(s);
    AddMoreAppsPanel(s);
    AddGate(s);
    AddQuitHint(s);
}

void RegisterMainMenuScene(engine::World& world, MenuLinks links) {
    world.RegisterScene("MainMenu",
                        [links = std::move(links)](engine::World& w) { BuildMainMenu(w, links); });
}

} // namespace menu
