#include "advanced.h"

CAdvanced::CAdvanced(QWidget* parent) : QDialog(parent) {}
