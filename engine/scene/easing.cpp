#include "engine/scene/easing.h"

#include <tweeny/easing.h>

namespace engine {

float ApplyEase(Ease ease, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        // The exponential curve only approaches 1; the end of a tween must land exactly.
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InCircular:
        return tweeny::easing::circularIn.run(t, 0.0f, 1.0f);
    case Ease::OutBounce:
        return tweeny::easing::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::OutExponential:
        return tweeny::easing::exponentialOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

} // namespace engine
