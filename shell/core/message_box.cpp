/*
 * Shows a message either in a modal box or through an installed sink that takes its place. Calls
 * from any thread end up on the application's thread and return once the message has been dealt
 * with.
 */
#include "message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <mutex>

namespace {

std::mutex sinkMutex;
MessageSink sink;

void ShowOnUiThread(QWidget* parent, const MessageRecord& record) {
    MessageSink current;
    {
        // The sink is copied under the lock and called after it is released, so a sink may itself
        // call SetMessageSink() without deadlock.
        std::lock_guard<std::mutex> lock(sinkMutex);
        current = sink;
    }
    if (current) {
        current(record);
        return;
    }
    QMessageBox box(parent);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(record.title);
    box.setText(record.text);
    // The button speaks the language of the message, not of the desktop.
    QPushButton* ok =
        box.addButton(UiText(TextKey::kOk, record.chinese ? 1 : 0), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Escape and closing the window count as OK.
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, bool chinese, const QString& title) {
    MessageRecord record;
    record.text = text;
    record.chinese = chinese;
    record.title =
        !title.isEmpty() ? title : UiText(TextKey::kTitleSystemInformation, chinese ? 1 : 0);
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to one's own thread would deadlock, so the UI thread shows the box
    // directly. So does a caller with no application object.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        ShowOnUiThread(parent, record);
        return;
    }
    // A worker waits until the operator has read the box, as it would with a box of its own.
    QMetaObject::invokeMethod(
        app, [parent, record] { ShowOnUiThread(parent, record); }, Qt::BlockingQueuedConnection);
}

void SetMessageSink(MessageSink newSink) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    sink = std::move(newSink);
}

void ShowMessage(QWidget* parent, TextKey text, TextKey title) {
    const int language = UiChinese() ? 1 : 0;
    ShowMessage(parent, UiText(text, language), language != 0, UiText(title, language));
}
