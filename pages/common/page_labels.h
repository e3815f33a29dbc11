#pragma once

#include <QFrame>
#include <QLabel>

// A caption beside or above a control, left-aligned and centred vertically as the pages lay
// their texts out.
QLabel* NewLabel(QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The plain box drawn around a group of controls.
QFrame* NewFrame(QWidget* parent);
