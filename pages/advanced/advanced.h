#pragma once

#include <QDialog>

// The Advanced page: output resolution, App. Mode, device reset, output 4 and language.
class CAdvanced : public QDialog {
    Q_OBJECT
public:
    explicit CAdvanced(QWidget* parent);
};
