// The sound bank's clips as a tablet plays them: each at one loudness through a small speaker
// (after a 250 Hz high-pass), so a face reaction is as loud as the next and the low ones are not
// quieter; no DC offset; enough energy above 250 Hz for a small speaker; and the piano
// notes on the C4-C5 major scale.

#include "clip_measures.h"
#include "cooked_clips.h"

#include "core/AudioController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace content_check;

namespace {

constexpr double kEffectsTargetLufs = -20.0;
constexpr double kEffectsToleranceLu = 1.0; // so any two effects are within 2 LU
constexpr double kLargestDcOffset = 0.002;  // about -54 dBFS
constexpr double kSpeakerLowEdgeHz = 250.0;
constexpr double kLeastShareAboveEdge = 1.0 / 3.0;
constexpr double kPianoToleranceCents = 5.0;
constexpr double kPianoSeconds = 0.4;

// C4 D4 E4 F4 G4 A4 B4 C5 in equal temperament from A4 = 440 Hz.
constexpr std::array<double, 8> kScaleHz = {261.626, 293.665, 329.628, 349.228,
                                            391.995, 440.000, 493.883, 523.251};

const DecodedClip* FindClip(std::string_view resourcePath) {
    for (const auto& clip : CookedClips()) {
        const auto dot = clip.path.rfind('.');
        if (clip.path.substr(0, dot) == resourcePath) {
            return &clip;
        }
    }
    return nullptr;
}

template <typename Check> void ForEachBankClip(Check check) {
    for (std::string_view path : AudioController::kClipPaths) {
        const DecodedClip* clip = FindClip(path);
        ASSERT_NE(clip, nullptr) << path;
        ASSERT_TRUE(clip->decoded) << path;
        check(*clip);
    }
}

} // namespace

TEST(EffectSound, EveryEffectSitsAtTheEffectsLoudnessThroughASmallSpeaker) {
    double quietest = 0, loudest = -100;
    ForEachBankClip([&](const DecodedClip& clip) {
        const double lufs =
            IntegratedLoudness(HighPassed(clip.samples, kMixRate, kSpeakerLowEdgeHz), kMixRate);
        EXPECT_NEAR(lufs, kEffectsTargetLufs, kEffectsToleranceLu) << clip.path;
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
    });
    EXPECT_LE(loudest - quietest, 2 * kEffectsToleranceLu);
}

TEST(EffectSound, NoEffectCarriesADcOffset) {
    ForEachBankClip([](const DecodedClip& clip) {
        EXPECT_LT(std::abs(DcOffset(clip.samples)), kLargestDcOffset) << clip.path;
    });
}

TEST(EffectSound, EveryEffectKeepsAThirdOfItsEnergyAboveWhatASmallSpeakerCutsOff) {
    ForEachBankClip([](const DecodedClip& clip) {
        EXPECT_GE(EnergyShareAbove(clip.samples, kMixRate, kSpeakerLowEdgeHz), kLeastShareAboveEdge)
            << clip.path;
    });
}

TEST(EffectSound, PianoNotesPlayTheCMajorScaleInTune) {
    for (std::size_t note = 0; note < kScaleHz.size(); ++note) {
        const std::string path = "Sounds/PianoSounds/piano" + std::to_string(note + 1);
        const DecodedClip* clip = FindClip(path);
        ASSERT_NE(clip, nullptr) << path;
        const double heard =
            StrongestFrequency(clip->samples, kMixRate, 200.0, 600.0, kPianoSeconds);
        EXPECT_NEAR(Cents(heard, kScaleHz[note]), 0.0, kPianoToleranceCents)
            << path << " sounds at " << heard << " Hz";
    }
}

// The measures themselves, on tones whose answers are known.
TEST(ClipMeasures, AFullScaleSineOfOneKilohertzMeasuresMinusThreeLufs) {
    std::vector<float> tone(kMixRate * 2);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<float>(std::sin(2 * 3.14159265358979 * 1000 * i / kMixRate));
    }
    EXPECT_NEAR(IntegratedLoudness(tone, kMixRate), -3.01, 0.1);
    EXPECT_NEAR(IntegratedLoudness(HighPassed(tone, kMixRate, kSpeakerLowEdgeHz), kMixRate), -3.01,
                0.1);
    EXPECT_GT(EnergyShareAbove(tone, kMixRate, kSpeakerLowEdgeHz), 0.99);
    EXPECT_NEAR(StrongestFrequency(tone, kMixRate, 500, 2000, 0.4), 1000.0, 0.1);
}

TEST(ClipMeasures, ALowHumHasAlmostNoEnergyAboveTheEdgeAndAnOffsetShows) {
    std::vector<float> hum(kMixRate);
    for (std::size_t i = 0; i < hum.size(); ++i) {
        hum[i] =
            0.05f + 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 60 * i / kMixRate));
    }
    EXPECT_LT(EnergyShareAbove(hum, kMixRate, kSpeakerLowEdgeHz), 0.05);
    // A 60 Hz hum through the speaker's 250 Hz high-pass: about 24 dB down (two poles).
    EXPECT_NEAR(IntegratedLoudness(HighPassed(hum, kMixRate, kSpeakerLowEdgeHz), kMixRate) -
                    IntegratedLoudness(hum, kMixRate),
                -24.7, 1.5);
    EXPECT_NEAR(DcOffset(hum), 0.05, 1e-3);
}

TEST(ClipMeasures, AClipShorterThanAGatingBlockIsMeasuredAsRepeated) {
    std::vector<float> shortTone(kMixRate / 5);
    for (std::size_t i = 0; i < shortTone.size(); ++i) {
        shortTone[i] =
            0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 1000 * i / kMixRate));
    }
    EXPECT_NEAR(IntegratedLoudness(shortTone, kMixRate), -3.01 - 6.02, 0.3);
}
