#pragma once

#include <thread>

// Loads fontconfig's configuration and its list of fonts on a helper thread. Qt's font
// database begins with that load, and the first text of any window waits for it; begun before
// the application object, it overlaps with the application's own set-up instead. Nothing of
// Qt is touched, and fontconfig is safe to use from any thread.
class FontconfigAhead {
public:
    FontconfigAhead();
    ~FontconfigAhead();
    FontconfigAhead(const FontconfigAhead&) = delete;
    FontconfigAhead& operator=(const FontconfigAhead&) = delete;

    // Call before anything asks Qt for a font: a second load at the same time would only
    // duplicate the work.
    void Wait();

private:
    std::thread loader;
};
