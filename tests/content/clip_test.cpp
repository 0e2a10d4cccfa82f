// Every clip, effect or voice, as the mixer decodes it: it plays, it is trimmed at both ends,
// it does not clip, and the narration shares one loudness.

#include "clip_measures.h"
#include "content_tables.h"
#include "cooked_clips.h"

#include "core/AudioController.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace content_check;

namespace {

constexpr double kLongestLeadingSilence = 0.1; // seconds
constexpr double kLongestTrailingSilence = 0.3;
constexpr float kAudible = 0.02f;     // about -34 dBFS
constexpr double kEndWindow = 0.01;   // the last 10 ms
constexpr double kFadedEndDb = -40.0; // what the last 10 ms may reach at most
constexpr double kNarrationTargetLufs = -20.0;
constexpr double kNarrationToleranceLu = 1.0;
constexpr std::string_view kNarrationFolders[] = {"Sounds/WordsAudio/", "Sounds/LettersAudio/",
                                                  "Sounds/Details/"};

bool IsNarration(const DecodedClip& clip) {
    return std::any_of(std::begin(kNarrationFolders), std::end(kNarrationFolders),
                       [&](std::string_view folder) { return clip.path.starts_with(folder); });
}

double RmsDb(std::span<const float> samples) {
    double sum = 0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    const double rms = samples.empty() ? 0 : std::sqrt(sum / samples.size());
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

double SecondsBeforeSound(const DecodedClip& clip) {
    const auto first = std::find_if(clip.samples.begin(), clip.samples.end(),
                                    [](float s) { return std::fabs(s) > kAudible; });
    return static_cast<double>(first - clip.samples.begin()) / kMixRate;
}

double SecondsAfterSound(const DecodedClip& clip) {
    const auto last = std::find_if(clip.samples.rbegin(), clip.samples.rend(),
                                   [](float s) { return std::fabs(s) > kAudible; });
    return static_cast<double>(last - clip.samples.rbegin()) / kMixRate;
}

const std::vector<DecodedClip>& Clips() {
    const auto& clips = CookedClips();
    EXPECT_FALSE(clips.empty()) << "no clips under " << LO_CONTENT_DIR << "/Sounds";
    return clips;
}

} // namespace

TEST(Clips, EveryClipDecodesAndLastsLongerThanATenthOfASecond) {
    for (const auto& clip : Clips()) {
        EXPECT_TRUE(clip.decoded) << clip.path;
        EXPECT_GT(clip.Seconds(), 0.1) << clip.path;
    }
}

TEST(Clips, EveryClipStartsSoundingWithinATenthOfASecond) {
    for (const auto& clip : Clips()) {
        EXPECT_LT(SecondsBeforeSound(clip), kLongestLeadingSilence) << clip.path;
    }
}

TEST(Clips, EveryClipFadesOutAtItsEndInsteadOfBeingCutOff) {
    const auto window = static_cast<std::size_t>(kEndWindow * kMixRate);
    for (const auto& clip : Clips()) {
        ASSERT_GT(clip.samples.size(), window) << clip.path;
        const std::span<const float> end(clip.samples.data() + clip.samples.size() - window,
                                         window);
        EXPECT_LT(RmsDb(end), kFadedEndDb) << clip.path;
        EXPECT_LT(SecondsAfterSound(clip), kLongestTrailingSilence) << clip.path;
    }
}

TEST(Clips, NoClipReachesFullScale) {
    for (const auto& clip : Clips()) {
        const auto peak =
            std::max_element(clip.samples.begin(), clip.samples.end(),
                             [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        ASSERT_NE(peak, clip.samples.end()) << clip.path;
        EXPECT_LT(std::fabs(*peak), 0.999f) << clip.path;
    }
}

// Narration is levelled by integrated loudness (what a listener hears), like the effects, so no
// language, letter or description is quieter than another.
TEST(Clips, EveryNarrationClipSitsAtTheNarrationLoudness) {
    std::size_t narration = 0;
    for (const auto& clip : Clips()) {
        if (!IsNarration(clip)) {
            continue;
        }
        ++narration;
        EXPECT_NEAR(IntegratedLoudness(clip.samples, kMixRate), kNarrationTargetLufs,
                    kNarrationToleranceLu)
            << clip.path;
    }
    EXPECT_GT(narration, 0u);
}

// The sound bank's own table of paths, so the check can never drift from the game.
TEST(EffectPaths, EveryClipOfTheSoundBankFindsAClip) {
    for (std::string_view path : AudioController::kClipPaths) {
        EXPECT_TRUE(HasResource(path, kAudioExtensions)) << path;
    }
}
