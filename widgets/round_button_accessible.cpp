/*
 * Adapts round buttons to Qt's accessibility: each button's constructor registers the factory, Qt
 * calls it when an interface is wanted, and the adapter it returns reads role, name and state from
 * the live button at every query.
 */
#include "round_button_accessible.h"

#include "press_accessible.h"
#include "round_button.h"

namespace {

class CRoundButtonAccessible : public CPressAccessible {
public:
    explicit CRoundButtonAccessible(CRoundButton* button) : CPressAccessible(button) {}

    // The cast needs no check because the constructor accepts only a CRoundButton.
    CRoundButton* Button() const { return static_cast<CRoundButton*>(widget()); }

    QAccessible::Role role() const override {
        // Read at every query: a page may mark the button after the interface was made.
        return Button()->ShowsSelection() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the widget wins; the caption only fills in when that is empty.
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) {
            return Button()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Button()->ShowsSelection()) {
            state.checkable = true;
            state.checked = Button()->latched();
        }
        state.pressed = Button()->isDown();
        return state;
    }

protected:
    bool CanPress() const override { return Button()->isEnabled(); }
    void Press() override { Button()->click(); }
};

QAccessibleInterface* RoundButtonFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<CRoundButton*>(object)) {
        return new CRoundButtonAccessible(button);
    }
    // Null tells Qt to try its other factories, so other widgets keep their own interfaces.
    return nullptr;
}

}  // namespace

void InstallRoundButtonAccessible() {
    // The static's initialiser runs once, however many buttons are constructed.
    static const bool installed = [] {
        QAccessible::installFactory(RoundButtonFactory);
        return true;
    }();
    (void)installed;
}
