#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "background_operation.h"
#include "common/geometry_row.h"
#include "common/highlight_group.h"
#include "common/input_switch.h"
#include "common/page_canvas.h"
#include "common/page_layout.h"
#include "common/preset_row.h"
#include "mosaic_calculation.h"
#include "round_button.h"

class CDiagramButton;
class QFrame;
class QLabel;

// The control page of App. Modes 2, 3 and 4, where one picture is spread over two, three or
// four outputs of one LED wall: input switching, the memories, the output to work on, the
// wall and unit screen, the input and output windows of that output with their tiles on two
// display-only canvases, and the processor's auto calculation of those windows.
class Mosaic : public QDialog {
    Q_OBJECT

public:
    explicit Mosaic(QWidget* parent = nullptr);
    ~Mosaic() override;

    // The geometry groups in the order of their Save buttons and markers.
    enum Group { kLedTotal = 0, kUnitArea = 1, kInputWindow = 2, kOutputWindow = 3 };
    static constexpr int kGroups = 4;
    static constexpr int kOutputs = 4;

    // Input switching and M1..M4 are the shared pieces below.
    void OnOutput(int k);

    void RefreshPage();
    void HighlightOutput(int k);
    void SetCaptions();

    void ShowGeometryFields();
    // Beside the window fields: what auto calculation gives (or has just stored).
    void ShowReferenceValues(const MosaicWindows& values);
    void PlaceInputTile();
    void PlaceOutputTile();
    void OnSaveLedTotal();
    void OnSaveUnitArea();
    void OnSaveInputWindow();
    void OnSaveOutputWindow();
    void OnAutoCalculation();

    // For tests: what the page composes.
    CDiagramButton* InputTileForTest() const { return inputTile; }
    CDiagramButton* OutputTileForTest() const { return outputTile; }
    CPageCanvas& InputCanvasForTest() { return inputCanvas; }
    CPageCanvas& OutputCanvasForTest() { return outputCanvas; }
    CGeometryRow& GeometryGroupForTest(int group) { return Geometry(group); }
    CBackgroundOperation& OperationsForTest() { return operations; }
    CInputSwitch& InputsForTest() { return *inputs; }

private:
    void OnInitDialog();
    void CreateControls();
    void NameControls();
    void LayOutControls();
    void ConnectHandlers();
    void SetUpCanvases();
    void ApplyFonts();
    void EnableOutputs();

    CGeometryRow& Geometry(int group) { return *groups[static_cast<size_t>(group)]; }
    void SetTileScales();
    void SetTileChannels();
    void WriteWindowFields();
    // The values auto calculation would give now, beside the window fields.
    void RefreshReferenceValues();

    // The App. Mode the page opened in: a read-back may move the record's to another group of
    // modes while the page is open, but the page's waits and limits stay its own.
    const int pageMode;
    CRoundButtonStyle style;
    CPageLayout layout;

    QLabel* title = nullptr;
    QLabel* switchModeLabel = nullptr;
    QLabel* outputLabel = nullptr;
    QLabel* inputCanvasCaption = nullptr;
    QLabel* outputCanvasCaption = nullptr;
    QFrame* inputFrame = nullptr;
    QFrame* outputFrame = nullptr;

    std::unique_ptr<CInputSwitch> inputs;  // the input row, AUTO, TAKE and the radios
    std::unique_ptr<CPresetRow> presets;   // M1..M4
    CHighlightGroup outputs;               // OUT1..OUT4
    CRoundButton* autoCalculationButton = nullptr;
    // With the Save buttons; the two window groups with a reference value beside each field.
    std::array<std::unique_ptr<CGeometryRow>, kGroups> groups;
    std::array<std::array<QLabel*, 4>, kGroups> fieldLabels{};  // above each field

    CPageCanvas inputCanvas;
    CPageCanvas outputCanvas;
    CDiagramButton* inputTile = nullptr;
    CDiagramButton* outputTile = nullptr;

    CBackgroundOperation operations;  // last: its worker is joined first
};
