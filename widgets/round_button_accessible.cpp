#include "round_button_accessible.h"

#include <QAccessibleWidget>

#include "round_button.h"

namespace {

class CRoundButtonAccessible : public QAccessibleWidget {
public:
    explicit CRoundButtonAccessible(CRoundButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    CRoundButton* Button() const { return static_cast<CRoundButton*>(widget()); }

    QAccessible::Role role() const override {
        // Read at every query: a page may mark the button after the interface was made.
        return Button()->ShowsSelection() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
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

    QStringList actionNames() const override {
        QStringList names;
        if (Button()->isEnabled()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (Button()->isEnabled()) {
                Button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) {
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* RoundButtonFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<CRoundButton*>(object)) {
        return new CRoundButtonAccessible(button);
    }
    return nullptr;
}

}  // namespace

void InstallRoundButtonAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(RoundButtonFactory);
        return true;
    }();
    (void)installed;
}
