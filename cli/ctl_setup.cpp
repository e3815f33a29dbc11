/*
 * Carries out backup, diff and restore, both for the command line and for serve. CheckSetupRequest
 * settles which options and arguments are allowed, and the later functions index the arguments on
 * the strength of it. On the command line LoadSetupFile puts the file's text into the request, so
 * that RunSetupRequest finds the document in the same place either way. RunSetupRequest parses it,
 * reads the processor, and then answers a diff itself or goes on to Backup or Restore. Text lines
 * and a JSON object are gathered side by side along the way.
 */
#include "ctl_setup.h"

#include <iostream>

#include "codes.h"
#include "processor_link.h"
#include "readback.h"
#include "setup_diff.h"
#include "setup_file.h"
#include "setup_read.h"
#include "setup_restore.h"

namespace {

using Json = nlohmann::ordered_json;

// Steps and waits of a setup command: each step on the terminal, the waits counted down.
class CtlSetupPacing : public SetupPacing {
public:
    // Only a reference is kept, so the CtlPacing must outlive this object.
    explicit CtlSetupPacing(const CtlPacing& pacing) : pacing_(pacing) {}
    void Step(const std::string& what) override {
        if (pacing_.countdown) {
            *pacing_.countdown << "  " << what << "\n" << std::flush;
        }
    }
    bool Wait(int ms) override { return KeepWait(ms, pacing_); }

private:
    const CtlPacing& pacing_;
};

// The JSON type keeps insertion order, so command and args lead whatever is added later.
Json Begin(const CtlRequest& r) {
    Json j;
    j["command"] = r.options.command;
    j["args"] = r.options.args;
    return j;
}

// Keeps what the JSON has gathered so far, such as the differences or the commands sent, and adds
// the error to it. Text lines gathered earlier are not carried over, so the message stands alone
// there.
CtlOutcome Failure(Json j, int status, const std::string& message) {
    CtlOutcome outcome;
    outcome.status = status;
    outcome.failed = true;
    outcome.lines = {message};
    j["error"] = message;
    j["exit"] = status;
    outcome.json = std::move(j);
    return outcome;
}

// Lists the memories with at least one window value set, as in "M1, M3". Each has four slots in
// both fields, stored one memory after another: the second slot of M3 is at index 2 * 4 + 1 = 9.
std::string Memories(const SetupJson& config) {
    std::string text;
    for (int memory = 0; memory < 4; ++memory) {
        bool held = false;
        for (const char* name : {"inputWindow", "outputWindow"}) {
            for (int slot = 0; slot < 4; ++slot) {
                held =
                    held || !SetupValue(config, *FindSetupField(name), memory * 4 + slot).is_null();
            }
        }
        if (held) {
            text += (text.empty() ? "M" : ", M") + std::to_string(memory + 1);
        }
    }
    return text.empty() ? "no memory" : text;
}

std::string Summary(const SetupJson& config) {
    return std::string(AppModeName(config["appMode"].get<int>())) + ", " +
           ResolutionText(config["resolution"].get<int>()) + ", windows of " + Memories(config);
}

CtlOutcome Backup(ProcessorLink& link, const CtlRequest& r, const SetupReading& reading,
                  bool serving) {
    SetupDocument document;
    document.config = SetupConfigForMode(reading.config);
    // A file that would not load is no backup.
    if (std::string e = CheckSetupConfig(document.config); !e.empty()) {
        return Failure(Begin(r), kCtlLinkFailed,
                       "the processor reported a value outside what a setup file takes (" + e +
                           "); nothing saved");
    }
    // Version and device id come from the link, so they describe the processor as it was last
    // heard.
    document.info["processorVersion"] = VersionRead(link);
    document.info["deviceId"] = link.deviceId;
    document.info["savedAt"] = SetupTimestamp();
    document.info["program"] = std::string("vuz460ctl ") + VUZ460_VERSION;
    // The order matters: when serving there are no arguments, and front() must not be reached.
    const bool toStandardOutput = serving || r.options.args.front() == "-";
    const std::string text = SetupDocumentText(document, serving);
    CtlOutcome outcome;
    if (toStandardOutput) {
        outcome.verbatim = serving;
        outcome.lines = {serving ? text : text.substr(0, text.size() - 1)};
        // Here the JSON is the document itself, without command and args. The branch that writes a
        // file puts it under "document" instead.
        outcome.json = Json::parse(text);
        return outcome;
    }
    const std::string& path = r.options.args.front();
    std::string error;
    if (!WriteSetupFile(path, text, error)) {
        return Failure(Begin(r), kCtlUsage, error);
    }
    Json j = Begin(r);
    j["file"] = path;
    j["document"] = Json::parse(text);
    outcome.json = std::move(j);
    outcome.lines = {"backup: saved " + path + ": " + Summary(document.config)};
    return outcome;
}

const char* OutcomeName(SetupRestore::Outcome outcome) {
    // With no default, a compiler can warn about an outcome left out. The return below covers a
    // value outside the enum.
    switch (outcome) {
        case SetupRestore::Outcome::kDone:
            return "done";
        case SetupRestore::Outcome::kNotTaken:
            return "not taken";
        case SetupRestore::Outcome::kLinkLost:
            return "link lost";
        case SetupRestore::Outcome::kBusy:
            return "busy";
        case SetupRestore::Outcome::kStopped:
            return "stopped";
    }
    return "";
}

// j and lines arrive holding the warnings and the differences, and every path here adds to them or
// reports a failure with j.
CtlOutcome Restore(ProcessorLink& link, const CtlRequest& r, const SetupDocument& document,
                   const SetupReading& reading, const CtlPacing& pacing, Json j,
                   std::vector<std::string> lines) {
    const std::vector<SetupDifference> differences = DiffSetup(document.config, reading.config);
    CtlOutcome outcome;
    // Ends before any question is asked, so a restore that changes nothing needs no --yes.
    if (differences.empty()) {
        lines.push_back("nothing to change; nothing sent");
        outcome.json = std::move(j);
        outcome.lines = std::move(lines);
        return outcome;
    }
    const std::string count =
        std::to_string(differences.size()) + " difference" + (differences.size() == 1 ? "" : "s");
    bool confirmed = r.options.yes;
    // The question is put only if neither --yes nor --dry-run was given and there is someone to
    // ask. With no one to ask, the answer stays no.
    if (!confirmed && !r.options.dryRun && pacing.confirm) {
        confirmed = pacing.confirm("Send the " + count + " to the processor?");
    }
    if (!confirmed) {
        lines.push_back(r.options.dryRun ? "dry run: nothing sent"
                                         : "not sent: confirm with --yes");
        j["sent"] = Json::array();
        // The differences remain, so the status is the one diff gives for them.
        outcome.status = kCtlDiffers;
        outcome.json = std::move(j);
        outcome.lines = std::move(lines);
        return outcome;
    }
    CtlSetupPacing setupPacing(pacing);
    const SetupRestore restore = RestoreSetup(link, document.config, reading.config, setupPacing);
    for (const std::string& sent : restore.sent) lines.push_back("sent " + sent);
    // Recorded before the outcome is looked at, so that a restore that stopped halfway still tells
    // in its JSON what had gone out.
    j["sent"] = restore.sent;
    j["result"] = OutcomeName(restore.outcome);
    switch (restore.outcome) {
        case SetupRestore::Outcome::kDone:
            lines.push_back("restore: done; read back, every field took");
            break;
        case SetupRestore::Outcome::kNotTaken: {
            j["notTaken"] = SetupDifferencesJson(restore.notTaken);
            std::string message =
                "restore: " + std::to_string(restore.notTaken.size()) + " field(s) did not take:";
            for (const SetupDifference& d : restore.notTaken) {
                message += " " + SetupDifferenceText(d) + ";";
            }
            // Drops the semicolon after the last field, so two fields read "did not take: A; B".
            message.pop_back();
            return Failure(std::move(j), kCtlDiffers, message);
        }
        // Busy has a status of its own, so a caller can tell it from a lost link. A stopped
        // restore shares the status of the lost link.
        case SetupRestore::Outcome::kBusy:
            return Failure(std::move(j), kCtlBusy, "restore stopped: " + restore.failure);
        case SetupRestore::Outcome::kLinkLost:
        case SetupRestore::Outcome::kStopped:
            return Failure(std::move(j), kCtlLinkFailed, "restore stopped: " + restore.failure);
    }
    outcome.json = std::move(j);
    outcome.lines = std::move(lines);
    return outcome;
}

}  // namespace

