/*
 * Builds a picture path from the stored language key, so that "english" gives
 * "Images/General/english", and puts that picture on the flag image; without settings or an image
 * it changes nothing.
 */
#include "menu/ButtonLanguageSettings.h"

#include "core/HelperData.h"

#include "engine/draw/sprite.h"
#include "engine/scene/world.h"

std::string ButtonLanguageSettings::FlagPath(std::string_view languageKey) {
    return std::string(kFlagFolder) + std::string(languageKey);
}

void ButtonLanguageSettings::SetLanguageFlag() {
    const HelperData* store = HelperData::Fresh(*this);
    if (!store || !imgFlag) {
        return;
    }
    const std::string key = store->strLanguage.value_or("");
    imgFlag->SetSprite(engine::LoadSprite(GetWorld().Resources(), FlagPath(key)));
}

void ButtonLanguageSettings::OnCreated() {
    SetLanguageFlag();
}
