/*
 * Dresses the puzzle once, in OnStart, by one of two routes. Saturn takes ready-made sprites and
 * leaves texture unset; the other bodies get their sheet picture into texture first, because
 * CutPieces divides whatever is there. PieceImages and HolderImages list the handles in number
 * order, so index i means the same piece, slot and cut throughout.
 */
#include "game/puzzle/PuzzleController.h"

#include "core/Bodies.h"
#include "core/HelperData.h"

#include "engine/scene/world.h"

#include <cstddef>

namespace {

void Show(engine::Handle<engine::Image>& image, const engine::Sprite& sprite) {
    if (image) {
        image->SetSprite(sprite);
    }
}

} // namespace

std::shared_ptr<engine::Texture> PuzzleController::textureFromSprite(const engine::Sprite& sprite) {
    if (!sprite.texture) {
        return nullptr;
    }
    const engine::Rect& area = sprite.rect;
    if (area.width == static_cast<float>(sprite.texture->Width())) {
        return sprite.texture;
    }
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    auto cut = engine::Texture::Make(width, height);
    cut->SetPixels(0, 0, width, height,
                   sprite.texture->GetPixels(static_cast<int>(area.x), static_cast<int>(area.y),
                                             width, height));
    return cut;
}

std::array<engine::Handle<engine::Image>*, 4> PuzzleController::PieceImages() {
    return {&imgpiece1, &imgpiece2, &imgpiece3, &imgpiece4};
}

std::array<engine::Handle<engine::Image>*, 4> PuzzleController::HolderImages() {
    return {&imgHolder1, &imgHolder2, &imgHolder3, &imgHolder4};
}

void PuzzleController::OnStart() {
    const int level = HelperData::ChosenBody(*this);
    // Above the last body the sheet has no picture: leave the stage as the scene made it.
    if (!Bodies::IsBody(level)) {
        return;
    }
    if (level == Bodies::kSaturn) {
        SetUpForSeturn();
        return;
    }
    const std::vector<engine::Sprite> sheet =
        engine::LoadSpriteSheet(GetWorld().Resources(), Bodies::kSheet);
    const std::size_t index = Bodies::Index(level);
    // A sheet too short for this body leaves texture null, and CutPieces then changes no image.
    texture = index < sheet.size() ? textureFromSprite(sheet[index]) : nullptr;
    if (level == Bodies::kSun) {
        // Cuts 1 and 3 are wide (323.2 by 256), cuts 2 and 4 tall (256 by 323.2), so two pictures
        // serve four slots.
        const std::array<const engine::Sprite*, 4> sunSlots{&spriteSunPiece, &spriteSunPiece2,
                                                            &spriteSunPiece, &spriteSunPiece2};
        for (std::size_t i = 0; i < sunSlots.size(); ++i) {
            Show(*HolderImages()[i], *sunSlots[i]);
        }
    }
    CutPieces();
}

void PuzzleController::CutPieces() {
    if (!texture) {
        return;
    }
    // The cuts are fixed pixels, not scaled to the texture. Piece 1 runs to x = 323.2 and piece 4
    // starts at 256, so they share a strip 67.2 wide.
    for (std::size_t i = 0; i < kCuts.size(); ++i) {
        Show(*PieceImages()[i], engine::Sprite::FromTextureRect(texture, kCuts[i], {0.5F, 0.5F}));
    }
}

void PuzzleController::SetUpForSeturn() {
    if (imgHolder1) {
        engine::Color hidden = imgHolder1->GetColor();
        hidden.a = 0;
        // Only the colour changes: the slot objects stay active, so their triggers still meet the
        // pieces.
        for (engine::Handle<engine::Image>* holder : HolderImages()) {
            if (*holder) {
                (*holder)->SetColor(hidden);
            }
        }
    }
    // The rim is found by position, not by name: the piece's first child, then that child's first.
    // A child added ahead of either would be taken instead.
    for (const auto* piece : {&GOPiece2, &GOPiece4}) {
        engine::SceneObject* inner = *piece ? (*piece)->Child(0) : nullptr;
        engine::SceneObject* rim = inner ? inner->Child(0) : nullptr;
        if (auto* image = rim ? rim->GetComponent<engine::Image>() : nullptr) {
            image->SetEnabled(false);
        }
    }
    const std::array<const engine::Sprite*, 4> ready{&saturn1, &saturn2, &saturn3, &saturn4};
    for (std::size_t i = 0; i < ready.size(); ++i) {
        Show(*PieceImages()[i], *ready[i]);
    }
}

void PuzzleController::OnStep() {
    if (!boolChange) {
        return;
    }
    // With a single sprite in the list only piece 1 changes.
    for (std::size_t i = 0; i < 2 && i < resultSprites.size(); ++i) {
        Show(*PieceImages()[i], resultSprites[i]);
    }
}
