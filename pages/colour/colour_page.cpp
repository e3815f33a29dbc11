#include "colour_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "commands.h"
#include "common/accessible_names.h"
#include "common/busy_check.h"
#include "common/page_buttons.h"
#include "common/page_messages.h"
#include "common/radio_tab_stops.h"
#include "dialog_units.h"
#include "fonts.h"
#include "frame.h"
#include "message_box.h"
#include "modes.h"
#include "picture_ranges.h"
#include "processor_link.h"
#include "readback.h"
#include "record_language.h"
#include "round_button.h"

namespace {

struct ValueSpec {
    int ProcessorLink::*field;
    ValueRange range;
    int (*send)(ProcessorLink&, int);
    int resetValue;
    const char* hint;
    TextKey caption;
};

const ValueSpec kValueSpecs[COthers::kValues] = {
    {&ProcessorLink::brightness, kPictureValueRange, SetBrightness, 50, "(0~100)",
     TextKey::kColourBrightness},
    {&ProcessorLink::contrast, kPictureValueRange, SetContrast, 50, "(0~100)",
     TextKey::kColourContrast},
    {&ProcessorLink::colour, kPictureValueRange, SetColour, 50, "(0~100)", TextKey::kColourColour},
    {&ProcessorLink::outputBrightness, kOutputBrightnessRange, SetOutputBrightness, 32, "(0~32)",
     TextKey::kColourBrightness},
};

// What typing stores at once; the border Set button asks a width of 1 at least.
constexpr ValueRange kBorderTypedRange[COthers::kBorderFields] = {
    kBorderColourRange, kBorderColourRange, kBorderColourRange, kBorderWidthOpenRange};
const char* const kBorderHints[COthers::kBorderFields] = {"(0~255)", "(0~255)", "(0~255)",
                                                          "(1~10)"};
constexpr TextKey kBorderCaptions[COthers::kBorderFields] = {
    TextKey::kColourRed, TextKey::kColourGreen, TextKey::kColourBlue, TextKey::kColourWidth};
constexpr int kLayerSlots = 2;

// The page in dialog units: the picture values on the left, the output brightness above the
// image borders on the right. The same places in both languages, wide enough for the longer
// captions ("Brightness").
constexpr int kPageWidth = 401;
constexpr int kPageHeight = 179;
constexpr int kMargin = 6;  // page edge to a group box, and the bottom of both columns
constexpr int kInset = 7;   // group box edge to its controls
constexpr int kGroupsBottom = kPageHeight - kMargin;
// One row: its caption, field and range hint, and a value's Set and Reset buttons, all of
// one height so that every text sits on the row's middle.
constexpr int kRowHeight = 14;
constexpr int kFieldWidth = 30;
constexpr int kHintWidth = 28;
constexpr int kButtonWidth = 36;
constexpr int kCheckHeight = 12;              // a radio button or check box
constexpr int kHintOffset = kFieldWidth + 3;  // from the field's left edge
constexpr int kSetOffset = kHintOffset + kHintWidth + 2;
constexpr int kResetOffset = kSetOffset + kButtonWidth + 3;
constexpr int kValueRowWidth = kResetOffset + kButtonWidth;  // from the field's left edge

// Room for the longest caption, "Brightness", left of the picture values' fields.
constexpr int kPictureFieldX = 50;
constexpr int kLeftWidth = kPictureFieldX + kValueRowWidth + kInset - kMargin;
constexpr int kRightX = kMargin + kLeftWidth + 4;
constexpr int kRightWidth = kPageWidth - kMargin - kRightX;
constexpr int kOutputHeight = 38;
constexpr int kBorderY = kMargin + kOutputHeight + 4;

struct RowPlace {
    int captionX;
    int fieldX;
    int y;
};

// Rows start where, at the 13-pixel dialog font, kRowHeight rounds to 23 pixels in each: a
// field or button one pixel shorter than its neighbours shows.
constexpr int kTitleHeight = 17;  // a group box edge to the first row under its title
constexpr int kFirstRowY = kMargin + kTitleHeight;
constexpr int kValueRowStep = 22;
constexpr int kOutputFieldX = kRightX + kRightWidth - kInset - kValueRowWidth;
constexpr RowPlace kValueRows[COthers::kValues] = {
    {kMargin + kInset, kPictureFieldX, kFirstRowY},
    {kMargin + kInset, kPictureFieldX, kFirstRowY + kValueRowStep},
    {kMargin + kInset, kPictureFieldX, kFirstRowY + 2 * kValueRowStep},
    {kRightX + kInset, kOutputFieldX, kFirstRowY},
};

// The image choice in a frame of its own, with "Open" beside it, over the border fields.
constexpr QRect kSlotFrame{kRightX + kInset, kBorderY + kTitleHeight, 148, 29};
constexpr int kSlotRadioY = kSlotFrame.y() + 8;
constexpr int kSlotRadioWidth = 32;
constexpr int kSlotRadioStep = 34;
constexpr int kBorderCaptionWidth = 23;  // "Green", the longest
constexpr int kBorderFieldX = kRightX + kInset + kBorderCaptionWidth;
constexpr int kFirstBorderRowY = kSlotFrame.y() + kSlotFrame.height() + 7;
constexpr int kBorderRowStep = 17;

int FieldValue(const QLineEdit* edit) {
    return edit->text().toInt();
}

}  // namespace

