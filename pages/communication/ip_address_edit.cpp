#include "ip_address_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStringList>

CIpAddressEdit::CIpAddressEdit(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            dots[i - 1] = new QLabel(QStringLiteral("."), this);
            layout->addWidget(dots[i - 1]);
        }
        QLineEdit* field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setValidator(digits);
        field->setMinimumWidth(8);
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
        bool number = false;
        const int value = part.toInt(&number);
        valid = valid && number && part.size() <= 3 && value >= 0 && value <= 255;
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
    if (field->text().toInt() > 255) {
        field->setText(QStringLiteral("255"));
    }
    if (index < 3 && field->text().size() == 3 && field->cursorPosition() == 3) {
        MoveTo(index + 1, kSelectAll);
    }
}

bool CIpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QFrame::eventFilter(watched, event);
    }
    int index = 0;
    while (index < 4 && fields[index] != watched) {
        ++index;
    }
    if (index == 4) {
        return QFrame::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* field = fields[index];
    const bool atEnd = !field->hasSelectedText() && field->cursorPosition() == field->text().size();
    const bool atStart = !field->hasSelectedText() && field->cursorPosition() == 0;
    switch (key->key()) {
        case Qt::Key_Period:
            // Eaten in the last field too: a dot is never part of a field.
            if (index < 3) {
                MoveTo(index + 1, kSelectAll);
            }
            return true;
        case Qt::Key_Tab:
            if (index < 3 && key->modifiers() == Qt::NoModifier) {
                MoveTo(index + 1, kSelectAll);
                return true;
            }
            break;
        case Qt::Key_Backtab:
            if (index > 0) {
                MoveTo(index - 1, kSelectAll);
                return true;
            }
            break;
        case Qt::Key_Right:
            if (index < 3 && atEnd) {
                MoveTo(index + 1, kCursorAtStart);
                return true;
            }
            break;
        case Qt::Key_Left:
        case Qt::Key_Backspace:
            if (index > 0 && atStart) {
                MoveTo(index - 1, kCursorAtEnd);
                return true;
            }
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}
