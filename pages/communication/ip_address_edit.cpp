#include "ip_address_edit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QValidator>
#include <algorithm>

namespace {

constexpr int kFieldDigits = 3;
constexpr int kFieldMax = 255;

bool IsSeparator(QChar c) {
    // An input method in Chinese punctuation mode gives '。' or '．' for the '.' key.
    return c == QLatin1Char('.') || c == QChar(0x3002) || c == QChar(0xFF0E);
}

bool IsDigits(const QString& text, int maxDigits) {
    if (text.size() > maxDigits) {
        return false;
    }
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// Digits only; text with separators in it (a paste, a drop, an input method's '。') is handed
// to the entry, which spreads it over the fields once this field has refused it.
class FieldValidator : public QValidator {
public:
    FieldValidator(CIpAddressEdit* edit, int index) : QValidator(edit), edit(edit), index(index) {}

    State validate(QString& input, int&) const override {
        // Full-width digits from an input method are the digits they show.
        for (QChar& c : input) {
            if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) {
                c = QChar(u'0' + (c.unicode() - 0xFF10));
            }
        }
        if (IsDigits(input, kFieldDigits)) {
            return Acceptable;
        }
        if (std::any_of(input.cbegin(), input.cend(), IsSeparator)) {
            QMetaObject::invokeMethod(
                edit,
                [edit = edit, index = index, text = input] { edit->TakeDottedText(index, text); },
                Qt::QueuedConnection);
        }
        return Invalid;
    }

private:
    CIpAddressEdit* edit;
    int index;
};

QString FieldText(int value) {
    return QString::number(std::min(value, kFieldMax));
}

}  // namespace

CIpAddressEdit::CIpAddressEdit(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            dots[i - 1] = new QLabel(QStringLiteral("."), this);
            layout->addWidget(dots[i - 1]);
        }
        QLineEdit* field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setValidator(new FieldValidator(this, i));
        field->setMinimumWidth(8);
        // One Tab stop for the whole entry; the fields behind the first are reached by typing,
        // arrows and clicks.
        field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
        layout->addWidget(field, 1);
        fields[i] = field;
    }
    setFocusProxy(fields[0]);
}

void CIpAddressEdit::SetText(const QString& dotted) {
    const QStringList parts = dotted.trimmed().split(QLatin1Char('.'));
    bool valid = parts.size() == 4;
    for (const QString& part : parts) {
        valid =
            valid && !part.isEmpty() && IsDigits(part, kFieldDigits) && part.toInt() <= kFieldMax;
    }
    for (int i = 0; i < 4; ++i) {
        fields[i]->setText(valid ? QString::number(parts[i].toInt()) : QString());
    }
}

QString CIpAddressEdit::Text() const {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(FieldValue(0))
        .arg(FieldValue(1))
        .arg(FieldValue(2))
        .arg(FieldValue(3));
}

uint32_t CIpAddressEdit::Address() const {
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i) {
        address = (address << 8) | static_cast<uint32_t>(FieldValue(i));
    }
    return address;
}

int CIpAddressEdit::FieldValue(int index) const {
    return fields[index]->text().toInt();
}

int CIpAddressEdit::IndexOf(const QObject* watched) const {
    for (int i = 0; i < 4; ++i) {
        if (fields[i] == watched) {
            return i;
        }
    }
    return -1;
}

void CIpAddressEdit::MoveTo(int index, Placement placement) {
    QLineEdit* field = fields[index];
    field->setFocus(Qt::OtherFocusReason);
    if (placement == kSelectAll) {
        field->selectAll();
    } else {
        field->setCursorPosition(placement == kCursorAtStart ? 0 : field->text().size());
    }
}

void CIpAddressEdit::OnFieldEdited(int index) {
    QLineEdit* field = fields[index];
    if (field->text().toInt() > kFieldMax) {
        field->setText(FieldText(kFieldMax));
    }
    movedOnTo = -1;
    if (index < 3 && field->text().size() == kFieldDigits &&
        field->cursorPosition() == kFieldDigits) {
        MoveTo(index + 1, kSelectAll);
        movedOnTo = index + 1;
    }
}

