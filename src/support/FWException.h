#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace reelkeep {

// An exception with a name of its own, as the platform's exceptions have ("NSRangeException").
class NamedException : public std::runtime_error {
public:
    NamedException(std::string name, const std::string& reason) : std::runtime_error(reason), m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

// Reports caught exceptions into the log and on the console, with the operation's full name.
class FWException {
public:
    // Logs and prints "Exception in %s. %@ - %@." and returns that text.
    static std::string logException(std::string_view name, std::string_view reason, const char* method);
    static std::string logException(const std::exception& exception, const char* method);
    // True for an Apple-event or port time-out.
    static bool didTimeout(const std::exception& exception);

    // The name an exception is reported under: its own name, or its C++ type.
    static std::string nameOf(const std::exception& exception);

    // Runs body; any exception it throws is reported for method and swallowed. Returns whether the
    // body ended normally.
    template <class Body> static bool guard(const char* method, Body&& body) noexcept
    {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const std::exception& exception) {
            logException(exception, method);
        } catch (...) {
            logException("UnknownException", "unknown exception", method);
        }
        return false;
    }
};

} // namespace reelkeep
