#include "engine/draw/renderer.h"

#include "engine/draw/drawable.h"
#include "engine/draw/fade_group.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture.h"
#include "engine/scene/free_memory.h"
#include "engine/scene/log.h"
#include "engine/scene/scene_object.h"

#include <SDL_image.h>

#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// Uploaded copies of engine textures; dropped when the texture goes or the renderer does.
struct Upload {
    std::weak_ptr<const Texture> owner;
    sdl::TexturePtr texture;
    std::uint64_t version = 0;
};

// One quad as the drawables asked for it; a frame is the list of them in order.
struct DrawCommand {
    std::shared_ptr<Texture> texture;
    std::uint64_t version = 0;
    Rect source;
    Quad quad;
    Color color;

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

SDL_Color ToSdl(Color c) {
    auto channel = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

} // namespace

struct Renderer::Impl : DrawContext {
    sdl::SurfacePtr surface; // in memory only
    SDL_Window* window = nullptr;
    sdl::RendererPtr renderer;
    CanvasView view;
    Vec2 canvasSize = kDefaultCanvas;
    std::unordered_map<const Texture*, Upload> uploads;
    sdl::TexturePtr white; // tinted for untextured quads
    bool presented = false;
    // The frame being recorded and the one on screen: a frame that records the same list as
    // the one shown is neither drawn nor presented.
    std::vector<DrawCommand> recording;
    std::vector<DrawCommand> shown;
    bool forceRedraw = true;
    long long framesDrawn = 0;
    // Bytes of pictures' copies let go by uploads since memory was last handed back.
    std::size_t copiesLetGo = 0;

    SDL_Texture* Uploaded(const std::shared_ptr<Texture>& texture);
    SDL_Texture* White();
    void DrawQuad(const std::shared_ptr<Texture>& texture, Rect source, const Quad& quad,
                  Color color) override;
    void Replay(const DrawCommand& command);
    Rect VisibleArea() const override { return view.VisibleArea(); }
    void DrawObject(const SceneObject& object, float alpha);
    void Record(World& world);
    void ReplayAll();
    void DrawAll(World& world);
    bool RedrawIfChanged(World& world);
    void ReturnCopiesLetGo();
    void DropStaleUploads();
    bool SaveTarget(const std::filesystem::path& file, World& world);
};

SDL_Texture* Renderer::Impl::Uploaded(const std::shared_ptr<Texture>& texture) {
    Upload& upload = uploads[texture.get()];
    if (upload.owner.expired() || upload.owner.lock() != texture) {
        upload = {texture, nullptr, 0};
    }
    if (!upload.texture) {
        upload.texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STATIC, texture->StoredWidth(),
                                               texture->StoredHeight()));
        if (!upload.texture) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(upload.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(upload.texture.get(), SDL_ScaleModeLinear);
    }
    if (upload.version != texture->Version()) {
        upload.version = texture->Version();
        SDL_UpdateTexture(upload.texture.get(), nullptr, texture->TopDownRows().data(),
                          texture->StoredWidth() * static_cast<int>(sizeof(Pixel)));
        copiesLetGo += texture->Uploaded();
    }
    return upload.texture.get();
}

// Quads go through SDL_RenderCopyEx rather than SDL_RenderGeometry: SDL 2.26's software
// renderer wraps the texture of large textured triangles, and every quad here is a rotated,
// possibly mirrored rectangle anyway.
void Renderer::Impl::DrawQuad(const std::shared_ptr<Texture>& texture, Rect source,
                              const Quad& quad, Color color) {
    recording.push_back({texture, texture ? texture->Version() : 0, source, quad, color});
}

