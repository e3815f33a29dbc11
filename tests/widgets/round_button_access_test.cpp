/*
 * Reads round buttons through Qt's accessibility interface, as a screen reader would, then presses
 * them by action and by key and counts the clicked signals. SetShowsSelection decides whether the
 * latch is exposed as a check box's state; the latch is separate from Qt's own checked flag. The
 * press action only queues its click, so the event loop must run before the clicks are counted.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include "round_button.h"

namespace {

QAccessibleInterface* Accessible(CRoundButton& button) {
    return QAccessible::queryAccessibleInterface(&button);
}

// A button whose latch marks a selection reads as checked exactly while latched; one latched
// for its look alone stays a plain push button.
TEST(RoundButtonAccess, LatchedSelectionReadsAsCheckedPlainButtonsDoNot) {
    CRoundButtonStyle style;
    CRoundButton input(&style, QStringLiteral("HDMI"));
    CRoundButton save(&style, QStringLiteral("Save"));
    input.SetShowsSelection(true);
    save.SetLatched(true);

    // Fetched once, before the latch changes: the same interface must report the current latch at
    // each query.
    QAccessibleInterface* inputIface = Accessible(input);
    QAccessibleInterface* saveIface = Accessible(save);
    EXPECT_EQ(inputIface->role(), QAccessible::CheckBox);
    EXPECT_EQ(inputIface->text(QAccessible::Name), QStringLiteral("HDMI"));
    EXPECT_TRUE(inputIface->state().checkable);
    EXPECT_FALSE(inputIface->state().checked);
    input.SetLatched(true);
    EXPECT_TRUE(inputIface->state().checked);
    input.SetLatched(false);
    EXPECT_FALSE(inputIface->state().checked);

    EXPECT_EQ(saveIface->role(), QAccessible::Button);
    EXPECT_FALSE(saveIface->state().checkable);
    EXPECT_FALSE(saveIface->state().checked);
}

// The press action and Enter click the button; neither toggles it or its latch.
TEST(RoundButtonAccess, PressActionAndEnterClickWithoutToggling) {
    CRoundButtonStyle style;
    CRoundButton button(&style, QStringLiteral("VGA"));
    button.SetShowsSelection(true);
    button.SetLatched(true);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });

    QAccessibleActionInterface* actions = Accessible(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Although it reads as a check box, the button offers no toggle, since a click need not change
    // the latch.
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0) << "the action returns before the click runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    // sendEvent delivers at once, so the two keys take the count from 1 to 3 without running the
    // event loop.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&button, &press);
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(button.isCheckable());
    EXPECT_FALSE(button.isChecked());
    EXPECT_TRUE(button.latched());

    button.setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 3);

    // A press still queued when its button goes is dropped.
    auto* gone = new CRoundButton(&style, QStringLiteral("V1"));
    QObject::connect(gone, &QAbstractButton::clicked, [&] { ++clicks; });
    // Only queued here; the button is deleted before the loop runs, so the count has to stay at 3.
    Accessible(*gone)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    delete gone;
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 3);
}

}  // namespace
