#pragma once

#include <QIcon>
#include <QPixmap>

// The main window's pictures (150 x 150) and the program icon, drawn for this program.
enum class Picture { kCommunication, kControl, kColour, kAdvanced };

QPixmap PicturePixmap(Picture picture);
QIcon ProgramIcon();
