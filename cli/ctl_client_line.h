#pragma once

#include <string>

#include "ctl_request.h"

// What one line of a serve client asks for, as far as that can be told without the
// processor: the lines that need no exchange are answered at once instead of waiting behind
// another client's long command.
struct CtlClientLine {
    enum class Kind {
        kAnswered,  // `answer` is the whole answer: help, or a bad line
        kWatch,     // records and link notices from now on
        kUnwatch,
        kNotices,  // link notices only, `on` or off
        kDevice,   // `request` waits for the processor
    };
    Kind kind = Kind::kAnswered;
    std::string answer;
    bool on = false;
    CtlRequest request;
};

CtlClientLine ReadClientLine(const std::string& line);

// The answer to a request: "ok ..." or "error ..." on one line, or with --json one object.
std::string CtlAnswerText(const CtlRequest& request, const CtlOutcome& outcome);
