#pragma once

#include <QString>
#include <functional>

#include "ui_text.h"

class QFont;
class QMessageBox;
class QWidget;

// Every message box of the program goes through ShowMessage, so tests can observe them
// instead of blocking on a modal box.
struct MessageRecord {
    QString title;
    QString text;
    bool chinese = false;  // the language of the text; the OK button follows it
};

// One OK button, no icon. An empty title gives "系统信息" / "System information" by language.
// Safe from any thread: a worker's box is shown on the UI thread and waited for.
void ShowMessage(QWidget* parent, const QString& text, bool chinese, const QString& title = {});
// A text of the table with its title, both in the language theLink holds at the moment.
void ShowMessage(QWidget* parent, TextKey text, TextKey title = TextKey::kTitleSystemInformation);

// OK and Cancel, for an action that cannot be taken back; true for OK. The UI thread only.
// The title and the buttons follow the language of the text.
bool AskToConfirm(QWidget* parent, TextKey text);
bool AskToConfirm(QWidget* parent, const QString& text);

// The box ShowMessage shows for `record`, at least MessageBoxTitleWidth() wide.
void BuildMessageBox(QMessageBox& box, const MessageRecord& record);
// Width a box needs for its title bar to show `title` whole.
int MessageBoxTitleWidth(const QString& title, const QFont& font);

// Tests install a sink; every box then goes to it instead of the screen. nullptr restores.
using MessageSink = std::function<void(const MessageRecord&)>;
void SetMessageSink(MessageSink sink);
// Likewise for the questions of AskToConfirm; the sink gives the answer.
using QuestionSink = std::function<bool(const MessageRecord&)>;
void SetQuestionSink(QuestionSink sink);
