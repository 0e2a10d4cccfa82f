#pragma once
// Buttons: a click handler on an object that takes the pointer.
//
// A button needs a rectangle for the pointer to land on: an Image, a HitArea or a TextLabel on
// the same object. A click is the pointer going down and coming up on the button's object
// without a drag in between.

#include "engine/scene/component.h"

#include <functional>
#include <memory>

namespace engine {

/// Calls its handler when clicked while enabled.
class Button : public Component {
public:
    explicit Button(std::function<void()> onClick = {}) { SetOnClick(std::move(onClick)); }

    /// Replaces the click handler; allowed from inside the handler.
    void SetOnClick(std::function<void()> onClick);
    /// A disabled button still takes the pointer (nothing behind it is hit) but does not click.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void OnClick(const PointerEvent& event) override;

private:
    // Shared so a handler that replaces itself keeps running to its end.
    std::shared_ptr<std::function<void()>> m_onClick;
    bool m_enabled = true;
};

} // namespace engine
