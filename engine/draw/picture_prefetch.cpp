#include "engine/draw/picture_prefetch.h"

#include "engine/draw/draw_order.h"
#include "engine/draw/texture.h"

namespace engine {
namespace {

// Takes the quads of a frame only to see their pictures.
class PrefetchContext : public DrawContext {
public:
    explicit PrefetchContext(Vec2 screen) : m_screen(screen) {}

    void DrawQuad(const std::shared_ptr<Texture>& texture, Rect, const Quad&, Color) override {
        if (texture) {
            texture->Prefetch();
        }
    }
    Rect VisibleArea() const override { return {0, 0, m_screen.x, m_screen.y}; }

private:
    Vec2 m_screen;
};

} // namespace

void PrefetchDrawnPictures(const World& world) {
    PrefetchContext context(world.ScreenSize());
    VisitInDrawOrder(
        world, [&context](Drawable& drawable, float alpha) { drawable.Draw(context, alpha); });
}

} // namespace engine
