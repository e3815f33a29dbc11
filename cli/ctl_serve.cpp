/*
 * Runs the network side of serve on a single asio loop that carries the accept loop, the signals
 * and the hub. ServeCtl settles the token first, then calls Listen, prints the ports and enters
 * Run, which blocks until the hub reports that its last client has gone. Stop and a signal both
 * end in Shutdown on that loop, and the callback given to the hub there is what stops it. Later
 * code tests http_ to learn whether there is an HTTP side.
 */
#include "ctl_serve.h"

#include <asio.hpp>

#include "ctl_http.h"
#include "ctl_http_hub_client.h"
#include "ctl_line_session.h"
#include "ctl_login_delay.h"
#include "ctl_request.h"
#include "ctl_serve_hub.h"
#include "ctl_token.h"
#include "processor_link.h"

namespace {

using asio::ip::tcp;

// Pause after a failed accept, which holds a lasting failure to about ten tries a second.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

std::string Dotted(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

}  // namespace

// The listeners (the line protocol's, the HTTP side's) and the signals, around the hub.
class CtlServer::Impl {
public:
    Impl(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
         CtlDevice::Settings device, CtlServeLimits limits, CtlServeAccess access)
        : options_(options),
          log_(log),
          token_(access.token),
          delay_(access.failedLoginDelayMs),
          hub_(io_, link, device, limits, log) {
        // A negative port leaves http_ and httpClient_ null.
        if (options_.httpPort < 0) {
            return;
        }
        CtlHttpSettings http;
        http.address = options_.httpAddress;
        http.port = options_.httpPort;
        http.hosts = options_.httpHosts;
        http.token = access.token;
        http.limits = access.http;
        http.failedLoginDelayMs = access.failedLoginDelayMs;
        // The HTTP side takes one slot of the table, before any line client can.
        const std::optional<uint64_t> id = hub_.Admit(true);
        httpClient_ = std::make_shared<CtlHttpHubClient>(hub_, io_, *id);
        http_ =
            std::make_unique<CtlHttpServer>(*httpClient_, http, [this](const std::string& line) {
                // Called from the HTTP side's threads too, so the line is copied and written on
                // the loop, where it cannot mix with the hub's own log lines.
                asio::post(io_, [this, line] { log_ << line << "\n" << std::flush; });
            });
        // Server and client refer to each other. The server is built on the client, so the client
        // can learn of the server only now.
        httpClient_->Attach(*http_);
        hub_.Add(*id, httpClient_);
    }

    // Needed when Run was never entered, as after a failed Listen. After a normal Run this is a
    // second Stop, which it has to bear.
    ~Impl() {
        if (http_) {
            http_->Stop();
        }
    }

    int Listen();
    int HttpPort() const { return httpPort_; }
    void Run();
    // Only posts and returns at once. Called before Run, it takes effect as soon as the loop
    // starts.
    void Stop() {
        asio::post(io_, [this] { Shutdown(); });
    }

private:
    void Accept();
    void Shutdown();

    CtlOptions options_;
    std::ostream& log_;
    std::string token_;
    CtlLoginDelay delay_;
    // Declared ahead of the members built on it, so that it is destroyed after them.
    asio::io_context io_;
    tcp::acceptor acceptor_{io_};
    asio::steady_timer acceptRetry_{io_};
    asio::signal_set signals_{io_};
    CtlServeHub hub_;
    std::shared_ptr<CtlHttpHubClient> httpClient_;
    std::unique_ptr<CtlHttpServer> http_;
    int httpPort_ = -1;
};

int CtlServer::Impl::Listen() {
    // HTTP is bound first, and its failure ends the attempt before the line port is opened.
    if (http_ && (httpPort_ = http_->Listen()) < 0) {
        return -1;
    }
    // Only HTTP was asked for. The 0 tells the caller there is no line port, as distinct from -1
    // for a failure.
    if (options_.listenPort < 0 && http_) {
        return 0;
    }
    const int port = options_.listenPort >= 0 ? options_.listenPort : kDefaultServePort;
    const tcp::endpoint at(asio::ip::address_v4(options_.listenAddress),
                           static_cast<unsigned short>(port));
    asio::error_code error;
    acceptor_.open(at.protocol(), error);
    if (!error) {
        // Has to be set before bind to count. It lets a restarted server take the port while old
        // connections are still in TIME_WAIT.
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
    // Asked of the socket rather than taken from the options, because with port 0 the system picks
    // a free one.
    return acceptor_.local_endpoint().port();
}

void CtlServer::Impl::Run() {
    signals_.add(SIGINT);
    signals_.add(SIGTERM);
    // Shutdown cancels this wait, which then completes with an error and must not start a second
    // shutdown.
    signals_.async_wait([this](const asio::error_code& error, int) {
        if (!error) {
            Shutdown();
        }
    });
    hub_.Start();
    if (http_) {
        http_->Start();
    }
    // With HTTP alone the acceptor was never opened.
    if (acceptor_.is_open()) {
        Accept();
    }
    io_.run();
    // Its requests and streams run on threads of its own, and end only here.
    if (http_) {
        http_->Stop();
    }
}

// One accept is outstanding at a time, and its handler starts the next: at once after a client,
// after the pause on an error.
void CtlServer::Impl::Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
        // Closing the acceptor also completes the accept with an error, so this test comes before
        // the error's, or shutdown would arm the retry timer again.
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
            auto session =
                std::make_shared<CtlLineSession>(hub_, *id, std::move(socket), token_, delay_);
            // Entered in the table before it starts, because the hub finds clients by id and drops
            // an answer whose id it does not know.
            hub_.Add(*id, session);
            session->Start();
        } else {
            const std::string full = "error too many clients\n";
            // Written synchronously, since no session exists to keep the socket alive. An error
            // changes nothing: the socket is closed either way.
            asio::write(socket, asio::buffer(full), ignored);
            socket.close(ignored);
        }
        Accept();
    });
}

