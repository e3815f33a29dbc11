/*
 * Turns presses on the input controls into processor commands and keeps the record in theLink and
 * the controls in step. The handlers give CBackgroundOperation a work step that sends the command
 * and, where the inputs or the mode change, writes the record; an afterLock step then sets the
 * controls from that record. windowInput[0] is the current input; windowInput[1] is the
 * preselected one in preselect mode and the previous one after a one-key switch. Work steps leave
 * widgets alone and reach them only through the callbacks they pass on.
 */
#include "input_switch.h"

#include <QLabel>
#include <QRadioButton>
#include <utility>

#include "background_operation.h"
#include "busy_check.h"
#include "codes.h"
#include "commands.h"
#include "dialog_units.h"
#include "page_buttons.h"
#include "page_fonts.h"
#include "page_messages.h"
#include "processor_link.h"
#include "readback.h"
#include "record_language.h"
#include "round_button.h"

CInputSwitch::CInputSwitch(CRoundButtonStyle& style, QWidget* page,
                           CBackgroundOperation& operations, Options options)
    : page(page), operations(operations), options(std::move(options)) {
    // Qt's default Tab order follows creation: the input buttons, then AUTO, TAKE and the two
    // radios.
    row = CreateInputRow(style, page);
    autoButton = CreatePageButton(style, page, QStringLiteral("AUTO"));
    takeButton = CreatePageButton(style, page, QStringLiteral("TAKE"));
    currentInputCaption = new QLabel(page);
    preselectedInputCaption = new QLabel(page);
    PaintOnButtonFace(currentInputCaption);
    PaintOnButtonFace(preselectedInputCaption);
    oneKeyRadio = new QRadioButton(page);
    preselectRadio = new QRadioButton(page);

    // Names for tests and for finding the controls in screenshots.
    for (int code = 0; code < kInputCount; ++code) {
        row.At(code)->setObjectName(QStringLiteral("input%1").arg(code));
    }
    autoButton->setObjectName(QStringLiteral("auto"));
    takeButton->setObjectName(QStringLiteral("take"));
    currentInputCaption->setObjectName(QStringLiteral("currentInput"));
    preselectedInputCaption->setObjectName(QStringLiteral("preselectedInput"));
    oneKeyRadio->setObjectName(QStringLiteral("oneKeySwitch"));
    preselectRadio->setObjectName(QStringLiteral("preselectSwitch"));

    for (int code = 0; code < kInputCount; ++code) {
        // The lambdas hold `this`, while the page is only the connection's context. The switch
        // must therefore stay at one address for as long as these controls can be clicked; a copy
        // or move after construction would not carry the connections along.
        QObject::connect(row.At(code), &CRoundButton::clicked, page,
                         [this, code] { OnInputButton(code); });
    }
    QObject::connect(takeButton, &CRoundButton::clicked, page, [this] { OnTake(); });
    QObject::connect(autoButton, &CRoundButton::clicked, page, [this] { OnAuto(); });
    QObject::connect(oneKeyRadio, &QRadioButton::clicked, page, [this] { OnOneKeySwitch(); });
    QObject::connect(preselectRadio, &QRadioButton::clicked, page, [this] { OnPreselectSwitch(); });
}

// Calling an empty std::function throws, so a page that sets no pipOn counts as having
// picture-in-picture off.
bool CInputSwitch::PipOn() const {
    return options.pipOn && options.pipOn();
}