COthers::COthers(QWidget* parent) : QDialog(parent) {
    setFont(DialogFont());
    CreateControls();
    OnInitDialog();
}

// Made in the order Tab takes, each group box before what it frames, which is stacked above
// it and so takes the clicks.
void COthers::CreateControls() {
    auto makeButton = [&](const QString& name) {
        CRoundButton* button = CreatePageButton(style, this, QString());
        button->setObjectName(name);
        return button;
    };
    auto makeEdit = [&](const QString& name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        return edit;
    };
    auto placeRow = [this](const RowPlace& row, QLabel* caption, TextKey text, QLineEdit* edit,
                           QLabel* hint) {
        layout.Add({
            {caption, {row.captionX, row.y, row.fieldX - 2 - row.captionX, kRowHeight}, text},
            {edit, {row.fieldX, row.y, kFieldWidth, kRowHeight}},
            {hint, {row.fieldX + kHintOffset, row.y, kHintWidth, kRowHeight}},
        });
    };
    static const char* const kValueNames[kValues] = {"brightness", "contrast", "colour",
                                                     "outputBrightness"};

    pictureFrame = new QGroupBox(this);
    outputFrame = new QGroupBox(this);
    layout.Add({
        {pictureFrame,
         {kMargin, kMargin, kLeftWidth, kGroupsBottom - kMargin},
         TextKey::kColourPictureGroup},
        {outputFrame,
         {kRightX, kMargin, kRightWidth, kOutputHeight},
         TextKey::kColourOutputBrightness},
    });
    for (int v = 0; v < kValues; ++v) {
        const RowPlace& row = kValueRows[v];
        const QString name = QString::fromLatin1(kValueNames[v]);
        valueLabels[v] = new QLabel(this);
        valueEdits[v] = makeEdit(name + QStringLiteral("Edit"));
        setButtons[v] = makeButton(name + QStringLiteral("Set"));
        resetButtons[v] = makeButton(name + QStringLiteral("Reset"));
        auto* hint = new QLabel(QString::fromLatin1(kValueSpecs[v].hint), this);
        placeRow(row, valueLabels[v], kValueSpecs[v].caption, valueEdits[v], hint);
        layout.Add({
            {setButtons[v],
             {row.fieldX + kSetOffset, row.y, kButtonWidth, kRowHeight},
             TextKey::kColourSet},
            {resetButtons[v],
             {row.fieldX + kResetOffset, row.y, kButtonWidth, kRowHeight},
             TextKey::kColourReset},
        });
        // The output brightness stands alone in its group, under a label that reads as the
        // picture brightness does: the group's title names it.
        QWidget* caption = v == kOutputBrightness ? static_cast<QWidget*>(outputFrame)
                                                  : static_cast<QWidget*>(valueLabels[v]);
        NameByCaptions(valueEdits[v], {caption});
        DescribeByCaptions(setButtons[v], {caption});
        DescribeByCaptions(resetButtons[v], {caption});
        valueEdits[v]->setAccessibleDescription(QString::fromLatin1(kValueSpecs[v].hint));
        connect(setButtons[v], &CRoundButton::clicked, this, [this, v] { OnSetValue(v); });
        connect(resetButtons[v], &CRoundButton::clicked, this, [this, v] { OnResetValue(v); });
        connect(valueEdits[v], &QLineEdit::textChanged, this, [this, v] { OnValueEdited(v); });
    }

    borderFrame = new QGroupBox(this);
    auto* slotFrame = new QGroupBox(this);
    layout.Add({
        {borderFrame,
         {kRightX, kBorderY, kRightWidth, kGroupsBottom - kBorderY},
         TextKey::kColourBorderGroup},
        {slotFrame, kSlotFrame},
    });
    imageGroup = new QButtonGroup(this);
    for (int slot = 0; slot < kImageSlots; ++slot) {
        imageRadios[slot] = new QRadioButton(QStringLiteral("IMG%1").arg(slot + 1), this);
        imageRadios[slot]->setObjectName(QStringLiteral("img%1Radio").arg(slot + 1));
        imageGroup->addButton(imageRadios[slot], slot);
        layout.Add({{imageRadios[slot],
                     {kSlotFrame.x() + kInset + slot * kSlotRadioStep, kSlotRadioY, kSlotRadioWidth,
                      kCheckHeight}}});
        connect(imageRadios[slot], &QRadioButton::clicked, this,
                [this, slot] { OnImageButton(slot); });
    }
    openBox = new QCheckBox(this);
    openBox->setObjectName(QStringLiteral("openBox"));
    layout.Add(
        {{openBox,
          {kSlotFrame.x() + kSlotFrame.width() + 4, kSlotRadioY, kSlotRadioWidth, kCheckHeight},
          TextKey::kColourOpen}});
    connect(openBox, &QCheckBox::clicked, this, &COthers::OnBorderOpen);

    static const char* const kBorderNames[kBorderFields] = {"red", "green", "blue", "width"};
    for (int f = 0; f < kBorderFields; ++f) {
        borderLabels[f] = new QLabel(this);
        borderEdits[f] = makeEdit(QString::fromLatin1(kBorderNames[f]) + QStringLiteral("Edit"));
        auto* hint = new QLabel(QString::fromLatin1(kBorderHints[f]), this);
        placeRow({kRightX + kInset, kBorderFieldX, kFirstBorderRowY + f * kBorderRowStep},
                 borderLabels[f], kBorderCaptions[f], borderEdits[f], hint);
        NameByCaptions(borderEdits[f], {borderFrame, borderLabels[f]});
        borderEdits[f]->setAccessibleDescription(QString::fromLatin1(kBorderHints[f]));
        connect(borderEdits[f], &QLineEdit::textChanged, this,
                [this, f] { OnValueEdited(kValues + f); });
    }
    // Under the Reset buttons, on the width's row.
    borderSetButton = makeButton(QStringLiteral("borderSet"));
    layout.Add(
        {{borderSetButton,
          {kOutputFieldX + kResetOffset, kFirstBorderRowY + (kBorderFields - 1) * kBorderRowStep,
           kButtonWidth, kRowHeight},
          TextKey::kColourSet}});
    connect(borderSetButton, &CRoundButton::clicked, this, &COthers::OnBorderSet);
    DescribeByCaptions(borderSetButton, {borderFrame});

    const DialogUnits units(font());
    setFixedSize(units.Size(kPageWidth, kPageHeight));
    layout.Place(units);
}

