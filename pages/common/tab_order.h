#pragma once

class QWidget;

// Tab goes through a page laid out by hand as it reads: row by row from the top, left to right
// within a row, and into the canvas last, whatever order the controls were made in. Run once
// the controls are placed; the page's own controls only, not those inside them. A group of
// radio buttons is one stop, at its checked button (TabToCheckedRadios).
void OrderTabStopsByPlace(QWidget* page);
