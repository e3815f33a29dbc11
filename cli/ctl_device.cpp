#include "ctl_device.h"

#include <algorithm>
#include <sstream>

#include "clock.h"
#include "connect.h"
#include "ctl_commands.h"
#include "ctl_connect.h"
#include "ctl_request.h"
#include "ctl_status.h"
#include "processor_link.h"
#include "readback.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// While the link is down the thread sleeps in steps this long, answering clients between.
constexpr int kBackOffStepMs = 100;
// How often an idle link is checked for a peer that went away.
constexpr auto kIdleCheck = std::chrono::milliseconds(250);

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string Format(const CtlRequest& request, const CtlOutcome& outcome) {
    if (request.options.json) {
        return outcome.json.dump();
    }
    std::string text = outcome.failed ? "error" : "ok";
    for (size_t i = 0; i < outcome.lines.size(); ++i) {
        text += (i ? "; " : " ") + outcome.lines[i];
    }
    return text;
}

std::string HelpLine() {
    std::string text = "ok status [--all] probe version read watch unwatch help";
    for (const CtlCommand& command : CtlCatalogue()) text += std::string(" ") + command.name;
    return text + " (options --json --no-wait --force; vuz460ctl --help tells the arguments)";
}

}  // namespace

CtlDevice::CtlDevice(ProcessorLink& link, Settings settings, CtlDeviceEvents& events)
    : link_(link), settings_(settings), events_(events) {}

CtlDevice::~CtlDevice() {
    Stop();
}

void CtlDevice::Start() {
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
}

void CtlDevice::Submit(uint64_t client, std::string line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({client, std::move(line)});
    }
    wake_.notify_one();
}

void CtlDevice::Forget(uint64_t client) {
    std::lock_guard<std::mutex> lock(mutex_);
    forgotten_.insert(client);
    std::erase_if(jobs_, [&](const Job& job) { return job.client == client; });
}

void CtlDevice::Stop() {
    stopping_ = true;
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool CtlDevice::TakeJob(Job& job, SteadyClock::time_point until) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_until(lock, until, [&] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty() || stopping_) {
        return false;
    }
    job = std::move(jobs_.front());
    jobs_.pop_front();
    return forgotten_.count(job.client) == 0;
}

void CtlDevice::Loop() {
    reported_ = std::make_unique<CtlReported>();
    downReason_ = "not connected yet";
    TryConnect();
    while (!stopping_) {
        Job job;
        if (!link_.connected) {
            if (TakeJob(job, SteadyClock::now())) {
                Handle(job);
            } else if (waitedMs_ >= backOffMs_) {
                TryConnect();
            } else {
                SleepMs(kBackOffStepMs);
                waitedMs_ += kBackOffStepMs;
            }
            continue;
        }
        SteadyClock::time_point until = SteadyClock::now() + kIdleCheck;
        if (settings_.pollSeconds > 0) {
            until = std::min(until, nextPoll_);
        }
        if (TakeJob(job, until)) {
            Handle(job);
        } else if (stopping_) {
            break;
        } else if (TransportLost(link_)) {
            LinkDown("the processor's end of the link closed");
        } else if (settings_.pollSeconds > 0 && SteadyClock::now() >= nextPoll_) {
            Poll();
        }
    }
    link_.connected = 0;
    CloseTransport(link_);
    reported_.reset();
    running_ = false;
}

void CtlDevice::Handle(const Job& job) {
    CtlRequest request;
    std::string error;
    // Nothing a client sends is echoed to a terminal as escape codes.
    if (std::any_of(job.line.begin(), job.line.end(),
                    [](unsigned char c) { return (c < 0x20 && c != '\t') || c > 0x7E; })) {
        events_.Answer(job.client, "error the line holds characters other than printable ASCII");
        return;
    }
    if (!ParseCtlWords(Words(job.line), true, request.options, error) ||
        CheckCtlRequest(request, true, error) != kCtlDone) {
        events_.Answer(job.client, Format(request, CtlFailure(request, kCtlUsage, error)));
        return;
    }
    const std::string& name = request.options.command;
    if (name == "help") {
        events_.Answer(job.client, HelpLine());
        return;
    }
    if (name == "watch" || name == "unwatch") {
        const bool watching = name == "watch";
        events_.SetWatching(job.client, watching);
        std::string text = watching ? "ok watching" : "ok not watching";
        if (watching && link_.connected) {
            text += "\n" + lastRecord_;
        }
        events_.Answer(job.client, text);
        return;
    }
    if (!link_.connected) {
        events_.Answer(job.client,
                       Format(request, CtlFailure(request, kCtlLinkFailed,
                                                  "no link: " + downReason_ + "; reconnecting")));
        return;
    }
    CtlPacing pacing;
    pacing.stopping = &stopping_;
    pacing.waiting = [&](int ms) { events_.Waiting(job.client, ms); };
    const CtlOutcome outcome = RunCtlRequest(link_, *reported_, request, pacing, true);
    events_.Answer(job.client, Format(request, outcome));
    if (reported_->WriteFailed() || TransportLost(link_)) {
        LinkDown("the link dropped");
        return;
    }
    PublishRecord();
    nextPoll_ = SteadyClock::now() + std::chrono::seconds(settings_.pollSeconds);
}

void CtlDevice::TryConnect() {
    const std::string failure = ConnectCtl(link_, *reported_);
    if (failure.empty()) {
        backOffMs_ = 0;
        waitedMs_ = 0;
        downReason_.clear();
        events_.LinkNotice("link up: " + LinkWhere(link_));
        lastRecord_.clear();
        PublishRecord();
        nextPoll_ = SteadyClock::now() + std::chrono::seconds(settings_.pollSeconds);
        return;
    }
    backOffMs_ = backOffMs_ == 0 ? settings_.firstBackOffMs
                                 : std::min(backOffMs_ * 2, settings_.longestBackOffMs);
    waitedMs_ = 0;
    // Said once per reason, not at every attempt.
    if (failure != downReason_) {
        events_.LinkNotice("link down: " + failure + "; reconnecting");
    }
    downReason_ = failure;
}

void CtlDevice::LinkDown(const std::string& reason) {
    link_.connected = 0;
    CloseTransport(link_);
    downReason_ = reason;
    events_.LinkNotice("link down: " + reason + "; reconnecting");
    // The first attempt follows at once: a processor that restarted is usually back.
    backOffMs_ = 0;
    waitedMs_ = 0;
}

void CtlDevice::PublishRecord() {
    nlohmann::ordered_json line;
    line["event"] = "record";
    line["record"] = StatusJson(link_, reported_->Known());
    std::string text = line.dump();
    if (text != lastRecord_) {
        lastRecord_ = text;
        events_.RecordChanged(text);
    }
}

void CtlDevice::Poll() {
    nextPoll_ = SteadyClock::now() + std::chrono::seconds(settings_.pollSeconds);
    reported_->ForgetFields();
    if (!FullReadback(link_)) {
        LinkDown("no answer to the periodic status read");
        return;
    }
    PublishRecord();
}
