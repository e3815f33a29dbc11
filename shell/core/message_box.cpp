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
    QPushButton* ok = box.addButton(record.chinese ? QStringLiteral("确定") : QStringLiteral("OK"),
                                    QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, bool chinese, const QString& title) {
    MessageRecord record;
    record.text = text;
    record.chinese = chinese;
    record.title = !title.isEmpty() ? title
                   : chinese        ? QStringLiteral("系统信息")
                                    : QStringLiteral("System information");
    QCoreApplication* app = QCoreApplication::instance();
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

QString BusyText(bool chinese) {
    return chinese ? QStringLiteral("系统忙") : QStringLiteral("Device working");
}

QString OutOfRangeText(bool chinese) {
    return chinese ? QStringLiteral("值越界") : QStringLiteral("Data out of range");
}

QString OpenCommFirstText(bool chinese) {
    return chinese ? QStringLiteral("请先打开通讯")
                   : QStringLiteral("Please open the communication");
}
