/*
 * Builds a row of memory buttons and turns a press into a recall that runs on the worker. A press
 * passes the link check, then the optional ready probe, and only after these is the choice stored
 * in theLink and latched; the recall steps follow. Recall can also be called directly, and then
 * neither the link check nor the latching is done here.
 */
#include "preset_row.h"

#include <QLabel>
#include <memory>
#include <utility>

#include "background_operation.h"
#include "busy_check.h"
#include "commands.h"
#include "page_buttons.h"
#include "processor_link.h"
#include "readback.h"
#include "record_language.h"
#include "round_button.h"

constexpr int kPresets = 4;

CPresetRow::CPresetRow(CRoundButtonStyle& style, QWidget* page, CBackgroundOperation& operations,
                       Options options)
    : page(page), operations(operations), options(std::move(options)) {
    // m is zero-based throughout and only the caption adds one: m = 2 is the button M3, named
    // preset2.
    for (int m = 0; m < kPresets; ++m) {
        CRoundButton* button = CreatePageButton(style, page, QStringLiteral("M%1").arg(m + 1));
        button->setObjectName(QStringLiteral("preset%1").arg(m));
        QObject::connect(button, &CRoundButton::clicked, page, [this, m] { OnPreset(m); });
        buttons.Add(button);
    }
    // The parameter of the same name has been moved from, so the member has to be read.
    if (this->options.withLabel) {
        label = new QLabel(page);
        label->setObjectName(QStringLiteral("presetLabel"));
    }
}

void CPresetRow::OnPreset(int m) {
    if (!LinkOpen(operations, page)) {
        HighlightPreset(theLink->presetIndex);
        return;
    }
    Recall(m, [this, m](OperationSteps& steps) {
        if (options.probe && !ProcessorReady(
                                 steps, page, [this] { HighlightPreset(theLink->presetIndex); },
                                 RestoreOrder::kBeforeMessage)) {
            return;
        }
        theLink->presetIndex = m;
        steps.OnUi([this, m] { HighlightPreset(m); });
    });
}

void CPresetRow::Recall(int m, std::function<void(OperationSteps&)> first) {
    // waitMs is called while the request is being built, so it sees the record before `first` has
    // run. It must be set: an empty std::function throws when called.
    operations.Run({.text = ProgressText::kGettingData,
                    .waitMs = options.waitMs(),
                    .work =
                        [this, m, first = std::move(first)](OperationSteps& steps) {
                            if (first) {
                                first(steps);
                                // Returning from `first` does not end this function, so its
                                // refusal has to be tested here.
                                if (steps.Refused()) {
                                    return;
                                }
                            }
                            steps.ShowProgress();
                            SelectPreset(*theLink, m);
                            steps.Wait();
                            // A page refreshed from a read-back that failed part way would show
                            // a layout the processor may no longer hold, as if it were current.
                            if (FullReadback(*theLink) == 0) {
                                steps.Refuse([this] { ShowNoAnswerMessage(page); });
                            }
                        },
                    .afterLock = options.refreshPage});
}

void CPresetRow::HighlightPreset(int m) {
    // While the row is hidden m is dropped, so this must be called again once the buttons may
    // show.
    if (options.visible && !options.visible()) {
        buttons.SetVisible(false);
        return;
    }
    buttons.SetVisible(true);
    buttons.Latch(m);
}

void CPresetRow::SetCaptions() {
    if (label != nullptr) {
        label->setText(UiText(TextKey::kDisplayMode));
    }
}
