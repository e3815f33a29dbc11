/*
 * Builds a row of number fields and keeps its marker, handlers and accessible texts in step with
 * them. A text change, typed or written by SetValue, goes through OnFieldChanged, which shows the
 * marker and calls the edited handler unless the field is exempt. Accessible texts are copies, so
 * a routine that changes the label, a reference or the marker renews them. Place arranges the
 * widgets that exist, so reference labels have to be added before it.
 */
#include "geometry_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <limits>

#include "accessible_names.h"
#include "dialog_units.h"
#include "page_buttons.h"
#include "round_button.h"
#include "unsaved_marker.h"

namespace {

constexpr int kRowHeightDu = 12;

}  // namespace

// Surrounding spaces are ignored. Empty text or a lone "-", which the validators let through,
// gives 0, while "99999999999" gives the largest int.
int ReadSignedField(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (ok) {
        return value;
    }
    // A number too long for an int must fail every range check, not read as an accepted 0.
    static const QRegularExpression kNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kNumber.match(trimmed).hasMatch()) {
        return 0;
    }
    return trimmed.startsWith(u'-') ? std::numeric_limits<int>::min()
                                    : std::numeric_limits<int>::max();
}

CGeometryRow::CGeometryRow(CRoundButtonStyle& style, QWidget* parent, int fieldCount) {
    label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < fieldCount; ++i) {
        auto* field = new QLineEdit(parent);
        // Taken before the push, so the first field gets 0. The connection keeps it together with
        // this, so the row must stay at its address while its fields live.
        const size_t index = fields.size();
        QObject::connect(field, &QLineEdit::textChanged, field,
                         [this, index] { OnFieldChanged(index); });
        NameByCaptions(field, {label});
        fields.push_back(field);
    }
    // Must be filled before a field gets text, since OnFieldChanged looks up its flag here.
    raisesMarker.assign(fields.size(), true);
    // A window's sizes take digits only; its starts a leading minus too, since an entered
    // start down to minus the offset is a stored start of 0. Text a field cannot hold never
    // reaches a Save to be read as 0.
    static const QRegularExpression kDigits(QStringLiteral("[0-9]*"));
    static const QRegularExpression kSignedDigits(QStringLiteral("-?[0-9]*"));
    for (size_t i = 0; i < fields.size(); ++i) {
        // In a four-field row, fields 2 and 3 are the starts; with other counts no field takes a
        // minus.
        const bool start = fieldCount == 4 && i >= 2;
        fields[i]->setValidator(
            new QRegularExpressionValidator(start ? kSignedDigits : kDigits, fields[i]));
    }
    marker = new QLabel(parent);
    marker->setPixmap(UnsavedMarkerPixmap());
    marker->setFixedSize(9, 9);
    marker->hide();
    NameByText(marker, TextKey::kUnsaved);
    // The marker is heard on the fields and the Save button it stands for.
    for (QLineEdit* field : fields) {
        DescribeByCaptions(field, {marker});
    }
    saveButton = CreatePageButton(style, parent, QString());
    DescribeByCaptions(saveButton, {label, marker});
    QObject::connect(saveButton, &CRoundButton::clicked, saveButton, [this] {
        if (save) {
            save();
        }
    });
}

void CGeometryRow::OnFieldChanged(size_t field) {
    if (!raisesMarker[field]) {
        return;
    }
    // Shown before the handler runs, so a handler that hides the marker has the last word.
    SetMarkerVisible(true);
    if (edited) {
        edited();
    }
}

void CGeometryRow::SetDigitsOnly() {
    for (QLineEdit* field : fields) {
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    }
}

void CGeometryRow::SetRaisesMarker(int field, bool raises) {
    raisesMarker[static_cast<size_t>(field)] = raises;
}

void CGeometryRow::AddReferenceLabels(int widthDu, QWidget* describedBy) {
    referenceWidthDu = widthDu;
    QWidget* parent = label->parentWidget();
    // Begins after the labels already there, so a second call adds none and only changes the
    // width.
    for (size_t i = references.size(); i < fields.size(); ++i) {
        auto* reference = new QLabel(parent);
        reference->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        references.push_back(reference);
        // The field tells what its number is compared with: "Auto Calculation 1920".
        DescribeByCaptions(fields[i], {describedBy, reference, marker});
    }
}

