#include "simulator.h"

#include "sim_model.h"
#include "sim_server.h"

class Simulator::Impl {
public:
    explicit Impl(const SimOptions& options) : model(options), server(model) {}
    SimModel model;
    SimServer server;
};

Simulator::Simulator(SimOptions options) : impl_(std::make_unique<Impl>(options)) {}

Simulator::~Simulator() {
    Stop();
}

int Simulator::ListenTcp(const std::string& host, int port) {
    return impl_->server.ListenTcp(host, port);
}

std::string Simulator::OpenPty() {
    return impl_->server.OpenPty();
}

void Simulator::Stop() {
    impl_->server.Stop();
}

SimState Simulator::State() const {
    return impl_->model.State();
}

void Simulator::SetState(const SimState& state) {
    impl_->model.SetState(state);
}

std::vector<std::array<uint8_t, 13>> Simulator::ReceivedFrames() const {
    return impl_->model.Received();
}

void Simulator::ClearReceived() {
    impl_->model.ClearReceived();
}

bool Simulator::WaitReceived(size_t count, int timeoutMs) const {
    return impl_->model.WaitReceived(count, timeoutMs);
}

SimOptions Simulator::Options() const {
    return impl_->model.Options();
}

void Simulator::SetOptions(const SimOptions& options) {
    impl_->model.SetOptions(options);
}

bool Simulator::Busy() const {
    return impl_->model.Busy();
}

std::vector<uint8_t> Simulator::HandleFrame(const std::array<uint8_t, 13>& frame) {
    return impl_->model.Handle(frame);
}
