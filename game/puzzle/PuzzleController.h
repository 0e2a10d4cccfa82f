#pragma once
// The puzzle's dresser. When the stage starts it cuts the chosen body's picture into four
// overlapping pieces and shows them in the pieces' images; the Sun's slots get pictures of their
// own and Saturn's pieces are four ready-made pictures. Its work is done once, at start.

#include "engine/draw/image.h"
#include "engine/draw/sprite.h"
#include "engine/draw/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/math.h"
#include "engine/scene/scene_object.h"

#include <array>
#include <memory>
#include <vector>

/// Cuts and dresses the four pieces and their slots.
class PuzzleController : public engine::Component {
public:
    /// Each body picture is this many pixels square.
    static constexpr float kPictureSide = 512;
    /// The four cut rectangles in the picture's pixels, origin bottom-left and y up: a quarter
    /// and a strip reaching into the next quarter counterclockwise.
    static constexpr std::array<engine::Rect, 4> kCuts{{
        {0, 0, 323.2F, 256},
        {0, 188.8F, 256, 323.2F},
        {188.8F, 256, 323.2F, 256},
        {256, 0, 256, 323.2F},
    }};

    // Set in the scene.
    engine::Handle<engine::SceneObject> GOPiece1;
    engine::Handle<engine::SceneObject> GOPiece2;
    engine::Handle<engine::SceneObject> GOPiece3;
    engine::Handle<engine::SceneObject> GOPiece4;
    engine::Handle<engine::Image> imgpiece1;
    engine::Handle<engine::Image> imgpiece2;
    engine::Handle<engine::Image> imgpiece3;
    engine::Handle<engine::Image> imgpiece4;
    engine::Handle<engine::Image> imgHolder1;
    engine::Handle<engine::Image> imgHolder2;
    engine::Handle<engine::Image> imgHolder3;
    engine::Handle<engine::Image> imgHolder4;
    engine::Sprite spriteSunPiece;  ///< the Sun's slots 1 and 3
    engine::Sprite spriteSunPiece2; ///< the Sun's slots 2 and 4
    engine::Sprite saturn1;
    engine::Sprite saturn2;
    engine::Sprite saturn3;
    engine::Sprite saturn4;
    /// The body's picture as a texture of its own, made when the stage starts.
    std::shared_ptr<engine::Texture> texture;
    /// Not used by the game.
    std::vector<engine::Rect> pixelCoordinates;
    /// Editing aid: shown in pieces 1 and 2 while boolChange is set.
    std::vector<engine::Sprite> resultSprites;
    bool boolChange = false;

    /// The sprite's picture as a texture of its own; a sprite as wide as its texture is that
    /// texture itself, whatever its height.
    /// @warning the sheet's texture must hold its pixels in memory (engine textures always do).
    static std::shared_ptr<engine::Texture> textureFromSprite(const engine::Sprite& sprite);

    void OnStart() override;
    void OnStep() override;

private:
    void SetUpForSeturn();
    void CutPieces();
    std::array<engine::Handle<engine::Image>*, 4> PieceImages();
    std::array<engine::Handle<engine::Image>*, 4> HolderImages();
};
