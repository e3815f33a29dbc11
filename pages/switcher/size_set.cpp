#include "size_set.h"

CSizeSet::CSizeSet(QWidget* parent) : QDialog(parent) {}

CSizeSet::~CSizeSet() = default;
