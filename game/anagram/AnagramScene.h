#pragma once
// The anagram stage's part of the game scene: under the anagram panel, a row of eight slots
// (all named "LetterSlot", slot i in column i) above a row of eight tiles "Letter0" ...
// "Letter7", the audio source of the narration and the stage's controller.
//
// The stage makes no shuffle: tile i carries letter i of the name, so the order the child sees
// comes from where the tiles sit. Tile i sits in column kTileColumns[i], chosen so that no
// name of two or more letters, in any language, reads in its own order along the row.

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <array>

class AnagramController;

namespace game {

/// Columns of the two rows.
inline constexpr int kAnagramColumns = 8;
/// The column of tile i.
inline constexpr std::array<int, kAnagramColumns> kTileColumns{5, 2, 7, 0, 3, 6, 1, 4};
/// Canvas x of the centre of a column.
float AnagramColumnX(int column);
/// Canvas y of the slot row and of the tile row.
inline constexpr float kSlotRowY = 370;
inline constexpr float kTileRowY = 150;

/// Builds the stage under panel (the anagram panel, active from the scene's load).
AnagramController& AddAnagramStage(engine::World& world, engine::SceneObject& panel);

} // namespace game
