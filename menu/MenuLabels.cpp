/*
 * Looks up label texts by name and language and keeps the registered labels in step with the
 * settings. Add records a label and shows it at once; OnStart fetches the store, and OnStep
 * compares the store's language with the one last shown and sets the texts again when they differ.
 * Both paths get their texts from MenuLabel.
 */
#include "menu/MenuLabels.h"

#include "engine/scene/log.h"

#include <algorithm>

namespace menu {
namespace {

constexpr std::string_view kFallbackLanguage = "english";

// Turns a key into its position in arrayLanguages, which is also the column in a label's texts:
// the third language gives 2. The fallback key must stay in that array, as the subtraction needs a
// found entry.
std::size_t LanguageIndex(std::string_view strLanguage) {
    const Constants::Language* language = Constants::FindLanguage(strLanguage);
    if (language == nullptr) {
        language = Constants::FindLanguage(kFallbackLanguage);
    }
    return static_cast<std::size_t>(language - Constants::arrayLanguages.data());
}

} // namespace

std::string_view MenuLabel(std::string_view label, std::string_view strLanguage) {
    const std::span<const MenuLabelTexts> table = MenuLabelTable();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [label](const MenuLabelTexts& r) { return r.label == label; });
    if (row == table.end()) {
        engine::LogError("The menu's label table holds no label \"" + std::string(label) +
                         "\"; add it to content/tables/menu_labels.tsv.");
        return label;
    }
    return row->texts[LanguageIndex(strLanguage)];
}

void MenuLabels::Add(engine::TextLabel& text, std::string_view label) {
    // m_language is empty until OnStart has run.
    text.SetText(
        std::string(MenuLabel(label, m_language.empty() ? kFallbackLanguage : m_language)));
    m_labels.push_back({&text, std::string(label)});
}

void MenuLabels::OnStart() {
    m_store = HelperData::Fresh(*this);
    Show(StoredLanguage());
}

void MenuLabels::OnStep() {
    if (StoredLanguage() != m_language) {
        Show(StoredLanguage());
    }
}

std::string_view MenuLabels::StoredLanguage() const {
    return m_store && m_store->strLanguage ? std::string_view(*m_store->strLanguage)
                                           : kFallbackLanguage;
}

void MenuLabels::Show(std::string_view language) {
    m_language = std::string(language);
    for (const Shown& shown : m_labels) {
        if (shown.text) {
            shown.text->SetText(std::string(MenuLabel(shown.label, m_language)));
        }
    }
}

} // namespace menu
