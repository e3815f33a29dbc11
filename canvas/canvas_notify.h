#pragma once

#include <QMetaType>
#include <vector>

class CDiagramEntity;

// What the canvas tells its page after an action. The canvas posts it (it reaches the page's
// slot from the event loop, after the canvas has repainted), so the tiles in the list already
// carry device values refreshed from their new rectangles.
using CanvasNotifyList = std::vector<CDiagramEntity*>;

enum CanvasNotifyCode {
    kNotifyClickSelect = 0,   // left click selected one tile
    kNotifyMoveEnded = 8,     // a mouse move of tiles ended: every selected entity
    kNotifyResizeEnded = 9,   // a mouse resize ended: every selected entity
    kNotifyKeyDown = 11,      // arrow Down moved the selection
    kNotifyKeyUp = 12,        // arrow Up
    kNotifyKeyLeft = 13,      // arrow Left
    kNotifyKeyRight = 14,     // arrow Right
    kNotifyDoubleClick = 15,  // double click with exactly one entity selected
};

Q_DECLARE_METATYPE(CanvasNotifyList)
