// The tools' way of failing a step: the message for the user in *error,
// and false.
#pragma once

#include <string>

inline bool ToolFail(std::string* error, const std::string& message)
{
    *error = message;
    return false;
}
