/*
 * Draws a label by rasterising its text once into a white texture and tinting that texture on each
 * draw. Draw asks Rendered for the texture, which rebuilds it when a setter has marked the label
 * dirty or its width has changed. Rebuilding breaks the text into lines, splits each line into
 * runs of one font role, and blits the runs onto a transparent canvas. Colour is applied at draw
 * time, so changing it needs no new layout.
 */
#include "engine/draw/text_label.h"

#include "engine/draw/font_library.h"
#include "engine/draw/line_breaks.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace engine {
namespace {

// Tabs draw as spaces.
std::string ToUtf8(std::u32string_view text) {
    std::u32string drawn(text);
    std::replace(drawn.begin(), drawn.end(), U'\t', U' ');
    return EncodeUtf8(drawn);
}

// Falls back to the Latin font when the role's own cannot be opened. The result is null when that
// fails too, so callers must check it.
TTF_Font* FontFor(const FontFiles& files, FontRole role, int size) {
    TTF_Font* font = OpenFont(files, role, size);
    return font ? font : OpenFont(files, FontRole::Latin, size);
}

// A stretch of a line drawn with one font.
struct Run {
    std::string utf8;
    TTF_Font* font = nullptr;
    int width = 0;
};

// The loop runs one past the last character so that the final run is closed as well. In a line of
// four characters, the first two of one role and the rest of another, cuts fall at i = 2 and i =
// 4. An empty line never enters the loop and gives no runs.
std::vector<Run> RunsOf(std::u32string_view line, const FontFiles& files, int size) {
    std::vector<Run> runs;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= line.size(); ++i) {
        if (i < line.size() && RoleOf(line[i]) == RoleOf(line[start])) {
            continue;
        }
        Run run{ToUtf8(line.substr(start, i - start)), FontFor(files, RoleOf(line[start]), size)};
        // A run without a font keeps width 0: it takes no room and DrawText skips it.
        if (run.font) {
            TTF_SizeUTF8(run.font, run.utf8.c_str(), &run.width, nullptr);
        }
        runs.push_back(std::move(run));
        start = i;
    }
    return runs;
}

int WidthOf(const std::vector<Run>& runs) {
    int width = 0;
    for (const Run& run : runs) {
        width += run.width;
    }
    return width;
}

void BlitRun(SDL_Surface* target, const Run& run, int x, int y) {
    sdl::SurfacePtr glyphs(
        TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), {255, 255, 255, 255}));
    if (!glyphs) {
        return;
    }
    // Copies the glyphs' colour and alpha unchanged. Blending onto the transparent black canvas
    // would darken the soft edges, and the alpha would then be applied a second time when the
    // texture is drawn.
    SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
    SDL_Rect to{x, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs.get(), nullptr, target, &to);
}

std::vector<Pixel> PixelsOf(SDL_Surface* surface) {
    std::vector<Pixel> pixels(static_cast<std::size_t>(surface->w) * surface->h);
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    // Copied row by row because a surface's pitch may be larger than its width in bytes, while the
    // result is packed without gaps. The surface must hold four bytes a pixel in RGBA order.
    for (int row = 0; row < surface->h; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * surface->w],
                    bytes + row * surface->pitch,
                    static_cast<std::size_t>(surface->w) * sizeof(Pixel));
    }
    return pixels;
}

struct Layout {
    std::shared_ptr<Texture> texture;
    std::vector<std::string> lines;
};

// The text drawn into a surface of its lines' size, and the lines; no surface without a font.
struct Drawn {
    sdl::SurfacePtr canvas;
    std::vector<std::string> lines;
};

Drawn DrawText(std::string_view utf8, int size, float maxWidth, TextAlign align,
               const FontFiles& files) {
    // The Latin font sets the line height and the baseline for the whole text, so nothing is drawn
    // without it, even text of another script.
    TTF_Font* latin = FontFor(files, FontRole::Latin, size);
    if (!latin) {
        return {};
    }
    const std::u32string text = DecodeUtf8(utf8);
    // Measures with the same runs that are drawn later, so the line breaks agree with the drawn
    // widths.
    const auto measure = [&](std::u32string_view run) {
        return static_cast<float>(WidthOf(RunsOf(run, files, size)));
    };
    Drawn drawn;
    std::vector<std::vector<Run>> lines;
    // Starts at 1 so that text whose lines all measure 0 still gets a valid canvas.
    int width = 1;
    for (const LineSpan& span : BreakLines(text, maxWidth, measure)) {
        const std::u32string_view line =
            std::u32string_view(text).substr(span.begin, span.end - span.begin);
        drawn.lines.push_back(ToUtf8(line));
        lines.push_back(RunsOf(line, files, size));
        width = std::max(width, WidthOf(lines.back()));
    }
    const int lineHeight = std::max(TTF_FontLineSkip(latin), size);
    drawn.canvas.reset(SDL_CreateRGBSurfaceWithFormat(
        0, width, lineHeight * static_cast<int>(lines.size()), 32, SDL_PIXELFORMAT_RGBA32));
    if (!drawn.canvas) {
        return {};
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Aligns lines against the widest one, not the label's box. With a width of 300 and a line
        // of 200 the slack is 100, so x starts at 0, 50 or 100 for left, centre or right.
        const int slack = width - WidthOf(lines[i]);
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Centre ? slack / 2 : slack;
        for (const Run& run : lines[i]) {
            if (run.font) {
                // Puts fonts of different ascents on one baseline: with a Latin ascent of 40 and a
                // run's ascent of 44, the run is drawn 4 pixels higher.
                const int baselineShift = TTF_FontAscent(latin) - TTF_FontAscent(run.font);
                BlitRun(drawn.canvas.get(), run, x,
                        static_cast<int>(i) * lineHeight + baselineShift);
            }
            x += run.width;
        }
    }
    return drawn;
}

