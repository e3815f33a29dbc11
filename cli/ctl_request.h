#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ctl_commands.h"
#include "ctl_options.h"
#include "ctl_reported.h"
#include "ctl_wait.h"

struct ProcessorLink;

// vuz460ctl's exit statuses: 0 done, 1 bad usage or a value out of range, 2 the link failed
// (refused, no answer, wrong device ID), 3 busy (probe, or the busy check before a command),
// 4 a setup file differs from the processor.
constexpr int kCtlDone = 0;
constexpr int kCtlUsage = 1;
constexpr int kCtlLinkFailed = 2;
constexpr int kCtlBusy = 3;
// diff and restore --dry-run when there is a difference; a restore not confirmed or not taken.
constexpr int kCtlDiffers = 4;

// One checked request: a catalogue command with its values, or a reading (status, probe,
// version, read) or, for serve clients, watch and unwatch.
struct CtlRequest {
    CtlOptions options;
    const CtlCommand* command = nullptr;
    std::vector<int> values;
    // diff and restore on the control port: the setup document, inline.
    std::string document;
};

// Checks the command, its arguments and the options that go with it. kCtlDone, or
// kCtlUsage with a message.
int CheckCtlRequest(CtlRequest& request, bool serving, std::string& error);

// What became of a request: the lines for people and the object --json prints.
struct CtlOutcome {
    int status = kCtlDone;
    // A refusal or failure (probe's "busy" is an answer, not a failure).
    bool failed = false;
    std::vector<std::string> lines;
    nlohmann::ordered_json json;
    // The one line is the whole answer, without "ok " (backup on the control port).
    bool verbatim = false;
};

CtlOutcome CtlFailure(const CtlRequest& request, int status, const std::string& message);

// Runs `request` on a connected link. `fresh`: status reads the state again first (the
// one-shot tool has just read it while connecting).
CtlOutcome RunCtlRequest(ProcessorLink& link, CtlReported& reported, const CtlRequest& request,
                         const CtlPacing& pacing, bool fresh);

// The frame in lower-case hexadecimal, as the trace shows it.
std::string FrameHex(const uint8_t* bytes, int count);
