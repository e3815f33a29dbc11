#pragma once

#include <QDialog>
#include <array>

#include "common/background_operation.h"
#include "common/geometry_row.h"
#include "common/highlight_group.h"
#include "common/page_canvas.h"
#include "round_button.h"

class CDiagramButton;
class QFrame;
class QLabel;
class QRadioButton;

// The control page of App. Mode 1, the switcher: input switching with or without preselect and
// TAKE, PIP, the memories M1..M4, the transition, the top image, and the input crop and output
// window of both images with their tiles on two display-only canvases.
class CSizeSet : public QDialog {
    Q_OBJECT

public:
    explicit CSizeSet(QWidget* parent = nullptr);
    ~CSizeSet() override;

    // Geometry rows: 0 image 1 input crop, 1 image 2 input crop, 2 image 1 output window,
    // 3 image 2 output window.
    static constexpr int kGeometryRows = 4;

    void OnInputButton(int code);
    void OnPipInputButton(int code);
    void OnTake();
    void OnAuto();
    void OnPip();
    void OnOneKeySwitch();
    void OnPreselectSwitch();
    void OnPreset(int m);
    void OnEffect(int e);
    void OnTransitionTime(int t);
    void OnTopLayer(int n);

    void RefreshPage();
    void UpdateInputIndicators();
    void UpdatePipInputIndicators();
    void UpdateModeControls();
    void HighlightPreset(int m);
    void HighlightTime(int t);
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

    CDiagramButton* Tile(int row) const { return tiles[static_cast<size_t>(row)]; }
    CPageCanvas& InputCanvas() { return inputCanvas; }
    CPageCanvas& OutputCanvas() { return outputCanvas; }
    CGeometryRow& GeometryRow(int row) { return *geometryRows[static_cast<size_t>(row)]; }
    CBackgroundOperation& Operations() { return operations; }

private:
    void OnInitDialog();
    void CreateControls();
    void LayOutControls();
    void ConnectHandlers();
    void SetUpCanvases();
    void ApplyFonts();

    void SendTransition();
    void SendTopLayer();
    void CheckRadiosFromRecord();
    void SetTileRoles(int role);
    QString GeometryRowLabel(int row) const;
    CPageCanvas& CanvasOfRow(int row);
    WindowRect& WindowOfRow(int row);
    void ExtentOfRow(int row, int& width, int& height) const;

    CRoundButtonStyle style;

    QLabel* title = nullptr;
    QLabel* firstRowLabel = nullptr;
    QLabel* secondRowLabel = nullptr;
    QLabel* currentInputCaption = nullptr;
    QLabel* preselectedInputCaption = nullptr;
    QLabel* upLabel = nullptr;
    QLabel* switchModeLabel = nullptr;
    QLabel* effectLabel = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* inputCanvasCaption = nullptr;
    QLabel* outputCanvasCaption = nullptr;
    std::array<QLabel*, 4> inputColumnLabels{};
    std::array<QLabel*, 4> outputColumnLabels{};
    QRadioButton* oneKeyRadio = nullptr;
    QRadioButton* preselectRadio = nullptr;
    QFrame* inputFrame = nullptr;
    QFrame* outputFrame = nullptr;

    // The 33 round buttons in their eight groups.
    CHighlightGroup firstRow;   // by input code
    CHighlightGroup secondRow;  // by input code
    CRoundButton* autoButton = nullptr;
    CRoundButton* pipButton = nullptr;
    CRoundButton* takeButton = nullptr;
    CHighlightGroup presets;  // M1..M4
    CHighlightGroup times;    // 0S, 1S, 2S
    CHighlightGroup effects;  // effect codes 1..5 at 0..4
    CHighlightGroup upButtons;
    std::array<std::unique_ptr<CGeometryRow>, kGeometryRows> geometryRows;  // the Save buttons

    CPageCanvas inputCanvas;
    CPageCanvas outputCanvas;
    std::array<CDiagramButton*, kGeometryRows> tiles{};

    CBackgroundOperation operations;  // last: its worker is joined first
};
