#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

#include "press_accessible.h"

namespace {

QAccessibleActionInterface* Actions(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget)->actionInterface();
}

// Assistive technology toggles a radio button or a check box as a click does, with the clicked
// signal the pages act on (Qt's own toggle only flips the check); not while an operation holds
// the operator's input, not while disabled. Name, role and state read as Qt's.
TEST(CheckButtonAccess, ToggleClicksFromTheEventLoop) {
    QWidget page;
    auto* radio = new QRadioButton(QStringLiteral("&IMG1"), &page);
    auto* box = new QCheckBox(QStringLiteral("Open"), &page);
    const struct {
        QAbstractButton* button;
        QAccessible::Role role;
        QString name;
    } cases[] = {{radio, QAccessible::RadioButton, QStringLiteral("IMG1")},
                 {box, QAccessible::CheckBox, QStringLiteral("Open")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        int clicks = 0;
        QObject::connect(c.button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.button);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_TRUE(iface->state().checkable);
        EXPECT_FALSE(iface->state().checked);
        QAccessibleActionInterface* actions = Actions(*c.button);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));

        ++accessiblePressHolds;  // an operation runs
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCoreApplication::processEvents();
        --accessiblePressHolds;
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(c.button->isChecked());

        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_FALSE(c.button->isChecked()) << "the action returns before the click runs";
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_TRUE(iface->state().checked);

        c.button->setEnabled(false);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
