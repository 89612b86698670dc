#pragma once

#include "platform/codes/OSStatus.h"

#include <optional>
#include <utility>

namespace platform {

// The failure side of an OSResult, so that a result of an integer type stays unambiguous.
struct OSFailure {
    OSStatus status;
};

// A value, or the result code that explains why there is none.
template <class T> class OSResult {
public:
    OSResult(T value) : m_value(std::move(value)) {}
    OSResult(OSFailure failure) : m_status(failure.status == status::noErr ? status::paramErr : failure.status) {}

    explicit operator bool() const { return m_value.has_value(); }
    OSStatus status() const { return m_status; }

    T& value() & { return *m_value; }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T& operator*() & { return *m_value; }
    const T& operator*() const& { return *m_value; }

private:
    std::optional<T> m_value;
    OSStatus m_status = status::noErr;
};

} // namespace platform
