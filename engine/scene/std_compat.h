#pragma once
// The parts of C++20 the browser build's standard library (LLVM's libc++ 13, with clang 14)
// does not have yet, in the names the code uses. With GCC's library (the desktop) this header
// only includes the standard headers; with libc++ it adds, in namespace std, exactly what is
// missing: the coroutine names (libc++ 13 keeps them in std::experimental), std::bit_cast,
// floating-point from_chars and to_chars, std::jthread with its stop token, and
// std::make_shared_for_overwrite (libc++ before 16). Ranges
// algorithms are not emulated: the code uses the plain ones.

#include <charconv>
#include <cstring>
#include <system_error>
#include <thread>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define LO_NO_THREADS 1
#endif

namespace engine {

/// False where the program cannot start threads (the browser build without workers): work that
/// would go to a thread is done in place, when it is first needed.
#ifdef LO_NO_THREADS
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

} // namespace engine

#if defined(_LIBCPP_VERSION) && !__has_include(<coroutine>)
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

namespace lo_compat {

// from_chars accepts no leading space and no '+', where strtod would.
inline bool StartsLikeDecimal(const char* first, const char* last) {
    const char* p = first < last && *first == '-' ? first + 1 : first;
    return p < last && *p != '+' && *p != ' ' && !(*p >= '\t' && *p <= '\r');
}

// Where strtod would read "0x1p3" whole, from_chars reads the "0" and stops.
inline bool HexadecimalPrefix(const char* first, const char* last) {
    const char* p = first < last && *first == '-' ? first + 1 : first;
    return last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

template <class T> T ReadNumber(const char* text, char** end) {
    if constexpr (is_same_v<T, float>) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

template <class T> from_chars_result FromChars(const char* first, const char* last, T& value) {
    if (!StartsLikeDecimal(first, last)) {
        return {first, errc::invalid_argument};
    }
    if (HexadecimalPrefix(first, last)) {
        value = *first == '-' ? T(-0.0) : T(0);
        return {first + (*first == '-' ? 2 : 1), errc{}};
    }
    const string text(first, last); // strtod wants the end marked
    char* end = nullptr;
    errno = 0;
    const T parsed = ReadNumber<T>(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) {
        return {first, errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + used, errc::result_out_of_range};
    }
    value = parsed;
    return {first + used, errc{}};
}

// The shortest of a format's texts that reads back as the same value.
template <class T> string Shortest(const char* format, T value) {
    char buffer[400];
    for (int digits = 0; digits <= 40; ++digits) {
        std::snprintf(buffer, sizeof buffer, format, digits, static_cast<double>(value));
        if (ReadNumber<T>(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

// As to_chars writes a value: the shortest text that reads back the same, fixed where that is
// no longer than scientific.
template <class T> to_chars_result ToChars(char* first, char* last, T value) {
    const string fixed = Shortest("%.*f", value);
    const string scientific = Shortest("%.*e", value);
    const string& text = fixed.size() <= scientific.size() ? fixed : scientific;
    if (static_cast<ptrdiff_t>(text.size()) > last - first) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

} // namespace lo_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return lo_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return lo_compat::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return lo_compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return lo_compat::ToChars(first, last, value);
}

/// What std::jthread hands its function: whether a stop was asked for.
class stop_token {
public:
    stop_token() = default;
    explicit stop_token(shared_ptr<atomic<bool>> flag) : m_flag(std::move(flag)) {}
    bool stop_requested() const noexcept { return m_flag && *m_flag; }

private:
    shared_ptr<atomic<bool>> m_flag;
};

/// A thread that asks its function to stop and joins when it goes.
class jthread {
public:
    jthread() noexcept = default;
    template <class F>
    explicit jthread(F&& f)
        : m_stop(make_shared<atomic<bool>>(false)),
          m_thread(std::forward<F>(f), stop_token(m_stop)) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        Stop();
        m_stop = std::move(other.m_stop);
        m_thread = std::move(other.m_thread);
        return *this;
    }
    ~jthread() { Stop(); }
    bool joinable() const noexcept { return m_thread.joinable(); }
    void join() { m_thread.join(); }
    bool request_stop() noexcept { return m_stop && !m_stop->exchange(true); }

private:
    void Stop() {
        if (m_thread.joinable()) {
            request_stop();
            m_thread.join();
        }
    }
    shared_ptr<atomic<bool>> m_stop;
    thread m_thread;
};

} // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 16000
#include <memory>

namespace std {
// An array left uninitialised, for a buffer that is filled whole at once.
template <class T>
requires is_unbounded_array_v<T> shared_ptr<T> make_shared_for_overwrite(size_t n) {
    return shared_ptr<T>(new remove_extent_t<T>[n]);
}
} // namespace std
#endif
