#include "engine/draw/picture_prefetch.h"

#include "engine/draw/draw_order.h"
#include "engine/draw/texture.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// The pictures the last walk started decoding, until a frame has been drawn after it. The walk
// runs on the thread that builds the first scene, the frame on the main one.
struct WalkedPictures {
    std::mutex lock;
    std::vector<std::weak_ptr<const Texture>> pictures;
};

WalkedPictures& Walked() {
    static WalkedPictures walked;
    return walked;
}

// Takes the quads of a frame only to see their pictures.
class PrefetchContext : public DrawContext {
public:
    explicit PrefetchContext(Vec2 screen) : m_screen(screen) {}

    void DrawQuad(const std::shared_ptr<Texture>& texture, Rect, const Quad&, Color) override {
        if (texture) {
            texture->Prefetch();
            m_pictures.push_back(texture);
        }
    }
    Rect VisibleArea() const override { return {0, 0, m_screen.x, m_screen.y}; }

    std::vector<std::weak_ptr<const Texture>> TakePictures() { return std::move(m_pictures); }

private:
    Vec2 m_screen;
    std::vector<std::weak_ptr<const Texture>> m_pictures;
};

} // namespace

void PrefetchDrawnPictures(const World& world) {
    PrefetchContext context(world.ScreenSize());
    VisitInDrawOrder(
        world, [&context](Drawable& drawable, float alpha) { drawable.Draw(context, alpha); });
    WalkedPictures& walked = Walked();
    const std::lock_guard hold(walked.lock);
    walked.pictures = context.TakePictures();
}

std::size_t LetGoOfPrefetchedPicturesNotIn(const std::vector<DrawCommand>& frame) {
    WalkedPictures& walked = Walked();
    std::vector<std::weak_ptr<const Texture>> pictures;
    {
        const std::lock_guard hold(walked.lock);
        pictures.swap(walked.pictures);
    }
    std::size_t bytes = 0;
    for (const auto& weak : pictures) {
        const auto picture = weak.lock();
        const bool drawn =
            picture && std::any_of(frame.begin(), frame.end(), [&picture](const DrawCommand& c) {
                return c.texture == picture;
            });
        if (picture && !drawn) {
            bytes += picture->LetGo();
        }
    }
    return bytes;
}

} // namespace engine
