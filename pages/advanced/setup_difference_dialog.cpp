/*
 * Builds the table an operator reviews before a restore, one row per difference with the
 * processor's value beside the file's. The constructor does all the work, copying labels and
 * values into text, so the difference list is not needed once it returns. The dialog sends nothing
 * itself: it reports accepted or rejected, and the caller starts the restore on accepted.
 */
#include "setup_difference_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "record_language.h"

namespace {

// A null value has nothing to format and is shown as not read; the check must come before
// SetupValueText is asked for the text.
QString Value(const SetupField& field, const SetupJson& value) {
    return value.is_null() ? UiText(TextKey::kSetupNotRead)
                           : QString::fromStdString(SetupValueText(field, value));
}

}  // namespace

CSetupDifferenceDialog::CSetupDifferenceDialog(QWidget* parent,
                                               const std::vector<SetupDifference>& differences,
                                               const QStringList& unknownFields)
    : QDialog(parent) {
    setObjectName(QStringLiteral("setupDifferenceDialog"));
    setWindowTitle(UiText(TextKey::kSetupDifferenceTitle));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(UiText(TextKey::kSetupDifferenceIntro).arg(differences.size()), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // Fields the file holds but the program does not know get a line of their own, left out
    // entirely when there are none.
    if (!unknownFields.isEmpty()) {
        auto* unknown =
            new QLabel(UiText(TextKey::kSetupUnknownFields) + unknownFields.join(", "), this);
        unknown->setWordWrap(true);
        layout->addWidget(unknown);
    }
    table = new QTableWidget(static_cast<int>(differences.size()), 3, this);
    table->setObjectName(QStringLiteral("differenceTable"));
    table->setHorizontalHeaderLabels({UiText(TextKey::kSetupField),
                                      UiText(TextKey::kSetupOnProcessor),
                                      UiText(TextKey::kSetupInFile)});
    table->setAccessibleName(UiText(TextKey::kSetupDifferenceTitle));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (size_t row = 0; row < differences.size(); ++row) {
        const SetupDifference& d = differences[row];
        const int r = static_cast<int>(row);
        // The table takes ownership of its items. Each difference must carry a valid field
        // pointer, as it is dereferenced for all three columns.
        table->setItem(
            r, 0, new QTableWidgetItem(QString::fromStdString(SetupFieldLabel(*d.field, d.index))));
        table->setItem(r, 1, new QTableWidgetItem(Value(*d.field, d.processor)));
        table->setItem(r, 2, new QTableWidgetItem(Value(*d.field, d.file)));
    }
    // Done after the rows are filled, because the widths are measured from the contents.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumWidth(560);
    layout->addWidget(table);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(UiText(TextKey::kOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(UiText(TextKey::kCancel));
    // Sending is the step that changes the wall: Enter alone must not take it.
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    // An explicit default also keeps the button box from making its accept button the default when
    // the dialog is shown.
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Cancel and Escape both end in reject, so exec returns Rejected and the processor stays as it
    // is.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
