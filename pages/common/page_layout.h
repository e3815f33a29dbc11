#pragma once

#include <QRect>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ui_text.h"

class DialogUnits;
class QWidget;

// A page's layout as data: each control with its rectangle in dialog units and the text key of
// its caption (none where the page sets the text itself, or the text is the same in both
// languages).
struct ControlPlace {
    QWidget* control = nullptr;
    QRect rect{};
    std::optional<TextKey> text{};
};

class CPageLayout {
public:
    CPageLayout() = default;
    CPageLayout(std::initializer_list<ControlPlace> places) : places(places) {}

    void Add(std::initializer_list<ControlPlace> more);
    void Place(const DialogUnits& units) const;
    // Labels, buttons and group boxes take their text in the language of theLink now.
    void SetCaptions() const;

private:
    std::vector<ControlPlace> places;
};

// Sets the caption of a label, a button or a group box.
void SetControlText(QWidget* control, const QString& text);
