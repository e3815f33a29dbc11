#include "ctl_serve.h"

#include <asio.hpp>

#include "ctl_line_session.h"
#include "ctl_request.h"
#include "ctl_serve_hub.h"
#include "processor_link.h"

namespace {

using asio::ip::tcp;

constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

std::string Dotted(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

}  // namespace

// The line protocol's listener and the signals, around the hub.
class CtlServer::Impl {
public:
    Impl(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
         CtlDevice::Settings device, CtlServeLimits limits)
        : options_(options), log_(log), hub_(io_, link, device, limits, log) {}

    int Listen();
    void Run();
    void Stop() {
        asio::post(io_, [this] { Shutdown(); });
    }

private:
    void Accept();
    void Shutdown();

    CtlOptions options_;
    std::ostream& log_;
    asio::io_context io_;
    tcp::acceptor acceptor_{io_};
    asio::steady_timer acceptRetry_{io_};
    asio::signal_set signals_{io_};
    CtlServeHub hub_;
};

int CtlServer::Impl::Listen() {
    const int port = options_.listenPort >= 0 ? options_.listenPort : kDefaultServePort;
    const tcp::endpoint at(asio::ip::address_v4(options_.listenAddress),
                           static_cast<unsigned short>(port));
    asio::error_code error;
    acceptor_.open(at.protocol(), error);
    if (!error) {
        acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
        acceptor_.bind(at, error);
    }
    if (!error) {
        acceptor_.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        log_ << "vuz460ctl: cannot listen on " << Dotted(options_.listenAddress) << ":" << port
             << ": " << error.message() << "\n";
        return -1;
    }
    return acceptor_.local_endpoint().port();
}

void CtlServer::Impl::Run() {
    signals_.add(SIGINT);
    signals_.add(SIGTERM);
    signals_.async_wait([this](const asio::error_code& error, int) {
        if (!error) {
            Shutdown();
        }
    });
    hub_.Start();
    Accept();
    io_.run();
}

void CtlServer::Impl::Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
        if (hub_.Stopping()) {
            return;
        }
        if (error) {
            // Out of descriptors, say: try again in a moment rather than spin.
            acceptRetry_.expires_after(kAcceptRetry);
            acceptRetry_.async_wait([this](const asio::error_code& cancelled) {
                if (!cancelled) {
                    Accept();
                }
            });
            return;
        }
        asio::error_code ignored;
        const bool loopback = socket.remote_endpoint(ignored).address().is_loopback();
        if (const std::optional<uint64_t> id = hub_.Admit(loopback)) {
            auto session = std::make_shared<CtlLineSession>(hub_, *id, std::move(socket));
            hub_.Add(*id, session);
            session->Start();
        } else {
            const std::string full = "error too many clients\n";
            asio::write(socket, asio::buffer(full), ignored);
            socket.close(ignored);
        }
        Accept();
    });
}

void CtlServer::Impl::Shutdown() {
    if (hub_.Stopping()) {
        return;
    }
    asio::error_code ignored;
    acceptor_.close(ignored);
    acceptRetry_.cancel();
    signals_.cancel(ignored);
    hub_.Stop([this] { io_.stop(); });
}

CtlServer::CtlServer(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
                     CtlDevice::Settings device, CtlServeLimits limits)
    : impl_(std::make_unique<Impl>(link, options, log, device, limits)) {}

CtlServer::~CtlServer() = default;

int CtlServer::Listen() {
    return impl_->Listen();
}

void CtlServer::Run() {
    impl_->Run();
}

void CtlServer::Stop() {
    impl_->Stop();
}

int ServeCtl(ProcessorLink& link, const CtlOptions& options, std::ostream& out, std::ostream& err) {
    CtlDevice::Settings device;
    device.pollSeconds = options.pollSeconds;
    CtlServeLimits limits;
    if (options.idleTimeoutSeconds >= 0) {
        limits.idleTimeout = std::chrono::seconds(options.idleTimeoutSeconds);
    }
    CtlServer server(link, options, err, device, limits);
    const int port = server.Listen();
    if (port < 0) {
        return kCtlUsage;
    }
    if (options.listenAddress >> 24 != 127) {
        err << "vuz460ctl serve: listening beyond this machine: anyone who reaches "
            << Dotted(options.listenAddress) << ":" << port << " can drive the processor\n";
    }
    out << "listening on " << Dotted(options.listenAddress) << ":" << port << "\n" << std::flush;
    server.Run();
    return kCtlDone;
}
