/*
 * Builds the time buttons and runs a press as one background operation. The worker stores the time
 * and sends it, and the latch moves only afterwards, in afterLock. SetCaptions fills the label,
 * which starts without text.
 */
#include "time_row.h"

#include <QLabel>
#include <utility>

#include "background_operation.h"
#include "busy_check.h"
#include "page_buttons.h"
#include "processor_link.h"
#include "record_language.h"
#include "round_button.h"

constexpr int kTimes = 3;

CTimeRow::CTimeRow(CRoundButtonStyle& style, QWidget* page, CBackgroundOperation& operations,
                   std::function<void()> sendTransition)
    : page(page), operations(operations), sendTransition(std::move(sendTransition)) {
    label = new QLabel(page);
    label->setObjectName(QStringLiteral("timeLabel"));
    // t is both the button's position and the time in seconds, so the buttons must be added in
    // this order.
    for (int t = 0; t < kTimes; ++t) {
        CRoundButton* button = CreatePageButton(style, page, QStringLiteral("%1S").arg(t));
        button->setObjectName(QStringLiteral("time%1").arg(t));
        QObject::connect(button, &CRoundButton::clicked, page, [this, t] { OnTransitionTime(t); });
        buttons.Add(button);
    }
}

void CTimeRow::OnTransitionTime(int t) {
    if (!LinkOpen(operations, page)) {
        // Latches the time the record still holds, as the press changed nothing.
        HighlightTime(theLink->transitionTime);
        return;
    }
    operations.Run({.work =
                        [this, t](OperationSteps&) {
                            // Stored first, because sendTransition reads the time from the record.
                            theLink->transitionTime = t;
                            sendTransition();
                        },
                    .afterLock = [this, t] { HighlightTime(t); }});
}

void CTimeRow::HighlightTime(int t) {
    buttons.Latch(t);
}

void CTimeRow::SetCaptions() {
    label->setText(UiText(TextKey::kSwitchTime));
}
