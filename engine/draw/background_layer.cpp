/*
 * Builds a texture of the output's size by one of three routes: the caller's own drawing between
 * Begin and End, a CPU stretch in Stretch, or the upload of finished rows in Fill. Stretch takes
 * the Fill route itself for an accelerated renderer. A route that succeeds stores the command and
 * output size beside the texture, and Holds later compares both to tell whether CopyTo can reuse
 * it. A route that fails leaves no texture, so Holds is false.
 */
#include "engine/draw/background_layer.h"

#include "engine/draw/software_stretch.h"
#include "engine/draw/texture.h"

namespace engine {
namespace {

// A first quad covering at least this fraction of the output is kept drawn in a layer.
constexpr double kLayerFraction = 0.5;

} // namespace

// Only the part of the bounds inside the output counts, so a quad hanging far over the edge gains
// nothing by it. At 1280x720 the quad needs 460800 of the 921600 pixels.
bool KeptInLayer(const Placement& placed, Vec2 output) {
    const PixelBox box{0, 0, static_cast<int>(output.x), static_cast<int>(output.y)};
    const PixelBox covered = placed.bounds.Intersection(box);
    return static_cast<double>(covered.Area()) >= kLayerFraction * static_cast<double>(box.Area());
}

// The tint is compared after rounding to bytes, so a channel of 0.999 (254.7, rounded to 255)
// still counts as untinted. Opacity is not tested here; the caller has to check it before using
// Stretch.
bool DrawnPlainly(const DrawCommand& command, const Placement& placed) {
    const SDL_Color tint = Tint(command.color);
    return command.Textured() && placed.visible && !placed.filled && !placed.mirrored &&
           placed.angle == 0.0 && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

bool BackgroundLayer::Holds(const DrawCommand& command, Vec2 output) const {
    return m_texture && m_command == command && m_output == output;
}

bool BackgroundLayer::Begin(SDL_Renderer* renderer, Uint32 format, const PixelBox& output) {
    // Remembered so that End can restore it; null stands for the renderer's default target. Clear
    // resets this field too, so it must not run between Begin and End.
    m_previous = SDL_GetRenderTarget(renderer);
    m_texture.reset(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, output.x1, output.y1));
    if (!m_texture || SDL_SetRenderTarget(renderer, m_texture.get()) != 0) {
        Clear();
        return false;
    }
    // Copied 1:1 only; nearest sampling keeps a copy of part of it exact under OpenGL too.
    SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
    // The quad may leave part of the layer uncovered, and a new target texture has undefined
    // contents. The draw colour stays black afterwards.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void BackgroundLayer::End(SDL_Renderer* renderer, const DrawCommand& command, Vec2 output) {
    SDL_SetRenderTarget(renderer, m_previous);
    // The layer already includes its black backing, so a copy replaces the output's pixels instead
    // of blending with them.
    SDL_SetTextureBlendMode(m_texture.get(), SDL_BLENDMODE_NONE);
    m_command = command;
    m_output = output;
}

bool BackgroundLayer::Stretch(SDL_Renderer* renderer, Uint32 format, const DrawCommand& command,
                              const Placement& placed, Vec2 output, bool accelerated) {
    // Frees the old layer before the new one is allocated, so the two never take memory together.
    Clear();
    const Texture& picture = *command.texture;
    const std::span<const Pixel> rows = picture.TopDownRows();
    const int width = static_cast<int>(output.x);
    const int height = static_cast<int>(output.y);
    // The surface only borrows the picture's pixels, so they must outlive it. The const_cast is
    // there for SDL's signature; the surface serves only as the source.
    const sdl::SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(rows.data()), picture.StoredWidth(), picture.StoredHeight(), 32,
        picture.StoredWidth() * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32));
    if (rows.empty() || !from) {
        return false;
    }
    if (accelerated) {
        // Starts as opaque black, which stays wherever the stretch does not write. The surface
        // below draws straight into this vector, and the && order finishes the stretch before the
        // vector is moved into Fill.
        std::vector<Pixel> drawn(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                 Pixel{0, 0, 0, 255});
        const sdl::SurfacePtr into(SDL_CreateRGBSurfaceWithFormatFrom(
            drawn.data(), width, height, 32, width * static_cast<int>(sizeof(Pixel)),
            SDL_PIXELFORMAT_RGBA32));
        return into && SoftwareStretch(from.get(), placed.pixels, placed.target, into.get()) &&
               Fill(renderer, format, std::move(drawn), command, output);
    }
    m_texture.reset(
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height));
    void* pixels = nullptr;
    int pitch = 0;
    if (!m_texture || SDL_LockTexture(m_texture.get(), nullptr, &pixels, &pitch) != 0) {
        Clear();
        return false;
    }
    // Wraps the locked memory using SDL's pitch, which may be larger than width times the pixel
    // size.
    const sdl::SurfacePtr into(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format));
    // Black where the picture does not reach.
    const SDL_Rect at = SoftwareTarget(placed.target);
    // Locked memory need not hold earlier contents, so the black fill is skipped only when the
    // target reaches all four edges. At 1280x720, a target at x -10 and 1300 wide ends at 1290 and
    // covers the width; one at x 160 does not.
    const bool covered = at.x <= 0 && at.y <= 0 && at.x + at.w >= width && at.y + at.h >= height;
    const bool drawn = into &&
                       (covered || SDL_FillRect(into.get(), nullptr,
                                                SDL_MapRGBA(into->format, 0, 0, 0, 255)) == 0) &&
                       SoftwareStretch(from.get(), placed.pixels, placed.target, into.get());
    // Unlocked on failure as well as success; this is what hands the written pixels to the
    // texture.
    SDL_UnlockTexture(m_texture.get());
    if (!drawn) {
        Clear();
        return false;
    }
    Keep(command, output);
    return true;
}

bool BackgroundLayer::Fill(SDL_Renderer* renderer, Uint32 format, std::vector<Pixel> rows,
                           const DrawCommand& command, Vec2 output) {
    Clear();
    const int width = static_cast<int>(output.x);
    const int height = static_cast<int>(output.y);
    // The row count must match exactly, for example 480000 pixels at 800x600, since the upload
    // reads width times height of them. The rows come as RGBA32 while the texture has the output's
    // format, hence the conversion first.
    if (rows.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
        !ToOutputBytes(rows, format)) {
        return false;
    }
    m_texture.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!m_texture || SDL_UpdateTexture(m_texture.get(), nullptr, rows.data(),
                                        width * static_cast<int>(sizeof(Pixel))) != 0) {
        Clear();
        return false;
    }
    Keep(command, output);
    return true;
}

// Called once the texture is completely written, because from here on Holds can report it as
// usable.
void BackgroundLayer::Keep(const DrawCommand& command, Vec2 output) {
    SDL_SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(m_texture.get(), SDL_BLENDMODE_NONE);
    m_command = command;
    m_output = output;
}

void BackgroundLayer::CopyTo(SDL_Renderer* renderer, const SDL_Rect* clip) const {
    // The same rectangle is source and destination, so each pixel lands on its own position
    // without scaling.
    SDL_RenderCopy(renderer, m_texture.get(), clip, clip);
}

} // namespace engine
