/*
 * Forwards the public calls to a model, which holds the state and handles frames, and to a server,
 * whose threads feed that same model from TCP and pseudo-terminals. Live simulators are also
 * listed in a process-wide registry with its own mutex, through which WaitAllSettled reaches them.
 */
#include "simulator.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "sim_model.h"
#include "sim_server.h"

namespace {

std::mutex liveMutex;
std::vector<const Simulator*> live;

}  // namespace

class Simulator::Impl {
public:
    explicit Impl(const SimOptions& options) : model(options), server(model) {}
    // Declared before the server, which refers to it: the model is then destroyed last, after the
    // server has joined its threads.
    SimModel model;
    SimServer server;
};

Simulator::Simulator(SimOptions options) : impl_(std::make_unique<Impl>(options)) {
    std::lock_guard<std::mutex> lock(liveMutex);
    live.push_back(this);
}

Simulator::~Simulator() {
    {
        // Blocks while WaitAllSettled runs, so this object cannot be destroyed under it.
        std::lock_guard<std::mutex> lock(liveMutex);
        std::erase(live, this);
    }
    Stop();
}

bool Simulator::WaitSettled(int timeoutMs) const {
    return impl_->server.WaitSettled(timeoutMs);
}

bool Simulator::WaitAllSettled(int timeoutMs) {
    // Held throughout, so that no simulator goes away while it is asked.
    std::lock_guard<std::mutex> lock(liveMutex);
    // Simulators are asked in turn, each with the full timeout, so three may take three times
    // timeoutMs. With none alive the result is true.
    return std::all_of(live.begin(), live.end(),
                       [&](const Simulator* sim) { return sim->WaitSettled(timeoutMs); });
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
