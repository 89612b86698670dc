#pragma once

#include <gtest/gtest.h>

#include <string>

// What the code under test writes on the system console (standard error) while the object lives.
class ConsoleCapture {
public:
    ConsoleCapture() { testing::internal::CaptureStderr(); }
    ~ConsoleCapture()
    {
        if (!m_taken)
            testing::internal::GetCapturedStderr();
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string text()
    {
        m_taken = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool m_taken = false;
};
