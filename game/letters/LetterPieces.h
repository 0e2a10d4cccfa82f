#pragma once
// The scene part of letter tiles and slots: a picture large enough for a child's finger, the
// letter in the child-friendly font (kana and kanji in the Japanese font, chosen per character
// by the text label), a fade group and a trigger area. Stages place them; each piece records
// its place and hides itself in its first frame.

#include "game/letters/Letter.h"
#include "game/letters/LetterSlot.h"

#include "engine/scene/color.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <string>

namespace game {

/// Side of a tile and of a slot in canvas pixels.
inline constexpr float kLetterPieceSize = 160;
/// Side of the square trigger area of a tile and of a slot: a tile locks once the finger has
/// brought it well over a slot, and two neighbours never both touch it.
inline constexpr float kLetterTouchSize = 100;
/// Line height of the letter on a tile and of a slot's hint.
inline constexpr int kLetterFontSize = 110;
/// The letter on a tile: deep night blue.
inline constexpr engine::Color kTileLetterColour{0.10F, 0.14F, 0.35F, 1};
/// The hint in a slot: a soft, half-seen blue.
inline constexpr engine::Color kHintColour{0.45F, 0.55F, 0.80F, 0.55F};
/// A letter the explorer spells in a slot: opaque white, clear against the slot over the
/// night sky (well above 4.5:1), so the name reads as written, not as a puzzle to finish.
inline constexpr engine::Color kSpelledLetterColour{1, 1, 1, 1};

/// A tile named name, centred at the world position at, as the last child of parent.
Letter& AddLetterTile(engine::SceneObject& parent, engine::World& world, std::string name,
                      engine::Vec3 at);
/// A slot (its object named "LetterSlot"), centred at the world position at, under parent.
LetterSlot& AddLetterSlot(engine::SceneObject& parent, engine::World& world, engine::Vec3 at);

} // namespace game
