#include "menu/MainMenuController.h"

#include "core/Constants.h"
#include "core/HelperData.h"

#include "engine/platform/platform.h"
#include "engine/scene/input.h"
#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

namespace {

// The gate draws each digit from 0 up to, but not including, this.
constexpr int kGateDigitLimit = 9;

} // namespace

void MainMenuController::OnCreated() {
    intQuitCount = 0;
}

void MainMenuController::OnStart() {
    WriteFirstRunDefaultsIfNeeded();
    TakeFadeGroups();
    HidePanelsAtStart();
    CountFirstInfoShowing();
}

void MainMenuController::OnStep() {
    if (GetWorld().GetInput().KeyWentDown("back")) {
        HandleBackKey();
    }
}

void MainMenuController::WriteFirstRunDefaultsIfNeeded() {
    HelperData* store = HelperData::Fresh("MainMenuController");
    if (store && !store->boolFirstTime) {
        store->FromRecord(gameDataSerialize::FirstRunDefaults());
        store->Save();
    }
}

void MainMenuController::TakeFadeGroups() {
    auto groupOf = [](const engine::Handle<engine::SceneObject>& object) {
        return engine::Handle<engine::FadeGroup>(object ? object->GetComponent<engine::FadeGroup>()
                                                        : nullptr);
    };
    CGSettings = groupOf(GOSettings);
    CGLanguageSelect = groupOf(GOLanguage);
    CGFirstInfoPanel = groupOf(GOFirstInfoPanel);
}

void MainMenuController::HidePanelsAtStart() {
    HideQuitHint();
    SetActive(GOGate, false);
    SetActive(GOParent, false);
    SetActive(GOFirstInfoPanel, false);
    SetActive(GOMoreAppPanel, false);
    m_gatePassed = false;
}

// The panel shows while the counter is 1 or less; a new installation starts it at 1.
void MainMenuController::CountFirstInfoShowing() {
    HelperData* store = HelperData::Require(*this);
    if (store && store->intCategory < 2) {
        store->intCategory += 1;
        store->Save();
        StartSequence(FirstInfoDelay());
    }
}

engine::Sequence MainMenuController::FirstInfoDelay() {
    co_await engine::WaitSeconds(kFirstInfoDelaySeconds);
    FadeIn(CGFirstInfoPanel);
}

// The replaced fade-in ends fully shown, unless its panel is already fading out.
void MainMenuController::FadeIn(const engine::Handle<engine::FadeGroup>& cg) {
    const bool closing = CRTFadeOut.IsRunning() && m_fadingOut.Get() == m_fadingIn.Get();
    if (closing) {
        GetWorld().Tweens().Stop(CRTFadeIn);
    } else {
        GetWorld().Tweens().Complete(CRTFadeIn);
    }
    m_fadingIn = cg;
    CRTFadeIn = doFadeIn(cg);
}

void MainMenuController::FadeOut(const engine::Handle<engine::FadeGroup>& cg) {
    GetWorld().Tweens().Stop(CRTFadeOut);
    m_fadingOut = cg;
    CRTFadeOut = doFadeOut(cg);
}

// Both fades go at a steady speed, from whatever alpha the group has: 0 to 1 in kFadeInSeconds,
// 1 to 0 in kFadeOutSeconds.
engine::TweenHandle MainMenuController::doFadeIn(engine::Handle<engine::FadeGroup> cg) {
    if (!cg) {
        return {};
    }
    return GetWorld().Tweens().FadeTo(*cg, 1, {kFadeInSeconds, 0, engine::Ease::Linear});
}

engine::TweenHandle MainMenuController::doFadeOut(engine::Handle<engine::FadeGroup> cg) {
    if (!cg) {
        return {};
    }
    return GetWorld().Tweens().FadeTo(*cg, 0, {kFadeOutSeconds, 0, engine::Ease::Linear});
}

void MainMenuController::HandleBackKey() {
    if (CloseTopPanel()) {
        intQuitCount = 0;
        HideQuitHint();
    } else if (intQuitCount == 1) {
        intQuitCount = 0;
        HideQuitHint();
        GetWorld().Quit(0);
    } else {
        intQuitCount = 1;
        ShowQuitHint();
    }
}

// A single stray press would otherwise arm the quit unseen, and a press minutes later end the
// game; the hint makes the armed state visible, as the platform's own apps do.
void MainMenuController::ShowQuitHint() {
    if (!CGQuitHint) {
        return;
    }
    if (txtQuitHint) {
        const HelperData* store = HelperData::Fresh("MainMenuController");
        const Constants::Language* language =
            Constants::FindLanguage(store ? store->strLanguage.value_or("") : "");
        txtQuitHint->SetText(
            std::string((language ? language : Constants::FindLanguage("english"))->backHint));
    }
    GetWorld().Tweens().Stop(m_quitHintFade);
    CGQuitHint->SetAlpha(1);
    CGQuitHint->Object().SetActive(true);
    m_quitHintFade = GetWorld().Tweens().FadeTo(
        *CGQuitHint, 0, {kQuitHintFadeSeconds, kQuitHintSeconds, engine::Ease::Linear});
}