// Takes one of three paths once the processor is ready. Starting from windowInput {2, 0}, a press
// on 4 gives {4, 0} with picture-in-picture on, {4, 2} in one-key mode and {2, 4} in preselect
// mode.
void CInputSwitch::OnInputButton(int code) {
    operations.Run({.text = ProgressText::kSwitchingInput,
                    .waitMs = FixedWaitMs(kCmdSelectInput),
                    .work =
                        [this, code](OperationSteps& steps) {
                            ProcessorLink& link = *theLink;
                            // The current input needs no command in any mode, so this press ends
                            // before the processor is even asked whether it is ready.
                            if (code == link.windowInput[0]) {
                                steps.Refuse({});
                                return;
                            }
                            if (!ProcessorReady(steps, page, [this] { UpdateInputIndicators(); })) {
                                return;
                            }
                            if (PipOn()) {
                                SetLayerInput(link, 0, code);
                                link.windowInput[0] = code;
                            } else if (link.switchMode == 0) {
                                SelectInput(link, code);
                                // The old current input must be saved before the next line
                                // overwrites it.
                                link.windowInput[1] = link.windowInput[0];
                                link.windowInput[0] = code;
                            } else {
                                // Already preselected, so there is nothing to send. With the test
                                // against windowInput[0] above, this keeps a preselect press from
                                // making both entries equal.
                                if (code == link.windowInput[1]) {
                                    steps.Refuse([this] { UpdateInputIndicators(); });
                                    return;
                                }
                                // In preselect mode the same command only preselects.
                                SelectInput(link, code);
                                link.windowInput[1] = code;
                            }
                            steps.Wait();
                            // Read only after the wait, so that the switch has had its time before
                            // the status is asked for.
                            if (options.statusReadAfterSwitch) {
                                StatusRead(link);
                            }
                        },
                    .afterLock = [this] { UpdateInputIndicators(); }});
}

void CInputSwitch::OnTake() {
    takeButton->SetLatched(true);
    // Draws the latched button at once, before Run starts; update() would leave it to a later pass
    // of the event loop.
    takeButton->repaint();
    operations.Run({.text = ProgressText::kProceeding,
                    .waitMs = FixedWaitMs(kCmdTake),
                    .work =
                        [this](OperationSteps& steps) {
                            if (!ProcessorReady(steps, page)) {
                                return;
                            }
                            ProcessorLink& link = *theLink;
                            // In one-key mode windowInput[1] is not a preselection but may be the
                            // previous input, so there is nothing to take.
                            if (link.switchMode == 0) {
                                steps.Refuse({});
                                return;
                            }
                            steps.ShowProgress();
                            Take(link);
                            steps.Wait();
                            // The two inputs change places: {2, 4} becomes {4, 2}, so a second
                            // TAKE goes back to the first picture. The swap stays ahead of the
                            // status read, as it must not be applied on top of anything the read
                            // stores.
                            std::swap(link.windowInput[0], link.windowInput[1]);
                            StatusRead(link);
                        },
                    .afterLock = [this] { UpdateInputIndicators(); }});
}

// Needs no afterLock step, as this handler itself writes neither an input nor the mode to the
// record.
void CInputSwitch::OnAuto() {
    autoButton->SetLatched(false);
    autoButton->repaint();
    operations.Run({.text = ProgressText::kVgaChecking,
                    .waitMs = FixedWaitMs(kCmdVgaAutoAdjust),
                    .work = [this](OperationSteps& steps) {
                        if (!ProcessorReady(
                                steps, page, [this] { autoButton->SetLatched(false); },
                                RestoreOrder::kBeforeMessage)) {
                            return;
                        }
                        // Tested again here although AUTO is enabled only for VGA: the button's
                        // state dates from the last UpdateInputIndicators, and the record may have
                        // changed since.
                        if (theLink->windowInput[0] != kInputVga) {
                            steps.Refuse([this] { ShowVgaOnlyMessage(page); });
                            return;
                        }
                        steps.ShowProgress();
                        VgaAutoAdjust(*theLink);
                        steps.Wait();
                    }});
}

// Unlike the change to preselect mode, this one gives no progress text, does not wait and reads no
// status; the record simply takes mode 0 once the command is sent.
void CInputSwitch::OnOneKeySwitch() {
    operations.Run({.work =
                        [this](OperationSteps& steps) {
                            // The click has already moved the radio mark, so the callback sets it
                            // back to the recorded mode when the change cannot go ahead.
                            if (!ProcessorReady(steps, page, [this] { CheckRadiosFromRecord(); })) {
                                return;
                            }
                            SetSwitchMode(*theLink, 0);
                            theLink->switchMode = 0;
                        },
                    .afterLock = [this] { FollowSwitchMode(); }});
}

