#include "ExplorerFixture.h"
#include "LayoutRules.h"

#include "game/explorer/ExplorerScene.h"

#include "engine/draw/font_library.h"
#include "engine/draw/image.h"
#include "engine/draw/renderer.h"
#include "engine/draw/texture.h"

#include <SDL2/SDL_ttf.h>

#include <array>
#include <cmath>

namespace {

// A turned body against an upright rectangle: they overlap unless one of the four edge
// directions separates them.
bool Overlap(const engine::Quad& quad, const engine::Rect& r) {
    const engine::Quad box{
        {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}};
    const auto separates = [&](engine::Vec2 axis) {
        const auto span = [axis](const engine::Quad& q) {
            float low = q[0].x * axis.x + q[0].y * axis.y, high = low;
            for (const engine::Vec2& p : q) {
                const float d = p.x * axis.x + p.y * axis.y;
                low = std::min(low, d);
                high = std::max(high, d);
            }
            return std::pair{low, high};
        };
        const auto [a0, a1] = span(quad);
        const auto [b0, b1] = span(box);
        return a1 <= b0 || b1 <= a0;
    };
    const engine::Vec2 u = quad[1] - quad[0];
    const engine::Vec2 v = quad[3] - quad[0];
    return !(separates({1, 0}) || separates({0, 1}) || separates(u) || separates(v));
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}

// The whole canvas is always visible (fitted into any window shape), so a body inside the
// canvas margins is on screen at 16:9 and 4:3 alike.
void ExpectInsideTheCanvas(const std::string& name, const engine::Rect& r) {
    EXPECT_GE(r.x, kMarginPx) << name << Describe(r);
    EXPECT_GE(r.y, kMarginPx) << name << Describe(r);
    EXPECT_LE(r.x + r.width, 1920 - kMarginPx) << name << Describe(r);
    EXPECT_LE(r.y + r.height, 1080 - kMarginPx) << name << Describe(r);
}

// Whichever way the orbit has turned, every body is on the canvas and big enough to tap.
TEST_F(ExplorerTest, EveryBodySuitsSmallHandsAllRoundTheOrbit) {
    Open();
    engine::SceneObject& orbit = Explorer().animator->Object();
    for (float degrees = 0; degrees < 360; degrees += 7.5F) {
        orbit.SetLocalRotation(degrees);
        for (int k = 1; k <= 12; ++k) {
            ExpectFitForSmallHands(Body(k).Name() + " at " + std::to_string(degrees),
                                   TapRect(Body(k)));
        }
    }
}

// A tap on a body's centre reaches that body, not a neighbour drawn over it.
TEST_F(ExplorerTest, EveryBodysCentreTakesItsOwnTap) {
    Open();
    for (int k = 1; k <= 12; ++k) {
        engine::SceneObject* hit = engine::HitTest(driver.world, engine::DrawnCentre(Body(k)));
        ASSERT_NE(hit, nullptr) << Body(k).Name();
        EXPECT_EQ(engine::PointerTarget(*hit), &Body(k)) << Body(k).Name();
    }
}

struct ShownAfter {
    const char* name;
    double idleSeconds; // how far the orbit turns before the first tap
};

void PrintTo(const ShownAfter& c, std::ostream* os) {
    *os << c.name;
}

class ShownBodies : public ExplorerTest, public ::testing::WithParamInterface<ShownAfter> {};

// Grown at the spot, every body stays on the canvas and clear of the box, the close button,
// the home button and the slots.
TEST_P(ShownBodies, FitOnScreenBesideTheTextBox) {
    Open();
    driver.Seconds(GetParam().idleSeconds);
    PlanetInfoContoller& e = Explorer();
    const engine::Rect home = TapRect(driver.Object("BtnHome"));
    for (int k = 1; k <= 12; ++k) {
        TapBody(k);
        driver.Seconds(2.5);
        const std::string name = Body(k).Name();
        const engine::Image& picture = *Body(k).GetComponent<engine::Image>();
        const engine::Quad body = picture.WorldQuad();
        ExpectInsideTheCanvas(name, DrawnRect(picture));
        const engine::Rect box = DrawnRect(*e.GOTextBox->GetComponent<engine::Image>());
        const engine::Rect close = TapRect(*e.GOButtonClose);
        EXPECT_FALSE(Overlap(body, box)) << name << Describe(box);
        EXPECT_FALSE(Overlap(body, close)) << name;
        EXPECT_FALSE(Overlap(body, home)) << name;
        EXPECT_FALSE(Overlap(Body(k).GetComponent<engine::HitArea>()->WorldQuad(), close))
            << name << "'s tap area";
        for (const auto& slot : e.Slots) {
            if (slot->Object().ActiveSelf()) {
                const engine::Rect r = DrawnRect(*slot->Object().GetComponent<engine::Image>());
                EXPECT_FALSE(Overlap(body, r)) << name;
                ExpectInsideTheCanvas(name + "'s slot", r);
            }
        }
        ExpectInsideTheCanvas("GOTextBox", box);
        ExpectFitForSmallHands("GOButtonClose", close);
        TapClose();
        driver.Seconds(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Explorer, ShownBodies,
                         ::testing::Values(ShownAfter{"AtOnce", 0},
                                           ShownAfter{"AnEighthOfATurnLater",
                                                      game::kOrbitTurnSeconds / 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every description of every language, Japanese in its own font, wraps inside the box.
TEST_F(ExplorerTest, EveryDescriptionWrapsInsideTheBox) {
    Open();
    engine::TextLabel& label = *Explorer().txtPlanetInfo;
    const engine::Vec2 area = label.Size();
    for (const char* language : {"english", "italian", "spanish", "german", "french", "japanese"}) {
        for (std::string_view text : Constants::ObjDescription(language)) {
            label.SetText(std::string(text));
            const auto rendered = label.Rendered();
            ASSERT_NE(rendered, nullptr) << language << ": no font";
            EXPECT_LE(static_cast<float>(rendered->Width()), area.x) << language << ": " << text;
            EXPECT_LE(static_cast<float>(rendered->Height()), area.y) << language << ": " << text;
        }
    }
}

// WCAG's relative luminance of a colour (channels 0 to 1) and the contrast of two.
double Luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The mean colour of a canvas rectangle (y up) in pixels read from the top row down.
std::array<double, 3> MeanColour(const std::vector<engine::Pixel>& pixels, int width, int height,
                                 const engine::Rect& r) {
    std::array<double, 3> sum{};
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const engine::Pixel& p =
                pixels.at(static_cast<std::size_t>(height - 1 - y) * width + x);
            sum[0] += p.r / 255.0;
            sum[1] += p.g / 255.0;
            sum[2] += p.b / 255.0;
            ++count;
        }
    }
    for (double& channel : sum) {
        channel /= std::max(count, 1);
    }
    return sum;
}

// The name the explorer spells reads clearly: each letter's colour, as drawn over its slot,
// stands at least 4.5:1 against the slot as drawn over the sky (the letter taken away).
TEST_F(ExplorerTest, SpelledLettersReadClearlyAgainstTheirSlots) {
    Open();
    TapBody(7); // Saturn: six slots across the sky
    driver.Seconds(2.5);
    struct Shown {
        engine::Rect inside;
        engine::Color letter;
    };
    std::vector<Shown> shown;
    for (const auto& slot : Explorer().Slots) {
        if (!slot->Object().ActiveSelf()) {
            continue;
        }
        const engine::Rect r = DrawnRect(*slot->Object().GetComponent<engine::Image>());
        constexpr float kInset = 30; // inside the dashed border
        engine::Color letter = slot->txtHintLetter->GetColor();
        letter.a *= slot->CG->Alpha();
        shown.push_back(
            {{r.x + kInset, r.y + kInset, r.width - 2 * kInset, r.height - 2 * kInset}, letter});
        slot->txtHintLetter->SetText(" ");
    }
    ASSERT_EQ(shown.size(), 6U);
    const engine::Vec2 canvas = driver.world.ScreenSize();
    const auto renderer = engine::Renderer::Offscreen(canvas);
    renderer->DrawWorld(driver.world);
    const std::vector<engine::Pixel> pixels = renderer->ReadOutput();
    ASSERT_FALSE(pixels.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto slot = MeanColour(pixels, static_cast<int>(canvas.x), static_cast<int>(canvas.y),
                                     shown[i].inside);
        const engine::Color& c = shown[i].letter;
        const auto over = [&](float letter, double under) {
            return c.a * letter + (1 - c.a) * under;
        };
        const double ratio =
            Contrast(Luminance(over(c.r, slot[0]), over(c.g, slot[1]), over(c.b, slot[2])),
                     Luminance(slot[0], slot[1], slot[2]));
        EXPECT_GE(ratio, 4.5) << "slot " << i;
        RecordProperty("contrast_slot_" + std::to_string(i), std::to_string(ratio));
    }
}

// Marks a line never starts with: closing brackets and quotes, stops, commas and the marks
// that end a sentence, Japanese small kana, the long-vowel and repeat marks.
constexpr std::u32string_view kNeverStartsALine =
    U"。、，．・：；！？）」』】〕〉》～ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
    U"!?.,;:)]}’”…";

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\u3000';
}

// The space-separated word of text around position at.
std::u32string WordAround(const std::u32string& text, std::size_t at) {
    std::size_t begin = at;
    while (begin > 0 && !IsSpace(text[begin - 1])) {
        --begin;
    }
    std::size_t end = at;
    while (end < text.size() && !IsSpace(text[end])) {
        ++end;
    }
    return text.substr(begin, end - begin);
}

// The explorer's own label laid out with room to spare: the width of text on one line.
float OneLineWidth(engine::TextLabel& label, const std::string& text) {
    const engine::Vec2 size = label.Size();
    label.SetSize({1e6F, size.y});
    label.SetText(text);
    const auto rendered = label.Rendered();
    label.SetSize(size);
    return rendered ? static_cast<float>(rendered->Width()) : 0;
}

// Every description of every language, at the box's width: no line starts with closing
// punctuation, and Japanese lines break at the spaces between words, inside a word only when
// it is wider than the box.
TEST_F(ExplorerTest, EveryDescriptionBreaksWhereItsWordsEnd) {
    Open();
    engine::TextLabel& label = *Explorer().txtPlanetInfo;
    const float boxWidth = label.Size().x;
    for (const char* language : {"english", "italian", "spanish", "german", "french", "japanese"}) {
        const Constants::Table& descriptions = Constants::ObjDescription(language);
        for (std::size_t index = 0; index < descriptions.size(); ++index) {
            const std::string where = std::string(language) + " " + std::to_string(index) + ": ";
            const std::u32string text = engine::DecodeUtf8(descriptions[index]);
            label.SetText(std::string(descriptions[index]));
            const std::vector<std::string> lines = label.Lines();
            std::size_t at = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::u32string line = engine::DecodeUtf8(lines[i]);
                ASSERT_FALSE(line.empty()) << where << "line " << i;
                EXPECT_EQ(kNeverStartsALine.find(line.front()), std::u32string_view::npos)
                    << where << "a line starts with " << lines[i];
                const std::size_t found = text.find(line, at);
                ASSERT_NE(found, std::u32string::npos) << where << lines[i];
                const bool atASpace = found > 0 && IsSpace(text[found - 1]);
                if (i > 0 && std::string_view(language) == "japanese" && !atASpace) {
                    const std::u32string word = WordAround(text, found);
                    EXPECT_GT(OneLineWidth(label, engine::EncodeUtf8(word)), boxWidth)
                        << where << "broken inside " << engine::EncodeUtf8(word) << " before "
                        << lines[i];
                    label.SetText(std::string(descriptions[index]));
                }
                at = found + line.size();
            }
        }
    }
}

// Every character of a description is drawn by a font that has it: the reader's font for
// Latin text, the cooked Japanese font for kana and kanji; none falls back to an empty box.
TEST_F(ExplorerTest, EveryDescriptionCharacterHasItsGlyph) {
    Open();
    const engine::FontFiles files = engine::FindFontFiles(driver.world.Resources());
    ASSERT_TRUE(files.latin.has_value());
    ASSERT_TRUE(files.japanese.has_value());
    EXPECT_TRUE(files.japanese->string().starts_with(LO_CONTENT_DIR)) << *files.japanese;
    const int size = Explorer().txtPlanetInfo->FontSize();
    for (const char* language : {"english", "italian", "spanish", "german", "french", "japanese"}) {
        for (std::string_view text : Constants::ObjDescription(language)) {
            for (char32_t c : engine::DecodeUtf8(text)) {
                const engine::FontRole role = engine::RoleOf(c);
                _TTF_Font* font = engine::OpenFont(files, role, size);
                ASSERT_NE(font, nullptr);
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                    << language << " U+" << std::hex << static_cast<std::uint32_t>(c);
            }
        }
    }
}

} // namespace
