#pragma once

#include <functional>

class QWidget;

// When the page puts back what the press disturbed: before the busy message or after it.
enum class RestoreOrder { kAfterMessage, kBeforeMessage };

// The busy check that opens every probing action of a mode page: ReadyProbe, and when the
// processor is busy the busy message and `restore` (highlights, radio checks), then false.
// When the probe found the link lost, "请先打开通讯" / "Please open the communication" instead.
bool ProcessorReady(QWidget* page, const std::function<void()>& restore = {},
                    RestoreOrder order = RestoreOrder::kAfterMessage);

// The lost-link message when the link is lost, else the busy message: what a read that got
// no answer means.
void ShowNoAnswerMessage(QWidget* page);

// The check that opens every device action without a probe: while the link is lost,
// "请先打开通讯" / "Please open the communication" and false, before anything is sent or
// stored, so that nothing is shown as made that never reached the processor.
bool LinkOpen(QWidget* page);