void Renderer::Impl::Replay(const DrawCommand& command) {
    const auto& texture = command.texture;
    const Rect source = command.source;
    const Quad& quad = command.quad;
    const bool textured = texture && texture->Width() > 0 && texture->Height() > 0;
    SDL_Texture* uploaded = textured ? Uploaded(texture) : White();
    if (!uploaded) {
        return;
    }
    SDL_Rect pixels{0, 0, 1, 1};
    if (textured) {
        // Engine rectangles have y up from the bottom, in the picture's own pixels; SDL's go
        // down from the top, in the stored ones.
        const float d = static_cast<float>(texture->Density());
        pixels = {static_cast<int>(std::lround(source.x * d)),
                  static_cast<int>(std::lround((texture->Height() - source.y - source.height) * d)),
                  static_cast<int>(std::lround(source.width * d)),
                  static_cast<int>(std::lround(source.height * d))};
    }
    // Corners in output pixels: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> o;
    for (std::size_t i = 0; i < 4; ++i) {
        o[i] = view.CanvasToOutput(quad[i]);
    }
    const Vec2 along = o[1] - o[0];
    const Vec2 up = o[3] - o[0];
    const float width = std::hypot(along.x, along.y);
    const float height = std::hypot(up.x, up.y);
    if (width <= 0 || height <= 0) {
        return;
    }
    const Vec2 centre = (o[0] + o[2]) * 0.5f;
    const SDL_FRect target{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
    const double angle = std::atan2(along.y, along.x) * 180.0 / 3.14159265358979323846;
    // With y down, an unmirrored quad turns clockwise from "along" to "up".
    const bool mirrored = along.x * up.y - along.y * up.x > 0;
    const SDL_Color tint = ToSdl(command.color);
    // Opaque pictures drawn opaque skip blending: the software renderer copies their rows.
    const bool opaque = textured && tint.a == 255 && texture->Opaque();
    SDL_SetTextureBlendMode(uploaded, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(uploaded, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(uploaded, tint.a);
    SDL_RenderCopyExF(renderer.get(), uploaded, &pixels, &target, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

SDL_Texture* Renderer::Impl::White() {
    if (!white) {
        white.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STATIC, 1, 1));
        if (!white) {
            return nullptr;
        }
        const Pixel opaque{255, 255, 255, 255};
        SDL_UpdateTexture(white.get(), nullptr, &opaque, sizeof(Pixel));
        SDL_SetTextureBlendMode(white.get(), SDL_BLENDMODE_BLEND);
    }
    return white.get();
}

void Renderer::Impl::DrawObject(const SceneObject& object, float alpha) {
    if (!object.ActiveSelf() || object.IsDestroyPending()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (const auto* fade = dynamic_cast<const FadeGroup*>(component.get())) {
            alpha *= fade->Alpha();
        }
    }
    if (alpha <= 0) {
        return;
    }
    std::vector<Drawable*> above;
    for (const auto& component : object.Components()) {
        if (auto* drawable = dynamic_cast<Drawable*>(component.get());
            drawable && drawable->IsActive()) {
            if (drawable->DrawnAboveChildren()) {
                above.push_back(drawable);
            } else {
                drawable->Draw(*this, alpha);
            }
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        DrawObject(*object.Child(i), alpha);
    }
    for (Drawable* drawable : above) {
        drawable->Draw(*this, alpha);
    }
}

void Renderer::Impl::Record(World& world) {
    recording.clear();
    for (SceneObject* root : world.Roots()) {
        DrawObject(*root, 1.0f);
    }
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
}

bool Renderer::Impl::RedrawIfChanged(World& world) {
    Record(world);
    if (!forceRedraw && recording == shown) {
        return false;
    }
    forceRedraw = false;
    ReplayAll();
    std::swap(recording, shown);
    ++framesDrawn;
    ReturnCopiesLetGo();
    return true;
}

// The first frames upload every picture on screen and free their copies, mostly in the heaps of
// the threads that decoded them; handed back before presenting, where the GL driver's own
// memory peaks.
void Renderer::Impl::ReturnCopiesLetGo() {
    if (copiesLetGo >= kFreedWorthReturning) {
        ReturnFreedMemory();
        copiesLetGo = 0;
    }
}

void Renderer::Impl::DropStaleUploads() {
    std::erase_if(uploads, [](const auto& entry) { return entry.second.owner.expired(); });
}

bool Renderer::Impl::SaveTarget(const std::filesystem::path& file, World& world) {
    const int w = static_cast<int>(canvasSize.x);
    const int h = static_cast<int>(canvasSize.y);
    sdl::TexturePtr target(
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target) {
        return false;
    }
    const CanvasView windowView = view;
    view = CanvasView::Fit(canvasSize, canvasSize);
    SDL_SetRenderTarget(renderer.get(), target.get());
    DrawAll(world);
    sdl::SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    const bool read = shot && SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                                   shot->pixels, shot->pitch) == 0;
    SDL_SetRenderTarget(renderer.get(), nullptr);
    view = windowView;
    return read && IMG_SavePNG(shot.get(), file.string().c_str()) == 0;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Renderer::~Renderer() {
    // Uploaded textures belong to the SDL renderer: free them first.
    if (m_impl) {
        m_impl->uploads.clear();
        m_impl->white.reset();
    }
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool software, bool vsync) {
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
    auto renderer = std::make_unique<Renderer>(std::move(impl));
    renderer->UpdateOutputSize();
    return renderer;
}

std::unique_ptr<Renderer> Renderer::Offscreen(Vec2 canvasSize) {
    auto impl = std::make_unique<Impl>();
    impl->canvasSize = canvasSize;
    impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(canvasSize.x),
                                                       static_cast<int>(canvasSize.y), 32,
                                                       SDL_PIXELFORMAT_RGBA32));
    if (impl->surface) {
        impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
    }
    if (!impl->renderer) {
        LogError(std::string("Cannot make the in-memory renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(impl->renderer.get(), SDL_BLENDMODE_BLEND);
    impl->view = CanvasView::Fit(canvasSize, canvasSize);
    return std::make_unique<Renderer>(std::move(impl));
}

void Renderer::Run(World& world, float) {
    if (!m_impl->window) {
        return;
    }
    m_impl->canvasSize = world.ScreenSize();
    const bool drew = m_impl->RedrawIfChanged(world);
    m_impl->DropStaleUploads();
    if (drew) {
        SDL_RenderPresent(m_impl->renderer.get());
        m_impl->presented = true;
    }
}

bool Renderer::DrawIfChanged(World& world) {
    m_impl->canvasSize = world.ScreenSize();
    if (!m_impl->window) {
        m_impl->view = CanvasView::Fit(m_impl->canvasSize, m_impl->canvasSize);
    }
    const bool drew = m_impl->RedrawIfChanged(world);
    m_impl->DropStaleUploads();
    return drew;
}

void Renderer::ForceRedraw() {
    m_impl->forceRedraw = true;
}

long long Renderer::FramesDrawn() const {
    return m_impl->framesDrawn;
}

void Renderer::DrawWorld(World& world) {
    m_impl->canvasSize = world.ScreenSize();
    if (!m_impl->window) {
        m_impl->view = CanvasView::Fit(m_impl->canvasSize, m_impl->canvasSize);
    }
    m_impl->DrawAll(world);
    m_impl->DropStaleUploads();
}

bool Renderer::SaveScreenshot(World& world, const std::filesystem::path& file) {
    bool saved = false;
    if (m_impl->surface) {
        DrawWorld(world);
        saved = IMG_SavePNG(m_impl->surface.get(), file.string().c_str()) == 0;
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
