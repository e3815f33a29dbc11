// Renders the Switcher page in its three states and both languages, compared with the
// pictures of docs/screenshots.

#include "switcher_fixture.h"

namespace {

// Language 0 is English and 1 Chinese; switchMode 0 is one-key switching and 1 preselect. The
// default for unsaved lets a case leave it out.
struct RenderCase {
    const char* file;
    int language;
    int pip;
    int switchMode;
    bool unsaved = false;  // a typed, unsaved value in the image-2 output row
};

// GoogleTest finds this overload through the argument's type and prints the file name in place of
// the struct's raw bytes.
void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.file;
}

class SwitcherRender : public SwitcherFixture, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(SwitcherRender, RendersPage) {
    const RenderCase& c = GetParam();
    SimOptions options;
    options.language = c.language;
    Open(options, [&c](SimState& s) {
        s.pipEnabled = c.pip;
        s.switchMode = c.switchMode;
        s.transitionEffect = 2;
        s.transitionTime = 1;
        s.windowInput = {5, 1, 0, 0};
        // With PIP on this puts image 2 on top; with PIP off it stays at 0.
        s.layerOrder = c.pip;
    });
    if (c.unsaved) {
        // Set after Open(), which fills the fields from the simulator and would replace the text.
        Field(3, 2)->setText(QStringLiteral("1000"));
    }
    ExpectScreenshot(page.get(), QString::fromLatin1(c.file).chopped(4));
}

INSTANTIATE_TEST_SUITE_P(States, SwitcherRender,
                         ::testing::Values(RenderCase{"switcher_en_one_key.png", 0, 0, 0},
                                           RenderCase{"switcher_en_preselect.png", 0, 0, 1},
                                           RenderCase{"switcher_en_pip.png", 0, 1, 0},
                                           RenderCase{"switcher_zh_one_key.png", 1, 0, 0},
                                           RenderCase{"switcher_zh_preselect.png", 1, 0, 1},
                                           RenderCase{"switcher_zh_pip.png", 1, 1, 0},
                                           RenderCase{"switcher_en_pip_unsaved.png", 0, 1, 0,
                                                      true}),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the ".png" has to go: "switcher_en_pip.png" becomes
                             // "switcher_en_pip". The names must also differ from each other, as
                             // the file names do.
                             QString name = QString::fromLatin1(info.param.file);
                             name.chop(4);
                             return name.toStdString();
                         });

}  // namespace