void COthers::OnInitDialog() {
    SetCaptions();
    for (CRoundButton* button : setButtons) {
        button->SetLatched(true);
    }
    for (CRoundButton* button : resetButtons) {
        button->SetLatched(true);
    }
    borderSetButton->SetLatched(true);
    if (theLink->connected != 1) {
        ShowValues();
        return;
    }
    // A failed read leaves the record as it was; the page shows the record.
    operations.Run({.text = ProgressText::kGettingData,
                    .work = [](OperationSteps&) { PictureRead(*theLink); },
                    .afterLock =
                        [this] {
                            ShowValues();
                            TabToCheckedRadios(this);
                        }});
}

void COthers::SetCaptions() {
    setWindowTitle(UiText(TextKey::kColourTitle));
    layout.SetCaptions();
    RenewAccessibleNames(this);
}

bool COthers::WindowBorders() {
    return IsMultiImageMode(theLink->appMode);
}

// The entry the border group edits; none when windowIndex lies outside the table the mode uses
// (the switcher has two layer entries, while a status read may report slot 2 or 3).
BorderSetting* COthers::EditedBorder() {
    ProcessorLink& link = *theLink;
    const int slot = link.windowIndex;
    if (WindowBorders()) {
        return slot >= 0 && slot < kImageSlots ? &link.windowBorder[slot] : nullptr;
    }
    return slot >= 0 && slot < kLayerSlots ? &link.layerBorder[slot] : nullptr;
}

