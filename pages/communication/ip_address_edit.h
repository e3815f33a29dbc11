#pragma once

#include <QFrame>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;

// A four-field IPv4 address entry: each field takes 0..255, and '.', Tab and Right (at the
// end of a field) move on to the next one, as does typing a third digit. Left at the start
// of a field and Backspace in front of its first digit go back.
class CIpAddressEdit : public QFrame {
    Q_OBJECT
public:
    explicit CIpAddressEdit(QWidget* parent = nullptr);

    // Dotted text; anything that is not four numbers leaves the fields blank.
    void SetText(const QString& dotted);
    // Dotted text of the four fields; a blank field reads as 0.
    QString Text() const;
    // The address as a number, the first field most significant.
    uint32_t Address() const;

    QLineEdit* Field(int index) const { return fields[index]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FieldValue(int index) const;
    enum Placement { kSelectAll, kCursorAtStart, kCursorAtEnd };
    void MoveTo(int index, Placement placement);
    void OnFieldEdited(int index);

    QLineEdit* fields[4] = {};
    QLabel* dots[3] = {};
};