// Valid only after AddReferenceLabels has made the label.
void CGeometryRow::SetReference(int field, int value) {
    references[static_cast<size_t>(field)]->setText(QString::number(value));
    RenewAccessibleNames(fields[static_cast<size_t>(field)]);
}

void CGeometryRow::DescribeSaveBy(TextKey group) {
    DescribeByText(saveButton, group, {marker});
}

void CGeometryRow::RenewMarkerDescriptions() {
    for (QLineEdit* field : fields) {
        RenewAccessibleNames(field);
    }
    RenewAccessibleNames(saveButton);
}

void CGeometryRow::OnEdited(std::function<void()> handler) {
    edited = std::move(handler);
}

void CGeometryRow::OnSave(std::function<void()> handler) {
    save = std::move(handler);
}

int CGeometryRow::Value(int field) const {
    return ReadSignedField(fields[static_cast<size_t>(field)]->text());
}

// Writing the number already shown changes no text and so leaves the marker alone; "007" rewritten
// as 7 can raise it.
void CGeometryRow::SetValue(int field, int value) {
    fields[static_cast<size_t>(field)]->setText(QString::number(value));
}

// Needs four fields, as Value does not check its index.
EnteredWindow CGeometryRow::Read() const {
    return {Value(0), Value(1), Value(2), Value(3)};
}

void CGeometryRow::Write(const EnteredWindow& window) {
    SetValue(0, window.width);
    SetValue(1, window.height);
    SetValue(2, window.hStart);
    SetValue(3, window.vStart);
}

void CGeometryRow::SetMarkerVisible(bool visible) {
    // True only when the state differs. isHidden tells what was asked of the marker itself, while
    // isVisible would also be false on a page not yet shown.
    if (marker->isHidden() == visible) {
        marker->setVisible(visible);
        RenewMarkerDescriptions();
    }
}

bool CGeometryRow::MarkerVisible() const {
    return !marker->isHidden();
}

void CGeometryRow::SetVisible(bool visible) {
    label->setVisible(visible);
    for (QLineEdit* field : fields) {
        field->setVisible(visible);
    }
    for (QLabel* reference : references) {
        reference->setVisible(visible);
    }
    saveButton->setVisible(visible);
    // Showing the row again does not bring the marker back.
    if (!visible) {
        SetMarkerVisible(false);
    }
}

void CGeometryRow::SetLabel(const QString& text) {
    label->setText(text);
    for (QLineEdit* field : fields) {
        RenewAccessibleNames(field);
    }
    RenewAccessibleNames(saveButton);
}

// A field without a column label keeps the name it had.
void CGeometryRow::NameFieldsBy(std::span<QLabel* const> columnLabels) {
    for (size_t i = 0; i < fields.size() && i < columnLabels.size(); ++i) {
        NameByCaptions(fields[i], {label, columnLabels[i]});
    }
}

void CGeometryRow::SetSaveCaption(const QString& text) {
    saveButton->setText(text);
}

// With x 10, labelWidth 40, fieldWidth 30 and fieldGap 5, four fields without references start at
// 50, 85, 120 and 155, and the button at 194. References 20 wide make the step 30 + 1 + 20 + 5 =
// 56.
void CGeometryRow::Place(const DialogUnits& units, int x, int y, int labelWidth, int fieldWidth,
                         int fieldGap, int saveWidth) const {
    // The 3 units taken off keep the right-aligned text clear of the first field.
    units.Place(label, x, y, labelWidth - 3, kRowHeightDu);
    int left = x + labelWidth;
    for (size_t i = 0; i < fields.size(); ++i) {
        units.Place(fields[i], left, y, fieldWidth, kRowHeightDu);
        left += fieldWidth;
        if (i < references.size()) {
            units.Place(references[i], left + 1, y, referenceWidthDu, kRowHeightDu);
            left += 1 + referenceWidthDu;
        }
        left += fieldGap;
    }
    // A unit taller than the fields above and below: on the fields' height a round button's
    // face leaves too little room for a Chinese caption.
    const QRect save = units.ToPixels(left + 4, y - 1, saveWidth, kRowHeightDu + 2);
    saveButton->setGeometry(save);
    // Just left of the Save button, centred on its height.
    marker->move(save.left() - 9 - 2, save.top() + (save.height() - 9) / 2);
}
