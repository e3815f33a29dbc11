/*
 * Builds and arranges the mosaic page: input, preset and output buttons, four groups of geometry
 * fields with a Save button each, and two canvases. The constructor creates the controls, names
 * them, places them, and then orders the Tab stops, connects the handlers and fills the page.
 * Positions are collected in the layout as dialog units and applied in one step. The same group
 * number indexes the tables of counts, captions and vertical positions as well as the rows and
 * their labels, so these must keep one order.
 */
#include "mosaic.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "commands.h"
#include "common/page_buttons.h"
#include "common/page_fonts.h"
#include "common/page_labels.h"
#include "common/tab_order.h"
#include "dialog_units.h"
#include "fonts.h"
#include "modes.h"
#include "processor_link.h"
#include "ui_text.h"

namespace {

// Page layout in dialog units: the operating controls and the geometry groups on the left,
// the input and the output canvas on the right.
constexpr int kPageWidth = 690;
constexpr int kPageHeight = 372;
constexpr int kButtonWidth = 38;
constexpr int kButtonHeight = 17;
constexpr int kButtonStep = 42;
constexpr int kLabelX = 7;
constexpr int kRowX = 50;  // first button of a row, right of the row labels
// 50 - 7 - 2 = 41 units, which leaves a gap of 2 before the first button.
constexpr int kRowLabelWidth = kRowX - kLabelX - 2;
constexpr int kInputRowY = 32;
constexpr int kCaptionY = 54;
constexpr int kSwitchModeY = 78;
constexpr int kPresetRowY = 96;
constexpr int kOutputRowY = 118;
// The place after six button steps: 50 + 6 * 42 + 2 = 304.
constexpr int kAutoX = kRowX + 6 * kButtonStep + 2;
constexpr int kRadiosX = kLabelX + 58;
// Each group: a line of field captions, then the fields, each with its reference value.
constexpr int kGroupY[Mosaic::kGroups] = {148, 184, 220, 256};
constexpr int kFieldLineOffset = 11;
constexpr int kFieldX = 7;
// A field, its gap and its reference take 44 + 2 + 24 = 70 units, so 4 remain before the next
// field. Widening any of them needs a wider step.
constexpr int kFieldStep = 74;
constexpr int kFieldWidth = 44;
constexpr int kFieldHeight = 12;
constexpr int kReferenceGap = 2;
constexpr int kReferenceWidth = 24;
constexpr int kSaveX = 312;
constexpr int kSaveWidth = 34;
constexpr int kAutoCalculationY = 292;
constexpr int kCanvasX = 356;
constexpr int kCanvasWidth = 326;
constexpr int kInputCanvasY = 22;
// The input canvas ends at 22 + 160 = 182. The output caption starts 12 units above this value, at
// 192, so the two do not overlap.
constexpr int kOutputCanvasY = 204;
constexpr int kCanvasHeight = 160;
// In pixels, unlike the values above: it is used with the placed geometry of the Save buttons and
// not passed through DialogUnits.
constexpr int kMarkerSize = 9;

// Indexed by group. The first group has two fields, so the last two places of its row in
// kFieldCaptions hold no caption; the loops stop at FieldCount() and do not read them.
constexpr int kFieldCounts[Mosaic::kGroups] = {2, 4, 4, 4};
// What tells the four Save buttons apart for assistive technology.
constexpr TextKey kGroupNames[Mosaic::kGroups] = {TextKey::kLedTotal, TextKey::kUnitScreen,
                                                  TextKey::kInputImage, TextKey::kOutputImage};
constexpr TextKey kFieldCaptions[Mosaic::kGroups][4] = {
    {TextKey::kLedTotalWidth, TextKey::kLedTotalHeight},
    {TextKey::kUnitWidth, TextKey::kUnitHeight, TextKey::kUnitHStart, TextKey::kUnitVStart},
    {TextKey::kInWidth, TextKey::kInHeight, TextKey::kInHStart, TextKey::kInVStart},
    {TextKey::kOutWidth, TextKey::kOutHeight, TextKey::kOutHStart, TextKey::kOutVStart},
};

}  // namespace

