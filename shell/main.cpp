#include <cstdio>

#include "app.h"

int main(int argc, char** argv) {
    // The serial trace is read live, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CCVUZ460App app(argc, argv);
    app.InitInstance();
    return 0;
}
