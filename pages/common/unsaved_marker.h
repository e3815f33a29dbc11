#pragma once

#include <QPixmap>

// The 9 x 9 red disc on white that stands beside a Save button while its fields are unsaved.
QPixmap UnsavedMarkerPixmap();