// Each step relies on earlier ones: naming and placing need the controls to exist, and the Tab
// order is taken once they have their places. The font is set first because LayOutControls()
// computes its units from it. pageMode keeps the mode that was current when the page was built.
Mosaic::Mosaic(QWidget* parent) : QDialog(parent), pageMode(theLink->appMode), operations(this) {
    setFont(DialogFont());
    CreateControls();
    NameControls();
    LayOutControls();
    OrderTabStopsByPlace(this);
    ConnectHandlers();
    OnInitDialog();
}

// Defined here, where the types held through std::make_unique are complete, as deleting them
// requires.
Mosaic::~Mosaic() = default;

void Mosaic::OnInitDialog() {
    SetUpCanvases();
    ApplyFonts();
    RefreshPage();
    SetCaptions();
    EnableOutputs();
}

void Mosaic::CreateControls() {
    title = NewLabel(this);
    PaintOnButtonFace(title);
    switchModeLabel = NewLabel(this);
    outputLabel = NewLabel(this);
    inputCanvasCaption = NewLabel(this);
    outputCanvasCaption = NewLabel(this);
    inputFrame = NewFrame(this);
    outputFrame = NewFrame(this);

    // The processor answers a switch by itself; no status read follows the wait.
    inputs = std::make_unique<CInputSwitch>(style, this, operations, CInputSwitch::Options{});
    presets = std::make_unique<CPresetRow>(
        style, this, operations,
        CPresetRow::Options{
            .waitMs = [this] { return PresetRecallWaitMs(pageMode, theLink->transitionTime); },
            .refreshPage = [this] { RefreshPage(); },
            .withLabel = true,
        });
    // These captions are the same in each language and count from 1, while the index k counts from
    // 0: output 0 reads "OUT1".
    for (int k = 0; k < kOutputs; ++k) {
        outputs.Add(CreatePageButton(style, this, QStringLiteral("OUT%1").arg(k + 1)));
    }
    // Must exist before the loop below, which passes it to AddReferenceLabels(). Its text is empty
    // here; the caption comes from its text key in the layout.
    autoCalculationButton = CreatePageButton(style, this, QString());
    for (int group = 0; group < kGroups; ++group) {
        auto row = std::make_unique<CGeometryRow>(style, this, kFieldCounts[group]);
        // The groups are captioned field by field; the row label stays empty.
        row->label->hide();
        // Only the other two groups get reference labels. Code that walks the fields must
        // therefore check the size of references before it uses an entry.
        if (group == kLedTotal || group == kUnitArea) {
            // Counts and places of LED pixels on the wall: no sign, no letters.
            row->SetDigitsOnly();
        } else {
            row->AddReferenceLabels(kReferenceWidth, autoCalculationButton);
        }
        row->DescribeSaveBy(kGroupNames[group]);
        // The captions are created before NameFieldsBy() receives them.
        for (int field = 0; field < row->FieldCount(); ++field) {
            fieldLabels[static_cast<size_t>(group)][static_cast<size_t>(field)] = NewLabel(this);
        }
        // A field is named by the caption above it.
        row->NameFieldsBy(fieldLabels[static_cast<size_t>(group)]);
        // Ownership passes to groups, and row is null afterwards, so all set-up of the row has to
        // come before this line.
        groups[static_cast<size_t>(group)] = std::move(row);
    }
}

