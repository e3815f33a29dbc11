/*
 * Supplies the accessible interface of radio buttons and check boxes. The factory picks the role
 * by the object's type and returns null for anything else. Name and state are read from the button
 * at each call; a toggle action goes through the base class, which queues it and calls Press only
 * if CanPress holds by then.
 */
#include "check_button_accessible.h"

#include <QCheckBox>
#include <QRadioButton>

#include "press_accessible.h"

namespace {

class CCheckButtonAccessible : public CPressAccessible {
public:
    CCheckButtonAccessible(QAbstractButton* button, QAccessible::Role role)
        : CPressAccessible(button, role) {}

    // The cast holds because the constructor takes nothing but a QAbstractButton.
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) {
            // The caption without its mnemonic marks; "&&" stands for one "&".
            QString caption = Button()->text();
            // Doubled marks are parked as \x01 while single ones are removed: "A && &B" becomes "A
            // \x01 &B", then "A \x01 B", then "A & B".
            caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            caption.remove(QLatin1Char('&'));
            caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
            return caption;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        const auto* box = qobject_cast<const QCheckBox*>(Button());
        // For a radio button the cast gives null, so the mixed state stays false.
        state.checkStateMixed = box != nullptr && box->checkState() == Qt::PartiallyChecked;
        state.pressed = Button()->isDown();
        return state;
    }

protected:
    QString PressActionName() const override { return toggleAction(); }
    QStringList PressKeys() const override { return {QStringLiteral("Space")}; }
    bool CanPress() const override { return Button()->isEnabled(); }
    void Press() override { Button()->click(); }
};

QAccessibleInterface* CheckButtonFactory(const QString&, QObject* object) {
    if (auto* radio = qobject_cast<QRadioButton*>(object)) {
        return new CCheckButtonAccessible(radio, QAccessible::RadioButton);
    }
    if (auto* box = qobject_cast<QCheckBox*>(object)) {
        return new CCheckButtonAccessible(box, QAccessible::CheckBox);
    }
    return nullptr;
}

}  // namespace

void InstallCheckButtonAccessible() {
    // A static's initialiser runs once, so further calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(CheckButtonFactory);
        return true;
    }();
    (void)installed;
}
