#pragma once

#include <functional>

class CBackgroundOperation;
class OperationSteps;
class QWidget;

// When the page puts back what the press disturbed: before the busy message or after it.
enum class RestoreOrder { kAfterMessage, kBeforeMessage };

// Worker thread, from an operation's work step: the busy check that opens every probing action
// of a mode page. ReadyProbe; when the processor is busy the operation refuses, and on the UI
// thread the page shows the busy message and runs `restore` (highlights, radio checks). When
// the probe found the link lost, "请先打开通讯" / "Please open the communication" instead.
bool ProcessorReady(OperationSteps& steps, QWidget* page, std::function<void()> restore = {},
                    RestoreOrder order = RestoreOrder::kAfterMessage);

// The lost-link message when the link is lost, else the busy message: what a read that got
// no answer means.
void ShowNoAnswerMessage(QWidget* page);

// The check that opens every device action without a probe: while the link is lost,
// "请先打开通讯" / "Please open the communication" and false, before anything is sent or
// stored, so that nothing is shown as made that never reached the processor. It reads the
// record once the page's worker is done with it (one that an Escape-closed dialog left
// running ends first), so that the handler after it may read the record too.
bool LinkOpen(CBackgroundOperation& operations, QWidget* page);
