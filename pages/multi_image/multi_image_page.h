#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "background_operation.h"
#include "canvas_notify.h"
#include "common/geometry_row.h"
#include "common/highlight_group.h"
#include "common/page_canvas.h"
#include "common/page_layout.h"
#include "common/preset_row.h"
#include "common/time_row.h"
#include "round_button.h"

class CDiagramButton;
class CDiagramEntity;
class QFrame;
class QLabel;

// The control page of App. Modes 5 and 6, four or three images as windows on one output:
// each image's input with the pairing rule, the memories, the switch time, the image on top
// and the layer order, the window table, and one tile per image that the operator drags,
// resizes and nudges on the canvas.
class COverlap : public QDialog {
    Q_OBJECT

public:
    explicit COverlap(QWidget* parent = nullptr);
    ~COverlap() override;

    static constexpr int kImages = 4;
    // Image 4 of App. Mode 6 lies this far right of the canvas, out of sight.
    static constexpr int kParkGap = 10;

    void OnImageSource(int image, int code);
    void OnImageButton(int n);
    void OnSaveImageWindow(int k);
    // The canvas notifications: moves and nudges take every tile listed, a resize the first.
    void OnTilesMoved(const CanvasNotifyList& tiles);
    void OnTileResized(const CanvasNotifyList& tiles);

    void RefreshPage();
    void SetCaptions();
    void HighlightSource(int image);
    void HighlightImage(int n);
    void ApplyAllSourceLocks();
    void ApplyLayerOrder();
    void ShowLayerText();
    void PlaceImageTile(int k);
    void PlaceAllTiles();
    void TakeTileGeometry(CDiagramEntity* tile);
    // Whether the tiles' windows may be taken; else their tiles are put back, and the
    // operator told.
    bool TileEditAllowed(const CanvasNotifyList& tiles);
    // Whether the edit reached the page inside a running operation's wait; its tiles are then
    // put back once that operation is done.
    bool TileEditWhileBusy(const CanvasNotifyList& tiles);
    // The tiles go back to the windows the record holds.
    void PutTilesBack(const CanvasNotifyList& tiles);
    void SendRaise();

    // For tests: what the page composes.
    CDiagramButton* TileForTest(int k) const { return Tile(k); }
    CPageCanvas& CanvasForTest() { return canvas; }
    CGeometryRow& WindowRowForTest(int k) { return WindowRow(k); }
    CBackgroundOperation& OperationsForTest() { return operations; }

private:
    CDiagramButton* Tile(int k) const { return tiles[static_cast<size_t>(k)]; }
    CGeometryRow& WindowRow(int k) { return *windowRows[static_cast<size_t>(k)]; }
    void OnInitDialog();
    void CreateControls();
    void NameControls();
    void LayOutControls();
    void ConnectHandlers();
    void CreateTiles();
    void ApplyFonts();
    bool ThreeImages() const;
    void HideImageFourControls();

    CRoundButtonStyle style;

    QLabel* title = nullptr;
    QLabel* imageRowLabel = nullptr;
    QLabel* layerText = nullptr;
    std::array<QLabel*, kImages> sourceLabels{};
    std::array<QLabel*, 4> columnLabels{};
    QFrame* canvasFrame = nullptr;

    CPageLayout layout;
    std::unique_ptr<CPresetRow> presets;           // M1..M4
    std::unique_ptr<CTimeRow> times;               // 0S, 1S, 2S
    CHighlightGroup imageButtons;                  // IMG1..IMG4
    std::array<CHighlightGroup, kImages> sources;  // each by input code
    std::array<std::unique_ptr<CGeometryRow>, kImages> windowRows;

    CPageCanvas canvas;
    std::array<CDiagramButton*, kImages> tiles{};

    CBackgroundOperation operations;  // last: its worker is joined first
};
