#pragma once
// Easing curves by their standard names, mapping progress 0..1 to eased progress.

namespace engine {

enum class Ease { Linear, InCircular, OutBounce, OutExponential };

/// Eased progress for t in 0..1; exactly 0 at t = 0 and exactly 1 at t = 1 for every curve.
float ApplyEase(Ease ease, float t);

} // namespace engine
