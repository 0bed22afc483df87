#pragma once
// The messages of a bus trace ("S 40a 01a P S ..."), each from its START to
// its STOP.
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> TraceMessages(const std::string& events)
{
    std::vector<std::string> messages;
    std::istringstream in(events);
    std::string token, message;
    while (in >> token) {
        message += message.empty() ? token : " " + token;
        if (token == "P") {
            messages.push_back(message);
            message.clear();
        }
    }
    return messages;
}