void Mosaic::NameControls() {
    // Names for tests and for finding the controls in screenshots.
    title->setObjectName(QStringLiteral("title"));
    switchModeLabel->setObjectName(QStringLiteral("switchModeLabel"));
    outputLabel->setObjectName(QStringLiteral("outputLabel"));
    inputCanvasCaption->setObjectName(QStringLiteral("inputCanvasCaption"));
    outputCanvasCaption->setObjectName(QStringLiteral("outputCanvasCaption"));
    // Names count from 0, unlike the captions: the button that reads "OUT1" is "output0".
    for (int k = 0; k < kOutputs; ++k) {
        outputs.At(k)->setObjectName(QStringLiteral("output%1").arg(k));
    }
    autoCalculationButton->setObjectName(QStringLiteral("autoCalculation"));
    for (int group = 0; group < kGroups; ++group) {
        CGeometryRow& row = Geometry(group);
        row.saveButton->setObjectName(QStringLiteral("save%1").arg(group));
        row.marker->setObjectName(QStringLiteral("marker%1").arg(group));
        for (int field = 0; field < row.FieldCount(); ++field) {
            const auto f = static_cast<size_t>(field);
            // Group first, then field: "field2_3" is the field captioned with kInVStart, and
            // "reference2_3" is the reference value beside it.
            row.fields[f]->setObjectName(QStringLiteral("field%1_%2").arg(group).arg(field));
            fieldLabels[static_cast<size_t>(group)][f]->setObjectName(
                QStringLiteral("fieldLabel%1_%2").arg(group).arg(field));
            if (f < row.references.size()) {
                row.references[f]->setObjectName(
                    QStringLiteral("reference%1_%2").arg(group).arg(field));
            }
        }
    }
}

void Mosaic::LayOutControls() {
    const DialogUnits units(font());
    setFixedSize(units.Size(kPageWidth, kPageHeight));

    inputs->PlaceRow(units, kRowX, kInputRowY, kButtonWidth, kButtonHeight, kButtonStep);
    // Add() gathers controls with their rectangles in dialog units, and some with the text key of
    // their caption. Nothing gathered here moves until Place() runs below.
    layout.Add({
        {title, {kLabelX, 6, 330, 18}},
        // AUTO and TAKE share one place; at most one of them is visible.
        {inputs->autoButton, {kAutoX, kInputRowY, 44, kButtonHeight}},
        {inputs->takeButton, {kAutoX, kInputRowY, 44, kButtonHeight}},
        {inputs->currentInputCaption, {kRowX, kCaptionY, 122, 14}},
        {inputs->preselectedInputCaption, {kRowX + 128, kCaptionY, 122, 14}},
        {switchModeLabel,
         {kLabelX, kSwitchModeY, kRadiosX - kLabelX - 2, 12},
         TextKey::kSwitchMode},
        {inputs->oneKeyRadio, {kRadiosX, kSwitchModeY, 100, 12}},
        {inputs->preselectRadio, {kRadiosX + 104, kSwitchModeY, 110, 12}},
        {presets->label, {kLabelX, kPresetRowY, kRowLabelWidth, kButtonHeight}},
        {outputLabel, {kLabelX, kOutputRowY, kRowLabelWidth, kButtonHeight}, TextKey::kOutputPort},
        {autoCalculationButton,
         {kFieldX, kAutoCalculationY, 80, kButtonHeight},
         TextKey::kAutoCalculation},
        {inputCanvasCaption, {kCanvasX, kInputCanvasY - 12, 60, 10}, TextKey::kCanvasIn},
        {outputCanvasCaption, {kCanvasX, kOutputCanvasY - 12, 60, 10}, TextKey::kCanvasOut},
        {inputFrame, {kCanvasX, kInputCanvasY, kCanvasWidth, kCanvasHeight}},
        {outputFrame, {kCanvasX, kOutputCanvasY, kCanvasWidth, kCanvasHeight}},
    });
    // Presets and outputs share four columns: column 3 starts at 50 + 3 * 42 = 176 and ends at
    // 214. The count is written out here, so a change in the number of either must be made in this
    // loop too.
    for (int i = 0; i < 4; ++i) {
        layout.Add({
            {presets->buttons.At(i),
             {kRowX + i * kButtonStep, kPresetRowY, kButtonWidth, kButtonHeight}},
            {outputs.At(i), {kRowX + i * kButtonStep, kOutputRowY, kButtonWidth, kButtonHeight}},
        });
    }
    for (int group = 0; group < kGroups; ++group) {
        CGeometryRow& row = Geometry(group);
        // For group 2 the captions are at y 220 and the fields at 231. Its field 3 starts at x 7 +
        // 3 * 74 = 229 and its reference at 275, ending at 299, before the Save button at 312.
        const int fieldY = kGroupY[group] + kFieldLineOffset;
        for (int field = 0; field < row.FieldCount(); ++field) {
            const int x = kFieldX + field * kFieldStep;
            const auto f = static_cast<size_t>(field);
            layout.Add({
                {fieldLabels[static_cast<size_t>(group)][f],
                 {x, kGroupY[group], kFieldStep - 4, 10},
                 kFieldCaptions[group][field]},
                {row.fields[f], {x, fieldY, kFieldWidth, kFieldHeight}},
            });
            // The first two groups have no references, so this adds nothing for them.
            if (f < row.references.size()) {
                layout.Add(
                    {{row.references[f],
                      {x + kFieldWidth + kReferenceGap, fieldY, kReferenceWidth, kFieldHeight}}});
            }
        }
        // A unit taller than the fields, as on the other pages: on the fields' height a round
        // button's face leaves too little room for a Chinese caption.
        layout.Add(
            {{row.saveButton, {kSaveX, fieldY - 1, kSaveWidth, kFieldHeight + 2}, TextKey::kSave}});
    }
    // Has to run before the markers are placed, since they are positioned from the final pixel
    // geometry of the Save buttons.
    layout.Place(units);
    // Just left of each Save button, centred on its height.
    for (auto& row : groups) {
        // With a Save button at left 500 and 24 pixels high, the marker goes to x 489, leaving a
        // gap of 2 pixels, and 7 pixels below the button's top.
        const QRect save = row->saveButton->geometry();
        row->marker->move(save.left() - kMarkerSize - 2,
                          save.top() + (save.height() - kMarkerSize) / 2);
    }
}

