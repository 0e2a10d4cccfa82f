#include "game/puzzle/PuzzleScene.h"

#include "game/puzzle/PuzzleController.h"
#include "game/puzzle/PuzzlePiece.h"
#include "game/puzzle/PuzzlePieceHolder.h"

#include "game/stage/StageSparkle.h"

#include "core/Bodies.h"
#include "core/Constants.h"
#include "core/HelperData.h"

#include "engine/draw/image.h"
#include "engine/draw/particle_emitter.h"
#include "engine/physics/physics_body.h"
#include "engine/ui/scene_kit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace game::puzzle {
namespace {

using engine::kit::Picture;

// Pieces snap when their centres come this close to their slot's (the two circles touch): close
// enough to mean "on its slot", loose enough for a small hand.
constexpr float kSnapRadius = 60;
// Each piece waits on the far side from its slot, clear of the body, the home and Done buttons.
constexpr std::array<engine::Vec3, 4> kPieceHomes{{
    {1540, 700, 0}, // bottom-left quarter
    {1540, 330, 0}, // top-left quarter
    {380, 330, 0},  // top-right quarter
    {400, 680, 0},  // bottom-right quarter, a finger clear of the home button
}};
// A pale edge drawn over each cut piece (Saturn's pieces 2 and 4 have it switched off).
constexpr engine::Color kRim{1, 1, 1, 0.45F};
constexpr engine::Color kNoRim{1, 1, 1, 0};

// The outline pictures come with the content for every body but the Sun and Saturn, whose
// slots the controller dresses itself: those two ask for none, so that a visit to them logs no
// missing picture.
constexpr std::array<bool, Bodies::kCount> kHasOutlines{false, true, true, true, true, true,
                                                        false, true, true, true, true, true};

std::string OutlinePath(int body, int piece) {
    if (!Bodies::IsBody(body)) {
        body = Bodies::kMercury;
    }
    std::string name(Constants::arrayObjNameEnglish[Bodies::Index(body)]);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "Pieces/slot_" + name + "_" + std::to_string(piece);
}

// The outline of a piece, or no sprite for a body drawn without them.
engine::Sprite Outline(engine::World& world, int body, int piece) {
    if (Bodies::IsBody(body) && !kHasOutlines[Bodies::Index(body)]) {
        return {};
    }
    return engine::kit::Picture(world, OutlinePath(body, piece));
}

int ChosenBody(const engine::World& world) {
    const std::optional<gameDataSerialize> saved = HelperData::SavedRecord(world.DataFolder());
    return saved ? saved->intLevels : 0;
}

struct Build {
    engine::World& world;
    engine::SceneObject& panel;
    BodyPlace body;
    int chosen;

    float Scale() const { return body.size.x / PuzzleController::kPictureSide; }
    engine::Vec2 CutSize(int i) const {
        const engine::Rect& cut = PuzzleController::kCuts[static_cast<std::size_t>(i)];
        return {cut.width * Scale(), cut.height * Scale()};
    }
    engine::Vec3 SlotCentre(int i) const {
        const engine::Rect& cut = PuzzleController::kCuts[static_cast<std::size_t>(i)];
        const float half = PuzzleController::kPictureSide / 2;
        return {body.centre.x + (cut.x + cut.width / 2 - half) * Scale(),
                body.centre.y + (cut.y + cut.height / 2 - half) * Scale(), 0};
    }
};

engine::Image& AddPicture(engine::SceneObject& object, engine::Sprite sprite, engine::Vec2 size,
                          bool takesPointer) {
    engine::ImageDef def;
    def.sprite = std::move(sprite);
    def.size = size;
    def.raycastTarget = takesPointer;
    return object.AddComponent<engine::Image>(def);
}

engine::Image& AddSlot(Build& b, int i) {
    const std::string number = std::to_string(i + 1);
    engine::SceneObject& slot = b.panel.CreateChild("Slot" + number);
    slot.SetLocalPosition(b.SlotCentre(i));
    slot.AddComponent<PuzzlePieceHolder>().strPieceNamer = "Piece" + number;
    slot.AddComponent<engine::CircleCollider>(kSnapRadius).SetTrigger(true);
    return AddPicture(slot, Outline(b.world, b.chosen, i + 1), b.CutSize(i), false);
}

struct PieceParts {
    engine::SceneObject* piece;
    engine::Image* image;
};

PieceParts AddPiece(Build& b, int i) {
    const std::string number = std::to_string(i + 1);
    engine::SceneObject& piece = b.panel.CreateChild("Piece" + number);
    piece.SetLocalPosition(kPieceHomes[static_cast<std::size_t>(i)]);
    auto& behaviour = piece.AddComponent<PuzzlePiece>();
    behaviour.strPieceName = "Slot" + number;
    piece.AddComponent<engine::CircleCollider>(kSnapRadius).SetTrigger(true);

    engine::SceneObject& inner = piece.CreateChild("Inner");
    engine::Image& image = AddPicture(inner, {}, b.CutSize(i), true);
    engine::SceneObject& rim = inner.CreateChild("Rim");
    engine::Sprite outline = Outline(b.world, b.chosen, i + 1);
    const bool hasOutline = static_cast<bool>(outline);
    AddPicture(rim, std::move(outline), b.CutSize(i), false).SetColor(hasOutline ? kRim : kNoRim);

    engine::SceneObject& sparkle = piece.CreateChild("Sparkle");
    behaviour.particleSystem = &sparkle.AddComponent<engine::ParticleEmitter>(StageSparkle());
    return {&piece, &image};
}

} // namespace

void BuildPuzzleScene(engine::World& world, engine::SceneObject& panel, BodyPlace body) {
    auto& controller = panel.AddComponent<PuzzleController>();
    Build b{world, panel, body, ChosenBody(world)};
    const std::array holders{&controller.imgHolder1, &controller.imgHolder2, &controller.imgHolder3,
                             &controller.imgHolder4};
    const std::array pieces{&controller.GOPiece1, &controller.GOPiece2, &controller.GOPiece3,
                            &controller.GOPiece4};
    const std::array images{&controller.imgpiece1, &controller.imgpiece2, &controller.imgpiece3,
                            &controller.imgpiece4};
    for (int i = 0; i < 4; ++i) {
        *holders[static_cast<std::size_t>(i)] = &AddSlot(b, i);
    }
    for (int i = 0; i < 4; ++i) {
        const PieceParts parts = AddPiece(b, i);
        *pieces[static_cast<std::size_t>(i)] = parts.piece;
        *images[static_cast<std::size_t>(i)] = parts.image;
    }
    controller.spriteSunPiece = Picture(world, "Pieces/sun_slot_wide");
    controller.spriteSunPiece2 = Picture(world, "Pieces/sun_slot_tall");
    controller.saturn1 = Picture(world, "Pieces/saturn1");
    controller.saturn2 = Picture(world, "Pieces/saturn2");
    controller.saturn3 = Picture(world, "Pieces/saturn3");
    controller.saturn4 = Picture(world, "Pieces/saturn4");
}

} // namespace game::puzzle
