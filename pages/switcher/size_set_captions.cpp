/*
 * Writes the page's texts in Chinese or English according to the language in the record, where any
 * nonzero value means Chinese. SetCaptions reads the firmware version first, because one effect
 * caption depends on it, and then fills the labels and buttons. GeometryRowLabel supplies the row
 * labels, which also depend on PIP.
 */
#include <QLabel>
#include <QRadioButton>

#include "processor_link.h"
#include "readback.h"
#include "switcher/size_set.h"

namespace {

// Processors from this version on wipe from the middle outwards instead of right to left.
constexpr int kMiddleWipeVersion = 115;

// The literals must be UTF-8 bytes, since fromUtf8 decodes both languages.
QString Pick(bool chinese, const char* zh, const char* en) {
    return QString::fromUtf8(chinese ? zh : en);
}

}  // namespace

// Rows 1 and 3 read IMG2 whatever the PIP state. Rows 0 and 2 read IMG1 only with PIP on; without
// it there is a single picture, so row 0 becomes Input Image and row 2 Output Image.
QString CSizeSet::GeometryRowLabel(int row) const {
    const bool chinese = theLink->language != 0;
    if (row == 1 || row == 3) {
        return Pick(chinese, "画面2", "IMG2");
    }
    if (theLink->pipEnabled != 0) {
        return Pick(chinese, "画面1", "IMG1");
    }
    return row == 0 ? Pick(chinese, "输入图像", "Input Image")
                    : Pick(chinese, "输出图像", "Output Image");
}

void CSizeSet::SetCaptions() {
    firmwareVersion = VersionRead(*theLink);

    const bool chinese = theLink->language != 0;
    const char* const inputColumnsZh[4] = {"输入宽度", "输入高度", "输入水平起始", "输入垂直起始"};
    const char* const inputColumnsEn[4] = {"In Width", "In Height", "In H_Start", "In V_Start"};
    const char* const outputColumnsZh[4] = {"输出宽度", "输出高度", "输出水平起始", "输出垂直起始"};
    const char* const outputColumnsEn[4] = {"Out Width", "Out Height", "Out H_Start",
                                            "Out V_Start"};
    for (size_t i = 0; i < 4; ++i) {
        inputColumnLabels[i]->setText(Pick(chinese, inputColumnsZh[i], inputColumnsEn[i]));
        outputColumnLabels[i]->setText(Pick(chinese, outputColumnsZh[i], outputColumnsEn[i]));
    }
    switchModeLabel->setText(Pick(chinese, "切换模式", "Switch Mode"));
    timeLabel->setText(Pick(chinese, "切换时间", "Switch Time"));
    for (int row = 0; row < kGeometryRows; ++row) {
        geometryRows[static_cast<size_t>(row)]->SetLabel(GeometryRowLabel(row));
    }
    // Group positions are effect codes less one, so At(2) is effect 3, the wipe whose direction
    // depends on the version.
    effects.At(0)->setText(Pick(chinese, "无缝直切", "Cut"));
    effects.At(1)->setText(Pick(chinese, "淡入淡出", "Fade"));
    // Version 115 gets the middle wipe and 114 the right-to-left one; 0, which stands for no valid
    // answer, also gives right-to-left.
    if (firmwareVersion >= kMiddleWipeVersion) {
        effects.At(2)->setText(Pick(chinese, "划像:中间->两边", "Slip:M->B"));
    } else {
        effects.At(2)->setText(Pick(chinese, "划像:右->左", "Slip:R->L"));
    }
    effects.At(3)->setText(Pick(chinese, "划像:左->右", "Slip:L->R"));
    effects.At(4)->setText(Pick(chinese, "划像:左上->右下", "Slip:LU->RD"));
    effectLabel->setText(Pick(chinese, "切换效果", "Switch Effect"));
    oneKeyRadio->setText(Pick(chinese, "一键直接切换", "One Key Switch"));
    preselectRadio->setText(Pick(chinese, "预选+TAKE切换", "Pre.+TAKE Switch"));
    title->setText(Pick(chinese, "应用模式1（切换器）", "App.Mode1（Switcher）"));
    firstRowLabel->setText(Pick(chinese, "画面1", "IMG1"));
    secondRowLabel->setText(Pick(chinese, "画面2", "IMG2"));
    upLabel->setText(Pick(chinese, "置顶", "UP"));
    outputCanvasCaption->setText(Pick(chinese, "输出", "Out"));
    inputCanvasCaption->setText(Pick(chinese, "输入", "In"));
    upButtons.At(0)->setText(Pick(chinese, "画面1", "IMG1"));
    upButtons.At(1)->setText(Pick(chinese, "画面2", "IMG2"));
    for (auto& row : geometryRows) {
        row->SetSaveCaption(Pick(chinese, "保存", "Save"));
    }
}
