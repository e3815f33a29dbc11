#pragma once

#include <QAccessibleWidget>

// The accessible side of a control that acts when pressed: a press action, bound to Space
// and Enter as the control's keys are. Press() does what a click does.
class CPressAccessible : public QAccessibleWidget {
public:
    explicit CPressAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QStringList actionNames() const override {
        QStringList names;
        if (CanPress()) {
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (CanPress()) {
                Press();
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

protected:
    virtual bool CanPress() const { return true; }
    virtual void Press() = 0;
};
