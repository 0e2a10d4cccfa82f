#pragma once
// What the content checks measure on a decoded clip: integrated loudness as a listener hears
// it (ITU-R BS.1770 through libebur128), what a small speaker lets through of it and the share
// of energy it can play, the DC
// offset and the pitch of a tone.

#include <span>
#include <vector>

namespace content_check {

/// Integrated loudness in LUFS of mono samples at `rate`. A clip shorter than the 400 ms
/// gating block is measured as if played back to back until it fills one block, as the cook
/// levels it.
double IntegratedLoudness(std::span<const float> samples, int rate);

/// The share of the clip's energy above `hz` (a fourth-order Butterworth split), 0 to 1.
double EnergyShareAbove(std::span<const float> samples, int rate, double hz);

/// The clip through a second-order Butterworth high-pass at `hz` (sox's two-pole highpass):
/// what a small speaker that plays nothing below `hz` lets through.
std::vector<float> HighPassed(std::span<const float> samples, int rate, double hz);

/// The mean sample value: the DC offset, as a fraction of full scale.
double DcOffset(std::span<const float> samples);

/// The frequency between `lowHz` and `highHz` at which the clip's first `seconds` are
/// strongest, found to a fraction of a cent.
double StrongestFrequency(std::span<const float> samples, int rate, double lowHz, double highHz,
                          double seconds);

/// The distance from `hz` to `referenceHz` in cents (hundredths of a semitone).
double Cents(double hz, double referenceHz);

} // namespace content_check
