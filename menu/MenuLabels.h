#pragma once
// The menu's own labels in the language of the settings (content/tables/menu_labels.tsv): the
// overview button, the panels' titles, the first-information panel, the parent area, the gate's
// prompt. A label follows a language chosen while the menu is shown on the next frame.
//
// Not among them, as they read the same in every language: the game's name, the settings
// toggles' labels, the gate's number words and each language's own name.

#include "core/Constants.h"
#include "core/HelperData.h"

#include "engine/draw/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace menu {

/// One label of the menu: its name and its text in each language, in the order of
/// Constants::arrayLanguages.
struct MenuLabelTexts {
    std::string_view label;
    std::array<std::string_view, Constants::kLanguageCount> texts;
};

/// Every label of the menu's table.
std::span<const MenuLabelTexts> MenuLabelTable();

/// The text of a label in a language; English for a key outside the six; the label's own name
/// and one error line for a label the table does not hold.
std::string_view MenuLabel(std::string_view label, std::string_view strLanguage);

/// Keeps the menu's labels in the language of the settings.
class MenuLabels : public engine::Component {
public:
    /// Shows the label's text in text, in English until the menu starts, then in the
    /// language of the settings.
    void Add(engine::TextLabel& text, std::string_view label);

    /// Reloads the settings and shows their language.
    void OnStart() override;
    /// Shows another language as soon as the store holds one.
    void OnStep() override;

private:
    struct Shown {
        engine::Handle<engine::TextLabel> text;
        std::string label;
    };
    void Show(std::string_view language);
    std::string_view StoredLanguage() const;

    std::vector<Shown> m_labels;
    engine::Handle<HelperData> m_store;
    std::string m_language;
};

} // namespace menu
