#include "menu/MainMenuController.h"

#include "core/HelperData.h"

#include "engine/platform/platform.h"
#include "engine/scene/input.h"
#include "engine/scene/log.h"
#include "engine/scene/random.h"
#include "engine/scene/trace.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace {

// The gate draws each digit from 0 up to, but not including, this.
constexpr int kGateDigitLimit = 9;

// Reloads the settings; none when the scene carries no store.
HelperData* FreshSettings() {
    HelperData* store = HelperData::Require("MainMenuController");
    if (store) {
        store->Load();
    }
    return store;
}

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
    HelperData* store = FreshSettings();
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
    SetActive(GOGate, false);
    SetActive(GOParent, false);
    SetActive(GOFirstInfoPanel, false);
    SetActive(GOMoreAppPanel, false);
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

void MainMenuController::FadeIn(const engine::Handle<engine::FadeGroup>& cg) {
    StopSequence(CRTFadeIn);
    CRTFadeIn = StartSequence(doFadeIn(cg));
}

void MainMenuController::FadeOut(const engine::Handle<engine::FadeGroup>& cg) {
    StopSequence(CRTFadeOut);
    CRTFadeOut = StartSequence(doFadeOut(cg));
}

engine::Sequence MainMenuController::doFadeIn(engine::Handle<engine::FadeGroup> cg) {
    if (!cg) {
        co_return;
    }
    cg->Object().SetActive(true);
    while (cg && FadeAlpha(*cg) < 1) {
        SetFadeAlpha(*cg, FadeAlpha(*cg) + GetWorld().Time().delta / kFadeInSeconds);
        co_await engine::WaitFrame();
    }
    co_await engine::WaitFrame();
}

engine::Sequence MainMenuController::doFadeOut(engine::Handle<engine::FadeGroup> cg) {
    while (cg && FadeAlpha(*cg) > 0) {
        SetFadeAlpha(*cg, FadeAlpha(*cg) - GetWorld().Time().delta / kFadeOutSeconds);
        co_await engine::WaitFrame();
    }
    if (cg) {
        cg->Object().SetActive(false);
    }
    co_await engine::WaitFrame();
}

// What a fade wrote, as long as nothing else has set the group's alpha since.
float MainMenuController::FadeAlpha(const engine::FadeGroup& cg) const {
    const auto written = m_fadeAlphas.find(&cg);
    if (written != m_fadeAlphas.end() && std::clamp(written->second, 0.0F, 1.0F) == cg.Alpha()) {
        return written->second;
    }
    return cg.Alpha();
}

void MainMenuController::SetFadeAlpha(engine::FadeGroup& cg, float alpha) {
    m_fadeAlphas[&cg] = std::min(alpha, 1.0F);
    cg.SetAlpha(alpha);
}

void MainMenuController::HandleBackKey() {
    if (CloseTopPanel()) {
        intQuitCount = 0;
    } else if (intQuitCount == 1) {
        intQuitCount = 0;
        GetWorld().Quit(0);
    } else {
        intQuitCount = 1;
    }
}

// One press closes one panel, at once and without a fade; the more-apps panel takes no part.
bool MainMenuController::CloseTopPanel() {
    for (const auto* panel : {&GOParent, &GOGate, &GOLanguage, &GOSettings, &GOFirstInfoPanel}) {
        if (*panel && (*panel)->ActiveSelf()) {
            (*panel)->SetActive(false);
            return true;
        }
    }
    return false;
}

void MainMenuController::btnClickedPlanet(int intPlanetID) {
    intQuitCount = 0;
    if (HelperData* store = FreshSettings()) {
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
    SetActive(GOParent, false);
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

// A wrong digit keeps the gate open and keeps the progress made: after a right first digit the
// gate still waits for the second.
void MainMenuController::BtnClickedGatePad(int intNo) {
    if (intParentLockSequence == 1 && intNo == intParentLockArray[1]) {
        intParentLockSequence = 0;
        SetActive(GOParent, true);
        SetActive(GOGate, false);
    } else if (intParentLockSequence == 0 && intNo == intParentLockArray[0]) {
        intParentLockSequence = 1;
    } else {
        SetActive(GOParent, false);
        SetActive(GOGate, true);
    }
}

void MainMenuController::btnClickedExitGate() {
    SetActive(GOParent, false);
    SetActive(GOGate, false);
}

void MainMenuController::btnClickedExitParentView() {
    SetActive(GOParent, false);
    SetActive(GOGate, false);
}

void MainMenuController::btnPrivacyPolicy() {
    engine::OpenUrl(strPrivacyPolicyUrl);
}

void MainMenuController::btnClickMoreApps() {
    SetActive(GOMoreAppPanel, true);
}

void MainMenuController::btnClickMoreAppsClose() {
    SetActive(GOMoreAppPanel, false);
}

void MainMenuController::btnGoToAppStoreAdApp() {
    engine::OpenUrl(strMoreAppsUrl);
}

void MainMenuController::SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