// Runs on the loop's thread. The first call wins, so a signal followed by Stop shuts down once.
void CtlServer::Impl::Shutdown() {
    if (hub_.Stopping()) {
        return;
    }
    asio::error_code ignored;
    acceptor_.close(ignored);
    acceptRetry_.cancel();
    signals_.cancel(ignored);
    // The sources of new clients are closed before the hub says its goodbyes. The callback makes
    // io_.run() in Run return.
    hub_.Stop([this] { io_.stop(); });
}

CtlServer::CtlServer(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
                     CtlDevice::Settings device, CtlServeLimits limits, CtlServeAccess access)
    : impl_(std::make_unique<Impl>(link, options, log, device, limits, std::move(access))) {}

// Defined here because deleting Impl needs its complete type.
CtlServer::~CtlServer() = default;

int CtlServer::Listen() {
    return impl_->Listen();
}

int CtlServer::HttpPort() const {
    return impl_->HttpPort();
}

void CtlServer::Run() {
    impl_->Run();
}

void CtlServer::Stop() {
    impl_->Stop();
}

int ServeCtl(ProcessorLink& link, const CtlOptions& options, std::ostream& out, std::ostream& err) {
    // The same rule as in Listen: with neither port given the line protocol runs on its default
    // port, and with only an HTTP port it does not run.
    const bool line = options.listenPort >= 0 || options.httpPort < 0;
    const bool http = options.httpPort >= 0;
    CtlServeAccess access;
    if (!options.tokenFile.empty()) {
        std::string error;
        if (!ReadCtlTokenFile(options.tokenFile, access.token, error)) {
            err << "vuz460ctl: " << error << "\n";
            return kCtlUsage;
        }
    } else if (options.newToken) {
        access.token = NewCtlToken();
    }
    const auto beyond = [](uint32_t address) { return address >> 24 != 127; };
    if (access.token.empty() &&
        ((line && beyond(options.listenAddress)) || (http && beyond(options.httpAddress)))) {
        const bool lineBeyond = line && beyond(options.listenAddress);
        err << "vuz460ctl: serve will not listen on "
            << Dotted(lineBeyond ? options.listenAddress : options.httpAddress)
            << " without a token: anyone who reaches it could drive the processor. Give "
               "--token-file FILE (a file only its owner may read, mode 0600, holding one word "
               "of 16 or more characters) or --new-token (one made now and printed once); "
               "or listen on 127.0.0.1\n";
        return kCtlUsage;
    }
    CtlDevice::Settings device;
    device.pollSeconds = options.pollSeconds;
    CtlServeLimits limits;
    // A negative value means not given and leaves the default of CtlServeLimits. Zero is passed
    // on.
    if (options.idleTimeoutSeconds >= 0) {
        limits.idleTimeout = std::chrono::seconds(options.idleTimeoutSeconds);
    }
    const bool printToken = options.newToken;
    // Copied before access is moved into the server.
    const std::string token = access.token;
    CtlServer server(link, options, err, device, limits, std::move(access));
    const int port = server.Listen();
    if (port < 0) {
        return kCtlUsage;
    }
    // Printed only after Listen succeeded, so no token appears for a server that never came up.
    if (printToken) {
        out << "token " << token << "\n";
    }
    if (line) {
        out << "listening on " << Dotted(options.listenAddress) << ":" << port << "\n";
    }
    if (http) {
        out << "http on http://" << Dotted(options.httpAddress) << ":" << server.HttpPort()
            << "/\n";
    }
    // Run blocks, so without the flush a program reading this through a pipe might not see the
    // ports.
    out << std::flush;
    server.Run();
    return kCtlDone;
}
