/*
 * Brings the processor to the configuration in a file by comparing it with now_, a working copy of
 * the processor's state, and sending commands where the two differ. Commands go out through
 * Send(), whose first failure records the outcome and travels back as false through the steps, so
 * nothing is sent after it. A change of mode or PIP is followed by a fresh read, and the later
 * steps go by the mode and PIP state in the link record. Windows written to a memory are read back
 * while that memory is recalled, because the final read covers just the memory in use.
 */
#include "setup_restore.h"

#include <algorithm>

#include "catalogue.h"
#include "codes.h"
#include "layer_codes.h"
#include "modes.h"
#include "processor_link.h"
#include "setup_read.h"
#include "setup_send.h"

namespace {

// The name must be one that FindSetupField() knows, since the result is dereferenced at once.
const SetupField& Field(const char* name) {
    return *FindSetupField(name);
}

std::vector<int> RectValues(int target, const WindowRect& r) {
    return {target, r.width, r.height, r.hStart, r.vStart};
}

// Stacking order bottom-up as image numbers, from a layer code of `appMode`; empty when the
// code is not one of the mode's.
std::vector<int> BottomUp(int appMode, int code) {
    int layers[4];
    if (!WindowLayerFromCode(appMode, code, layers)) {
        return {};
    }
    // In four-image mode the decoded layers already run from bottom to top. Otherwise the first
    // three entries are taken backwards, so a decoded 2, 0, 1 becomes 1, 0, 2 with image 2 on top.
    if (appMode == kFourImageMode) {
        return {layers[0], layers[1], layers[2], layers[3]};
    }
    return {layers[2], layers[1], layers[0]};
}

class Restorer {
public:
    Restorer(ProcessorLink& link, const SetupJson& file, const SetupJson& processor,
             SetupPacing& pacing)
        : link_(link), file_(file), now_(processor), pacing_(pacing) {}

    SetupRestore Run();

private:
    // Sends one command; false when the restore must stop (the result says why).
    bool Send(const std::string& what, uint8_t code, const std::vector<int>& values);
    // A null in the file means there is nothing to restore, so it does not count as a difference.
    // A null in now_ against a value in the file does count, which is how a memory not read yet
    // gets Memory() to look at it.
    bool Differs(const char* name, int index = 0) const {
        const SetupJson& wanted = SetupValue(file_, Field(name), index);
        return !wanted.is_null() && SetupValue(now_, Field(name), index) != wanted;
    }
    // The file must hold a number here: unlike Now(), this has no fallback for null.
    int Want(const char* name, int index = 0) const {
        return SetupValue(file_, Field(name), index).get<int>();
    }
    // Gives -1 for a value that is null or not an integer, so an unknown state matches no memory
    // or input number.
    int Now(const char* name, int index = 0) const {
        const SetupJson& v = SetupValue(now_, Field(name), index);
        return v.is_number_integer() ? v.get<int>() : -1;
    }
    // Notes in now_ what a command has just set, so that later steps compare with the new state. A
    // field with 0 entries is a single value and ignores the index; the others are arrays.
    void Took(const char* name, int index, const SetupJson& value) {
        if (Field(name).entries == 0) {
            now_[name] = value;
        } else {
            now_[name][index] = value;
        }
    }
    std::string What(const char* name, int index = 0) const {
        return SetupFieldLabel(Field(name), index) + ": " +
               SetupValueText(SetupValue(file_, Field(name), index));
    }
    // Sends the file's value of a number field with a one-value command.
    bool SendNumber(const char* name, uint8_t code) {
        if (!Differs(name)) {
            return true;
        }
        // Returning true above means there was nothing to do, while false here means the restore
        // has to stop.
        if (!Send(What(name), code, {Want(name)})) {
            return false;
        }
        Took(name, 0, Want(name));
        return true;
    }
    bool ReadAgain(const std::string& after);
    bool Memories();
    bool Memory(int memory);
    bool Recall(int memory);
    bool Inputs();
    bool SelectInput(int input);
    bool Layers();
    bool Borders();
    bool Transition();
    void Verify();
    bool Stop(SetupRestore::Outcome outcome, const std::string& why);

