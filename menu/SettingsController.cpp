/*
 * Shows and changes the options and the language kept in HelperData. One frame after the start,
 * StartInitial sets the check marks, the flag and the toggle labels from the store. From then on
 * each click handler fetches the store anew: the toggle handlers pass their row of kToggles to
 * Flip, which works out the new state, shows it and saves it, while btnClickedLanguage moves the
 * check mark, saves the key and refreshes the flag.
 */
#include "menu/SettingsController.h"

#include "core/Constants.h"
#include "core/HelperData.h"

#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"

// The speed has two values: normal, and slow with this many seconds more after each letter.
namespace {
constexpr float kSlowSpeed = 0.8F;
constexpr float kNormalSpeed = 0.0F;
// Lies between the two stored speeds, so they are told apart without comparing floats for
// equality.
constexpr float kSlowFrom = 0.5F;
} // namespace

namespace {

using Toggle = SettingsController::Toggle;

constexpr bool HintOn(const HelperData& d) {
    return d.boolHint;
}
constexpr bool SoundsOn(const HelperData& d) {
    return d.boolSounds;
}
constexpr bool CapsOn(const HelperData& d) {
    return d.boolCapsOn;
}
constexpr bool NarrationOn(const HelperData& d) {
    return d.boolNarration;
}
constexpr bool SpeedSlow(const HelperData& d) {
    return d.floatSpeed > kSlowFrom;
}
// Differs from SpeedSlow at exactly 0.5: the start then shows the slow text, while a press counts
// the speed as normal and stores 0.8.
constexpr bool SpeedShownSlow(const HelperData& d) {
    return !(d.floatSpeed < kSlowFrom);
}

// Indexes into kToggles.
enum ToggleIndex { kHint, kSounds, kCaps, kSpeed, kNarration };

} // namespace

// The rows must keep the order of ToggleIndex, as the handlers pick theirs by index; with two rows
// swapped, a button would flip the other's option.
const std::array<Toggle, 5> SettingsController::kToggles{{
    {"BtnHints", "txtHint", &SettingsController::txtHint, &SettingsController::btnClickHints,
     HintOn, HintOn, [](HelperData& d, bool on) { d.boolHint = on; }, "Hint ON", "Hint OFF"},
    {"BtnSounds", "txtSounds", &SettingsController::txtSounds, &SettingsController::btnClickSounds,
     SoundsOn, SoundsOn, [](HelperData& d, bool on) { d.boolSounds = on; }, "Sounds ON",
     "Sounds OFF"},
    {"BtnCaps", "txtCaps", &SettingsController::txtCaps, &SettingsController::btnClickCaps, CapsOn,
     CapsOn, [](HelperData& d, bool on) { d.boolCapsOn = on; }, "Caps ON", "Caps OFF"},
    {"BtnSpeed", "txtSpeed", &SettingsController::txtSpeed, &SettingsController::btnClickSpeed,
     SpeedSlow, SpeedShownSlow,
     [](HelperData& d, bool on) { d.floatSpeed = on ? kSlowSpeed : kNormalSpeed; }, "Speed Slow",
     "Speed Normal"},
    {"BtnNarration", "txtNarration", &SettingsController::txtNarration,
     &SettingsController::btnClickNarration, NarrationOn, NarrationOn,
     [](HelperData& d, bool on) { d.boolNarration = on; }, "Narration ON", "Narration OFF"},
}};

namespace {

bool IsButtonNumber(int intBtnNumber) {
    return Constants::LanguageOfButton(intBtnNumber) != nullptr;
}

} // namespace

void SettingsController::OnStart() {
    StartSequence(StartInitial());
}

engine::Sequence SettingsController::StartInitial() {
    co_await engine::WaitSeconds(0);
    HelperData* store = HelperData::Fresh("SettingsController");
    // Without a store the labels and marks stay as the scene set them.
    if (!store) {
        co_return;
    }
    InitialLanguageBtnSetUp(ButtonNumberOf(store->strLanguage.value_or("")));
    for (const Toggle& toggle : kToggles) {
        ShowLabel(toggle, toggle.showsOn(*store));
    }
}

int SettingsController::ButtonNumberOf(std::string_view languageKey) {
    const Constants::Language* language = Constants::FindLanguage(languageKey);
    return language ? language->button : 1;
}

void SettingsController::btnClickHints() {
    Flip(kToggles[kHint]);
}

void SettingsController::btnClickSounds() {
    Flip(kToggles[kSounds]);
}

void SettingsController::btnClickNarration() {
    Flip(kToggles[kNarration]);
}

void SettingsController::btnClickCaps() {
    Flip(kToggles[kCaps]);
}

void SettingsController::btnClickSpeed() {
    Flip(kToggles[kSpeed]);
}

void SettingsController::Flip(const Toggle& toggle) {
    HelperData* store = HelperData::Fresh("SettingsController");
    if (!store) {
        return;
    }
    // The state comes from the store, not from the label. At speed 0.8 isOn is true, so nowOn is
    // false: the label turns to Speed Normal and 0.0 is saved.
    const bool nowOn = !toggle.isOn(*store);
    ShowLabel(toggle, nowOn);
    toggle.store(*store, nowOn);
    store->Save();
}

void SettingsController::ShowLabel(const Toggle& toggle, bool on) {
    // The row holds a pointer to a member, so the handle is looked up in this controller; an empty
    // one is skipped.
    if (const engine::Handle<engine::TextLabel>& label = this->*toggle.label) {
        label->SetText(std::string(on ? toggle.onText : toggle.offText));
    }
}

void SettingsController::btnClickedLanguage(int intBtnNumber) {
    engine::LogInfo("Language Clicked");
    HelperData* store = HelperData::Fresh("SettingsController");
    if (!IsButtonNumber(intBtnNumber)) {
        engine::LogInfo("Incorrect intelligence level.");
        return;
    }
    ShowCheckMark(intBtnNumber);
    // Without a store the mark still moves, but nothing is saved.
    if (store) {
        store->strLanguage = std::string(Constants::LanguageOfButton(intBtnNumber)->key);
        store->Save();
    }
    // Last, because the flag button is passed no language: the new key is in the store by then.
    ShowFlag();
}

void SettingsController::InitialLanguageBtnSetUp(int intBtnNumber) {
    if (!IsButtonNumber(intBtnNumber)) {
        engine::LogInfo("Incorrect intelligence level.");
        return;
    }
    ShowCheckMark(intBtnNumber);
    ShowFlag();
}

// Switches the marks directly, index 0 to 5, so that only the chosen one shows.
void SettingsController::ShowCheckMark(int intBtnNumber) {
    for (std::size_t i = 0; i < btnLanguages.size(); ++i) {
        const ButtonLanguage* button = btnLanguages[i].Get();
        if (button && button->GOCheckMark) {
            // Button numbers start at 1 and indexes at 0: button 3 marks index 2 and turns the
            // other marks off.
            button->GOCheckMark->SetActive(static_cast<int>(i) == intBtnNumber - 1);
        }
    }
}

void SettingsController::ShowFlag() {
    if (btnLanguageSetting) {
        btnLanguageSetting->SetLanguageFlag();
    }
}
