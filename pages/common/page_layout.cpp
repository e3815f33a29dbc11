/*
 * Applies a table of controls, rectangles and text keys. Place and SetCaptions are independent
 * passes over it, and either can run again, for instance SetCaptions after a language change. The
 * table holds plain pointers, so each control must still exist whenever a pass runs.
 */
#include "page_layout.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "dialog_units.h"
#include "record_language.h"

void CPageLayout::Add(std::initializer_list<ControlPlace> more) {
    places.insert(places.end(), more.begin(), more.end());
}

void CPageLayout::Place(const DialogUnits& units) const {
    for (const ControlPlace& place : places) {
        units.Place(place.control, place.rect);
    }
}

void CPageLayout::SetCaptions() const {
    for (const ControlPlace& place : places) {
        if (place.text) {
            SetControlText(place.control, UiText(*place.text));
        }
    }
}

// A control of some other kind is left unchanged, without any notice.
void SetControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    }
}
