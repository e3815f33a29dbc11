#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "setup_diff.h"

class QDialogButtonBox;
class QTableWidget;

// What a restore would send, field by field (processor, file), with OK to send and Cancel to
// leave the processor as it is. Texts in the language theLink holds.
class CSetupDifferenceDialog : public QDialog {
    Q_OBJECT
public:
    CSetupDifferenceDialog(QWidget* parent, const std::vector<SetupDifference>& differences,
                           const QStringList& unknownFields);

    QTableWidget* table = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
