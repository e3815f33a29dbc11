// Renders the Multi-image page in both App. Modes and both languages, with overlapping
// windows and a selected tile, compared with the pictures of docs/screenshots.

#include "multi_image_fixture.h"

namespace {

struct RenderCase {
    const char* file;
    int appMode;
    int language;
};

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.file;
}

class OverlapRender : public OverlapFixture, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(OverlapRender, RendersPage) {
    const RenderCase& c = GetParam();
    SimOptions options;
    options.language = c.language;
    Open(c.appMode, options, [](SimState& s) {
        // Memory 2 cascades the windows over each other.
        s.presetIndex = 1;
        s.transitionTime = 1;
        s.windowInput = {5, 3, 2, 0};
        s.layerOrder = s.appMode == 4 ? 6 : 2;
    });
    Show();
    // The operator has clicked the second tile.
    const QRect second = TileOnScreen(1);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier,
                      second.topLeft() + QPoint(second.width() - 20, second.height() - 10));
    Settle();
    ExpectScreenshot(page.get(), QString::fromLatin1(c.file).chopped(4));
}

INSTANTIATE_TEST_SUITE_P(States, OverlapRender,
                         ::testing::Values(RenderCase{"multi_image_en_4.png", 4, 0},
                                           RenderCase{"multi_image_zh_4.png", 4, 1},
                                           RenderCase{"multi_image_en_3.png", 5, 0},
                                           RenderCase{"multi_image_zh_3.png", 5, 1}),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                             QString name = QString::fromLatin1(info.param.file);
                             name.chop(4);
                             return name.toStdString();
                         });

}  // namespace