void CIpAddressEdit::OnSeparator(int index, bool justMovedHere) {
    // After a third digit the separator has been passed already; an empty field has nothing
    // to separate.
    if (!justMovedHere && index < 3 && !fields[index]->text().isEmpty()) {
        MoveTo(index + 1, kSelectAll);
    }
}

void CIpAddressEdit::TakeDottedText(int index, const QString& text) {
    QString dotted = text.trimmed();
    for (QChar& c : dotted) {
        if (IsSeparator(c)) {
            c = QLatin1Char('.');
        }
    }
    const QStringList parts = dotted.split(QLatin1Char('.'));
    for (const QString& part : parts) {
        if (!IsDigits(part, kFieldDigits)) {
            return;
        }
    }
    const bool justMovedHere = movedOnTo == index;
    movedOnTo = -1;
    if (parts.size() == 2 && parts[0].isEmpty() && parts[1].isEmpty()) {
        OnSeparator(index, justMovedHere);  // a lone separator from an input method
        return;
    }
    // A whole address fills all four fields wherever it was put; a part of one fills the
    // fields from this one on, and an empty part passes a field by.
    const bool whole =
        parts.size() == 4 &&
        std::none_of(parts.cbegin(), parts.cend(), [](const QString& p) { return p.isEmpty(); });
    const int first = whole ? 0 : index;
    if (first + parts.size() > 4) {
        return;
    }
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty()) {
            fields[first + i]->setText(FieldText(parts[i].toInt()));
        }
    }
    const int last = first + static_cast<int>(parts.size()) - 1;
    MoveTo(last, parts.back().isEmpty() ? kSelectAll : kCursorAtEnd);
}

bool CIpAddressEdit::OnKeyPress(int index, const QKeyEvent& key) {
    const bool justMovedHere = movedOnTo == index;
    movedOnTo = -1;
    QLineEdit* field = fields[index];
    const bool atEnd = !field->hasSelectedText() && field->cursorPosition() == field->text().size();
    const bool atStart = !field->hasSelectedText() && field->cursorPosition() == 0;
    switch (key.key()) {
        case Qt::Key_Period:
            // Eaten in the last field too: a dot is never part of a field.
            OnSeparator(index, justMovedHere);
            return true;
        case Qt::Key_Backtab:
            if (index > 0) {
                // Leaves the entry the way the first field does.
                fields[0]->setFocus(Qt::BacktabFocusReason);
                QKeyEvent again(key.type(), key.key(), key.modifiers(), key.text());
                QCoreApplication::sendEvent(fields[0], &again);
                return true;
            }
            return false;
        case Qt::Key_Right:
            if (index < 3 && atEnd) {
                MoveTo(index + 1, kCursorAtStart);
                return true;
            }
            return false;
        case Qt::Key_Left:
            if (index > 0 && atStart) {
                MoveTo(index - 1, kCursorAtEnd);
                return true;
            }
            return false;
        case Qt::Key_Backspace:
            if (index > 0 && atStart) {
                // The dot goes, and with it the digit before it, as in a line of text.
                MoveTo(index - 1, kCursorAtEnd);
                fields[index - 1]->backspace();
                return true;
            }
            return false;
        default:
            break;
    }
    if (index < 3 && atEnd && field->text().size() == kFieldDigits && key.text().size() == 1 &&
        IsDigits(key.text(), 1) &&
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
        // A digit after a full field starts the next one.
        MoveTo(index + 1, kSelectAll);
        QKeyEvent again(key.type(), key.key(), key.modifiers(), key.text());
        QCoreApplication::sendEvent(fields[index + 1], &again);
        return true;
    }
    return false;
}

bool CIpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    if (index >= 0) {
        if (event->type() == QEvent::KeyPress &&
            OnKeyPress(index, *static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            movedOnTo = -1;
        }
    }
    return QFrame::eventFilter(watched, event);
}
