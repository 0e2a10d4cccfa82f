/*
 * Assembles common scene pieces from objects, images, labels and buttons, with larger builders
 * resting on smaller ones: AddButton starts from AddPicture, and AddPanel from AddCover and
 * AddBoard. Builders that take a Place set the world position, so its centre is in canvas pixels
 * whatever the parent's position, while AddChild places relative to its parent. Child order
 * matters, as later children are drawn over earlier ones and win the pointer.
 */
#include "engine/ui/scene_kit.h"

namespace engine::kit {
namespace {

constexpr Color kDimmer{0.02F, 0.02F, 0.08F, 0.72F};
constexpr Color kBoardRim{0.55F, 0.49F, 0.94F, 1};
constexpr Color kBoardFill{0.23F, 0.18F, 0.47F, 1};
constexpr float kBoardRimWidth = 14;

} // namespace

Sprite Picture(World& world, std::string_view path) {
    return LoadSprite(world.Resources(), path);
}

void AddBackground(World& world, std::string_view path) {
    const Vec2 canvas = world.ScreenSize();
    SceneObject& background = world.CreateObject("Background");
    background.SetLocalPosition({canvas.x / 2, canvas.y / 2, 0});
    ImageDef def;
    def.sprite = Picture(world, path);
    def.size = canvas;
    def.fillsWindow = true;
    // Off, so a tap on bare background does not make the background a press target.
    def.raycastTarget = false;
    background.AddComponent<Image>(def);
}

Image& AddImage(SceneObject& object, World& world, std::string_view picture, Vec2 size,
                bool takesPointer) {
    ImageDef def;
    def.sprite = LoadSprite(world.Resources(), picture);
    def.size = size;
    def.preserveAspect = true;
    def.raycastTarget = takesPointer;
    return object.AddComponent<Image>(def);
}

SceneObject& AddChild(SceneObject& parent, std::string name, Vec3 at) {
    SceneObject& child = parent.CreateChild(std::move(name));
    child.SetLocalPosition(at);
    return child;
}

SceneObject& AddRootPanel(World& world, std::string name, bool active) {
    SceneObject& panel = world.CreateObject(std::move(name));
    panel.SetActive(active);
    return panel;
}

SceneObject& AddPicture(SceneObject& parent, std::string name, Place place, Sprite sprite) {
    SceneObject& object = parent.CreateChild(std::move(name));
    object.SetWorldPosition({place.centre.x, place.centre.y, 0});
    ImageDef def;
    def.sprite = std::move(sprite);
    def.size = place.size;
    def.preserveAspect = true;
    def.raycastTarget = false;
    object.AddComponent<Image>(def);
    return object;
}

SceneObject& AddButton(SceneObject& parent, std::string name, Place place, Sprite sprite,
                       std::function<void()> onClick) {
    SceneObject& object = AddPicture(parent, std::move(name), place, std::move(sprite));
    // AddPicture has just added the Image, so the lookup finds one; it left the raycast flag off,
    // and a button's picture has to take the pointer.
    object.GetComponent<Image>()->SetRaycastTarget(true);
    object.AddComponent<Button>(std::move(onClick));
    return object;
}

TextLabel& AddLabel(SceneObject& parent, std::string name, Place place, std::string text,
                    int fontSize, Color color) {
    SceneObject& object = parent.CreateChild(std::move(name));
    object.SetWorldPosition({place.centre.x, place.centre.y, 0});
    TextLabelDef def;
    def.text = std::move(text);
    def.fontSize = fontSize;
    def.color = color;
    def.size = place.size;
    return object.AddComponent<TextLabel>(def);
}

void AddCover(SceneObject& panel) {
    const Vec2 canvas = panel.GetWorld().ScreenSize();
    SceneObject& cover = panel.CreateChild("Cover");
    cover.SetWorldPosition({canvas.x / 2, canvas.y / 2, 0});
    // The raycast flag stays at its default, unlike in AddBackground: the cover has to take the
    // pointer to stop taps behind it.
    ImageDef dim;
    dim.color = kDimmer;
    dim.size = canvas;
    dim.fillsWindow = true;
    cover.AddComponent<Image>(dim);
}

SceneObject& AddBoard(SceneObject& parent, std::string name, Place place) {
    SceneObject& board = parent.CreateChild(std::move(name));
    board.SetWorldPosition({place.centre.x, place.centre.y, 0});
    ImageDef rim;
    rim.color = kBoardRim;
    rim.size = place.size;
    board.AddComponent<Image>(rim);
    ImageDef fill;
    fill.color = kBoardFill;
    // The rim shows on both sides, hence twice its width: a 400 by 300 board gets a 372 by 272
    // fill.
    fill.size = place.size - Vec2{2 * kBoardRimWidth, 2 * kBoardRimWidth};
    // Presses over the fill land on the board's own rim image, which spans the whole rectangle.
    fill.raycastTarget = false;
    board.CreateChild("Fill").AddComponent<Image>(fill);
    return board;
}

SceneObject& AddPanel(World& world, std::string name, Vec2 size) {
    const Vec2 canvas = world.ScreenSize();
    SceneObject& panel = world.CreateObject(std::move(name));
    // The cover comes first so that the board is drawn over it and wins the pointer.
    AddCover(panel);
    AddBoard(panel, "Board", {{canvas.x / 2, canvas.y / 2}, size});
    return panel;
}

} // namespace engine::kit
