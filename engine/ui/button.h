#pragma once
// Buttons: a click handler on an object that takes the pointer.
//
// A button needs a rectangle for the pointer to land on: an Image, a HitArea or a TextLabel on
// the same object. A click is the pointer going down and coming up on the button's object
// without a drag in between. A button on an object that moves by itself (a body going round)
// may follow the press instead: then a press that began on it and ends without a drag clicks
// it wherever the object has gone from under the still finger meanwhile.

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
    /// Whether a press that began on the button clicks it at its release without a drag, over
    /// the button or not (see above). Off by default: sliding off a still button cancels.
    bool FollowsPress() const { return m_followsPress; }
    void SetFollowsPress(bool on) { m_followsPress = on; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDragBegin(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnClick(const PointerEvent& event) override;

private:
    void Click();

    // Shared so a handler that replaces itself keeps running to its end.
    std::shared_ptr<std::function<void()>> m_onClick;
    bool m_enabled = true;
    bool m_followsPress = false;
    bool m_pressedStill = false; ///< pressed, and no drag began since
};

} // namespace engine
