#pragma once

#include <QDialog>

// The control page of App. Mode 1, the switcher.
class CSizeSet : public QDialog {
    Q_OBJECT

public:
    explicit CSizeSet(QWidget* parent = nullptr);
    ~CSizeSet() override;
};
