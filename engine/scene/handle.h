#pragma once
// Handles that know when their object is gone.
//
// Every scene object and component owns a life token. A Handle keeps a weak reference to that
// token next to a plain pointer, so once the thing is destroyed the handle reads as none
// instead of dangling.

#include <memory>

namespace engine {

/// Base of everything a Handle can point at: owns the life token.
class Lived {
public:
    Lived() = default;
    Lived(const Lived&) = delete;
    Lived& operator=(const Lived&) = delete;

    /// The weak side of the life token; expires when this object is destroyed.
    std::weak_ptr<const void> LifeToken() const { return m_life; }

private:
    std::shared_ptr<const char> m_life = std::make_shared<const char>('\0');
};

/// A non-owning reference to a scene object or component that reads as none once its target
/// has been destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    /// Refers to target; a null target gives an empty handle.
    Handle(T* target) : m_ptr(target) {
        if (target) {
            m_life = static_cast<const Lived*>(target)->LifeToken();
        }
    }
    /// The target, or nullptr if it was destroyed or the handle is empty.
    T* Get() const { return m_life.expired() ? nullptr : m_ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Forgets the target.
    void Reset() { *this = Handle(); }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<const void> m_life;
};

} // namespace engine
