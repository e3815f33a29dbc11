#pragma once

class QWidget;

// The message boxes the mode pages share; the language is taken from theLink when shown.
void ShowBusyMessage(QWidget* page);        // "系统忙" / "Device working"
void ShowOutOfRangeMessage(QWidget* page);  // "值越界" / "Data out of range"
void ShowVgaOnlyMessage(QWidget* page);     // AUTO pressed while VGA is not the current input
