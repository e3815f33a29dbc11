/*
 * Creates aligned labels and box frames, which Qt deletes together with the parent given.
 */
#include "page_labels.h"

QLabel* NewLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setAlignment(alignment);
    return label;
}

QFrame* NewFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    return frame;
}