// The rasterised text as a texture that lets its copy go once uploaded: the same text, size,
// width and alignment draw the same pixels again when they are read.
Layout Rasterise(std::string_view utf8, int size, float maxWidth, TextAlign align,
                 const FontFiles& files) {
    Drawn drawn = DrawText(utf8, size, maxWidth, align, files);
    if (!drawn.canvas) {
        return {};
    }
    // The text is copied because the view may not outlive this call. The font files are held by
    // reference, so they must outlive the texture; the ones from CachedFontFiles do, living in a
    // static map.
    auto remake = [text = std::string(utf8), size, maxWidth, align, &files] {
        const Drawn again = DrawText(text, size, maxWidth, align, files);
        return again.canvas ? PixelsOf(again.canvas.get()) : std::vector<Pixel>{};
    };
    SDL_Surface* canvas = drawn.canvas.get();
    return {Texture::MakeRemakable(canvas->w, canvas->h, PixelsOf(canvas), std::move(remake)),
            std::move(drawn.lines)};
}

// Searches for the fonts once per content folder. Entries are never erased and a std::map does not
// move its elements on insertion, so the returned reference stays valid for the remake functions
// that keep it.
const FontFiles& CachedFontFiles(const ResourceStore& store) {
    static std::map<std::string, FontFiles> found;
    const std::string root = store.Root().string();
    auto it = found.find(root);
    if (it == found.end()) {
        it = found.emplace(root, FindFontFiles(store)).first;
    }
    return it->second;
}

} // namespace

TextLabel::TextLabel(TextLabelDef def)
    : m_text(std::move(def.text)), m_fontSize(def.fontSize), m_color(def.color),
      m_align(def.align) {
    SetSize(def.size);
    SetPivot(def.pivot);
}

void TextLabel::SetText(std::string text) {
    if (text != m_text) {
        m_text = std::move(text);
        m_dirty = true;
    }
}

void TextLabel::SetFontSize(int size) {
    if (size != m_fontSize) {
        m_fontSize = size;
        m_dirty = true;
    }
}

void TextLabel::SetAlign(TextAlign align) {
    // Compares before assigning, and keeps a mark left by an earlier setter.
    m_dirty = m_dirty || align != m_align;
    m_align = align;
}

std::shared_ptr<Texture> TextLabel::Rendered() {
    if (m_dirty || m_renderedWidth != Size().x) {
        // Cleared before the attempt, so a label whose fonts cannot be opened does not try again
        // on every frame, but only after a change. A new height needs no layout, because Draw
        // centres the texture afresh.
        m_dirty = false;
        m_renderedWidth = Size().x;
        m_rendered.reset();
        m_lines.clear();
        if (!m_text.empty() && m_fontSize > 0) {
            Layout layout = Rasterise(m_text, m_fontSize, Size().x, m_align,
                                      CachedFontFiles(GetWorld().Resources()));
            m_rendered = std::move(layout.texture);
            m_lines = std::move(layout.lines);
        }
    }
    return m_rendered;
}

void TextLabel::Draw(DrawContext& context, float alpha) {
    Color color = m_color;
    color.a *= alpha;
    // Comes before the alpha test, so a fully transparent label is laid out too and has its
    // texture ready when it fades in.
    const auto texture = Rendered();
    if (!texture || color.a <= 0) {
        return;
    }
    const Rect box = LocalRect();
    const auto w = static_cast<float>(texture->Width());
    const auto h = static_cast<float>(texture->Height());
    // The texture is only as wide as its longest line, so it is aligned again within the box. In a
    // box 600 wide, a centred texture of 300 starts 150 from the left edge.
    const float x = m_align == TextAlign::Left     ? box.x
                    : m_align == TextAlign::Centre ? box.x + (box.width - w) * 0.5f
                                                   : box.x + box.width - w;
    // Text taller than the box makes the offset negative and sticks out equally above and below.
    const Rect local{x, box.y + (box.height - h) * 0.5f, w, h};
    context.DrawQuad(texture, {0, 0, w, h}, ToWorld(local), color);
}

} // namespace engine