void MainMenuController::HideQuitHint() {
    GetWorld().Tweens().Stop(m_quitHintFade);
    if (CGQuitHint) {
        CGQuitHint->SetAlpha(0);
        CGQuitHint->Object().SetActive(false);
    }
}

// One press closes one panel, at once and without a fade. The more-apps panel is not a step
// of its own: it goes with the parent area it was opened from.
bool MainMenuController::CloseTopPanel() {
    for (const auto* panel : {&GOParent, &GOGate, &GOLanguage, &GOSettings, &GOFirstInfoPanel}) {
        if (*panel && (*panel)->ActiveSelf()) {
            if (panel == &GOParent) {
                CloseParentArea();
            } else {
                (*panel)->SetActive(false);
            }
            return true;
        }
    }
    return false;
}

void MainMenuController::btnClickedPlanet(int intPlanetID) {
    intQuitCount = 0;
    if (HelperData* store = HelperData::Fresh("MainMenuController")) {
        store->intLevels = intPlanetID;
        store->Save();
    }
    GetWorld().LoadScene("Game");
}

void MainMenuController::btnClickedEnter() {
    intQuitCount = 0;
    GetWorld().LoadScene("Main");
}

void MainMenuController::btnClickedSettings() {
    FadeIn(CGSettings);
}

void MainMenuController::btnClickedSettingsExit() {
    FadeOut(CGSettings);
}

void MainMenuController::btnClickedSelectLanguage() {
    FadeIn(CGLanguageSelect);
}

void MainMenuController::btnClickedSelectLanguageExit() {
    FadeOut(CGLanguageSelect);
}

void MainMenuController::BtnClickedCloseFirstInfo() {
    FadeOut(CGFirstInfoPanel);
}

void MainMenuController::btnClickParentView() {
    ParentGateLockSetUp();
    CloseParentArea();
    SetActive(GOGate, true);
}

void MainMenuController::ParentGateLockSetUp() {
    intParentLockSequence = 0;
    intParentLockArray = {engine::RandomRange(0, kGateDigitLimit),
                          engine::RandomRange(0, kGateDigitLimit)};
    const std::string words = intNumbertoStringNo(intParentLockArray[0]) + " & " +
                              intNumbertoStringNo(intParentLockArray[1]);
    if (txtNumberCombination) {
        txtNumberCombination->SetText(words);
    }
    // Automation scripts read the digits from the run's trace, as an adult reads the label.
    engine::Trace("gate", words);
}

std::string MainMenuController::intNumbertoStringNo(int intNo) {
    if (intNo < 0 || intNo >= static_cast<int>(kNumberWords.size())) {
        engine::LogInfo("Incorrect intelligence level.");
        return std::string(kNumberWords[0]);
    }
    return std::string(kNumberWords[static_cast<std::size_t>(intNo)]);
}

// A wrong digit keeps the gate open and starts the entry over at the first digit, so random
// presses by a small child need about a hundred taps instead of a dozen; the digits stay until
// the next press of the parent button.
void MainMenuController::BtnClickedGatePad(int intNo) {
    if (intParentLockSequence == 1 && intNo == intParentLockArray[1]) {
        intParentLockSequence = 0;
        SetActive(GOParent, true);
        SetActive(GOGate, false);
        m_gatePassed = GOParent && GOParent->ActiveSelf();
    } else if (intParentLockSequence == 0 && intNo == intParentLockArray[0]) {
        intParentLockSequence = 1;
    } else {
        intParentLockSequence = 0;
        CloseParentArea();
        SetActive(GOGate, true);
    }
}

void MainMenuController::btnClickedExitGate() {
    CloseParentArea();
    SetActive(GOGate, false);
}

void MainMenuController::btnClickedExitParentView() {
    CloseParentArea();
    SetActive(GOGate, false);
}

// Every way out of the parent area goes through here, so nothing opened from it outlives it and
// its links wait for the gate again.
void MainMenuController::CloseParentArea() {
    SetActive(GOParent, false);
    SetActive(GOMoreAppPanel, false);
    m_gatePassed = false;
}

bool MainMenuController::ParentAreaOpen() const {
    return m_gatePassed && GOParent && GOParent->ActiveSelf();
}

// A link leaves the app, so it answers only inside a parent area that the gate opened.
bool MainMenuController::LinkIsLive(std::string_view link,
                                    const engine::Handle<engine::SceneObject>& panel) const {
    if (ParentAreaOpen() && panel && panel->ActiveSelf()) {
        return true;
    }
    engine::LogInfo("Ignored the " + std::string(link) + " link: the parent gate is not open");
    return false;
}

void MainMenuController::btnPrivacyPolicy() {
    if (LinkIsLive("privacy-policy", GOParent)) {
        engine::OpenUrl(strPrivacyPolicyUrl);
    }
}

void MainMenuController::btnClickMoreApps() {
    if (ParentAreaOpen()) {
        SetActive(GOMoreAppPanel, true);
    }
}

void MainMenuController::btnClickMoreAppsClose() {
    SetActive(GOMoreAppPanel, false);
}

void MainMenuController::btnGoToAppStoreAdApp() {
    if (LinkIsLive("store", GOMoreAppPanel)) {
        engine::OpenUrl(strMoreAppsUrl);
    }
}

void MainMenuController::SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
