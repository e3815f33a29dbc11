/*
 * Hands the arguments and standard streams to RunCtl, and tells it whether standard error is a
 * terminal.
 */
#include <unistd.h>

#include <iostream>

#include "ctl.h"

int main(int argc, char** argv) {
    return RunCtl(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
