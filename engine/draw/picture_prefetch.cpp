#include "engine/draw/picture_prefetch.h"

#include "engine/draw/background_layer.h"
#include "engine/draw/canvas_view.h"
#include "engine/draw/decoder_pool.h"
#include "engine/draw/draw_order.h"
#include "engine/draw/png_row_reader.h"
#include "engine/draw/software_stretch.h"
#include "engine/draw/texture.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// The pictures the last walk started decoding, until a frame has been drawn after it. The walk
// runs on the thread that builds the first scene, the frame on the main one.
struct WalkedPictures {
    std::mutex lock;
    std::vector<std::weak_ptr<const Texture>> pictures;
    std::optional<PreparedLayer> layer;
};

WalkedPictures& Walked() {
    static WalkedPictures walked;
    return walked;
}

// Starts stretching a first quad's picture into a layer of output's size on a worker; nothing
// when the layer would not keep it, its file is not one the row reader takes, or no worker can
// be had. The file is looked at first: one the reader takes is opaque by its header, so placing
// the quad never decodes it here.
std::optional<PreparedLayer> PrepareLayer(const DrawCommand& command, Vec2 screen, Vec2 output) {
    const Texture& picture = *command.texture;
    std::string refusal;
    std::optional<PngRowReader> reader = picture.SourceFile().empty()
                                             ? std::nullopt
                                             : PngRowReader::Open(picture.SourceFile(), refusal);
    if (!reader || reader->Width() != picture.StoredWidth() ||
        reader->Height() != picture.StoredHeight()) {
        return std::nullopt;
    }
    const Placement placed = Place(command, CanvasView::Fit(screen, output));
    if (!KeptInLayer(placed, output) || !DrawnPlainly(command, placed)) {
        return std::nullopt;
    }
    auto job = std::make_shared<std::packaged_task<StretchedRows()>>(
        [reader = std::move(*reader), placed, output]() mutable {
            StretchedRows stretched;
            if (auto rows =
                    StretchRows(reader, placed.pixels, placed.target, static_cast<int>(output.x),
                                static_cast<int>(output.y), stretched.error)) {
                stretched.rows = std::move(*rows);
            }
            return stretched;
        });
    std::future<StretchedRows> rows = job->get_future();
    if (!DecoderPool::Shared().Queue([job] { (*job)(); })) {
        return std::nullopt;
    }
    return PreparedLayer{command, output, std::move(rows)};
}

// Takes the quads of a frame only to see their pictures.
class PrefetchContext : public DrawContext {
public:
    PrefetchContext(Vec2 screen, std::optional<Vec2> layerOutput)
        : m_screen(screen), m_layerOutput(layerOutput) {}

    void DrawQuad(const std::shared_ptr<Texture>& texture, Rect source, const Quad& quad,
                  Color color) override {
        const bool first = m_quads++ == 0;
        if (!texture) {
            return;
        }
        if (first && m_layerOutput) {
            m_layer = PrepareLayer({texture, texture->Version(), source, quad, color}, m_screen,
                                   *m_layerOutput);
            if (m_layer) {
                return;
            }
        }
        // Drawn again past the layer, the picture is wanted whole all the same.
        texture->Prefetch();
        m_pictures.push_back(texture);
    }
    Rect VisibleArea() const override { return {0, 0, m_screen.x, m_screen.y}; }

    std::vector<std::weak_ptr<const Texture>> TakePictures() { return std::move(m_pictures); }
    std::optional<PreparedLayer> TakeLayer() { return std::move(m_layer); }

private:
    Vec2 m_screen;
    std::optional<Vec2> m_layerOutput;
    int m_quads = 0;
    std::vector<std::weak_ptr<const Texture>> m_pictures;
    std::optional<PreparedLayer> m_layer;
};

} // namespace

void PrefetchDrawnPictures(const World& world, std::optional<Vec2> layerOutput) {
    PrefetchContext context(world.ScreenSize(), layerOutput);
    VisitInDrawOrder(
        world, [&context](Drawable& drawable, float alpha) { drawable.Draw(context, alpha); });
    WalkedPictures& walked = Walked();
    const std::lock_guard hold(walked.lock);
    walked.pictures = context.TakePictures();
    walked.layer = context.TakeLayer();
}

bool PreparesLayerOf(const Texture& picture) {
    WalkedPictures& walked = Walked();
    const std::lock_guard hold(walked.lock);
    return walked.layer && walked.layer->command.texture.get() == &picture;
}

std::optional<PreparedLayer> TakePreparedLayer() {
    WalkedPictures& walked = Walked();
    const std::lock_guard hold(walked.lock);
    return std::exchange(walked.layer, std::nullopt);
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
