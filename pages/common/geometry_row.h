#pragma once

#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "ui_text.h"
#include "window_geometry.h"

class QLabel;
class QLineEdit;
class QWidget;
class CRoundButton;
class DialogUnits;
struct CRoundButtonStyle;

// Reads a field as a signed integer; text that is no number counts as 0, a number beyond
// the int range as the nearest int limit.
int ReadSignedField(const QString& text);

// One row of numeric fields with its label, its Save button and the unsaved marker beside
// the button (named "unsaved" for assistive technology). Any change of a field's text shows the
// marker, also when the page writes the field, so every routine that rewrites a row hides the
// marker as its last step.
class CGeometryRow {
public:
    CGeometryRow(CRoundButtonStyle& style, QWidget* parent, int fieldCount = 4);

    // Fields that take digits only, the starts too, as the LED total and the unit screen.
    // Otherwise sizes take digits and the starts of a four-field row a leading minus as well.
    void SetDigitsOnly();
    // A change of this field's text leaves the marker as it is and calls no edited handler.
    void SetRaisesMarker(int field, bool raises);
    // A label beside each field, `widthDu` wide, that shows a number for comparison and is
    // never edited; Place leaves room for it. Each field is described by `describedBy` (what
    // gives the number) and its number.
    void AddReferenceLabels(int widthDu, QWidget* describedBy);
    void SetReference(int field, int value);

    // Called after the marker was shown for a changed field, and when Save is clicked.
    void OnEdited(std::function<void()> handler);
    void OnSave(std::function<void()> handler);

    int FieldCount() const { return static_cast<int>(fields.size()); }
    int Value(int field) const;
    void SetValue(int field, int value);
    // Four-field rows: width, height, H start, V start.
    EnteredWindow Read() const;
    void Write(const EnteredWindow& window);

    void SetMarkerVisible(bool visible);
    bool MarkerVisible() const;
    // Label, fields and Save button; a hidden row hides its marker too.
    void SetVisible(bool visible);
    void SetLabel(const QString& text);
    // Each field is named for assistive technology by the row label and the label of its
    // column (one per field), as the operator reads them; without columns by the row label.
    void NameFieldsBy(std::span<QLabel* const> columnLabels);
    void SetSaveCaption(const QString& text);
    // For a row without a label: the Save button is told apart by the group's name. The
    // marker is heard on the Save button and on the fields while it is shown, either way.
    void DescribeSaveBy(TextKey group);

    // Lays the row out from (x, y) in dialog units: label, fields (each with its reference
    // label), marker, Save button.
    void Place(const DialogUnits& units, int x, int y, int labelWidth, int fieldWidth, int fieldGap,
               int saveWidth) const;

    QLabel* label = nullptr;
    std::vector<QLineEdit*> fields;
    std::vector<QLabel*> references;  // empty unless AddReferenceLabels
    QLabel* marker = nullptr;
    CRoundButton* saveButton = nullptr;

private:
    void OnFieldChanged(size_t field);
    void RenewMarkerDescriptions();

    std::vector<bool> raisesMarker;
    int referenceWidthDu = 0;
    std::function<void()> edited;
    std::function<void()> save;
};