    ProcessorLink& link_;
    const SetupJson& file_;
    SetupJson now_;
    SetupPacing& pacing_;
    SetupRestore result_;
    // The windows of the memories written, as read back after each.
    SetupJson written_ = EmptySetupConfig();
    // Tells Verify() which memories have their read-back in written_; for the others it falls back
    // on now_.
    std::vector<int> writtenMemories_;
    int selectedOutput_ = -1;  // as far as known; -1 after a recall
    int lastSelected_ = -1;    // the output this restore selected last
};

// Returns false in all cases so that a step can record the failure and leave in one statement. The
// text tells how far the restore got, for example "2 commands had been sent, the last: recall M3".
bool Restorer::Stop(SetupRestore::Outcome outcome, const std::string& why) {
    result_.outcome = outcome;
    std::string reached = result_.sent.empty()
                              ? "nothing had been sent"
                              : std::to_string(result_.sent.size()) + " command" +
                                    (result_.sent.size() == 1 ? "" : "s") +
                                    " had been sent, the last: " + result_.sent.back();
    result_.failure = why + "; " + reached + "; nothing more was sent";
    return false;
}

bool Restorer::Send(const std::string& what, uint8_t code, const std::vector<int>& values) {
    pacing_.Step(what);
    switch (SendSetupCommand(link_, code, values, pacing_)) {
        case SetupSent::kSent:
            result_.sent.push_back(what);
            return true;
        case SetupSent::kBusy:
            return Stop(SetupRestore::Outcome::kBusy,
                        "Device working: the processor was busy before " + what);
        case SetupSent::kLost:
            return Stop(SetupRestore::Outcome::kLinkLost, "the link dropped at " + what);
        case SetupSent::kStopped:
            // The frame went out and just the wait was cut short, so the command belongs in the
            // list, unlike one refused as busy.
            result_.sent.push_back(what);
            return Stop(SetupRestore::Outcome::kStopped, "stopped during the wait after " + what);
    }
    return false;
}

// Replaces now_ as a whole. Only the memory in use is read, so the windows of other memories
// become null and count as differing until Memory() has read them.
bool Restorer::ReadAgain(const std::string& after) {
    SetupReading reading = ReadSetup(link_, false, pacing_);
    if (reading.outcome != SetupReading::Outcome::kDone) {
        return Stop(SetupRestore::Outcome::kLinkLost, reading.error + " after " + after);
    }
    now_ = std::move(reading.config);
    return true;
}

bool Restorer::Recall(int memory) {
    // No command is sent for the memory already in use, which spares its busy check and its wait.
    if (Now("presetIndex") == memory) {
        return true;
    }
    if (!Send("recall M" + std::to_string(memory + 1), kCmdSelectPreset, {memory})) {
        return false;
    }
    // The link record and now_ must both follow the recall: the next call compares with now_, and
    // Memory() later copies that value back into the record.
    link_.presetIndex = memory;
    Took("presetIndex", 0, memory);
    // Whether a recall keeps the selected output is the processor's business: select again.
    selectedOutput_ = -1;
    return true;
}

// Restores the windows of one memory, numbered from 0, and reads them back. If nothing differs it
// sends nothing, not even the recall. Where SetupMemoriesDiffer() is false there is no recall
// either, and the windows are read as those of memory 0.
bool Restorer::Memory(int memory) {
    const int appMode = link_.appMode;
    const bool pip = link_.pipEnabled != 0;
    const bool ownWindows = SetupMemoriesDiffer(appMode, pip);
    auto differing = [&] {
        std::vector<int> slots;
        for (int slot = 0; slot < 4; ++slot) {
            // Four slots for each memory share one flat array: OUT2 of M3 is memory 2, slot 1, so
            // entry 9.
            const int i = memory * 4 + slot;
            if (Differs("unitArea", i) || Differs("inputWindow", i) || Differs("outputWindow", i)) {
                slots.push_back(slot);
            }
        }
        return slots;
    };
    std::vector<int> slots = differing();
    if (slots.empty()) {
        return true;
    }
    // The recall has to come before any window is read or written, because the commands below
    // carry no memory number and act on the memory in use.
    if (ownWindows && !Recall(memory)) {
        return false;
    }
    // A memory not read before is read now that it is recalled: only what differs is sent.
    bool unread = false;
    for (int slot = 0; slot < 4; ++slot) {
        // One output window that the file has and now_ lacks is enough to call the memory unread.
        unread = unread || (SetupValue(now_, Field("outputWindow"), memory * 4 + slot).is_null() &&
                            !SetupValue(file_, Field("outputWindow"), memory * 4 + slot).is_null());
    }
    if (unread) {
        pacing_.Step("reading the windows of M" + std::to_string(memory + 1));
        if (!ReadSetupMemory(link_, ownWindows ? memory : 0, now_)) {
            return Stop(SetupRestore::Outcome::kLinkLost,
                        "no answer to the read of M" + std::to_string(memory + 1));
        }
        // Puts the record back on the recalled memory, whatever the read left there.
        link_.presetIndex = Now("presetIndex");
        // The first list was made against nulls. Compared with real values the memory may already
        // match, and then it is left unwritten and Verify() takes its windows from now_.
        if ((slots = differing()).empty()) {
            return true;
        }
    }
    for (int slot : slots) {
        const int i = memory * 4 + slot;
        if (Differs("unitArea", i)) {
            // The unit screen is set for the output selected on the processor.
            if (selectedOutput_ != slot) {
                if (!Send("select OUT" + std::to_string(slot + 1), kCmdSelectOutput, {slot})) {
                    return false;
                }
                selectedOutput_ = slot;
                lastSelected_ = slot;
            }
            const WindowRect r = SetupWindow(SetupValue(file_, Field("unitArea"), i));
            if (!Send(What("unitArea", i), kCmdSetUnitArea,
                      {r.width, r.height, r.hStart, r.vStart})) {
                return false;
            }
        }
        for (const char* name : {"inputWindow", "outputWindow"}) {
            if (!Differs(name, i)) {
                continue;
            }
            const WindowRect r = SetupWindow(SetupValue(file_, Field(name), i));
            // 0 stands for the input window and 1 for the output window. Without PIP this picks
            // the command and the slot is the target. With PIP the roles swap: the input window of
            // slot 1 goes out as kCmdSetPipLayerWindow with target 0.
            const int which = name[0] == 'o' ? 1 : 0;
            uint8_t code = which ? kCmdSetOutputWindow : kCmdSetInputWindow;
            int target = slot;
            if (IsSwitcherMode(appMode) && pip) {
                // With PIP each layer has a window command of its own, for the memory in use.
                code = slot == 0 ? kCmdSetMainLayerWindow : kCmdSetPipLayerWindow;
                target = which;
            }
            if (!Send(What(name, i), code, RectValues(target, r))) {
                return false;
            }
        }
    }
    // The read-back goes into written_ and not into now_, and it has to happen here, while this
    // memory is still the one recalled.
    if (!ReadSetupMemory(link_, ownWindows ? memory : 0, written_)) {
        return Stop(SetupRestore::Outcome::kLinkLost,
                    "no answer to the read-back of M" + std::to_string(memory + 1));
    }
    link_.presetIndex = Now("presetIndex");
    writtenMemories_.push_back(memory);
    return true;
}

bool Restorer::Memories() {
    // One command carries both measures, so a difference in either sends the two together.
    if (IsMosaicMode(link_.appMode) && (Differs("ledTotalWidth") || Differs("ledTotalHeight"))) {
        const int w = SetupValue(file_, Field("ledTotalWidth"), 0).get<int>();
        const int h = SetupValue(file_, Field("ledTotalHeight"), 0).get<int>();
        if (!Send("LED total: " + std::to_string(w) + " x " + std::to_string(h),
                  kCmdSetLedTotalSize, {w, h})) {
            return false;
        }
        Took("ledTotalWidth", 0, w);
        Took("ledTotalHeight", 0, h);
    }
    selectedOutput_ = link_.windowIndex;
    const int originalOutput = link_.windowIndex;
    // This is -1 if the memory in use is unknown; then the order below is simply the other
    // memories followed by the target.
    const int current = Now("presetIndex");
    const int target = Want("presetIndex");
    // The memory recalled now first and the file's own last, so that no recall is wasted.
    std::vector<int> order;
    if (current >= 0 && current != target) {
        order.push_back(current);
    }
    for (int memory = 0; memory < 4; ++memory) {
        if (memory != current && memory != target) {
            order.push_back(memory);
        }
    }
    // With M2 in use and M1 in the file the order is M2, M3, M4, M1. If the two are the same, that
    // memory comes last and is listed once.
    order.push_back(target);
    for (int memory : order) {
        if (!Memory(memory)) {
            return false;
        }
    }
    // Gives the operator's output selection back if unit areas moved it. lastSelected_ is tested
    // because a recall resets selectedOutput_ to -1, which would hide that a selection was made.
    if (IsMosaicMode(link_.appMode) && lastSelected_ >= 0 && lastSelected_ != originalOutput) {
        if (!Send("select OUT" + std::to_string(originalOutput + 1) + " again", kCmdSelectOutput,
                  {originalOutput})) {
            return false;
        }
    }
    // Memory() skips the recall if the windows already match, so the file's memory may still have
    // to be recalled here. If it is in use already, this sends nothing.
    return Recall(target);
}

// Leaves now_ as it was; Inputs() works out for itself what is on air after the switch.
bool Restorer::SelectInput(int input) {
    return Send("input " + std::string(InputName(input)), kCmdSelectInput, {input});
}

bool Restorer::Inputs() {
    const int appMode = link_.appMode;
    // Images and PIP layers have commands that name their target, so each differing entry can be
    // set directly. The single-picture case further down has to get there by switching.
    if (IsMultiImageMode(appMode)) {
        for (int image = 0; image < ImageCount(appMode); ++image) {
            if (Differs("windowInput", image) &&
                !Send(What("windowInput", image), kCmdSetImageInput,
                      {image, Want("windowInput", image)})) {
                return false;
            }
        }
        return true;
    }
    if (IsSwitcherMode(appMode) && link_.pipEnabled) {
        for (int layer = 0; layer < 2; ++layer) {
            if (Differs("windowInput", layer) &&
                !Send(What("windowInput", layer), kCmdSetLayerInput,
                      {layer, Want("windowInput", layer)})) {
                return false;
            }
        }
        return true;
    }
    if (!Differs("windowInput", 0) && !Differs("windowInput", 1)) {
        return true;
    }
    // Entry 0 is the input on air, entry 1 the preselected one (preselect + TAKE) or the one
    // before (one-key switching): only switching reaches them, in the processor's present mode.
    const int onAir = Want("windowInput", 0);
    const int second = Want("windowInput", 1);
    int now0 = Now("windowInput", 0);
    int now1 = Now("windowInput", 1);
    // In one-key switching the input on air becomes the one before, so the second input is
    // selected first and the wanted one after it. From 3 on air, wanting 1 with 2 before it, the
    // selections are 2 and then 1. If 2 is on air already, selecting 1 is enough.
    if (Now("switchMode") == 0) {
        if (now0 != second && !SelectInput(second)) {
            return false;
        }
        return SelectInput(onAir);
    }
    if (now0 != onAir) {
        // TAKE puts the preselected input on air, so the wanted one is preselected first unless it
        // already is.
        if (now1 != onAir && !SelectInput(onAir)) {
            return false;
        }
        if (!Send("TAKE", kCmdTake, {})) {
            return false;
        }
        // TAKE exchanges the two inputs. From 1 on air and 2 preselected, wanting 3 and 4, this
        // selects 3, takes it, which leaves 3 and 1, then selects 4. Wanting 2 and 1 needs the
        // TAKE alone.
        now1 = now0;
    }
    return now1 == second || SelectInput(second);
}

bool Restorer::Layers() {
    const int appMode = link_.appMode;
    if (IsSwitcherMode(appMode)) {
        // In switcher modes the order matters just with PIP on, where one command names the top
        // layer.
        return !link_.pipEnabled || SendNumber("layerOrder", kCmdSetTopLayer);
    }
    if (!IsMultiImageMode(appMode) || !Differs("layerOrder")) {
        return true;
    }
    // Raising an image puts it on top, so raising the images bottom-up gives any order; the
    // images already in the right order at the bottom need not move.
    const std::vector<int> want = BottomUp(appMode, Want("layerOrder"));
    const std::vector<int> have = BottomUp(appMode, Now("layerOrder"));
    size_t kept = 0;
    // Counts how many of the lowest wanted images already stand in that order, with gaps allowed.
    // With 0, 1, 2 present and 0, 2, 1 wanted, 0 and 2 are kept and raising 1 finishes the job. If
    // the present order is unknown, have is empty and all the wanted images are raised in turn.
    for (size_t at = 0; kept < want.size() && at < have.size(); ++at) {
        if (have[at] == want[kept]) {
            ++kept;
        }
    }
    for (size_t i = kept; i < want.size(); ++i) {
        if (!Send("raise IMG" + std::to_string(want[i] + 1), kCmdSelectOutput, {want[i]})) {
            return false;
        }
    }
    return true;
}

bool Restorer::Borders() {
    for (const char* name : {"windowBorder", "layerBorder"}) {
        const SetupField& field = Field(name);
        for (int i = 0; i < field.entries; ++i) {
            if (!Differs(name, i)) {
                continue;
            }
            const BorderSetting b = SetupBorder(SetupValue(file_, field, i));
            // A border is sent whole, so a change of colour alone also repeats its switch and its
            // width.
            if (!Send(What(name, i), name[0] == 'w' ? kCmdSetWindowBorder : kCmdSetLayerBorder,
                      {i, b.enabled, b.red, b.green, b.blue, b.width})) {
                return false;
            }
        }
    }
    return true;
}

bool Restorer::Transition() {
    const int appMode = link_.appMode;
    const bool effect = IsSwitcherMode(appMode) && Differs("transitionEffect");
    // Time and effect travel in one command, so a change in either sends both.
    if (Differs("transitionTime") || effect) {
        const int time = Want("transitionTime");
        // The Multi-image page sends effect 0: the time alone.
        const int code = IsSwitcherMode(appMode) ? Want("transitionEffect") : 0;
        if (!Send("transition: " + std::to_string(time) + " s, effect " + std::to_string(code),
                  kCmdSetTransition, {time, code})) {
            return false;
        }
        // SendSetupCommand() works out its waits from this field, so the switching mode command
        // that follows must find the new time here.
        link_.transitionTime = time;
    }
    // Comes after Inputs(), which chose its commands by the switching mode the processor had until
    // now.
    return SendNumber("switchMode", kCmdSetSwitchMode);
}

void Restorer::Verify() {
    pacing_.Step("reading the processor back");
    SetupReading reading = ReadSetup(link_, false, pacing_);
    if (reading.outcome != SetupReading::Outcome::kDone) {
        Stop(SetupRestore::Outcome::kLinkLost, reading.error + " after the restore");
        return;
    }
    SetupJson after = std::move(reading.config);
    const int inUse = after["presetIndex"].get<int>();
    // The memories not in use keep what was read before, or what the restore read back.
    for (const char* name : {"unitArea", "inputWindow", "outputWindow"}) {
        for (int i = 0; i < 16; ++i) {
            // The memory in use keeps what was just read, nulls included, so that older values
            // cannot hide a window the processor no longer reports.
            if (i / 4 == inUse && SetupMemoriesDiffer(link_.appMode, link_.pipEnabled)) {
                continue;
            }
            if (!after[name][i].is_null()) {
                continue;
            }
            const bool written = std::find(writtenMemories_.begin(), writtenMemories_.end(),
                                           i / 4) != writtenMemories_.end();
            // Entry 9 belongs to memory 2: if M3 was written, its read-back is used, otherwise the
            // value known before. Left null, the entry would be compared with the file as if the
            // processor had no such window.
            after[name][i] = written ? written_[name][i] : SetupValue(now_, Field(name), i);
        }
    }
    result_.notTaken = DiffSetup(file_, after);
    result_.after = std::move(after);
    if (!result_.notTaken.empty()) {
        result_.outcome = SetupRestore::Outcome::kNotTaken;
    }
}

SetupRestore Restorer::Run() {
    // This goes first because the mode decides which windows, inputs and layers exist, and so
    // which commands the later steps choose. One command carries both values.
    if (Differs("resolution") || Differs("appMode")) {
        const int resolution = Want("resolution");
        const int appMode = Want("appMode");
        const std::string what =
            "resolution and App. Mode: " + std::string(ResolutionText(resolution)) + ", " +
            AppModeName(appMode);
        if (!Send(what, kCmdSetResolutionAndMode, {resolution, appMode})) {
            return result_;
        }
        // The processor lays every memory out anew for the mode: read what it has now.
        if (!ReadAgain(what)) {
            return result_;
        }
    }
    if (!SendNumber("out4Mode", kCmdSetOut4Resolution)) {
        return result_;
    }
    if (IsSwitcherMode(link_.appMode) && Differs("pipEnabled")) {
        const std::string what = What("pipEnabled");
        // Reads again after the switch, since PIP changes which window commands and inputs apply
        // and now_ still describes the state before it.
        if (!Send(what, kCmdSetPip, {Want("pipEnabled")}) || !ReadAgain(what)) {
            return result_;
        }
    }
    // The chain runs from left to right and ends at the first step that returns false, so Verify()
    // runs after a complete restore and a failure recorded by Stop() stays in the result.
    if (Memories() && Inputs() && Layers() && Borders() &&
        SendNumber("brightness", kCmdSetBrightness) && SendNumber("contrast", kCmdSetContrast) &&
        SendNumber("colour", kCmdSetColour) &&
        SendNumber("outputBrightness", kCmdSetOutputBrightness) && Transition()) {
        Verify();
    }
    return result_;
}

}  // namespace

SetupRestore RestoreSetup(ProcessorLink& link, const SetupJson& file, const SetupJson& processor,
                          SetupPacing& pacing) {
    // The Restorer lives for this one call, so the references it holds need to last no longer. It
    // copies `processor`, because its picture of the state changes as commands go out.
    return Restorer(link, file, processor, pacing).Run();
}
