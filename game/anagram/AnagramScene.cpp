/*
 * Builds the anagram panel: it computes the column positions, creates a row of slots and a row of
 * tiles, and hands both with an audio source to a new controller. List positions matter, as the
 * controller pairs tile i with slot i.
 */
#include "game/anagram/AnagramScene.h"

#include "game/anagram/AnagramController.h"
#include "game/letters/LetterPieces.h"

#include "core/Canvas.h"

#include "engine/audio/audio_source.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// Pieces a finger's width apart, the rows centred under the body's anagram spot.
constexpr float kColumnGap = 12;
constexpr float kPitch = kLetterPieceSize + kColumnGap;

} // namespace

float AnagramColumnX(int column) {
    // The centres of n columns span n - 1 pitches, half of them left of the canvas middle; three
    // columns would stand at -1, 0 and +1 pitch.
    const float first = kCanvas.x / 2 - kPitch * (kAnagramColumns - 1) / 2;
    return first + kPitch * static_cast<float>(column);
}

float AnagramTileColumnX(int column, float rowRight) {
    const float lastRight = AnagramColumnX(kAnagramColumns - 1) + kLetterPieceSize / 2;
    // Shifts left only: a limit 30 pixels short of the last piece's right edge moves every column
    // 30 left, a wider one moves none.
    return AnagramColumnX(column) + std::min(0.0F, rowRight - lastRight);
}

AnagramController& AddAnagramStage(engine::World& world, engine::SceneObject& panel,
                                   float tileRowRight) {
    auto& controller = panel.AddComponent<AnagramController>();
    // Slots first: tiles are drawn over them, and a locked tile becomes a slot's last child.
    engine::SceneObject& slotRow = panel.CreateChild("Slots");
    engine::SceneObject& tileRow = panel.CreateChild("Tiles");
    for (int i = 0; i < kAnagramColumns; ++i) {
        controller.Slots.emplace_back(
            &AddLetterSlot(slotRow, world, {AnagramColumnX(i), kSlotRowY, 0}));
    }
    // Slots run left to right, while kTileColumns picks each tile's column.
    for (int i = 0; i < kAnagramColumns; ++i) {
        const engine::Vec3 at{
            AnagramTileColumnX(kTileColumns[static_cast<std::size_t>(i)], tileRowRight), kTileRowY,
            0};
        controller.Letters.emplace_back(
            &AddLetterTile(tileRow, world, "Letter" + std::to_string(i), at));
    }
    controller.audioLetter = &panel.CreateChild("audioLetter").AddComponent<engine::AudioSource>();
    return controller;
}

} // namespace game
