#pragma once
// The menu's flag button: shows the flag of the chosen language.

#include "engine/draw/image.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <string>
#include <string_view>

/// Shows the flag of the language stored in the settings.
class ButtonLanguageSettings : public engine::Component {
public:
    /// Folder of the flag pictures; the language key names the picture.
    static constexpr std::string_view kFlagFolder = "Images/General/";

    engine::Handle<engine::Image> imgFlag; ///< the flag picture (scene)

    /// Reloads the settings and shows the flag of strLanguage; with no picture under that key
    /// the image is left without one.
    void SetLanguageFlag();

    /// Shows the flag as the scene is loaded, so the first frame drawn has it.
    void OnCreated() override;

    /// The resource path of a language's flag.
    static std::string FlagPath(std::string_view languageKey);
};
