/*
 * Checks a request, runs it on a connected link and shapes the result for people and for --json.
 * CheckCtlRequest must come first: it finds the catalogue command and fills the values that the
 * run uses without checking them again. RunCtlRequest then picks a handler by name, which talks to
 * the processor through the link and learns from CtlReported what was written and answered.
 * Failures share one form, with a message and an exit status.
 */
#include "ctl_request.h"

#include <iomanip>
#include <sstream>

#include "commands.h"
#include "connect.h"
#include "ctl_setup.h"
#include "ctl_status.h"
#include "processor_link.h"
#include "readback.h"

namespace {

using Json = nlohmann::ordered_json;

bool IsReading(const std::string& name) {
    return name == "status" || name == "probe" || name == "version" || name == "read";
}

bool IsClientCommand(const std::string& name) {
    return name == "watch" || name == "unwatch" || name == "notices" || name == "help";
}

std::string Joined(const std::string& name, const std::vector<std::string>& args) {
    std::string text = name;
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

// The JSON type keeps insertion order, so each answer and failure starts with the command and its
// arguments.
Json Begin(const CtlRequest& r) {
    Json j;
    j["command"] = r.options.command;
    j["args"] = r.options.args;
    return j;
}

// Empties the list of frames as it reads it, so it can be asked once per exchange. The result is
// empty when nothing was written.
std::string LastFrame(CtlReported& reported) {
    std::vector<CommandFrame> frames = reported.TakeFrames();
    return frames.empty() ? std::string() : FrameHex(frames.back().data(), 13);
}

CtlOutcome Answer(Json json, std::vector<std::string> lines, int status = kCtlDone) {
    CtlOutcome outcome;
    outcome.status = status;
    outcome.json = std::move(json);
    outcome.lines = std::move(lines);
    return outcome;
}

CtlOutcome Status(ProcessorLink& link, CtlReported& reported, const CtlRequest& r, bool fresh) {
    // What was known is forgotten first, so fields that the present App. Mode does not read are
    // not shown as reported. Without `fresh` the answer rests on what the link already holds.
    if (fresh) {
        reported.ForgetFields();
        if (!FullReadback(link)) {
            return CtlFailure(r, kCtlLinkFailed,
                              "no answer: the processor did not answer the status read");
        }
    }
    if (r.options.all) {
        ReadTheRest(link);
    }
    reported.TakeFrames();
    Json j = Begin(r);
    j["record"] = StatusJson(link, reported.Known());
    return Answer(std::move(j), StatusText(link, reported.Known()));
}

CtlOutcome Probe(ProcessorLink& link, CtlReported& reported, const CtlRequest& r) {
    // Any result but 1 may mean busy or no answer at all; LastReplyComplete tells the two apart
    // below.
    const bool idle = ReadyProbe(link) == 1;
    const std::string frame = LastFrame(reported);
    if (!reported.LastReplyComplete()) {
        return CtlFailure(r, kCtlLinkFailed, "no answer: the processor did not answer the probe");
    }
    Json j = Begin(r);
    j["frame"] = frame;
    j["idle"] = idle;
    // Busy has its own exit status but is still an answer, so `failed` stays false.
    return Answer(std::move(j), {idle ? "idle" : "busy"}, idle ? kCtlDone : kCtlBusy);
}

CtlOutcome Version(ProcessorLink& link, CtlReported& reported, const CtlRequest& r) {
    const int version = VersionRead(link);
    const std::string frame = LastFrame(reported);
    // Zero stands for no version reply, so it is never given out as a version.
    if (version == 0) {
        return CtlFailure(r, kCtlLinkFailed, "no answer: no version reply");
    }
    Json j = Begin(r);
    j["frame"] = frame;
    j["version"] = version;
    return Answer(std::move(j), {std::to_string(version)});
}

CtlOutcome Read(ProcessorLink& link, CtlReported& reported, const CtlRequest& r) {
    uint8_t reply[13] = {};
    // CheckCtlRequest has parsed exactly these two values against the range 0..255, so both exist
    // and the casts to a byte lose nothing.
    const int subCode = r.values[0];
    const bool complete = ReadRequest(link, static_cast<uint8_t>(subCode),
                                      static_cast<uint8_t>(r.values[1]), reply) == 1;
    const std::string frame = LastFrame(reported);
    const std::string where = std::to_string(subCode) + " " + std::to_string(r.values[1]);
    if (!complete) {
        return CtlFailure(r, kCtlLinkFailed, "no answer: no reply to read " + where);
    }
    // A complete reply may still belong to another request; the marker and the echoed sub-code
    // must match before it is shown as the answer.
    if (reply[0] != kFrameMarker || reply[3] != subCode) {
        return CtlFailure(r, kCtlLinkFailed,
                          "the reply " + FrameHex(reply, 13) + " does not answer sub-code " +
                              std::to_string(subCode));
    }
    Json j = Begin(r);
    j["frame"] = frame;
    j["reply"] = FrameHex(reply, 13);
    return Answer(std::move(j), {FrameHex(reply, 13)});
}

const char* ReadBackName(CtlReadBack readBack) {
    return readBack == CtlReadBack::kStatus ? "status" : "full";
}

// Runs a catalogue command in a fixed order: busy check, rules taken from the old state, send,
// wait, read-back. r.command must be set, which CheckCtlRequest does for catalogue names only.
CtlOutcome Command(ProcessorLink& link, CtlReported& reported, const CtlRequest& r,
                   const CtlPacing& pacing) {
    const CtlCommand& command = *r.command;
    const std::string what = Joined(r.options.command, r.options.args);
    Json j = Begin(r);
    if (command.guarded && !r.options.force) {
        const bool idle = ReadyProbe(link) == 1;
        // Drops the probe's own frame, so that LastFrame reports the command's frame further down.
        reported.TakeFrames();
        if (!reported.LastReplyComplete()) {
            return CtlFailure(r, kCtlLinkFailed,
                              "no answer: the processor did not answer the busy check; " +
                                  r.options.command + " not sent");
        }
        if (!idle) {
            return CtlFailure(r, kCtlBusy,
                              "Device working: the processor is busy; " + r.options.command +
                                  " not sent (--force skips the check)");
        }
    }
    // The rules of the wait and the read-back look at the state before the command.
    const int waitMs =
        r.options.noWait ? 0
                         : CommandWaitMs(command.code, r.values, link.appMode, link.transitionTime);
    // With --no-wait the read-back is skipped as well, since the processor may still be carrying
    // out the command.
    const CtlReadBack readBack =
        r.options.noWait ? CtlReadBack::kNone : ReadBackAfter(command, link, r.values);
    // A frame has 13 bytes; any other count means that it did not go out whole.
    const bool sent = SendCatalogued(link, command.code, r.values) == 13;
    const std::string frame = LastFrame(reported);
    if (!sent) {
        return CtlFailure(
            r, kCtlLinkFailed,
            "the frame of " + r.options.command + " could not be sent: the link is down");
    }
    // A hang-up noticed on the write or during the pause after it: the frame may have gone
    // down with the link, and must not be reported as carried out.
    if (TransportLost(link)) {
        return CtlFailure(r, kCtlLinkFailed,
                          "the link dropped; the command may not have been carried out");
    }
    j["frame"] = frame;
    // A wait that was stopped is no failure, because the frame has been sent. The answer says so
    // in waitStopped and leaves out the read-back.
    const bool waited = KeepWait(waitMs, pacing);
    j["waitMs"] = waitMs;
    if (!waited) {
        j["waitStopped"] = true;
    }
    std::string line = what + ": sent " + frame;
    if (waitMs > 0) {
        line += waited ? ", waited " : ", stopped during the wait of ";
        line += std::to_string(waitMs) + " ms";
    }
    if (waited && readBack != CtlReadBack::kNone) {
        // Only a full read-back replaces everything known. A status read renews the status fields
        // alone, so forgetting the rest would lose windows and borders that still count as
        // reported.
        if (readBack == CtlReadBack::kFull) {
            reported.ForgetFields();
        }
        const bool read =
            readBack == CtlReadBack::kStatus ? StatusRead(link) == 1 : FullReadback(link) == 1;
        reported.TakeFrames();
        // The message says that the command was sent, so that nobody repeats it believing that it
        // never left.
        if (!read) {
            return CtlFailure(r, kCtlLinkFailed,
                              "no answer: " + r.options.command +
                                  " was sent, but the processor did not answer the read-back");
        }
        j["readBack"] = ReadBackName(readBack);
        j["record"] = StatusJson(link, reported.Known());
        line +=
            readBack == CtlReadBack::kStatus ? ", read the status back" : ", read the state back";
    }
    return Answer(std::move(j), {line});
}

}  // namespace

std::string FrameHex(const uint8_t* bytes, int count) {
    std::ostringstream s;
    // The width holds for one output only and is set again for each byte; the cast to int prints a
    // number instead of a character. The bytes 10 and 255 give "0a ff".
    for (int i = 0; i < count; ++i) {
        s << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0') << int(bytes[i]);
    }
    return s.str();
}

int CheckCtlRequest(CtlRequest& request, bool serving, std::string& error) {
    const CtlOptions& o = request.options;
    // Cleared so that a request used before does not keep an old command; only the catalogue
    // branch below sets it again.
    request.command = nullptr;
    if (o.command.empty()) {
        error = "no COMMAND given";
        return kCtlUsage;
    }
    std::vector<CtlArgSpec> specs;
    // "read" has to be tested before IsReading, which also accepts it but leaves the argument list
    // empty.
    if (o.command == "read") {
        specs = {{"SUBCODE", 0, 255}, {"INDEX", 0, 255}};
    } else if (IsReading(o.command)) {
    } else if (o.command == "ports") {
        if (serving) {
            error = "ports lists the serial ports of the machine vuz460ctl runs on; ask it there";
            return kCtlUsage;
        }
    } else if (o.command == "serve") {
        if (serving) {
            error = "the server is already serving";
            return kCtlUsage;
        }
    } else if (IsClientCommand(o.command)) {
        if (!serving) {
            error = o.command + " is a command for clients of vuz460ctl serve";
            return kCtlUsage;
        }
        if (o.command == "notices") {
            specs = {{"STATE", 0, 1, "off|on"}};
        }
    } else if (IsSetupCommand(o.command)) {
        // Setup commands return here, with a check of their own, because the tests below refuse
        // the very options and document that belong to them.
        error = CheckSetupRequest(request, serving);
        return error.empty() ? kCtlDone : kCtlUsage;
    } else if ((request.command = FindCtlCommand(o.command)) != nullptr) {
        specs = request.command->args;
    } else {
        error = "unknown command \"" + o.command + "\"";
        return kCtlUsage;
    }
    if (o.all && o.command != "status") {
        error = "--all goes with status";
        return kCtlUsage;
    }
    if (o.allMemories || o.dryRun || o.yes || !request.document.empty()) {
        error = o.command +
                ": --all-memories, --dry-run, --yes and a setup document go with "
                "backup, diff and restore";
        return kCtlUsage;
    }
    // The values end up in the order of the specs, which is how Read finds the sub-code at 0 and
    // the index at 1.
    if (!ParseCtlArgs(o.args, specs, request.values, error)) {
        error = o.command + ": " + error;
        return kCtlUsage;
    }
    return kCtlDone;
}

// The message goes into the text line and the JSON alike, and "exit" repeats the status for a
// client that sees only the JSON.
CtlOutcome CtlFailure(const CtlRequest& request, int status, const std::string& message) {
    CtlOutcome outcome;
    outcome.status = status;
    outcome.failed = true;
    outcome.lines = {message};
    outcome.json = Begin(request);
    outcome.json["error"] = message;
    outcome.json["exit"] = status;
    return outcome;
}

CtlOutcome RunCtlRequest(ProcessorLink& link, CtlReported& reported, const CtlRequest& request,
                         const CtlPacing& pacing, bool fresh) {
    // Throws away frames left from connecting or from an earlier request, so that the answer shows
    // only frames of this one.
    reported.TakeFrames();
    const std::string& name = request.options.command;
    if (name == "status") {
        return Status(link, reported, request, fresh);
    }
    if (name == "probe") {
        return Probe(link, reported, request);
    }
    if (name == "version") {
        return Version(link, reported, request);
    }
    if (name == "read") {
        return Read(link, reported, request);
    }
    if (IsSetupCommand(name)) {
        return RunSetupRequest(link, reported, request, pacing);
    }
    // Every other name is taken for a catalogue command. Names without an entry there, such as
    // serve, ports or watch, must be dealt with by the caller, since Command dereferences
    // request.command.
    return Command(link, reported, request, pacing);
}
