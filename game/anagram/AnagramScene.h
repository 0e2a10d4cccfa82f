#pragma once
// The anagram stage's part of the game scene: under the anagram panel, a row of eight slots
// (all named "LetterSlot", slot i in column i) above a row of eight tiles "Letter0" ...
// "Letter7", the audio source of the narration and the stage's controller.
//
// The stage makes no shuffle: tile i carries letter i of the name, so the order the child sees
// comes from where the tiles sit. Tile i sits in column kTileColumns[i], chosen so that no
// name of two or more letters, in any language, reads in its own order along the row. The
// tiles' columns are the slots' moved left as far as it takes for the row to end where the
// scene asks (clear of the Done button); for a shorter name the stage closes its tiles up, in
// the same order, and centres them like the slots.

#include "core/Canvas.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <array>

class AnagramController;

namespace game {

/// Columns of the two rows.
inline constexpr int kAnagramColumns = 8;
/// The column of tile i.
inline constexpr std::array<int, kAnagramColumns> kTileColumns{5, 2, 7, 0, 3, 6, 1, 4};
/// Canvas x of the centre of a column of the slot row.
float AnagramColumnX(int column);
/// Canvas x of the centre of a column of the tile row when that row may reach rowRight.
float AnagramTileColumnX(int column, float rowRight);
/// Canvas y of the slot row and of the tile row.
inline constexpr float kSlotRowY = 370;
inline constexpr float kTileRowY = 150;

/// Builds the stage under panel (the anagram panel, active from the scene's load); the tiles'
/// row reaches no further right than the canvas x tileRowRight.
AnagramController& AddAnagramStage(engine::World& world, engine::SceneObject& panel,
                                   float tileRowRight = kCanvas.x - kEdgeMargin);

} // namespace game
