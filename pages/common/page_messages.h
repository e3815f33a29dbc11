#pragma once

class QWidget;

// The message boxes the pages share; the language is taken from theLink when shown.
void ShowBusyMessage(QWidget* page);        // "系统忙" / "Device working"
void ShowOutOfRangeMessage(QWidget* page);  // "值越界" / "Data out of range"
void ShowVgaOnlyMessage(QWidget* page);     // AUTO pressed while VGA is not the current input
// The Colour page's own words for a value out of range: "越界" / "Out of range".
void ShowPictureValueOutOfRangeMessage(QWidget* page);