void COthers::CheckImageRadio(int slot) {
    // An exclusive group cannot show all its radios unchecked.
    imageGroup->setExclusive(false);
    for (int s = 0; s < kImageSlots; ++s) {
        imageRadios[s]->setChecked(s == slot);
    }
    imageGroup->setExclusive(true);
}

void COthers::ShowValues() {
    const ProcessorLink& link = *theLink;
    for (int v = 0; v < kValues; ++v) {
        valueEdits[v]->setText(QString::number(link.*kValueSpecs[v].field));
    }

    const bool switcherWithPip = IsSwitcherMode(link.appMode) && link.pipEnabled != 0;
    const bool groupUsable = switcherWithPip || WindowBorders();
    const int usableSlots = IsMultiImageMode(link.appMode) ? ImageCount(link.appMode) : 2;
    const BorderSetting* border = groupUsable ? EditedBorder() : nullptr;
    // In the switcher a slot past the two layers checks no radio and leaves the fields closed
    // until IMG1 or IMG2 is chosen.
    CheckImageRadio(groupUsable && border == nullptr ? -1 : link.windowIndex);
    for (int slot = 0; slot < kImageSlots; ++slot) {
        imageRadios[slot]->setEnabled(groupUsable && slot < usableSlots);
    }
    openBox->setEnabled(border != nullptr);
    borderSetButton->setEnabled(border != nullptr);
    for (QLineEdit* edit : borderEdits) {
        edit->setEnabled(border != nullptr);
    }
    if (border == nullptr) {
        return;
    }
    openBox->setChecked(border->enabled != 0);
    const int values[kBorderFields] = {border->red, border->green, border->blue, border->width};
    for (int f = 0; f < kBorderFields; ++f) {
        borderEdits[f]->setText(QString::number(values[f]));
    }
}

void COthers::ShowOutOfRange() {
    ShowPictureValueOutOfRangeMessage(this);
}

void COthers::OnSetValue(int v) {
    setButtons[v]->SetLatched(true);
    setButtons[v]->update();
    if (!LinkOpen(operations, this)) {
        return;
    }
    const ValueSpec& rule = kValueSpecs[v];
    const int value = FieldValue(valueEdits[v]);
    if (!rule.range.Holds(value)) {
        ShowOutOfRange();
        return;
    }
    operations.Run({.work = [this, &rule, v, value](OperationSteps& steps) {
        theLink->*rule.field = value;
        // The frame went out whole; a failed write reaches no processor and is told nothing.
        if (rule.send(*theLink, value) == kFrameSize) {
            // Heard on the button just pressed, until the field changes again.
            steps.OnUi([this, v, value] {
                setButtons[v]->setAccessibleDescription(UiText(TextKey::kColourValueSet)
                                                            .arg(valueEdits[v]->accessibleName())
                                                            .arg(value));
            });
        }
    }});
}

void COthers::OnResetValue(int v) {
    resetButtons[v]->SetLatched(true);
    resetButtons[v]->update();
    if (!LinkOpen(operations, this)) {
        return;
    }
    const ValueSpec& rule = kValueSpecs[v];
    operations.Run(
        {.work =
             [&rule](OperationSteps&) {
                 theLink->*rule.field = rule.resetValue;
                 rule.send(*theLink, rule.resetValue);
             },
         .afterLock = [this,
                       v] { valueEdits[v]->setText(QString::number(kValueSpecs[v].resetValue)); }});
}

