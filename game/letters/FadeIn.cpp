/*
 * Raises a fade group's alpha frame by frame, checking the handle again after each wait because
 * the group may be gone by then.
 */
#include "game/letters/FadeIn.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace game {

engine::Sequence FadeInToOpaque(engine::Handle<engine::FadeGroup> cg) {
    if (!cg) {
        co_return;
    }
    cg->Object().SetActive(true);
    while (cg && cg->Alpha() < 1) {
        const float step = cg->GetWorld().Time().delta / kLetterFadeSeconds;
        // A frame of 0.035 s adds 0.1; the cap keeps the last step from passing 1.
        cg->SetAlpha(std::min(1.0F, cg->Alpha() + step));
        co_await engine::WaitFrame();
    }
}

} // namespace game
