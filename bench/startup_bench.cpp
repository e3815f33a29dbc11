// Start-up: from the start of the process to the first paint of the main window, without
// auto-connect (run in an empty folder, so there is no settings file), paired sample by
// sample with a process that shows a bare Qt dialog of the same size and, for scale, one that
// shows that dialog with one label (what any window that shows text pays: the font database
// and a font). Each child reports the moment its window was first painted on the system's
// monotonic clock; the parent takes the moment before it started the child. Platform:
// QT_QPA_PLATFORM, else xcb with a display, else offscreen. Goal: paired, the main window's
// median time at most kGoal times the bare dialog's.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app.h"
#include "fontconfig_ahead.h"
#include "main_window.h"

extern char** environ;

namespace {

constexpr int kPairs = 15;
constexpr double kGoal = 1.10;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

double Median(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Reports the end of the first paint of a window of type `Window` and ends the process.
template <typename Window>
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<Window*>(watched);
        if (event->type() == QEvent::Paint && window != nullptr && window->isWindow()) {
            // Once the paint has been handled and flushed to the window.
            QTimer::singleShot(0, [window] {
                std::printf("%lld %d %d\n", MonotonicNs(), window->width(), window->height());
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }
};

// As the program's main() starts it.
int MainWindowChild(int argc, char** argv) {
    FontconfigAhead fontconfig;
    CCVUZ460App app(argc, argv);
    fontconfig.Wait();
    FirstPaint<CCVUZ460Dlg> watch;
    app.installEventFilter(&watch);
    app.InitInstance();
    return 1;
}

// `label`: with one line of text, which brings in the font database and a font.
int BareDialogChild(int argc, char** argv, int width, int height, bool label) {
    QApplication app(argc, argv);
    FirstPaint<QDialog> watch;
    app.installEventFilter(&watch);
    QDialog dialog;
    dialog.resize(width, height);
    if (label) {
        (new QLabel(QStringLiteral("[Communication]"), &dialog))->move(10, 10);
    }
    dialog.exec();
    return 1;
}

struct Sample {
    double ms = 0;
    int width = 0, height = 0;
};

// Starts this program as `child` and waits for its report.
bool Run(const std::vector<std::string>& arguments, Sample& sample) {
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const long long started = MonotonicNs();
    pid_t child = 0;
    const bool spawned =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char line[128] = {};
    FILE* in = fdopen(out[0], "r");
    long long painted = 0;
    const bool reported =
        spawned && std::fgets(line, sizeof line, in) != nullptr &&
        std::sscanf(line, "%lld %d %d", &painted, &sample.width, &sample.height) == 3;
    std::fclose(in);
    int status = 0;
    if (spawned) {
        waitpid(child, &status, 0);
    }
    sample.ms = (painted - started) / 1e6;
    return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--child=main") == 0) {
        return MainWindowChild(argc, argv);
    }
    if (argc == 4 &&
        (std::strcmp(argv[1], "--child=bare") == 0 || std::strcmp(argv[1], "--child=label") == 0)) {
        return BareDialogChild(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]),
                               std::strcmp(argv[1], "--child=label") == 0);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: vuz460-bench-startup\n");
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") != nullptr ? "xcb" : "offscreen", 1);
    }
    char folder[] = "/tmp/vuz-startup-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        std::fprintf(stderr, "cannot make an empty folder\n");
        return 2;
    }
    std::vector<double> mains, bares, labels, differences, ratios, labelRatios, labelOverBare;
    Sample size;
    for (int i = 0; i < kPairs; ++i) {
        Sample main, bare, label;
        // The three take turns in front, so that none profits from another's page cache.
        bool ok = true;
        for (int turn = 0; turn < 3 && ok; ++turn) {
            const int which = (i + turn) % 3;
            if (which == 0) {
                ok = Run({argv[0], "--child=main"}, main);
                size = main;
            } else {
                // The main window's size is known after its first run.
                const Sample& like = size.width > 0 ? size : Sample{0, 800, 600};
                ok = Run({argv[0], which == 1 ? "--child=bare" : "--child=label",
                          std::to_string(like.width), std::to_string(like.height)},
                         which == 1 ? bare : label);
            }
        }
        if (!ok) {
            std::fprintf(stderr, "a child did not report its first paint\n");
            return 2;
        }
        if (i > 0) {  // the first round only learns the size
            mains.push_back(main.ms);
            bares.push_back(bare.ms);
            labels.push_back(label.ms);
            differences.push_back(main.ms - bare.ms);
            ratios.push_back(main.ms / bare.ms);
            labelRatios.push_back(main.ms / label.ms);
            labelOverBare.push_back(label.ms / bare.ms);
        }
    }
    rmdir(folder);
    const double difference = Median(differences);
    std::printf(
        "start-up to the first paint on %s, main window %dx%d, no auto-connect, "
        "%d rounds\n",
        std::getenv("QT_QPA_PLATFORM"), size.width, size.height, kPairs - 1);
    std::printf("  main window      %8.1f ms\n", Median(mains));
    std::printf("  bare Qt dialog   %8.1f ms\n", Median(bares));
    // What one line of text adds to a plain dialog: the share of the gap any window with text
    // pays.
    std::printf(
        "  with one label   %8.1f ms (%.2f times the bare dialog; main window: %.2f times "
        "this)\n",
        Median(labels), Median(labelOverBare), Median(labelRatios));
    std::printf("  difference       %8.1f ms (median of the pairs)\n", difference);
    const double ratio = Median(ratios);
    std::printf("  ratio            %8.2f (median of the pairs)\n", ratio);
    const bool met = ratio <= kGoal;
    std::printf("goal: at most %.2f times the bare dialog: %s\n", kGoal,
                met ? "goal met" : "goal missed");
    return met ? 0 : 1;
}