// Only the record changes, nothing is sent; no worker runs meanwhile, as it holds the
// operator's input.
void COthers::OnValueEdited(int field) {
    if (field < kValues) {
        RenewAccessibleNames(setButtons[field]);
        const int value = FieldValue(valueEdits[field]);
        if (kValueSpecs[field].range.Holds(value)) {
            theLink->*kValueSpecs[field].field = value;
        }
        return;
    }
    const int f = field - kValues;
    const int value = FieldValue(borderEdits[f]);
    BorderSetting* border = EditedBorder();
    if (border == nullptr || !kBorderTypedRange[f].Holds(value)) {
        return;
    }
    uint8_t* const targets[kBorderFields] = {&border->red, &border->green, &border->blue,
                                             &border->width};
    *targets[f] = static_cast<uint8_t>(value);
}

void COthers::OnImageButton(int slot) {
    if (!LinkOpen(operations, this)) {
        ShowValues();  // the radio of the slot the record holds
        return;
    }
    operations.Run({.text = ProgressText::kGettingData,
                    .work =
                        [slot](OperationSteps&) {
                            ProcessorLink& link = *theLink;
                            link.windowIndex = slot;
                            if (slot >= 2 || WindowBorders()) {
                                WindowBorderRead(link);
                            } else {
                                LayerBorderRead(link);
                            }
                        },
                    .afterLock = [this] { ShowValues(); }});
}

bool COthers::BorderFieldsInRange(bool open, int values[kBorderFields]) const {
    for (int f = 0; f < kBorderFields; ++f) {
        values[f] = FieldValue(borderEdits[f]);
    }
    const ValueRange width = open ? kBorderWidthOpenRange : kBorderWidthRange;
    return kBorderColourRange.Holds(values[kRed]) && kBorderColourRange.Holds(values[kGreen]) &&
           kBorderColourRange.Holds(values[kBlue]) && width.Holds(values[kWidth]);
}

void COthers::SendBorder(const int values[kBorderFields]) {
    if (EditedBorder() == nullptr) {
        return;
    }
    lastBorderEnabled = openBox->isChecked() ? 1 : 0;
    BorderSetting sent;
    sent.enabled = static_cast<uint8_t>(*lastBorderEnabled);
    sent.red = static_cast<uint8_t>(values[kRed]);
    sent.green = static_cast<uint8_t>(values[kGreen]);
    sent.blue = static_cast<uint8_t>(values[kBlue]);
    sent.width = static_cast<uint8_t>(values[kWidth]);
    operations.Run({.work = [sent](OperationSteps&) {
        ProcessorLink& link = *theLink;
        BorderSetting* entry = EditedBorder();
        if (entry == nullptr) {
            return;
        }
        if (WindowBorders()) {
            SetWindowBorder(link, link.windowIndex, sent);
        } else {
            SetLayerBorder(link, link.windowIndex, sent);
        }
        // The entry's enabled byte stays as read until the next border read.
        entry->red = sent.red;
        entry->green = sent.green;
        entry->blue = sent.blue;
        entry->width = sent.width;
    }});
}

void COthers::OnBorderSet() {
    borderSetButton->SetLatched(true);
    borderSetButton->update();
    if (!LinkOpen(operations, this)) {
        return;
    }
    int values[kBorderFields];
    if (!BorderFieldsInRange(false, values)) {
        ShowOutOfRange();
        return;
    }
    SendBorder(values);
}

void COthers::OnBorderOpen() {
    if (!LinkOpen(operations, this)) {
        openBox->setChecked(!openBox->isChecked());
        return;
    }
    int values[kBorderFields];
    if (!BorderFieldsInRange(true, values)) {
        ShowOutOfRange();
        // Before any border was sent from this page the box returns to what it showed.
        openBox->setChecked(lastBorderEnabled ? *lastBorderEnabled != 0 : !openBox->isChecked());
        return;
    }
    SendBorder(values);
}
