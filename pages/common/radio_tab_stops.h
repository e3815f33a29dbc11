#pragma once

class QWidget;

// Tab reaches a group of radio buttons at its checked button, as in the dialogs operators
// know, not at its first: an arrow key there checks the next button at once, which on some
// pages sends a command. A group is a button group, or else the auto-exclusive radio buttons
// of one parent; while none of them is checked (or the checked one is disabled) the first
// enabled one is the stop. Run once the page's radio buttons exist; it follows every later
// check and every change of enabled state.
void TabToCheckedRadios(QWidget* page);
