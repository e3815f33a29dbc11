#pragma once

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QWidget>
#include <atomic>

// Holds on the operator's input, one for each operation that is talking to the processor
// (taken on the UI thread, let go on the operation's own thread when its work ends). A press
// from assistive technology that reaches its control meanwhile is dropped, as a click is:
// it would otherwise bypass the running operation's input guard.
inline std::atomic<int> accessiblePressHolds{0};

// The accessible side of a control that acts when pressed: a press action, bound to Space
// and Enter as the control's keys are. Press() does what a click does, from the event loop:
// a press that opens a page or a progress dialog must not hold the assistive technology's
// call until that window closes (Qt's push buttons queue theirs too).
class CPressAccessible : public QAccessibleWidget {
public:
    explicit CPressAccessible(QWidget* widget, QAccessible::Role role = QAccessible::Button)
        : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override {
        QStringList names;
        if (CanPress()) {
            names << PressActionName();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == PressActionName()) {
            // The widget as context: a press still queued when it goes is dropped, and the
            // interface, which lives as long as the widget, is still there when it runs. One
            // that runs while an operation holds the input is dropped too.
            QMetaObject::invokeMethod(
                widget(),
                [this] {
                    if (accessiblePressHolds == 0 && CanPress()) {
                        Press();
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == PressActionName()) {
            return PressKeys();
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

protected:
    // The action's name and keys as assistive technology knows them for the control's role.
    virtual QString PressActionName() const { return pressAction(); }
    virtual QStringList PressKeys() const {
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    }
    virtual bool CanPress() const { return true; }
    virtual void Press() = 0;
};
