#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// Why an operation failed: the sentence saying what could not be done, the path it was done on, and
// the system's reason, an error number or a text of its own (a parser's, a child's).
struct Failure {
    std::string what;
    std::string path;
    int number = 0;
    std::string reason = {};

    // The sentence with its reason, worded once for logs and messages: "what: reason". A failure
    // without a sentence of its own is its reason alone.
    std::string text() const
    {
        const std::string why = !reason.empty() ? reason : number != 0 ? std::strerror(number) : "";
        if (why.empty())
            return what;
        return what.empty() ? why : what + ": " + why;
    }
};

// A value, or the failure that explains why there is none.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_failure(std::move(failure)) {}

    explicit operator bool() const { return m_value.has_value(); }
    const Failure& failure() const { return m_failure; }

    T& value() & { return *m_value; }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T& operator*() & { return *m_value; }
    const T& operator*() const& { return *m_value; }

private:
    std::optional<T> m_value;
    Failure m_failure;
};

// Success, or the failure that explains why not.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    explicit operator bool() const { return !m_failure; }
    const Failure& failure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};

using Outcome = Result<void>;

} // namespace platform