bool IsSetupCommand(const std::string& name) {
    return name == "backup" || name == "diff" || name == "restore";
}

// Gives the first objection found, or an empty string if the request may run. It looks only at the
// request and needs no link.
std::string CheckSetupRequest(const CtlRequest& r, bool serving) {
    const CtlOptions& o = r.options;
    const std::string& name = o.command;
    if (o.all || o.noWait || o.force) {
        return name + ": --all, --no-wait and --force do not go with it (every wait is kept)";
    }
    if (o.dryRun && name != "restore") {
        return "--dry-run goes with restore";
    }
    // backup may have it because reading all memories can ask a question that --yes answers.
    if (o.yes && name == "diff") {
        return "--yes goes with restore and backup";
    }
    if (serving) {
        // RunSetupRequest takes an empty argument list as the sign of serving, which holds because
        // any argument is refused here.
        if (!o.args.empty()) {
            return name + ": on the control port no FILE: " +
                   (name == "backup" ? "the document is the answer"
                                     : "send the document on the same line");
        }
        if (name == "backup" && !r.document.empty()) {
            return "backup takes no document";
        }
        if (name != "backup" && r.document.empty()) {
            return name + " needs the setup document on the same line";
        }
        return "";
    }
    // LoadSetupFile and Backup use args.front() without a test of their own.
    if (o.args.size() != 1) {
        return name + " takes one FILE, got " + std::to_string(o.args.size());
    }
    return "";
}

