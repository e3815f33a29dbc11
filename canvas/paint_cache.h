#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <string>
#include <vector>

// What the canvas painted last, so that a paint redraws only what changed: the layer beneath
// the entities (outside fill, background, grid, frame) and what each item on top of it drew.
// Items are compared by what they drew, not by what they claim to have changed, so that no
// field a page writes directly can leave a stale tile on the screen.
class CPaintCache {
public:
    struct Item {
        const void* owner = nullptr;
        std::string drawing;  // the painter commands it recorded
        QRect bounds;         // paper pixels it may cover, generously
        QRect opaque;         // paper pixels it covers completely; may be empty
        bool operator==(const Item& other) const {
            return owner == other.owner && bounds == other.bounds && drawing == other.drawing;
        }
    };

    // True when the layer for this signature and size is at hand; otherwise the caller draws
    // a new one into Layer() and repaints everything.
    bool HasLayer(const QByteArray& signature, const QSize& size);
    QImage& Layer() { return layer; }

    // Stores this paint's items and returns the paper pixels that differ from the last paint:
    // the old and new bounds of every item that changed, moved in the order or came or went.
    QRegion Update(std::vector<Item> items);
    const std::vector<Item>& Items() const { return items; }

private:
    QByteArray layerSignature;
    QImage layer;
    std::vector<Item> items;
};
