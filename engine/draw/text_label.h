#pragma once
// Text labels: UTF-8 text drawn in a rectangle, broken into lines at its width (line_breaks.h).
//
// Each character is drawn with the font of its script (see font_library.h). The text is laid
// out and rasterised into a texture of its own when it is first drawn after a change.

#include "engine/draw/drawable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

/// Horizontal placement of the lines in the rectangle.
enum class TextAlign { Left, Centre, Right };

/// How to make a TextLabel; every field has a default.
struct TextLabelDef {
    std::string text;
    /// Line height in local units (font size in pixels).
    int fontSize = 48;
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Centre;
    Vec2 size{600, 120};
    Vec2 pivot{0.5f, 0.5f};
};

/// Shows text; lines are centred vertically in the rectangle.
class TextLabel : public Drawable {
public:
    explicit TextLabel(TextLabelDef def = {});

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    TextAlign Align() const { return m_align; }
    void SetAlign(TextAlign align);

    /// The rasterised text, laid out now if needed (empty for empty text or without fonts).
    std::shared_ptr<Texture> Rendered();
    /// The lines of the text as Rendered() laid them out, each without its end spaces.
    const std::vector<std::string>& Lines() {
        Rendered();
        return m_lines;
    }

    void Draw(DrawContext& context, float alpha) override;

private:
    std::string m_text;
    int m_fontSize;
    Color m_color;
    TextAlign m_align;
    std::shared_ptr<Texture> m_rendered;
    std::vector<std::string> m_lines;
    float m_renderedWidth = -1;
    bool m_dirty = true;
};

} // namespace engine
