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
#include "round_button.h"
#include "ui_text.h"

constexpr int kPresets = 4;

CPresetRow::CPresetRow(CRoundButtonStyle& style, QWidget* page, CBackgroundOperation& operations,
                       Options options)
    : page(page), operations(operations), options(std::move(options)) {
    for (int m = 0; m < kPresets; ++m) {
        CRoundButton* button = CreatePageButton(style, page, QStringLiteral("M%1").arg(m + 1));
        button->setObjectName(QStringLiteral("preset%1").arg(m));
        QObject::connect(button, &CRoundButton::clicked, page, [this, m] { OnPreset(m); });
        buttons.Add(button);
    }
    if (this->options.withLabel) {
        label = new QLabel(page);
        label->setObjectName(QStringLiteral("presetLabel"));
    }
}

void CPresetRow::OnPreset(int m) {
    operations.WaitForWorker();
    if (!LinkOpen(page)) {
        HighlightPreset(theLink->presetIndex);
        return;
    }
    if (options.probe && !ProcessorReady(
                             page, [this] { HighlightPreset(theLink->presetIndex); },
                             RestoreOrder::kBeforeMessage)) {
        return;
    }
    theLink->presetIndex = m;
    HighlightPreset(m);
    Recall(m);
}

void CPresetRow::Recall(int m) {
    // Written by the worker, read by the follow-up once the worker has finished.
    auto readBack = std::make_shared<int>(0);
    operations.Run({.text = ProgressText::kGettingData,
                    .send = [m] { SelectPreset(*theLink, m); },
                    .waitMs = options.waitMs(),
                    .readBack = [readBack] { *readBack = FullReadback(*theLink); },
                    .afterLock =
                        [this, readBack] {
                            // A page refreshed from a read-back that failed part way would show
                            // a layout the processor may no longer hold, as if it were current.
                            if (*readBack == 0) {
                                ShowNoAnswerMessage(page);
                                return;
                            }
                            if (options.refreshPage) {
                                options.refreshPage();
                            }
                        }});
}

void CPresetRow::HighlightPreset(int m) {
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
