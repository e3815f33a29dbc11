/*
 * Turns one line from a client into a CtlClientLine and an outcome into one line of answer.
 * ReadClientLine checks the characters, splits off a setup document, then parses and checks the
 * words. Lines it can settle itself carry their answer; the others carry a kind, and for kDevice
 * the request to be run later.
 */
#include "ctl_client_line.h"

#include <algorithm>
#include <sstream>

#include "ctl_commands.h"

namespace {

// Runs of blanks count as one separator, and an empty line gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string HelpLine() {
    std::string text =
        "ok status [--all] probe version read watch unwatch notices help backup diff restore";
    for (const CtlCommand& command : CtlCatalogue()) text += std::string(" ") + command.name;
    return text + " (options --json --no-wait --force; vuz460ctl --help tells the arguments)";
}

}  // namespace

// Verbatim outcomes go out untouched, ahead of the --json test. Otherwise the lines are joined:
// "a" and "b" become "ok a; b", and no lines at all give a bare "ok".
std::string CtlAnswerText(const CtlRequest& request, const CtlOutcome& outcome) {
    if (outcome.verbatim) {
        return outcome.lines.front();
    }
    if (request.options.json) {
        return outcome.json.dump();
    }
    std::string text = outcome.failed ? "error" : "ok";
    for (size_t i = 0; i < outcome.lines.size(); ++i) {
        text += (i ? "; " : " ") + outcome.lines[i];
    }
    return text;
}

CtlClientLine ReadClientLine(const std::string& line) {
    CtlClientLine read;
    // Nothing a client sends is echoed to a terminal as escape codes.
    if (std::any_of(line.begin(), line.end(),
                    [](unsigned char c) { return (c < 0x20 && c != '\t') || c > 0x7E; })) {
        read.answer = "error the line holds characters other than printable ASCII";
        return read;
    }
    CtlRequest& request = read.request;
    std::string error;
    // A setup document follows the words of diff and restore on the same line.
    const size_t document = line.find('{');
    // For `diff {"a":1}` the brace is at 5, so the document is `{"a":1}` and the words are just
    // "diff". Without a brace, substr(0, npos) below takes the whole line.
    if (document != std::string::npos) {
        request.document = line.substr(document);
    }
    if (!ParseCtlWords(Words(line.substr(0, document)), true, request.options, error) ||
        CheckCtlRequest(request, true, error) != kCtlDone) {
        // The kind is still kAnswered here, its default, so setting the answer is enough.
        read.answer = CtlAnswerText(request, CtlFailure(request, kCtlUsage, error));
        return read;
    }
    const std::string& name = request.options.command;
    if (name == "help") {
        read.answer = HelpLine();
    } else if (name == "watch") {
        read.kind = CtlClientLine::Kind::kWatch;
    } else if (name == "unwatch") {
        read.kind = CtlClientLine::Kind::kUnwatch;
    } else if (name == "notices") {
        read.kind = CtlClientLine::Kind::kNotices;
        read.on = request.values[0] == 1;
    } else {
        read.kind = CtlClientLine::Kind::kDevice;
    }
    return read;
}
