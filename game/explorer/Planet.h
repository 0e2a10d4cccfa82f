#pragma once
// Marks a body button of the explorer; the button itself carries the behaviour.

#include "engine/scene/component.h"

/// A body of the explorer's planet panel; it holds no state and does nothing.
class Planet : public engine::Component {};
