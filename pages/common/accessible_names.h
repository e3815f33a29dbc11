#pragma once

#include <initializer_list>

#include "ui_text.h"

class QWidget;

// Accessible names that follow the page's captions. A control named by its captions (the row
// and the column label of a field, a group box title) reads their texts as shown, joined by
// spaces; one named by a text key reads that text in the language of theLink. Each name is set
// at once and made anew by RenewAccessibleNames, which a page runs at the end of SetCaptions,
// after every caption is written. A drop-down list named by one label becomes that label's
// buddy, so that it is also labelled by it.
void NameByCaptions(QWidget* control, std::initializer_list<QWidget*> captions);
// The same for the description, for a button whose caption ("Save", "Set") recurs on the page.
// A caption that is a picture without text (the unsaved marker) is read by its name while it
// is shown and left out while hidden.
void DescribeByCaptions(QWidget* control, std::initializer_list<QWidget*> captions);
void NameByText(QWidget* control, TextKey text);
// A description of a text, then what the captions show.
void DescribeByText(QWidget* control, TextKey text, std::initializer_list<QWidget*> captions);
// A text with "%1", filled in with `number`.
void NameByText(QWidget* control, TextKey text, int number);

// Renews the names and descriptions of `root` and of every control inside it.
void RenewAccessibleNames(QWidget* root);
