/*
 * Builds the menu's controls as scene objects with image, button and text components, placed by
 * their centre on the canvas. AddButton builds on AddPicture, and AddPanel puts a cover and a
 * board under a new root object. Each builder also settles what takes the pointer: plain pictures,
 * backgrounds and a board's inner fill let it through, while buttons, covers and a board's rim
 * take it.
 */
#include "menu/MenuWidgets.h"

#include "engine/draw/image.h"

namespace menu {
namespace {

constexpr engine::Color kDimmer{0.02F, 0.02F, 0.08F, 0.72F};
constexpr engine::Color kBoardRim{0.55F, 0.49F, 0.94F, 1};
constexpr engine::Color kBoardFill{0.23F, 0.18F, 0.47F, 1};
constexpr float kBoardRimWidth = 14;

} // namespace

engine::Sprite Picture(engine::World& world, std::string_view path) {
    return engine::LoadSprite(world.Resources(), path);
}

void AddBackground(engine::World& world, std::string_view path) {
    engine::SceneObject& background = world.CreateObject("Background");
    background.SetLocalPosition({kCanvas.x / 2, kCanvas.y / 2, 0});
    engine::ImageDef def;
    def.sprite = Picture(world, path);
    def.size = kCanvas;
    def.fillsWindow = true;
    def.raycastTarget = false;
    background.AddComponent<engine::Image>(def);
}

engine::SceneObject& AddPicture(engine::SceneObject& parent, std::string name, Place place,
                                engine::Sprite sprite) {
    engine::SceneObject& object = parent.CreateChild(std::move(name));
    // A world position, so place is in canvas pixels wherever the parent stands.
    object.SetWorldPosition({place.centre.x, place.centre.y, 0});
    engine::ImageDef def;
    def.sprite = std::move(sprite);
    def.size = place.size;
    def.preserveAspect = true;
    def.raycastTarget = false;
    object.AddComponent<engine::Image>(def);
    return object;
}

engine::SceneObject& AddButton(engine::SceneObject& parent, std::string name, Place place,
                               engine::Sprite sprite, std::function<void()> onClick) {
    engine::SceneObject& object = AddPicture(parent, std::move(name), place, std::move(sprite));
    // AddPicture turns the pointer off for its image; without this line the button's picture would
    // not receive a click.
    object.GetComponent<engine::Image>()->SetRaycastTarget(true);
    object.AddComponent<engine::Button>(std::move(onClick));
    return object;
}

engine::TextLabel& AddLabel(engine::SceneObject& parent, std::string name, Place place,
                            std::string text, int fontSize, engine::Color color) {
    engine::SceneObject& object = parent.CreateChild(std::move(name));
    object.SetWorldPosition({place.centre.x, place.centre.y, 0});
    engine::TextLabelDef def;
    def.text = std::move(text);
    def.fontSize = fontSize;
    def.color = color;
    def.size = place.size;
    return object.AddComponent<engine::TextLabel>(def);
}

void AddCover(engine::SceneObject& panel) {
    engine::SceneObject& cover = panel.CreateChild("Cover");
    // Centred on the canvas, not on the panel; fillsWindow carries the dimming past the canvas
    // edges.
    cover.SetWorldPosition({kCanvas.x / 2, kCanvas.y / 2, 0});
    engine::ImageDef dim;
    dim.color = kDimmer;
    dim.size = kCanvas;
    dim.fillsWindow = true;
    cover.AddComponent<engine::Image>(dim);
}

engine::SceneObject& AddBoard(engine::SceneObject& parent, std::string name, Place place) {
    engine::SceneObject& board = parent.CreateChild(std::move(name));
    board.SetWorldPosition({place.centre.x, place.centre.y, 0});
    engine::ImageDef rim;
    rim.color = kBoardRim;
    rim.size = place.size;
    board.AddComponent<engine::Image>(rim);
    engine::ImageDef fill;
    fill.color = kBoardFill;
    // The rim shows on both sides, hence twice its width: a board of 800 x 600 gets a fill of 772
    // x 572.
    fill.size = place.size - engine::Vec2{2 * kBoardRimWidth, 2 * kBoardRimWidth};
    // Taps on the fill fall to the rim image beneath, which covers the whole board.
    fill.raycastTarget = false;
    board.CreateChild("Fill").AddComponent<engine::Image>(fill);
    return board;
}

engine::SceneObject& AddPanel(engine::World& world, std::string name, engine::Vec2 size) {
    engine::SceneObject& panel = world.CreateObject(std::move(name));
    // The cover goes in before the board, since it has to be the panel's first child and lie
    // behind the controls.
    AddCover(panel);
    AddBoard(panel, "Board", {{kCanvas.x / 2, kCanvas.y / 2}, size});
    return panel;
}

} // namespace menu
