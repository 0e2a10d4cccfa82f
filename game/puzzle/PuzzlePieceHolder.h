#pragma once
// A slot of the puzzle. Pieces find their slot by its object's name, so the holder only records
// which piece it takes; it reacts to nothing.

#include "engine/scene/component.h"

#include <string>

/// Marks a slot; its trigger area is what a piece touches.
class PuzzlePieceHolder : public engine::Component {
public:
    /// The name of the piece this slot takes.
    std::string strPieceNamer;
};
