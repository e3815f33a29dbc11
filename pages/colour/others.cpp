/*
 * Hands the parent to QDialog; the constructor adds nothing else.
 */
#include "others.h"

COthers::COthers(QWidget* parent) : QDialog(parent) {}
