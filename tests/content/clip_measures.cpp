/*
 * Measures mono clips held as float samples, by three routes. Loudness goes through libebur128,
 * the energy share and the high-passed copy run sample by sample through Biquad sections, and
 * pitch comes from correlating the clip with trial tones. No state outlives a call: each function
 * builds its own filters or meter, so clips can be measured in any order.
 */
#include "clip_measures.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace content_check {

namespace {

constexpr double kGatingBlockSeconds = 0.4;

// ebur128_destroy wants the address of the pointer and nulls it; here that is the deleter's own
// copy, which is enough since unique_ptr drops its pointer anyway.
struct StateCloser {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

// One second-order section in direct form I; two of them make the fourth-order split.
class Biquad {
public:
    // Dividing by a0 makes the first feedback coefficient 1, which is why Step never reads m_a[0].
    // The feedforward terms sum to zero, so a constant input dies away. Needs 0 < hz < rate / 2 to
    // keep alpha positive and the filter stable.
    static Biquad HighPass(double hz, int rate, double q) {
        const double w = 2 * std::numbers::pi * hz / rate;
        const double alpha = std::sin(w) / (2 * q);
        const double cosw = std::cos(w);
        const double a0 = 1 + alpha;
        Biquad made;
        made.m_b = {(1 + cosw) / 2 / a0, -(1 + cosw) / a0, (1 + cosw) / 2 / a0};
        made.m_a = {1, -2 * cosw / a0, (1 - alpha) / a0};
        return made;
    }
    // The history starts at zero and carries over between calls, so a section serves one clip, fed
    // in order. The older values must be shifted before the newer ones are overwritten.
    double Step(double x) {
        const double y = m_b[0] * x + m_b[1] * m_x1 + m_b[2] * m_x2 - m_a[1] * m_y1 - m_a[2] * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    std::array<double, 3> m_b{};
    std::array<double, 3> m_a{};
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// One Fourier term at any frequency, not just a bin centre; hypot makes the phase irrelevant. The
// sum is not normalised, so compare results only under the same window, which must not be longer
// than the samples.
double Magnitude(std::span<const float> samples, std::span<const double> window, int rate,
                 double hz) {
    const double step = 2 * std::numbers::pi * hz / rate;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < window.size(); ++i) {
        const double x = samples[i] * window[i];
        re += x * std::cos(step * static_cast<double>(i));
        im -= x * std::sin(step * static_cast<double>(i));
    }
    return std::hypot(re, im);
}

} // namespace

double IntegratedLoudness(std::span<const float> samples, int rate) {
    // Without this return the loop below would append nothing and never end.
    if (samples.empty()) {
        return -HUGE_VAL;
    }
    std::vector<float> measured(samples.begin(), samples.end());
    const auto block = static_cast<std::size_t>(kGatingBlockSeconds * rate);
    // Whole copies are appended: at 48000 Hz a block is 19200 samples, so a 7200-sample clip grows
    // to 14400, then 21600.
    while (measured.size() < block) {
        measured.insert(measured.end(), samples.begin(), samples.end());
    }
    std::unique_ptr<ebur128_state, StateCloser> state(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I));
    double loudness = -HUGE_VAL;
    if (state && ebur128_add_frames_float(state.get(), measured.data(), measured.size()) ==
                     EBUR128_SUCCESS) {
        ebur128_loudness_global(state.get(), &loudness);
    }
    return loudness;
}

double EnergyShareAbove(std::span<const float> samples, int rate, double hz) {
    // Butterworth fourth order: two sections with these Qs.
    Biquad first = Biquad::HighPass(hz, rate, 0.5412);
    // This section alone peaks near the cutoff; the pair together is flat above it.
    Biquad second = Biquad::HighPass(hz, rate, 1.3066);
    double all = 0, above = 0;
    for (float s : samples) {
        const double high = second.Step(first.Step(s));
        all += static_cast<double>(s) * s;
        above += high * high;
    }
    return all > 0 ? std::min(above / all, 1.0) : 0.0;
}

std::vector<float> HighPassed(std::span<const float> samples, int rate, double hz) {
    Biquad butterworth = Biquad::HighPass(hz, rate, std::numbers::sqrt2 / 2);
    std::vector<float> filtered;
    filtered.reserve(samples.size());
    for (float s : samples) {
        filtered.push_back(static_cast<float>(butterworth.Step(s)));
    }
    return filtered;
}

double DcOffset(std::span<const float> samples) {
    double sum = 0;
    for (float s : samples) {
        sum += s;
    }
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

// Silence returns lowHz, as no later magnitude beats the first. lowHz must be above zero, because
// the scan advances by multiplying.
double StrongestFrequency(std::span<const float> samples, int rate, double lowHz, double highHz,
                          double seconds) {
    const auto length =
        std::min(samples.size(), static_cast<std::size_t>(seconds * static_cast<double>(rate)));
    std::vector<double> window(length);
    for (std::size_t i = 0; i < length; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                         static_cast<double>(length - 1));
    }
    // A coarse scan in 5-cent steps, then ever finer steps around the best.
    double best = lowHz;
    double bestMagnitude = -1;
    double stepCents = 5;
    for (double hz = lowHz; hz <= highHz; hz *= std::exp2(stepCents / 1200)) {
        const double m = Magnitude(samples, window, rate, hz);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = hz;
        }
    }
    // Each round spans one previous step either side of the best in quarter steps: 1.25 cents,
    // then 0.3125, 0.078 and 0.02. The centre is copied first because best moves during the round.
    for (; stepCents > 0.05; stepCents /= 4) {
        const double centre = best;
        for (int k = -4; k <= 4; ++k) {
            const double hz = centre * std::exp2(k * stepCents / 4 / 1200);
            const double m = Magnitude(samples, window, rate, hz);
            if (m > bestMagnitude) {
                bestMagnitude = m;
                best = hz;
            }
        }
    }
    return best;
}

// Signed: 880 against 440 gives 1200, 220 against 440 gives -1200.
double Cents(double hz, double referenceHz) {
    return 1200 * std::log2(hz / referenceHz);
}

} // namespace content_check
