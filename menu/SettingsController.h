#pragma once
// The settings and language panels: five toggles, each saved at once, and six language
// buttons with their check marks and the flag button. The labels and check marks are set once,
// on the frame after the controller starts, and afterwards only by the handlers.

#include "menu/ButtonLanguage.h"
#include "menu/ButtonLanguageSettings.h"

#include "engine/draw/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/sequence.h"

#include <array>
#include <string_view>

/// Switches the options and the language stored in the settings.
class SettingsController : public engine::Component {
public:
    /// One toggle of the settings panel: its button and label in the scene, its handler, its
    /// field and its two texts. The menu scene builds the buttons from this table.
    struct Toggle;
    /// The five toggles, in the order the start sets their labels.
    static const std::array<Toggle, 5> kToggles;

    // Set in the scene.
    std::array<engine::Handle<ButtonLanguage>, 6> btnLanguages; ///< buttons 1 to 6
    engine::Handle<ButtonLanguageSettings> btnLanguageSetting;  ///< the flag button
    engine::Handle<engine::TextLabel> txtHint;
    engine::Handle<engine::TextLabel> txtCaps;
    engine::Handle<engine::TextLabel> txtSpeed;
    engine::Handle<engine::TextLabel> txtSounds;
    engine::Handle<engine::TextLabel> txtNarration;

    // Toggle handlers: each reloads the settings, flips its option, shows and saves it.
    void btnClickHints();
    void btnClickSounds();
    void btnClickNarration();
    void btnClickCaps();
    void btnClickSpeed();

    /// Chooses the language of button 1 to 6; other numbers are logged and ignored.
    void btnClickedLanguage(int intBtnNumber);

    /// The button number of a language key (content/tables/languages.tsv); 1 (English) for
    /// anything else.
    static int ButtonNumberOf(std::string_view languageKey);

    void OnStart() override;

private:
    engine::Sequence StartInitial();
    void InitialLanguageBtnSetUp(int intBtnNumber);
    void ShowCheckMark(int intBtnNumber);
    void ShowFlag();
    void Flip(const Toggle& toggle);
    void ShowLabel(const Toggle& toggle, bool on);
};

class HelperData;

struct SettingsController::Toggle {
    std::string_view buttonName; ///< the toggle's button in the settings panel
    std::string_view labelName;  ///< its label, a child of the button
    engine::Handle<engine::TextLabel> SettingsController::*label;
    void (SettingsController::*handler)();
    /// Whether the option counts as on when it is pressed.
    bool (*isOn)(const HelperData&);
    /// Whether the start shows the on text.
    bool (*showsOn)(const HelperData&);
    /// Stores the new state.
    void (*store)(HelperData&, bool on);
    std::string_view onText;
    std::string_view offText;
};
