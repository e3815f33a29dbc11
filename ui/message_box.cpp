#include "message_box.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <mutex>

#include "record_language.h"
#include "ui_thread.h"

namespace {

std::mutex sinkMutex;
MessageSink sink;
QuestionSink questionSink;  // UI thread only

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
    BuildMessageBox(box, record);
    box.exec();
}

}  // namespace

int MessageBoxTitleWidth(const QString& title, const QFont& font) {
    // The window manager draws the title, usually in a bolder face than the dialog's, beside
    // its icon and its buttons (close, and often minimise and maximise), each about a line
    // high and square.
    QFont titleFont = font;
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    return metrics.horizontalAdvance(title) + 5 * (metrics.height() + 8);
}

void BuildMessageBox(QMessageBox& box, const MessageRecord& record) {
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(record.title);
    box.setText(record.text);
    // The button speaks the language of the message, not of the desktop.
    QPushButton* ok =
        box.addButton(UiText(TextKey::kOk, record.chinese ? 1 : 0), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // A short text makes the box too narrow for its title; QMessageBox sizes itself from its
    // layout, so the width goes in as a spacer across the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(MessageBoxTitleWidth(record.title, box.font()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void ShowMessage(QWidget* parent, const QString& text, bool chinese, const QString& title) {
    MessageRecord record;
    record.text = text;
    record.chinese = chinese;
    record.title =
        !title.isEmpty() ? title : UiText(TextKey::kTitleSystemInformation, chinese ? 1 : 0);
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        ShowOnUiThread(parent, record);
        return;
    }
    // A worker waits until the operator has read the box, as it would with a box of its own.
    RunOnUiThread([parent, record] { ShowOnUiThread(parent, record); });
}

bool AskToConfirm(QWidget* parent, TextKey text) {
    return AskToConfirm(parent, UiText(text));
}

bool AskToConfirm(QWidget* parent, const QString& text) {
    const int language = RecordLanguage();
    MessageRecord record;
    record.text = text;
    record.chinese = language != 0;
    record.title = UiText(TextKey::kTitleSystemInformation, language);
    if (questionSink) {
        return questionSink(record);
    }
    QMessageBox box(parent);
    BuildMessageBox(box, record);
    // Cancel is the safe answer: Escape and a closed box give it.
    QPushButton* cancel =
        box.addButton(UiText(TextKey::kCancel, language), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() != nullptr && box.clickedButton() != cancel;
}

void SetQuestionSink(QuestionSink newSink) {
    questionSink = std::move(newSink);
}

void SetMessageSink(MessageSink newSink) {
    std::lock_guard<std::mutex> lock(sinkMutex);
    sink = std::move(newSink);
}

void ShowMessage(QWidget* parent, TextKey text, TextKey title) {
    const int language = UiChinese() ? 1 : 0;
    ShowMessage(parent, UiText(text, language), language != 0, UiText(title, language));
}
