#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "background_operation.h"
#include "common/geometry_row.h"
#include "common/highlight_group.h"
#include "common/input_switch.h"
#include "common/page_canvas.h"
#include "common/page_layout.h"
#include "common/preset_row.h"
#include "common/time_row.h"
#include "round_button.h"

class CDiagramButton;
class QFrame;
class QLabel;

// The control page of App. Mode 1, the switcher: input switching with or without preselect and
// TAKE, PIP, the memories M1..M4, the transition, the top image, and the input crop and output
// window of both images with their tiles on two display-only canvases.
class CSizeSet : public QDialog {
    Q_OBJECT

public:
    // `knownVersion`: the firmware version when the opener has read it already (behind its
    // progress dialog); without it the page reads it itself as it opens.
    explicit CSizeSet(QWidget* parent = nullptr, std::optional<int> knownVersion = {});
    ~CSizeSet() override;

    // Geometry rows: 0 image 1 input crop, 1 image 2 input crop, 2 image 1 output window,
    // 3 image 2 output window.
    static constexpr int kGeometryRows = 4;

    // Input switching, M1..M4 and the transition time are the shared pieces below.
    void OnPipInputButton(int code);
    void OnPip();
    void OnEffect(int e);
    void OnTopLayer(int n);

    void RefreshPage();
    void UpdatePipInputIndicators();
    void UpdateModeControls();
    void HighlightEffect();
    void EnableTimeButtons();
    void ApplyLayerSelection();
    void SetCaptions();

    void ShowGeometryFields();
    void PlaceTiles();
    void PlaceTile(int row);
    void OnGeometryEdited(int row);
    void OnSaveGeometry(int row);
    void SendWindowGeometry(int row);

    // The version read when the page opened; 0 when no valid answer came.
    int firmwareVersion = 0;

    // For tests: what the page composes.
    CDiagramButton* TileForTest(int row) const { return Tile(row); }
    CPageCanvas& InputCanvasForTest() { return inputCanvas; }
    CPageCanvas& OutputCanvasForTest() { return outputCanvas; }
    CGeometryRow& GeometryRowForTest(int row) { return *geometryRows[static_cast<size_t>(row)]; }
    CBackgroundOperation& OperationsForTest() { return operations; }
    CInputSwitch& InputsForTest() { return *inputs; }

private:
    void OnInitDialog();
    void CreateControls();
    void LayOutControls();
    void ConnectHandlers();
    void SetUpCanvases();
    void ApplyFonts();

    CDiagramButton* Tile(int row) const { return tiles[static_cast<size_t>(row)]; }
    void ShowPipChoice(bool on);
    void SendTransition();
    void SendTopLayer();
    void SetTileRoles(TileRole role);
    QString GeometryRowLabel(int row) const;
    CPageCanvas& CanvasOfRow(int row);
    WindowRect& WindowOfRow(int row);
    void ExtentOfRow(int row, int& width, int& height) const;

    CRoundButtonStyle style;
    CPageLayout layout;

    QLabel* title = nullptr;
    QLabel* firstRowLabel = nullptr;
    QLabel* secondRowLabel = nullptr;
    QLabel* upLabel = nullptr;
    QLabel* switchModeLabel = nullptr;
    QLabel* effectLabel = nullptr;
    QLabel* inputCanvasCaption = nullptr;
    QLabel* outputCanvasCaption = nullptr;
    std::array<QLabel*, 4> inputColumnLabels{};
    std::array<QLabel*, 4> outputColumnLabels{};
    QFrame* inputFrame = nullptr;
    QFrame* outputFrame = nullptr;

    // The 33 round buttons in their eight groups: the first input row with AUTO and TAKE in
    // `inputs`, M1..M4 in `presets`, 0S/1S/2S in `times`.
    std::unique_ptr<CInputSwitch> inputs;
    CHighlightGroup secondRow;  // by input code
    CRoundButton* pipButton = nullptr;
    std::unique_ptr<CPresetRow> presets;
    std::unique_ptr<CTimeRow> times;
    CHighlightGroup effects;  // effect codes 1..5 at 0..4
    CHighlightGroup upButtons;
    std::array<std::unique_ptr<CGeometryRow>, kGeometryRows> geometryRows;  // the Save buttons

    CPageCanvas inputCanvas;
    CPageCanvas outputCanvas;
    std::array<CDiagramButton*, kGeometryRows> tiles{};

    std::optional<int> knownVersion;  // read by the opener, if it did
    CBackgroundOperation operations;  // last: its worker is joined first
};
