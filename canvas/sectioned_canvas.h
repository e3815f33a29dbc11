#pragma once

#include <cstdint>

#include "diagram_editor.h"

// The canvas every page creates: a raised panel with a dot grid every five grid steps, a white
// dotted frame of the placeholder's size and the screen-section labels "S1", "S2", ...
class CDEditor : public CDiagramEditor {
    Q_OBJECT

public:
    using CDiagramEditor::CDiagramEditor;

    void SetSections(int columns, int rows);
    void SetFrameSize(int width, int height);

    std::uint8_t sectionColumns = 1;
    std::uint8_t sectionRows = 1;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;

protected:
    void DrawBackground(QPainter& painter, const DiagramRect& paper) override;
    void DrawGrid(QPainter& painter, const DiagramRect& paper, double zoom) override;
    QByteArray LayerSignature() const override;
};
