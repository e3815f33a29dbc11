#include "simulator.h"

// Placeholder until the model lands; keeps dependants linking.
class Simulator::Impl {
public:
    SimOptions options;
    SimState state;
};

SimState DefaultSimState(const SimOptions& options) {
    SimState s;
    s.appMode = options.appMode;
    s.resolution = options.resolution;
    s.version = options.version;
    return s;
}

Simulator::Simulator(SimOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    impl_->state = DefaultSimState(options);
}
Simulator::~Simulator() = default;
int Simulator::ListenTcp(const std::string&, int) { return -1; }
std::string Simulator::OpenPty() { return {}; }
void Simulator::Stop() {}
SimState Simulator::State() const { return impl_->state; }
void Simulator::SetState(const SimState& state) { impl_->state = state; }
std::vector<std::array<uint8_t, 13>> Simulator::ReceivedFrames() const { return {}; }
void Simulator::ClearReceived() {}
SimOptions Simulator::Options() const { return impl_->options; }
void Simulator::SetOptions(const SimOptions& options) { impl_->options = options; }
bool Simulator::Busy() const { return false; }
std::vector<uint8_t> Simulator::HandleFrame(const std::array<uint8_t, 13>&) { return {}; }
