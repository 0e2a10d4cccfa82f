#pragma once
// The main menu's controller: starts a visit to the body the child taps, shows and hides the
// menu's panels with short fades, handles the back key (close the top panel, or quit after a
// second press) and guards the parent area with a gate of two digits shown as words.
//
// The parent area's links leave the app, so they are live only while the parent area is open
// and the gate was passed since it last opened; the more-apps panel, opened from the parent
// area, closes with it however it closes (its close button, the back key, the gate).
//
// Fades are the world's fade tweens, not sequences of the panels, so a fade-in of a panel that
// a fade-out has just hidden goes on raising its alpha; the two kinds keep separate handles for
// that reason. A fade-in that a newer one replaces ends fully shown rather than stopping where it
// is, so no panel is left half transparent over another.

#include "engine/draw/fade_group.h"
#include "engine/draw/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/sequence.h"
#include "engine/scene/tween.h"

#include <array>
#include <string>
#include <string_view>

/// The one controller of the "MainMenu" scene.
class MainMenuController : public engine::Component {
public:
    /// The words the gate shows, by digit.
    static constexpr std::array<std::string_view, 10> kNumberWords{
        "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    /// Seconds a fade-in and a fade-out take from one end to the other.
    static constexpr float kFadeInSeconds = 0.35F;
    static constexpr float kFadeOutSeconds = 0.15F;
    /// Delay before the first-information panel fades in.
    static constexpr double kFirstInfoDelaySeconds = 0.5;

    // Set in the scene.
    engine::Handle<engine::SceneObject> GOSettings;       ///< the settings panel
    engine::Handle<engine::SceneObject> GOLanguage;       ///< the language panel
    engine::Handle<engine::SceneObject> GOFirstInfoPanel; ///< the first-information panel
    engine::Handle<engine::SceneObject> GOMoreAppPanel;   ///< the more-apps panel
    engine::Handle<engine::SceneObject> GOParent;         ///< the parent area
    engine::Handle<engine::SceneObject> GOGate;           ///< the gate: label and digit pad

    // Taken when the menu starts.
    engine::Handle<engine::FadeGroup> CGSettings;       ///< fade group of GOSettings
    engine::Handle<engine::FadeGroup> CGLanguageSelect; ///< fade group of GOLanguage
    engine::Handle<engine::FadeGroup> CGFirstInfoPanel; ///< fade group of GOFirstInfoPanel

    engine::TweenHandle CRTFadeIn;  ///< the last fade-in started
    engine::TweenHandle CRTFadeOut; ///< the last fade-out started

    std::array<int, 2> intParentLockArray{}; ///< the two gate digits, 0 to 8 each
    int intParentLockSequence = 0;           ///< gate digits entered correctly: 0 or 1
    engine::Handle<engine::TextLabel> txtNumberCombination; ///< shows the gate digits as words
    int intQuitCount = 0; ///< 1 after a back press that found no panel open

    /// While the quit is armed, a hint in the language of the settings says so (set in the
    /// scene; it takes no touches); it fades after kQuitHintSeconds.
    engine::Handle<engine::FadeGroup> CGQuitHint;
    engine::Handle<engine::TextLabel> txtQuitHint;
    static constexpr float kQuitHintSeconds = 2.0F;
    static constexpr float kQuitHintFadeSeconds = 0.3F;

    // Button handlers.
    /// Stores the body in the settings and opens the game scene for it.
    void btnClickedPlanet(int intPlanetID);
    /// Opens the title scene "Main".
    void btnClickedEnter();
    void btnClickedSettings();
    void btnClickedSettingsExit();
    void btnClickedSelectLanguage();
    void btnClickedSelectLanguageExit();
    void BtnClickedCloseFirstInfo();
    /// Shows the gate with two fresh digits.
    void btnClickParentView();
    /// One digit pressed on the gate's pad.
    void BtnClickedGatePad(int intNo);
    void btnClickedExitGate();
    void btnClickedExitParentView();
    /// Opens the privacy-policy page in the device's browser.
    void btnPrivacyPolicy();
    void btnClickMoreApps();
    void btnClickMoreAppsClose();
    /// Opens the store page of the app the more-apps panel presents.
    void btnGoToAppStoreAdApp();

    /// Shows the group's object and raises its alpha to 1 from wherever it is.
    engine::TweenHandle doFadeIn(engine::Handle<engine::FadeGroup> cg);
    /// Draws two new gate digits and shows them as words.
    void ParentGateLockSetUp();
    /// The word of a digit; anything else logs "Incorrect intelligence level." and gives "zero".
    static std::string intNumbertoStringNo(int intNo);

    /// The addresses the parent area opens; set by the build, replaceable for tests.
    std::string strPrivacyPolicyUrl;
    std::string strMoreAppsUrl;

    void OnCreated() override;
    void OnStart() override;
    void OnStep() override;

private:
    engine::TweenHandle doFadeOut(engine::Handle<engine::FadeGroup> cg);
    engine::Sequence FirstInfoDelay();
    void FadeIn(const engine::Handle<engine::FadeGroup>& cg);
    void FadeOut(const engine::Handle<engine::FadeGroup>& cg);
    void WriteFirstRunDefaultsIfNeeded();
    void TakeFadeGroups();
    void HidePanelsAtStart();
    void CountFirstInfoShowing();
    void HandleBackKey();
    bool CloseTopPanel();
    void CloseParentArea();
    bool ParentAreaOpen() const;
    bool LinkIsLive(std::string_view link, const engine::Handle<engine::SceneObject>& panel) const;
    void ShowQuitHint();
    void HideQuitHint();
    static void SetActive(const engine::Handle<engine::SceneObject>& object, bool active);

    engine::TweenHandle m_quitHintFade;
    engine::Handle<engine::FadeGroup> m_fadingIn;  // the group of CRTFadeIn
    engine::Handle<engine::FadeGroup> m_fadingOut; // the group of CRTFadeOut
    bool m_gatePassed = false; // the gate was passed since the parent area last opened
};
