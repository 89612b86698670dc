#pragma once

#include "support/LoggingWindowBridge.h"

#include <deque>
#include <vector>

// The window as the support tests see it: every alert is recorded, and questions are answered in
// advance, in order (1 the default button, 0 the alternate); unanswered ones get -1.
class AnsweringWindowBridge final : public reelkeep::LoggingWindowBridge {
public:
    int showAlert(const reelkeep::AlertRequest& request) override
    {
        alerts.push_back(request);
        if (answers.empty())
            return -1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<int> answers;
    std::vector<reelkeep::AlertRequest> alerts;
};
