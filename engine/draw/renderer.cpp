#include "engine/draw/renderer.h"

#include "engine/draw/background_layer.h"
#include "engine/draw/dirty_area.h"
#include "engine/draw/draw_batches.h"
#include "engine/draw/draw_command.h"
#include "engine/draw/draw_order.h"
#include "engine/draw/drawable.h"
#include "engine/draw/frame_diff.h"
#include "engine/draw/picture_prefetch.h"
#include "engine/draw/prescale_cache.h"
#include "engine/draw/screenshot.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture.h"
#include "engine/draw/texture_uploads.h"
#include "engine/draw/turned_copies.h"
#include "engine/scene/free_memory.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

// A frame that changed over more than this fraction of the output is redrawn whole.
constexpr double kPartialFraction = 0.5;

// Whether part covers more than fraction of whole.
bool MoreThan(long long part, double fraction, long long whole) {
    return static_cast<double>(part) > fraction * static_cast<double>(whole);
}

SDL_Rect ToSdl(const PixelBox& box) {
    return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

// Mesa's software OpenGL on X11 (llvmpipe, softpipe) draws into one back buffer of its own and
// copies it into the window at each present, so the back buffer keeps the frame.
bool KeepsBackBuffer(const SDL_RendererInfo& info) {
    const char* video = SDL_GetCurrentVideoDriver();
    if (video == nullptr || std::string_view(video) != "x11" ||
        std::string_view(info.name) != "opengl") {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view renderer(reinterpret_cast<const char*>(name));
    return renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
}

} // namespace

struct Renderer::Impl : DrawContext {
    sdl::SurfacePtr surface; // in memory only
    SDL_Window* window = nullptr;
    sdl::RendererPtr renderer;
    CanvasView view;
    Vec2 canvasSize = kDefaultCanvas;
    TextureUploads uploads;
    bool presented = false;
    // The frame being recorded and the one on screen: a frame that records the same list as
    // the one shown is neither drawn nor presented.
    std::vector<DrawCommand> recording;
    std::vector<DrawCommand> shown;
    CanvasView shownView;
    bool forceRedraw = true;
    RedrawCounts counts;
    // Software renderers keep the output between frames, and so do some accelerated ones;
    // the others lose their back buffer at each present, so they draw into a frame kept in a
    // texture and present a copy of it. Either way, only what changed is redrawn.
    bool partialRedraws = false;
    bool keepsBackBuffer = false;
    sdl::TexturePtr frame;
    bool frameFailed = false;
    // Accelerated renderers clip by scissor, which never changes the pixels a quad draws: no
    // quad needs to be drawn whole or stretched beforehand. They keep the background layer all
    // the same where it saves memory: the output's size in place of a larger picture's upload.
    bool accelerated = false;
    Uint32 outputFormat = SDL_PIXELFORMAT_RGBA32;
    BackgroundLayer layer;
    // The layer the start's walk stretched ahead (picture_prefetch.h), for the frame it was
    // prepared for.
    std::optional<PreparedLayer> prepared;
    PrescaleCache prescaled;
    TurnedCopies turned;
    // Bytes of pictures' copies let go by uploads since memory was last handed back.
    std::size_t copiesLetGo = 0;

    void DrawQuad(const std::shared_ptr<Texture>& texture, Rect source, const Quad& quad,
                  Color color) override;
    void Replay(const DrawCommand& command, const Placement& placed, bool prescale);
    void Replay(const DrawCommand& command, bool prescale = false) {
        Replay(command, Place(command, view), prescale);
    }
    bool Prescales(const DrawCommand& command, const Placement& placed) const;
    bool DrawnFromPrescaledCopy(const DrawCommand& command) const;
    void DropUploadsDrawnOnlyPrescaled(std::size_t first);
    void PrescaleAhead(std::size_t first);
    SDL_Texture* PrescaledCopy(const DrawCommand& command, const Placement& placed) {
        return prescaled.CopyOf(renderer.get(), uploads, command, placed);
    }
    Rect VisibleArea() const override { return view.VisibleArea(); }
    void Record(World& world);
    void KeepFrame(int width, int height);
    void BeginDrawing();
    void EndDrawing();
    void Present();
    void ReplayAll();
    void DrawAll(World& world);
    bool RedrawIfChanged(World& world);
    void FitCanvas(World& world);
    PixelBox OutputBox() const;
    bool WantsLayer(const std::vector<DrawCommand>& frame) const;
    bool LayerSavesMemory(const DrawCommand& first) const;
    bool LayerReady();
    bool DrawnElsewhere(const DrawCommand& command) const;
    bool FillsFromPrepared(const DrawCommand& command);
    bool StretchesFromMemory(const DrawCommand& command);
    void RedrawWhole();
    bool RedrawChanges();
    void RedrawBox(const PixelBox& box, const std::vector<Placement>& placed, std::size_t first);
    std::vector<Placement> PlaceAll() const;
    std::vector<std::size_t> DrawOrder(const std::vector<Placement>& placed, std::size_t first,
                                       const PixelBox* box) const;
    void ReturnCopiesLetGo();
    bool SaveTarget(const std::filesystem::path& file, World& world);
};

// Quads go through SDL_RenderCopyEx rather than SDL_RenderGeometry: SDL 2.26's software
// renderer wraps the texture of large textured triangles, and every quad here is a rotated,
// possibly mirrored rectangle anyway.
void Renderer::Impl::DrawQuad(const std::shared_ptr<Texture>& texture, Rect source,
                              const Quad& quad, Color color) {
    // Every picture the frame needs decodes at once, on the workers, while the rest records;
    // the background held in the layer, or being stretched into one, is not needed.
    recording.push_back({texture, texture ? texture->Version() : 0, source, quad, color});
    if (texture && !uploads.IsCurrent(texture) && !layer.Shows(texture.get()) &&
        !PreparesLayerOf(*texture) &&
        !(uploads.Dropped(texture) && DrawnFromPrescaledCopy(recording.back()))) {
        texture->Prefetch();
    }
}

bool Renderer::Impl::DrawnFromPrescaledCopy(const DrawCommand& command) const {
    const Placement placed = Place(command, view);
    return Prescales(command, placed) && prescaled.Has(command, placed);
}

// A picture the frame drew only through prescaled copies needs its full-size upload again only
// to be drawn at another size: until then the upload is dropped, and a loaded picture or a text
// label, whose copy went at the upload, is decoded or drawn again when that comes. The layer's
// picture is left to the layer.
void Renderer::Impl::DropUploadsDrawnOnlyPrescaled(std::size_t first) {
    if (accelerated) {
        return;
    }
    std::unordered_map<const Texture*, bool> onlyPrescaled;
    for (std::size_t i = first; i < recording.size(); ++i) {
        const DrawCommand& command = recording[i];
        if (!command.Textured() || !command.texture->CanBeMadeAgain()) {
            continue;
        }
        bool& only = onlyPrescaled.try_emplace(command.texture.get(), true).first->second;
        only = only && DrawnFromPrescaledCopy(command);
    }
    for (std::size_t i = first; i < recording.size(); ++i) {
        const auto found = onlyPrescaled.find(recording[i].texture.get());
        if (found != onlyPrescaled.end() && found->second) {
            uploads.DropUnlessWantedAgain(recording[i].texture);
            onlyPrescaled.erase(found);
        }
    }
}

void Renderer::Impl::Replay(const DrawCommand& command, const Placement& placed, bool prescale) {
    const SDL_Color tint = Tint(command.color);
    if (placed.filled) {
        SDL_SetRenderDrawColor(renderer.get(), tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer.get(), &placed.target);
        return;
    }
    const auto& texture = command.texture;
    const bool textured = command.Textured();
    if (!placed.visible) {
        // Uploaded all the same, so that a picture the look-ahead decoded lets its copy go.
        if (textured) {
            uploads.Of(renderer.get(), texture);
        }
        return;
    }
    if (!accelerated && textured && (placed.mirrored || placed.angle != 0.0)) {
        if (const auto copy = turned.CopyOf(renderer.get(), uploads, command, view)) {
            SDL_SetTextureColorMod(copy->texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(copy->texture, tint.a);
            SDL_RenderCopy(renderer.get(), copy->texture, nullptr, &copy->at);
            return;
        }
    }
    const SDL_Rect* pixels = &placed.pixels;
    SDL_FRect target = placed.target;
    SDL_Texture* uploaded = nullptr;
    if (prescale && Prescales(command, placed)) {
        if (SDL_Texture* scaled = PrescaledCopy(command, placed)) {
            uploaded = scaled;
            pixels = nullptr;
            target.w = std::trunc(target.w);
            target.h = std::trunc(target.h);
        }
    }
    if (!uploaded) {
        uploaded = textured ? uploads.Of(renderer.get(), texture) : uploads.White(renderer.get());
    }
    if (!uploaded) {
        return;
    }
    // Opaque pictures drawn opaque skip blending: the software renderer copies their rows.
    const bool opaque = textured && tint.a == 255 && texture->Opaque();
    SDL_SetTextureBlendMode(uploaded, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(uploaded, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(uploaded, tint.a);
    SDL_RenderCopyExF(renderer.get(), uploaded, pixels, &target, placed.angle, nullptr,
                      placed.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

bool Renderer::Impl::Prescales(const DrawCommand& command, const Placement& placed) const {
    return partialRedraws && !accelerated && command.Textured() && placed.visible &&
           !placed.clipsExactly && !placed.filled && !placed.mirrored && placed.angle == 0.0;
}

void Renderer::Impl::Record(World& world) {
    recording.clear();
    VisitInDrawOrder(world,
                     [this](Drawable& drawable, float alpha) { drawable.Draw(*this, alpha); });
}

// A window drawn by OpenGL that loses its back buffer keeps its frame in a texture of the
// output's size, made anew when that size changes; where SDL cannot make one, every changed
// frame is drawn whole.
void Renderer::Impl::KeepFrame(int width, int height) {
    if (!window || !accelerated || keepsBackBuffer || frameFailed) {
        return;
    }
    int w = 0;
    int h = 0;
    if (frame && SDL_QueryTexture(frame.get(), nullptr, nullptr, &w, &h) == 0 && w == width &&
        h == height) {
        return;
    }
    frame.reset(SDL_CreateTexture(renderer.get(), outputFormat, SDL_TEXTUREACCESS_TARGET,
                                  std::max(width, 1), std::max(height, 1)));
    if (!frame) {
        LogInfo(std::string("Every changed frame is drawn whole: no texture to keep it in (") +
                SDL_GetError() + ")");
        frameFailed = true;
    } else {
        SDL_SetTextureBlendMode(frame.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame.get(), SDL_ScaleModeNearest);
    }
    partialRedraws = frame != nullptr;
    forceRedraw = true;
}

// Between frames the renderer draws into the window itself (screenshots, window size queries);
// while drawing a frame, into the kept frame when there is one.
void Renderer::Impl::BeginDrawing() {
    if (frame) {
        SDL_SetRenderTarget(renderer.get(), frame.get());
    }
}

void Renderer::Impl::EndDrawing() {
    if (frame) {
        SDL_SetRenderTarget(renderer.get(), nullptr);
    }
}

void Renderer::Impl::Present() {
    if (frame) {
        SDL_RenderCopy(renderer.get(), frame.get(), nullptr, nullptr);
    }
    SDL_RenderPresent(renderer.get());
    presented = true;
}

void Renderer::Impl::ReplayAll() {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    for (const DrawCommand& command : recording) {
        Replay(command);
    }
}

void Renderer::Impl::DrawAll(World& world) {
    Record(world);
    ReplayAll();
    turned.EndFrame();
}

bool Renderer::Impl::RedrawIfChanged(World& world) {
    Record(world);
    prepared = TakePreparedLayer();
    // Handed back at once, before the frame's uploads peak.
    copiesLetGo += LetGoOfPrefetchedPicturesNotIn(recording);
    ReturnCopiesLetGo();
    const bool sameView = view == shownView;
    if (!forceRedraw && sameView && recording == shown) {
        return false;
    }
    BeginDrawing();
    if (forceRedraw || !sameView || !partialRedraws || !RedrawChanges()) {
        RedrawWhole();
    }
    EndDrawing();
    DropUploadsDrawnOnlyPrescaled(WantsLayer(recording) ? 1 : 0);
    prescaled.EndFrame();
    turned.EndFrame();
    forceRedraw = false;
    shownView = view;
    std::swap(recording, shown);
    prepared.reset();
    ReturnCopiesLetGo();
    return true;
}

// The first frames upload every picture on screen and free their copies, mostly in the heaps of
// the threads that decoded them; handed back before presenting, where the GL driver's own
// memory peaks.
void Renderer::Impl::ReturnCopiesLetGo() {
    copiesLetGo += uploads.TakeCopiesLetGo();
    if (copiesLetGo >= kFreedWorthReturning) {
        ReturnFreedMemory();
        copiesLetGo = 0;
    }
}

void Renderer::Impl::FitCanvas(World& world) {
    canvasSize = world.ScreenSize();
    const Vec2 output = surface
                            ? Vec2{static_cast<float>(surface->w), static_cast<float>(surface->h)}
                            : view.output;
    view = CanvasView::Fit(canvasSize, output);
}

PixelBox Renderer::Impl::OutputBox() const {
    return {0, 0, static_cast<int>(view.output.x), static_cast<int>(view.output.y)};
}

// A frame keeps its first quad in the layer when it covers much of the output (a background);
// an accelerated renderer, only when the layer is smaller than the picture's own upload.
bool Renderer::Impl::WantsLayer(const std::vector<DrawCommand>& frame) const {
    return partialRedraws && !frame.empty() && (!accelerated || LayerSavesMemory(frame.front())) &&
           KeptInLayer(Place(frame.front(), view), view.output);
}

bool Renderer::Impl::LayerSavesMemory(const DrawCommand& first) const {
    if (!first.Textured()) {
        return false;
    }
    const long long upload =
        static_cast<long long>(first.texture->StoredWidth()) * first.texture->StoredHeight();
    return OutputBox().Area() < upload;
}

// Draws the recording's first quad into the layer unless the layer already holds it.
bool Renderer::Impl::LayerReady() {
    const DrawCommand& command = recording.front();
    if (layer.Holds(command, view.output)) {
        return true;
    }
    const bool onlyInLayer = window && command.Textured() && !DrawnElsewhere(command);
    if (onlyInLayer && (FillsFromPrepared(command) || StretchesFromMemory(command))) {
        // The layer now holds all of the picture a window draws: its copy goes as after an upload.
        copiesLetGo += command.texture->Uploaded();
        uploads.Drop(command.texture.get());
        return true;
    }
    // Uploaded first, so that the picture's decoded copy is let go before the layer is made.
    if (command.Textured()) {
        uploads.Of(renderer.get(), command.texture);
    }
    if (!layer.Begin(renderer.get(), outputFormat, OutputBox())) {
        return false;
    }
    Replay(command);
    layer.End(renderer.get(), command, view.output);
    // Once the layer holds the background, a window needs its full-size upload again only to
    // draw the layer anew (a resize), when it is made again from the picture: until then it
    // would hold a copy of the largest picture for nothing. Kept in memory, where screenshots
    // draw the background without the layer.
    if (onlyInLayer) {
        uploads.Drop(command.texture.get());
    }
    return true;
}

bool Renderer::Impl::DrawnElsewhere(const DrawCommand& command) const {
    return std::any_of(
        recording.begin() + 1, recording.end(),
        [&command](const DrawCommand& other) { return other.texture == command.texture; });
}

// The layer the start's walk stretched for this very quad and output, when it has one.
bool Renderer::Impl::FillsFromPrepared(const DrawCommand& command) {
    std::optional<PreparedLayer> ahead = std::exchange(prepared, std::nullopt);
    if (!ahead || ahead->command != command || ahead->output != view.output) {
        return false;
    }
    StretchedRows stretched = ahead->rows.get();
    if (stretched.rows.empty()) {
        LogInfo("The background was not stretched ahead (" + stretched.error +
                "); decoding it whole");
        return false;
    }
    return layer.Fill(renderer.get(), outputFormat, std::move(stretched.rows), command,
                      view.output);
}

// An opaque background drawn untinted, unturned and unmirrored is stretched into the layer
// straight from its decoded copy, as the software renderer would draw its upload: no upload is
// made (at 1920x1080, 8 MB beside the copy) and no converted copy for the window's format.
bool Renderer::Impl::StretchesFromMemory(const DrawCommand& command) {
    const Placement placed = Place(command, view);
    return DrawnPlainly(command, placed) && command.texture->Opaque() &&
           layer.Stretch(renderer.get(), outputFormat, command, placed, view.output, accelerated);
}

// Makes the prescaled copies of the quads from first on, and drops the uploads they make
// unneeded: done before the layer is made, the frame's largest piece, so that the pictures'
// full-size copies are gone by then.
void Renderer::Impl::PrescaleAhead(std::size_t first) {
    for (std::size_t i = first; i < recording.size(); ++i) {
        const Placement placed = Place(recording[i], view);
        if (Prescales(recording[i], placed)) {
            PrescaledCopy(recording[i], placed);
        }
    }
    DropUploadsDrawnOnlyPrescaled(first);
    ReturnCopiesLetGo();
}

void Renderer::Impl::RedrawWhole() {
    std::size_t first = 0;
    const bool layered = WantsLayer(recording);
    if (layered && !layer.Holds(recording.front(), view.output)) {
        PrescaleAhead(1);
    }
    if (layered && LayerReady()) {
        // The size of the output and unblended, the layer sets every pixel: nothing to clear.
        layer.CopyTo(renderer.get(), nullptr);
        first = 1;
    } else {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
    }
    const std::vector<Placement> placed = PlaceAll();
    for (const std::size_t i : DrawOrder(placed, first, nullptr)) {
        Replay(recording[i], placed[i], true);
    }
    ++counts.whole;
    counts.pixels += OutputBox().Area();
}

std::vector<Placement> Renderer::Impl::PlaceAll() const {
    std::vector<Placement> placed;
    placed.reserve(recording.size());
    for (const DrawCommand& command : recording) {
        placed.push_back(Place(command, view));
    }
    return placed;
}

// The quads from first on (those that reach the box, when one is given) in the order to draw
// them: as recorded, or for accelerated renderers brought together by state (draw_batches.h).
std::vector<std::size_t> Renderer::Impl::DrawOrder(const std::vector<Placement>& placed,
                                                   std::size_t first, const PixelBox* box) const {
    std::vector<std::size_t> drawn;
    for (std::size_t i = first; i < recording.size(); ++i) {
        if (box == nullptr || (placed[i].visible && placed[i].bounds.Overlaps(*box))) {
            drawn.push_back(i);
        }
    }
    if (!accelerated) {
        return drawn;
    }
    std::vector<BatchItem> items;
    items.reserve(drawn.size());
    for (const std::size_t i : drawn) {
        const DrawCommand& command = recording[i];
        items.push_back({{command.Textured() ? command.texture.get() : nullptr, placed[i].filled},
                         placed[i].visible ? placed[i].bounds : PixelBox{}});
    }
    std::vector<std::size_t> order = BatchedOrder(items);
    for (std::size_t& i : order) {
        i = drawn[i];
    }
    return order;
}

// Redraws the boxes where the recording differs from the frame shown; false (nothing drawn)
// when the frame is better redrawn whole.
bool Renderer::Impl::RedrawChanges() {
    const bool layered = WantsLayer(recording);
    if (layered != WantsLayer(shown) || (layered && recording.front() != shown.front())) {
        return false;
    }
    if (layered && !LayerReady()) {
        return false;
    }
    const PixelBox output = OutputBox();
    DirtyArea area = FrameChanges(shown, recording, view);
    const std::size_t first = layered ? 1 : 0;
    const std::vector<Placement> placed = PlaceAll();
    std::vector<PixelBox> uncut;
    for (std::size_t i = first; i < recording.size(); ++i) {
        const Placement& p = placed[i];
        if (!p.visible || p.clipsExactly || accelerated) {
            continue;
        }
        // Stretched beforehand, a scaled copy is drawn 1:1 and may be cut like any other.
        if (!Prescales(recording[i], p) || !PrescaledCopy(recording[i], p)) {
            uncut.push_back(p.bounds);
        }
    }
    area.Enclose(uncut);
    if (MoreThan(area.Area(), kPartialFraction, output.Area())) {
        return false;
    }
    for (const PixelBox& box : area.Boxes()) {
        RedrawBox(box, placed, first);
    }
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    ++counts.partial;
    counts.pixels += area.Area();
    return true;
}

// Clears the box and draws into it, clipped, the layer and every quad that reaches it.
void Renderer::Impl::RedrawBox(const PixelBox& box, const std::vector<Placement>& placed,
                               std::size_t first) {
    const SDL_Rect clip = ToSdl(box);
    SDL_RenderSetClipRect(renderer.get(), &clip);
    // SDL_RenderClear ignores the clip rectangle; an unblended fill keeps to it.
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderFillRect(renderer.get(), &clip);
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    if (first > 0) {
        layer.CopyTo(renderer.get(), &clip);
    }
    for (const std::size_t i : DrawOrder(placed, first, &box)) {
        Replay(recording[i], placed[i], true);
    }
}

// Screenshots are the canvas at its own size, whatever the window's: drawn afresh at 1:1.
bool Renderer::Impl::SaveTarget(const std::filesystem::path& file, World& world) {
    const CanvasView windowView = view;
    view = CanvasView::Fit(canvasSize, canvasSize);
    const bool saved = DrawToPng(
        renderer.get(), static_cast<int>(canvasSize.x), static_cast<int>(canvasSize.y),
        [&] { DrawAll(world); }, file);
    view = windowView;
    return saved;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Renderer::~Renderer() {
    // Uploaded textures belong to the SDL renderer: free them first.
    if (m_impl) {
        m_impl->prescaled.Clear();
        m_impl->turned.Clear();
        m_impl->layer.Clear();
        m_impl->uploads.Clear();
    }
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool software, bool vsync,
                                              FrameStore store) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    flags |= vsync && !software ? SDL_RENDERER_PRESENTVSYNC : 0;
    impl->renderer.reset(SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_TARGETTEXTURE));
    if (!impl->renderer && !software) {
        impl->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!impl->renderer) {
        LogError(std::string("Cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer.get(), &info);
    impl->accelerated = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    impl->keepsBackBuffer = impl->accelerated && store == FrameStore::Best && KeepsBackBuffer(info);
    impl->partialRedraws = !impl->accelerated || impl->keepsBackBuffer;
    impl->uploads.SetStreaming(!impl->accelerated); // read in place by the turned copies
    impl->outputFormat = SDL_GetWindowPixelFormat(window);
    auto renderer = std::make_unique<Renderer>(std::move(impl));
    renderer->UpdateOutputSize();
    return renderer;
}

std::unique_ptr<Renderer> Renderer::Offscreen(Vec2 canvasSize, Vec2 outputSize) {
    auto impl = std::make_unique<Impl>();
    impl->canvasSize = canvasSize;
    if (outputSize.x <= 0 || outputSize.y <= 0) {
        outputSize = canvasSize;
    }
    impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(outputSize.x),
                                                       static_cast<int>(outputSize.y), 32,
                                                       SDL_PIXELFORMAT_RGBA32));
    if (impl->surface) {
        impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
    }
    if (!impl->renderer) {
        LogError(std::string("Cannot make the in-memory renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer.get(), SDL_BLENDMODE_BLEND);
    impl->partialRedraws = true;
    impl->uploads.SetStreaming(true);
    impl->outputFormat = impl->surface->format->format;
    impl->view = CanvasView::Fit(canvasSize, outputSize);
    return std::make_unique<Renderer>(std::move(impl));
}

void Renderer::Run(World& world, float) {
    if (!m_impl->window) {
        return;
    }
    m_impl->FitCanvas(world);
    const bool drew = m_impl->RedrawIfChanged(world);
    m_impl->uploads.DropStale();
    if (drew) {
        m_impl->Present();
    }
}

bool Renderer::DrawIfChanged(World& world) {
    m_impl->FitCanvas(world);
    const bool drew = m_impl->RedrawIfChanged(world);
    m_impl->uploads.DropStale();
    return drew;
}

void Renderer::ForceRedraw() {
    m_impl->forceRedraw = true;
}

long long Renderer::FramesDrawn() const {
    return m_impl->counts.whole + m_impl->counts.partial;
}

RedrawCounts Renderer::Redraws() const {
    return m_impl->counts;
}

void Renderer::DrawWorld(World& world) {
    m_impl->FitCanvas(world);
    m_impl->BeginDrawing();
    m_impl->DrawAll(world);
    m_impl->EndDrawing();
    if (m_impl->partialRedraws) {
        // The output now shows this frame: later frames are redrawn where they differ from it.
        m_impl->shown = m_impl->recording;
        m_impl->shownView = m_impl->view;
    }
    m_impl->uploads.DropStale();
}

std::vector<Pixel> Renderer::ReadOutput() const {
    const PixelBox output = m_impl->OutputBox();
    std::vector<Pixel> pixels(static_cast<std::size_t>(output.Area()));
    const SDL_Rect rows = ToSdl(output);
    m_impl->BeginDrawing();
    if (SDL_RenderReadPixels(m_impl->renderer.get(), &rows, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             output.x1 * static_cast<int>(sizeof(Pixel))) != 0) {
        LogError(std::string("Cannot read the output: ") + SDL_GetError());
        pixels.clear();
    }
    m_impl->EndDrawing();
    return pixels;
}

bool Renderer::SaveScreenshot(World& world, const std::filesystem::path& file) {
    bool saved = false;
    const Vec2 canvas = world.ScreenSize();
    if (m_impl->surface && m_impl->surface->w == static_cast<int>(canvas.x) &&
        m_impl->surface->h == static_cast<int>(canvas.y)) {
        DrawWorld(world);
        saved = SavePng(m_impl->surface.get(), file);
    } else {
        m_impl->canvasSize = world.ScreenSize();
        saved = m_impl->SaveTarget(file, world);
    }
    if (!saved) {
        LogError("Cannot write the screenshot " + file.string() + ": " + SDL_GetError());
    }
    return saved;
}

void Renderer::UpdateOutputSize() {
    m_impl->forceRedraw = true;
    if (!m_impl->window) {
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_impl->renderer.get(), &w, &h);
    m_impl->KeepFrame(w, h);
    m_impl->view =
        CanvasView::Fit(m_impl->canvasSize, {static_cast<float>(w), static_cast<float>(h)});
}

const CanvasView& Renderer::View() const {
    return m_impl->view;
}

bool Renderer::HasPresented() const {
    return m_impl->presented;
}

} // namespace engine
