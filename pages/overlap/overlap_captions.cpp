#include <QLabel>
#include <QLineEdit>

#include "overlap/overlap.h"
#include "processor_link.h"

namespace {

QString Text(bool chinese, const char* zh, const char* en) {
    return QString::fromUtf8(chinese ? zh : en);
}

}  // namespace

void COverlap::SetCaptions() {
    const bool chinese = theLink->language != 0;
    const char* const columnsZh[4] = {"输出宽度", "输出高度", "输出水平起始", "输出垂直起始"};
    const char* const columnsEn[4] = {"Out Width", "Out Height", "Out H_Start", "Out V_Start"};
    for (size_t i = 0; i < 4; ++i) {
        columnLabels[i]->setText(Text(chinese, columnsZh[i], columnsEn[i]));
    }
    const char* const rowsZh[4] = {"画面1", "画面2", "画面3", "画面4"};
    const char* const rowsEn[4] = {"IMG1", "IMG2", "IMG3", "IMG4"};
    const char* const sourcesZh[4] = {"画面1信号源", "画面2信号源", "画面3信号源", "画面4信号源"};
    const char* const sourcesEn[4] = {"IMG1 Signal Input", "IMG2 Signal Input", "IMG3 Signal Input",
                                      "IMG4 Signal Input"};
    for (size_t k = 0; k < kImages; ++k) {
        CGeometryRow& row = *windowRows[k];
        row.SetLabel(Text(chinese, rowsZh[k], rowsEn[k]));
        row.SetSaveCaption(Text(chinese, "保存", "Save"));
        sourceLabels[k]->setText(Text(chinese, sourcesZh[k], sourcesEn[k]));
        // Screen readers name each field by its row and its column.
        for (size_t field = 0; field < 4; ++field) {
            row.fields[field]->setAccessibleName(row.label->text() + QLatin1Char(' ') +
                                                 columnLabels[field]->text());
        }
    }
    imageRowLabel->setText(Text(chinese, "输出图像", "Images"));
    if (ThreeImages()) {
        title->setText(Text(chinese, "应用模式6（3画面）", "App. Mode6(3 Images）"));
    } else {
        title->setText(Text(chinese, "应用模式5（4画面）", "App. Mode5(4 Images）"));
    }
    setWindowTitle(title->text());
    canvas.editor.setAccessibleName(Text(chinese, "输出", "Out"));
}
