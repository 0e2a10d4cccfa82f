#pragma once
// The fade-in shared by letter tiles and slots: from wherever the alpha stands up to 1 at one
// full alpha per 0.35 s, a step each frame.

#include "engine/draw/fade_group.h"
#include "engine/scene/handle.h"
#include "engine/scene/sequence.h"

namespace game {

/// Seconds a fade-in from alpha 0 takes.
inline constexpr float kLetterFadeSeconds = 0.35F;

/// Activates the object of cg, then raises its alpha by frame time / 0.35 each frame until it
/// reaches 1. Ends early, silently, when cg is destroyed.
engine::Sequence FadeInToOpaque(engine::Handle<engine::FadeGroup> cg);

} // namespace game
