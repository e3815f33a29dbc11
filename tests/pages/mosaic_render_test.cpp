// Renders the Mosaic page in the three mosaic modes, both switching modes and both languages,
// compared with the pictures of docs/screenshots.

#include "mosaic_fixture.h"

namespace {

struct RenderCase {
    int appMode;
    int language;
    int switchMode;
};

std::string FileName(const RenderCase& c) {
    return "mosaic_mode" + std::to_string(c.appMode + 1) + (c.language != 0 ? "_zh" : "_en") +
           (c.switchMode != 0 ? "_preselect" : "_one_key");
}

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << FileName(c);
}

class MosaicRender : public MosaicFixture, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(MosaicRender, RendersPage) {
    const RenderCase& c = GetParam();
    SimOptions options;
    options.appMode = c.appMode;
    options.language = c.language;
    Open(options, [&c](SimState& s) {
        s.switchMode = c.switchMode;
        s.windowInput = {5, 1, 0, 0};
        // The second output of the wall, in memory M2.
        s.presetIndex = 1;
        s.windowIndex = 1;
    });
    ExpectScreenshot(page.get(), QString::fromStdString(FileName(c)));
}

std::vector<RenderCase> AllCases() {
    std::vector<RenderCase> cases;
    for (int appMode : {1, 2, 3}) {
        for (int language : {0, 1}) {
            for (int switchMode : {0, 1}) {
                cases.push_back({appMode, language, switchMode});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(States, MosaicRender, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                             return FileName(info.param);
                         });

}  // namespace
