#pragma once

#include <QDialog>

// The Colour and brightness page: picture values and image borders.
class COthers : public QDialog {
    Q_OBJECT
public:
    explicit COthers(QWidget* parent);
};
