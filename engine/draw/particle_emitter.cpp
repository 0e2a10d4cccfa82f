/*
 * Keeps a set of loose particles that are thrown from the object's position, moved step by step
 * and drawn as upright quads. Play and OnStep both throw through Emit, and OnStep alone ages,
 * moves and removes particles, so drawing leaves them as they are. OnCreated settles the picture,
 * without which Draw does nothing. Draw turns a particle's age into a size and an opacity, then
 * takes the matching frame from the sheet that SheetFor makes on first need.
 */
#include "engine/draw/particle_emitter.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr int kDotSize = 32;

std::shared_ptr<Texture> Dot() {
    static const std::shared_ptr<Texture> dot = [] {
        auto texture = Texture::Make(kDotSize, kDotSize);
        const float centre = (kDotSize - 1) * 0.5f;
        for (int y = 0; y < kDotSize; ++y) {
            for (int x = 0; x < kDotSize; ++x) {
                const float d = std::hypot(x - centre, y - centre) / centre;
                // Towards the corners d passes 1 (about 1.41 at the very corner, giving -1), so
                // the clamp keeps the alpha in range for the cast.
                const float a = std::clamp(1.0f - d * d, 0.0f, 1.0f);
                texture->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255)});
            }
        }
        return texture;
    }();
    return dot;
}

} // namespace

ParticleEmitter::ParticleEmitter(ParticleEmitterDef def) : m_def(std::move(def)) {
    SetSize({m_def.size, m_def.size});
}

void ParticleEmitter::OnCreated() {
    if (!m_def.sprite) {
        m_def.sprite = LoadSprite(GetWorld().Resources(), "Particles/sparkle");
    }
    if (!m_def.sprite) {
        m_def.sprite = Sprite::Whole(Dot(), "dot");
        // The dot is round, so one turn per size is enough.
        m_def.symmetry = 0;
    }
}

void ParticleEmitter::Play() {
    m_playing = true;
    // A fraction left from an earlier run must not bring the next particle forward.
    m_owed = 0;
    Emit(m_def.burst);
}

void ParticleEmitter::Stop() {
    m_playing = false;
}

void ParticleEmitter::Emit(int count) {
    std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
    std::uniform_real_distribution<float> fraction(0.3f, 1.0f);
    const Vec2 origin = Object().WorldPosition().XY();
    for (int i = 0; i < count; ++i) {
        const float a = angle(m_random);
        const float s = m_def.speed * fraction(m_random);
        m_particles.push_back({origin, {std::cos(a) * s, std::sin(a) * s}, 0, a});
    }
}

void ParticleEmitter::OnStep() {
    const float dt = GetWorld().Time().delta;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= m_def.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Removal comes before emission, so new particles start at age 0 and first move on the next
    // step.
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= m_def.lifetime; });
    if (m_playing && m_def.rate > 0) {
        // Fractions carry over: at a rate of 30 and a step of 1/60 second, 0.5 is owed per step
        // and one particle leaves every second step.
        m_owed += m_def.rate * dt;
        const int whole = static_cast<int>(m_owed);
        m_owed -= static_cast<float>(whole);
        Emit(whole);
    } else if (m_playing && m_particles.empty()) {
        m_playing = false;
    }
}

const ParticleSheet& ParticleEmitter::SheetFor(float pixelsPerUnit) {
    // A new screen scale needs frames of other sizes. The sheet is not null below because Draw has
    // checked the sprite and largest is at least 1.
    if (!m_sheet || m_sheetPixels != pixelsPerUnit) {
        const int largest = std::max(1, static_cast<int>(std::ceil(m_def.size * pixelsPerUnit)));
        m_sheet = ParticleSheet::Of(m_def.sprite, largest, m_def.symmetry);
        m_sheetPixels = pixelsPerUnit;
    }
    return *m_sheet;
}

void ParticleEmitter::Draw(DrawContext& context, float alpha) {
    if (m_particles.empty() || !m_def.sprite) {
        return;
    }
    const float pixels = std::max(GetWorld().Resources().DrawScale(), 0.01f);
    const ParticleSheet& sheet = SheetFor(pixels);
    const float scale = std::abs(Object().WorldScale().x);
    for (const Particle& p : m_particles) {
        const float life = 1.0f - p.age / m_def.lifetime;
        // Shrinks to 0.4 of the full size: 36 at half its life, with both scales at 1, gives 36 *
        // 0.7 = 25.2 screen pixels.
        const float side = m_def.size * (0.4f + 0.6f * life) * scale * pixels;
        const Rect frame = sheet.Frame(p.spin * 180.0f / std::numbers::pi_v<float>, side);
        // Half a pixel over the frame's size, so the renderer's whole pixels are the frame's
        // own and it is copied as it is; beyond the sheet's largest it is stretched.
        const float stretch = std::max(1.0f, side / static_cast<float>(sheet.Largest()));
        const float halfW = (frame.width * stretch + 0.5f) * 0.5f / pixels;
        const float halfH = (frame.height * stretch + 0.5f) * 0.5f / pixels;
        const Vec2 c = p.position;
        const Quad quad{Vec2{c.x - halfW, c.y - halfH}, Vec2{c.x + halfW, c.y - halfH},
                        Vec2{c.x + halfW, c.y + halfH}, Vec2{c.x - halfW, c.y + halfH}};
        Color color = m_def.color;
        color.a *= alpha * life;
        context.DrawQuad(sheet.Picture(), frame, quad, color);
    }
}

} // namespace engine
