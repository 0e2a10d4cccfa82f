#include "engine/draw/text_label.h"

#include "engine/draw/font_library.h"
#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace engine {
namespace {

// A piece of a line that is never split: a word, a space, or one Japanese character.
struct Token {
    std::string utf8;
    FontRole role = FontRole::Latin;
    bool space = false;
    bool newline = false;
    int width = 0;
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::vector<Token> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    bool inWord = false;
    for (char32_t c : DecodeUtf8(text)) {
        const FontRole role = RoleOf(c);
        const bool space = c == U' ' || c == U'\t';
        const bool newline = c == U'\n';
        if (newline || space || role == FontRole::Japanese || !inWord) {
            tokens.push_back({{}, role, space, newline, 0});
        }
        inWord = !newline && !space && role == FontRole::Latin;
        if (!newline) {
            AppendUtf8(tokens.back().utf8, space ? U' ' : c);
        }
    }
    return tokens;
}

TTF_Font* FontFor(const FontFiles& files, FontRole role, int size) {
    TTF_Font* font = OpenFont(files, role, size);
    return font ? font : OpenFont(files, FontRole::Latin, size);
}

using Line = std::vector<const Token*>;

std::vector<Line> Wrap(const std::vector<Token>& tokens, float maxWidth) {
    std::vector<Line> lines(1);
    int width = 0;
    for (const Token& token : tokens) {
        if (token.newline) {
            lines.emplace_back();
            width = 0;
            continue;
        }
        if (!lines.back().empty() && !token.space && width + token.width > maxWidth) {
            while (!lines.back().empty() && lines.back().back()->space) {
                lines.back().pop_back();
            }
            lines.emplace_back();
            width = 0;
        }
        if (lines.back().empty() && token.space) {
            continue;
        }
        lines.back().push_back(&token);
        width += token.width;
    }
    return lines;
}

int LineWidth(const Line& line) {
    int width = 0;
    for (const Token* token : line) {
        width += token->width;
    }
    return width;
}

void BlitToken(SDL_Surface* target, TTF_Font* font, const Token& token, int x, int y) {
    sdl::SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, token.utf8.c_str(), {255, 255, 255, 255}));
    if (!glyphs) {
        return;
    }
    SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
    SDL_Rect to{x, y, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs.get(), nullptr, target, &to);
}

std::shared_ptr<Texture> ToTexture(SDL_Surface* surface) {
    std::vector<Pixel> pixels(static_cast<std::size_t>(surface->w) * surface->h);
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    for (int row = 0; row < surface->h; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * surface->w],
                    bytes + row * surface->pitch,
                    static_cast<std::size_t>(surface->w) * sizeof(Pixel));
    }
    return std::make_shared<Texture>(surface->w, surface->h, std::move(pixels));
}

std::shared_ptr<Texture> Rasterise(std::string_view text, int size, float maxWidth, TextAlign align,
                                   const FontFiles& files) {
    std::vector<Token> tokens = Tokenise(text);
    for (Token& token : tokens) {
        TTF_Font* font = FontFor(files, token.role, size);
        if (font && !token.utf8.empty()) {
            TTF_SizeUTF8(font, token.utf8.c_str(), &token.width, nullptr);
        }
    }
    const std::vector<Line> lines = Wrap(tokens, maxWidth);
    TTF_Font* latin = FontFor(files, FontRole::Latin, size);
    if (!latin) {
        return nullptr;
    }
    const int lineHeight = std::max(TTF_FontLineSkip(latin), size);
    int width = 1;
    for (const Line& line : lines) {
        width = std::max(width, LineWidth(line));
    }
    sdl::SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(
        0, width, lineHeight * static_cast<int>(lines.size()), 32, SDL_PIXELFORMAT_RGBA32));
    if (!canvas) {
        return nullptr;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int slack = width - LineWidth(lines[i]);
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Centre ? slack / 2 : slack;
        for (const Token* token : lines[i]) {
            TTF_Font* font = FontFor(files, token->role, size);
            const int baselineShift = TTF_FontAscent(latin) - TTF_FontAscent(font);
            BlitToken(canvas.get(), font, *token, x,
                      static_cast<int>(i) * lineHeight + baselineShift);
            x += token->width;
        }
    }
    return ToTexture(canvas.get());
}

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
    m_dirty = m_dirty || align != m_align;
    m_align = align;
}

std::shared_ptr<Texture> TextLabel::Rendered() {
    if (m_dirty || m_renderedWidth != Size().x) {
        m_dirty = false;
        m_renderedWidth = Size().x;
        m_rendered.reset();
        if (!m_text.empty() && m_fontSize > 0) {
            m_rendered = Rasterise(m_text, m_fontSize, Size().x, m_align,
                                   CachedFontFiles(GetWorld().Resources()));
        }
    }
    return m_rendered;
}

void TextLabel::Draw(DrawContext& context, float alpha) {
    Color color = m_color;
    color.a *= alpha;
    const auto texture = Rendered();
    if (!texture || color.a <= 0) {
        return;
    }
    const Rect box = LocalRect();
    const auto w = static_cast<float>(texture->Width());
    const auto h = static_cast<float>(texture->Height());
    const float x = m_align == TextAlign::Left     ? box.x
                    : m_align == TextAlign::Centre ? box.x + (box.width - w) * 0.5f
                                                   : box.x + box.width - w;
    const Rect local{x, box.y + (box.height - h) * 0.5f, w, h};
    context.DrawQuad(texture, {0, 0, w, h}, ToWorld(local), color);
}

} // namespace engine