bool LoadSetupFile(CtlRequest& request, std::ostream& err) {
    // The FILE of a backup is the one to be written, so there is nothing to load.
    if (request.options.command == "backup") {
        return true;
    }
    const std::string& path = request.options.args.front();
    std::string text, error;
    if (path == "-") {
        // Bounded like a file: one byte beyond the limit is enough to refuse it.
        std::vector<char> buffer(kSetupDocumentLimit + 1);
        std::cin.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // Shorter input ends the read early. gcount tells how much came, and the rest of the
        // buffer is zeros that must not become part of the text.
        text.assign(buffer.data(), static_cast<size_t>(std::cin.gcount()));
    } else if (!ReadSetupFile(path, text, error)) {
        err << "vuz460ctl: " << error << "\n";
        return false;
    }
    SetupDocument document;
    std::vector<std::string> warnings;
    // Parsed here to refuse a bad file and show its warnings early. The parsed document is
    // dropped, and RunSetupRequest parses the text again.
    if (!ParseSetupDocument(text, document, warnings, error)) {
        err << "vuz460ctl: " << path << " refused: " << error << "; nothing sent\n";
        return false;
    }
    for (const std::string& warning : warnings)
        err << "vuz460ctl: " << path << ": " << warning << "\n";
    // Moved only after the parse, which still needed it.
    request.document = std::move(text);
    return true;
}

CtlOutcome RunSetupRequest(ProcessorLink& link, CtlReported& reported, const CtlRequest& r,
                           const CtlPacing& pacing) {
    const std::string& name = r.options.command;
    const bool serving = r.options.args.empty();
    Json j = Begin(r);
    SetupDocument document;
    std::vector<std::string> lines;
    if (name != "backup") {
        std::vector<std::string> warnings;
        std::string error;
        // Comes before the first exchange with the processor, so a refused document leaves it
        // untouched.
        if (!ParseSetupDocument(r.document, document, warnings, error)) {
            return Failure(std::move(j), kCtlUsage,
                           "setup document refused: " + error + "; nothing sent");
        }
        j["warnings"] = warnings;
        lines = warnings;
    }
    // Asks only if reading all memories would recall them on the wall. With --yes, or with no one
    // to ask, the read goes ahead. presetIndex counts from 0, so 2 is shown as M3.
    if (r.options.allMemories && SetupReadRecalls(link.appMode, link.pipEnabled) &&
        !r.options.yes && pacing.confirm &&
        !pacing.confirm("Reading every memory recalls M1..M4 in turn: the wall changes and then "
                        "shows M" +
                        std::to_string(link.presetIndex + 1) + " again. Go on?")) {
        return Failure(std::move(j), kCtlUsage, "not read: the memories were not to be recalled");
    }
    CtlSetupPacing setupPacing(pacing);
    const SetupReading reading = ReadSetup(link, r.options.allMemories, setupPacing);
    // Called before the outcome is checked, so it happens after a failed read too, and again after
    // a restore.
    reported.TakeFrames();
    if (reading.outcome != SetupReading::Outcome::kDone) {
        // Any outcome other than done or busy is reported as a failed link.
        return Failure(std::move(j),
                       reading.outcome == SetupReading::Outcome::kBusy ? kCtlBusy : kCtlLinkFailed,
                       reading.error);
    }
    if (name == "backup") {
        return Backup(link, r, reading, serving);
    }
    // The document is the wanted side and the reading the present one, the same order Restore uses
    // to decide what to send.
    const std::vector<SetupDifference> differences = DiffSetup(document.config, reading.config);
    j["differences"] = SetupDifferencesJson(differences);
    if (differences.empty()) {
        // Follows the parser's warnings, which already stand at the head of lines.
        lines.push_back("no difference: the processor holds what the file holds");
    } else {
        lines.push_back(std::to_string(differences.size()) + " difference" +
                        (differences.size() == 1 ? "" : "s") + " (processor, file):");
        for (const SetupDifference& d : differences) lines.push_back(SetupDifferenceText(d));
    }
    if (name == "diff") {
        CtlOutcome outcome;
        // The status alone tells a script whether anything differs.
        outcome.status = differences.empty() ? kCtlDone : kCtlDiffers;
        outcome.json = std::move(j);
        outcome.lines = std::move(lines);
        return outcome;
    }
    // The differences go along in lines, so a restore that ends well lists them ahead of what was
    // sent.
    const CtlOutcome outcome =
        Restore(link, r, document, reading, pacing, std::move(j), std::move(lines));
    reported.TakeFrames();
    return outcome;
}
