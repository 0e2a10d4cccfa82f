/*
 * Assembles the scene objects for letter tiles and slots. Both builders take the picture and
 * trigger area from AddPiece and the text child from AddLetterLabel, then hand the fade group and
 * label to the Letter or LetterSlot component through its fields.
 */
#include "game/letters/LetterPieces.h"

#include "engine/draw/fade_group.h"
#include "engine/draw/text_label.h"
#include "engine/physics/physics_body.h"
#include "engine/ui/scene_kit.h"

namespace game {
namespace {

constexpr engine::Vec2 kPiece{kLetterPieceSize, kLetterPieceSize};
constexpr engine::Vec2 kTouch{kLetterTouchSize, kLetterTouchSize};

// The trigger area (100) is smaller than the picture (160), so pieces whose centres are 160 apart
// keep 60 pixels between their areas.
engine::SceneObject& AddPiece(engine::SceneObject& parent, engine::World& world, std::string name,
                              engine::Vec3 at, std::string_view picture, bool takesPointer) {
    engine::SceneObject& piece = parent.CreateChild(std::move(name));
    piece.SetWorldPosition(at);
    engine::kit::AddImage(piece, world, picture, kPiece, takesPointer);
    piece.AddComponent<engine::BoxCollider>(kTouch).SetTrigger(true);
    return piece;
}

engine::TextLabel& AddLetterLabel(engine::SceneObject& piece, std::string name,
                                  engine::Color colour) {
    engine::SceneObject& label = piece.CreateChild(std::move(name));
    engine::TextLabelDef def;
    // Starts as one space, the same blank LetterSlot writes when it shows no hint.
    def.text = " ";
    def.fontSize = kLetterFontSize;
    def.color = colour;
    def.size = kPiece;
    return label.AddComponent<engine::TextLabel>(def);
}

} // namespace

Letter& AddLetterTile(engine::SceneObject& parent, engine::World& world, std::string name,
                      engine::Vec3 at) {
    engine::SceneObject& tile = AddPiece(parent, world, std::move(name), at, "Letters/tile", true);
    // Alpha 0 keeps the tile unseen until its group is faded in.
    auto& cg = tile.AddComponent<engine::FadeGroup>(0.0F, true);
    auto& letter = tile.AddComponent<Letter>();
    letter.CG = &cg;
    letter.textLetter = &AddLetterLabel(tile, "Text", kTileLetterColour);
    return letter;
}

LetterSlot& AddLetterSlot(engine::SceneObject& parent, engine::World& world, engine::Vec3 at) {
    engine::SceneObject& slotObject =
        AddPiece(parent, world, std::string(LetterSlot::kObjectName), at, "Letters/slot", false);
    auto& cg = slotObject.AddComponent<engine::FadeGroup>(0.0F, true);
    auto& slot = slotObject.AddComponent<LetterSlot>();
    // Set after AddComponent, so these handles are still empty while the component is being added.
    slot.CG = &cg;
    slot.txtHintLetter = &AddLetterLabel(slotObject, "Hint", kHintColour);
    return slot;
}

} // namespace game
