// Mesa's own switches decide before any display is asked; without SDL's video running on X11
// the answer is "not known".

#include "engine/platform/sdl/gl_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets the two Mesa variables for one case and puts back what was there.
class MesaEnvironment {
public:
    // The old values are saved in the initializer list, which runs before the body overwrites
    // them.
    MesaEnvironment(const char* always, const char* gallium)
        : m_always(Saved("LIBGL_ALWAYS_SOFTWARE")), m_gallium(Saved("GALLIUM_DRIVER")) {
        Set("LIBGL_ALWAYS_SOFTWARE", always);
        Set("GALLIUM_DRIVER", gallium);
    }
    // An empty optional means the variable was not set, and it is removed again instead of being
    // left as an empty string.
    ~MesaEnvironment() {
        Set("LIBGL_ALWAYS_SOFTWARE", m_always ? m_always->c_str() : nullptr);
        Set("GALLIUM_DRIVER", m_gallium ? m_gallium->c_str() : nullptr);
    }
    // A copy would restore the variables a second time, when its own lifetime ends.
    MesaEnvironment(const MesaEnvironment&) = delete;
    MesaEnvironment& operator=(const MesaEnvironment&) = delete;

private:
    static std::optional<std::string> Saved(const char* name) {
        // The pointer leads into the environment itself, which a later setenv may change, so the
        // text is copied into a string.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Set(const char* name, const char* value) {
        // Null stands for "not set", which differs from the empty string that one case uses.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> m_always;
    std::optional<std::string> m_gallium;
};

TEST(GlProbeTest, MesaSwitchesForSoftwareAreHeardWithoutADisplay) {
    struct Case {
        const char* always;
        const char* gallium;
        bool software;
    } cases[] = {
        {"1", nullptr, true},        {"true", nullptr, true},     {"0", nullptr, false},
        {nullptr, "llvmpipe", true}, {nullptr, "softpipe", true}, {nullptr, "iris", false},
        {nullptr, nullptr, false},   {"", "radeonsi", false},
    };
    for (const Case& c : cases) {
        // Needs a name: an unnamed object would put the old values back before the probe runs.
        const MesaEnvironment environment(c.always, c.gallium);
        EXPECT_EQ(engine::SoftwareOnlyGl().has_value(), c.software)
            << (c.always ? c.always : "-") << " " << (c.gallium ? c.gallium : "-");
    }
}

} // namespace
