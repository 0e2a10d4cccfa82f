#pragma once
// The one error line a component writes when its scene was built without the settings store.

#include <string>
#include <string_view>

inline std::string MissingStoreLine(std::string_view asker) {
    return "\"" + std::string(asker) +
           "\" needs the settings store (HelperData), which this world does not have: add "
           "SceneServices::AddTo(world) at the start of the scene's builder";
}
