#pragma once

#include <string>

// How a setup operation keeps the protocol's waits and tells how far it got: the tool counts
// down on its terminal, the desktop program on its progress dialog.
class SetupPacing {
public:
    virtual ~SetupPacing() = default;
    // Before each command: what it does, for people ("M2: output window of slot 1").
    virtual void Step(const std::string& what) { (void)what; }
    // Keeps a catalogue wait through the clock; false when the operation must stop.
    virtual bool Wait(int ms);
};