void Mosaic::ConnectHandlers() {
    for (int k = 0; k < kOutputs; ++k) {
        // k is captured by value, so each button passes its own index, counted from 0, to
        // OnOutput().
        connect(outputs.At(k), &CRoundButton::clicked, this, [this, k] { OnOutput(k); });
    }
    connect(autoCalculationButton, &CRoundButton::clicked, this, &Mosaic::OnAutoCalculation);
    // Each group has a save handler of its own. The input and preset buttons are not connected
    // here; they were given the operations object when they were created.
    Geometry(kLedTotal).OnSave([this] { OnSaveLedTotal(); });
    Geometry(kUnitArea).OnSave([this] { OnSaveUnitArea(); });
    Geometry(kInputWindow).OnSave([this] { OnSaveInputWindow(); });
    Geometry(kOutputWindow).OnSave([this] { OnSaveOutputWindow(); });
}

void Mosaic::ApplyFonts() {
    // The title and the input captions use fonts chosen by language, so a change of language needs
    // this call as well as new captions.
    const int language = theLink->language;
    title->setFont(PageTitleFont(language));
    inputs->SetCaptionFont(PageCaptionFont(language));
}

void Mosaic::EnableOutputs() {
    // Only the outputs of the mosaic can be chosen.
    const int count = MosaicOutputCount(theLink->appMode);
    // With a count of 2, OUT1 and OUT2 are enabled and the other buttons are disabled. They stay
    // in place, so the row keeps its shape. Each button is set either way, so a repeated call also
    // enables outputs that were disabled before.
    for (int k = 0; k < kOutputs; ++k) {
        outputs.At(k)->setEnabled(k < count);
    }
}
