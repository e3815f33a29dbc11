#pragma once

#include <functional>

class QObject;

// Hand-offs from a worker thread to the UI thread. The work travels through a queue of our
// own behind a std::mutex; only a wake-up that carries nothing goes through Qt's event queue.
// ThreadSanitizer sees nothing inside Qt's libraries, which are not instrumented: through a
// queued call of Qt's, every hand-off would look like a race, and a real one would hide among
// them.

// Any thread. Runs `work` later on the UI thread, in the order of posting; dropped when
// `context` (an object of the UI thread, or nullptr for none) is gone by then.
void PostToUiThread(QObject* context, std::function<void()> work);

// Any thread. Runs `work` on the UI thread and returns once it has run. The UI thread must
// keep its event loop running meanwhile (a modal dialog or CWorker::Wait does).
void RunOnUiThread(std::function<void()> work);

// UI thread. Runs the work posted so far now, before anything else the event loop would do.
void RunPostedUiWork();