void CInputSwitch::OnPreselectSwitch() {
    operations.Run({.text = ProgressText::kProceeding,
                    .waitMs = SwitchModeWaitMs(1),
                    .work =
                        [this](OperationSteps& steps) {
                            if (!ProcessorReady(steps, page, [this] { CheckRadiosFromRecord(); })) {
                                return;
                            }
                            steps.ShowProgress();
                            SetSwitchMode(*theLink, 1);
                            steps.Wait();
                            // Must be written before the status read; written after it, the 1
                            // would wipe out a different mode reported by the processor.
                            theLink->switchMode = 1;
                            // The processor's own report may replace the mode just set.
                            StatusRead(*theLink);
                        },
                    .afterLock =
                        [this] {
                            FollowSwitchMode();
                            // The radios too say what the processor reported, not the click.
                            CheckRadiosFromRecord();
                        }});
}

// A modeChanged callback takes the place of ShowAutoOrTake rather than adding to it, so it has to
// choose between the two buttons itself. It need not refresh the indicators, which are updated
// here either way.
void CInputSwitch::FollowSwitchMode() {
    if (options.modeChanged) {
        options.modeChanged();
    } else {
        ShowAutoOrTake();
    }
    UpdateInputIndicators();
}

void CInputSwitch::UpdateInputIndicators() {
    // Cleared ahead of the mode test, so that the row goes blank when the page's mode is not
    // active. AUTO and the two captions then keep their last state.
    row.UnlatchAll();
    if (options.pageModeActive && !options.pageModeActive()) {
        return;
    }
    const ProcessorLink& link = *theLink;
    const bool pip = PipOn();
    // With switchMode 1, picture-in-picture off and windowInput {4, 2}, button 4 is latched here
    // and button 2 further down, both captions are shown and AUTO is disabled.
    row.Latch(link.windowInput[0]);
    autoButton->setEnabled(link.switchMode == 0 && !pip && link.windowInput[0] == kInputVga);
    if (link.switchMode != 0 && !pip) {
        currentInputCaption->setText(UiText(TextKey::kCurrentInput, link.language) +
                                     InputCaption(link.windowInput[0]));
        preselectedInputCaption->setText(UiText(TextKey::kPreselectedInput, link.language) +
                                         InputCaption(link.windowInput[1]));
        currentInputCaption->show();
        preselectedInputCaption->show();
        // AlsoLatch is needed here, since Latch would clear the current input's button first.
        row.AlsoLatch(link.windowInput[1]);
    } else {
        currentInputCaption->hide();
        preselectedInputCaption->hide();
    }
}

// Goes by the switch mode alone. A page that wants neither button during picture-in-picture has to
// hide them itself.
void CInputSwitch::ShowAutoOrTake() {
    const bool preselect = theLink->switchMode != 0;
    autoButton->setVisible(!preselect);
    takeButton->setVisible(preselect);
    takeButton->SetLatched(preselect);
}

// Radios under one parent are exclusive by default in Qt: checking one clears the other, while
// unchecking the checked one has no effect. Both calls are therefore needed, and the one passing
// true does the work.
void CInputSwitch::CheckRadiosFromRecord() {
    preselectRadio->setChecked(theLink->switchMode != 0);
    oneKeyRadio->setChecked(theLink->switchMode == 0);
}

void CInputSwitch::SetCaptions() {
    oneKeyRadio->setText(UiText(TextKey::kOneKeySwitch));
    preselectRadio->setText(UiText(TextKey::kPreselectSwitch));
}

void CInputSwitch::SetCaptionFont(const QFont& font) {
    currentInputCaption->setFont(font);
    preselectedInputCaption->setFont(font);
}

void CInputSwitch::PlaceRow(const DialogUnits& units, int x, int y, int width, int height,
                            int step) const {
    // The row is indexed by input code but placed by position, hence the lookup. With x 10 and
    // step 30, kInputV1 lands at 10 and kInputVga, third in the order, at 70.
    for (int position = 0; position < kInputCount; ++position) {
        units.Place(row.At(kInputRowOrder[position]), x + position * step, y, width, height);
    }
}
