#pragma once

#include <QFrame>
#include <QString>
#include <cstdint>

class QKeyEvent;
class QLabel;
class QLineEdit;

// A four-field IPv4 address entry that behaves like the usual ones: each field takes 0..255;
// a third digit moves on to the next field, and a '.' typed straight after that move is taken
// as the separator already passed, so "192.168.0.100" typed key by key lands as typed. '.' in
// a field with digits and Right at the end of a field move on; Left at the start of a field
// goes back, and Backspace there goes back and erases the digit before the dot. The entry is
// one stop for Tab and Shift+Tab. A dotted address pasted or dropped into a field fills the
// fields.
class CIpAddressEdit : public QFrame {
    Q_OBJECT
public:
    explicit CIpAddressEdit(QWidget* parent = nullptr);

    // Dotted text, zero-padded fields allowed; anything that is not four numbers leaves the
    // fields blank.
    void SetText(const QString& dotted);
    // Dotted text of the four fields; a blank field reads as 0.
    QString Text() const;
    // The address as a number, the first field most significant.
    uint32_t Address() const;

    QLineEdit* Field(int index) const { return fields[index]; }

    // A field's validator hands over text with separators that reached the field (a paste,
    // a drop, a full-width '。' from an input method); the fields take it once the field's own
    // edit has been refused.
    void TakeDottedText(int index, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FieldValue(int index) const;
    int IndexOf(const QObject* watched) const;
    enum Placement { kSelectAll, kCursorAtStart, kCursorAtEnd };
    void MoveTo(int index, Placement placement);
    void OnFieldEdited(int index);
    void OnSeparator(int index, bool justMovedHere);
    bool OnKeyPress(int index, const QKeyEvent& key);

    QLineEdit* fields[4] = {};
    QLabel* dots[3] = {};
    // The field that a third digit has just moved to, until the next key; -1 when none.
    int movedOnTo = -1;
};
