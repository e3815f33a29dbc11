#include "ctl_serve.h"

#include <asio.hpp>
#include <map>
#include <thread>

#include "ctl_http.h"
#include "ctl_login_delay.h"
#include "ctl_request.h"
#include "ctl_token.h"
#include "processor_link.h"

namespace {

using asio::ip::tcp;

// A client that was cut off gets this long to take its last line.
constexpr auto kLastWordTime = std::chrono::seconds(1);
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

// Show-control programs end their lines with "\n", "\r\n" or a bare "\r"; the empty line
// between "\r" and "\n" is ignored like any blank line.
using Bytes = asio::buffers_iterator<asio::streambuf::const_buffers_type>;
std::pair<Bytes, bool> EndOfLine(Bytes begin, Bytes end) {
    for (Bytes at = begin; at != end; ++at) {
        if (*at == '\n' || *at == '\r') {
            return {at + 1, true};
        }
    }
    return {end, false};
}

std::string Dotted(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

}  // namespace

class CtlServer::Impl : public CtlDeviceEvents {
public:
    class Session;

    Impl(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
         CtlDevice::Settings device, CtlServeLimits limits, CtlServeAccess access)
        : options_(options),
          log_(log),
          limits_(limits),
          token_(access.token),
          delay_(access.failedLoginDelayMs),
          device_(link, device, *this) {
        if (options_.httpPort >= 0) {
            CtlHttpSettings http;
            http.address = options_.httpAddress;
            http.port = options_.httpPort;
            http.hosts = options_.httpHosts;
            http.token = access.token;
            http.limits = access.http;
            http.failedLoginDelayMs = access.failedLoginDelayMs;
            http_ = std::make_unique<CtlHttpServer>(device_, http, [this](const std::string& line) {
                asio::post(io_, [this, line] { log_ << line << "\n" << std::flush; });
            });
        }
    }

    ~Impl() override {
        if (http_) {
            http_->Stop();
        }
        device_.Stop();
        if (stopper_.joinable()) {
            stopper_.join();
        }
    }

    int Listen();
    int HttpPort() const { return httpPort_; }
    void Run();
    void Stop() {
        asio::post(io_, [this] { Shutdown(); });
    }

    // CtlDeviceEvents, on the device's thread: everything moves to the I/O thread.
    void Answer(uint64_t client, std::string text) override;
    void SetWatching(uint64_t client, bool watching) override;
    void RecordChanged(const std::string& line) override;
    void LinkNotice(const std::string& line) override;
    void Waiting(uint64_t client, int ms) override;

private:
    void Accept();
    void Shutdown();
    void Finish();
    std::shared_ptr<Session> Find(uint64_t client) const;
    // A copy: sending may close a session and take it off the map.
    std::vector<std::shared_ptr<Session>> Open() const;

    CtlOptions options_;
    std::ostream& log_;
    CtlServeLimits limits_;
    std::string token_;
    asio::io_context io_;
    CtlLoginDelay delay_;
    tcp::acceptor acceptor_{io_};
    asio::steady_timer acceptRetry_{io_};
    asio::signal_set signals_{io_};
    CtlDevice device_;
    std::unique_ptr<CtlHttpServer> http_;
    int httpPort_ = -1;
    std::map<uint64_t, std::shared_ptr<Session>> sessions_;
    uint64_t nextClient_ = 1;
    bool stopping_ = false;
    std::thread stopper_;
};

// One client: reads its lines, hands them to the device in order and writes back what comes.
class CtlServer::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& server, uint64_t id, tcp::socket socket)
        : server_(server),
          id_(id),
          socket_(std::move(socket)),
          input_(server.limits_.longestLine),
          lastWord_(server.io_) {
        asio::error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        const tcp::endpoint peer = socket_.remote_endpoint(ignored);
        peer_ = peer.address().to_string(ignored) + ":" + std::to_string(peer.port());
    }

    void Start() { Read(); }
    bool watching = false;
    // Without a token every client is let in.
    bool authenticated = false;

    void Send(const std::string& text) {
        if (closed_) {
            return;
        }
        unsent_ += text.size() + 1;
        if (unsent_ > server_.limits_.unsentBytes) {
            server_.log_ << "vuz460ctl serve: client " << peer_
                         << " cut off: it does not take its answers\n";
            server_.device_.Forget(id_);
            Close();
            return;
        }
        outbox_.push_back(text + "\n");
        if (outbox_.size() == 1) {
            Write();
        }
    }

    void Answered(const std::string& text) {
        if (waiting_ > 0) {
            --waiting_;
        }
        Send(text);
    }

    // Says `last` and closes once it is written (or after a second).
    void Finish(const std::string& last) {
        if (closed_ || finishing_) {
            return;
        }
        Send(last);
        finishing_ = true;
        waiting_ = 0;
        asio::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_receive, ignored);
        lastWord_.expires_after(kLastWordTime);
        lastWord_.async_wait(
            [self = shared_from_this()](const asio::error_code&) { self->Close(); });
        CloseWhenDone();
    }

    void Close() {
        if (closed_) {
            return;
        }
        closed_ = true;
        asio::error_code ignored;
        lastWord_.cancel();
        socket_.close(ignored);
        server_.sessions_.erase(id_);
        server_.Finish();
    }

private:
    void Read() {
        asio::async_read_until(
            socket_, input_, EndOfLine,
            [self = shared_from_this()](const asio::error_code& error, size_t size) {
                self->OnLine(error, size);
            });
    }

    void OnLine(const asio::error_code& error, size_t size) {
        if (closed_ || finishing_) {
            return;
        }
        if (error == asio::error::not_found) {
            CutOff("error a line is at most " + std::to_string(server_.limits_.longestLine) +
                   " bytes; closing");
            return;
        }
        if (error) {
            // The client has said all it will: it still gets the answers to what it sent.
            readDone_ = true;
            CloseWhenDone();
            return;
        }
        std::string line(asio::buffers_begin(input_.data()),
                         asio::buffers_begin(input_.data()) + static_cast<long>(size) - 1);
        input_.consume(size);
        if (line.find_first_not_of(" \t") != std::string::npos && !authenticated) {
            Authenticate(line);
            return;
        }
        if (line.find_first_not_of(" \t") != std::string::npos) {
            if (++waiting_ > server_.limits_.waitingLines) {
                CutOff("error more than " + std::to_string(server_.limits_.waitingLines) +
                       " lines waiting for an answer; closing");
                return;
            }
            server_.device_.Submit(id_, std::move(line));
        }
        Read();
    }

    // The first line must be "auth TOKEN"; a wrong one is answered after the failed-login
    // delay, and the connection closed.
    void Authenticate(const std::string& line) {
        const std::string word = "auth ";
        if (line.rfind(word, 0) == 0 && CtlTokenMatches(line.substr(word.size()), server_.token_)) {
            authenticated = true;
            Send("ok authenticated");
            Read();
            return;
        }
        server_.log_ << "vuz460ctl serve: failed login from " << peer_ << "\n";
        const std::string last = "error the first line must be auth TOKEN; closing";
        auto self = shared_from_this();
        const bool delayed = server_.delay_.After(
            [self, last] { asio::post(self->server_.io_, [self, last] { self->Finish(last); }); });
        if (!delayed) {
            Finish(last);
        }
    }

    void CutOff(const std::string& last) {
        server_.log_ << "vuz460ctl serve: client " << peer_ << " cut off: " << last.substr(6)
                     << "\n";
        server_.device_.Forget(id_);
        Finish(last);
    }

    void Write() {
        asio::async_write(socket_, asio::buffer(outbox_.front()),
                          [self = shared_from_this()](const asio::error_code& error, size_t) {
                              self->OnWritten(error);
                          });
    }

    void OnWritten(const asio::error_code& error) {
        if (closed_) {
            return;
        }
        if (error) {
            Close();
            return;
        }
        unsent_ -= outbox_.front().size();
        outbox_.pop_front();
        if (!outbox_.empty()) {
            Write();
        } else {
            CloseWhenDone();
        }
    }

    void CloseWhenDone() {
        if ((readDone_ || finishing_) && waiting_ == 0 && outbox_.empty()) {
            Close();
        }
    }

    Impl& server_;
    uint64_t id_;
    tcp::socket socket_;
    asio::streambuf input_;
    asio::steady_timer lastWord_;
    std::string peer_;
    std::deque<std::string> outbox_;
    size_t unsent_ = 0;
    size_t waiting_ = 0;
    bool readDone_ = false;
    bool finishing_ = false;
    bool closed_ = false;
};

int CtlServer::Impl::Listen() {
    if (http_ && (httpPort_ = http_->Listen()) < 0) {
        return -1;
    }
    if (options_.listenPort < 0 && http_) {
        return 0;
    }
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
    device_.Start();
    if (http_) {
        http_->Start();
    }
    if (acceptor_.is_open()) {
        Accept();
    }
    io_.run();
    if (stopper_.joinable()) {
        stopper_.join();
    }
}

void CtlServer::Impl::Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
        if (stopping_) {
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
        if (sessions_.size() >= limits_.clients) {
            asio::error_code ignored;
            const std::string full = "error too many clients\n";
            asio::write(socket, asio::buffer(full), ignored);
            socket.close(ignored);
        } else {
            const uint64_t id = nextClient_++;
            auto session = std::make_shared<Session>(*this, id, std::move(socket));
            session->authenticated = token_.empty();
            sessions_[id] = session;
            session->Start();
        }
        Accept();
    });
}

// Stops taking clients and lines, lets the device finish the exchange it is in (a wait is
// given up), then says goodbye to every client and closes the link.
void CtlServer::Impl::Shutdown() {
    if (stopping_) {
        return;
    }
    stopping_ = true;
    asio::error_code ignored;
    acceptor_.close(ignored);
    acceptRetry_.cancel();
    signals_.cancel(ignored);
    stopper_ = std::thread([this] {
        if (http_) {
            http_->Stop();
        }
        device_.Stop();
        asio::post(io_, [this] {
            for (auto& session : Open()) session->Finish("bye: the server is stopping");
            Finish();
        });
    });
}

// Ends the I/O loop once stopping, the device is done and every client is closed.
void CtlServer::Impl::Finish() {
    if (stopping_ && sessions_.empty() && !device_.Running()) {
        io_.stop();
    }
}

std::shared_ptr<CtlServer::Impl::Session> CtlServer::Impl::Find(uint64_t client) const {
    auto found = sessions_.find(client);
    return found == sessions_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<CtlServer::Impl::Session>> CtlServer::Impl::Open() const {
    std::vector<std::shared_ptr<Session>> open;
    for (const auto& [id, session] : sessions_) open.push_back(session);
    return open;
}

void CtlServer::Impl::Answer(uint64_t client, std::string text) {
    if (CtlHttpServer::Owns(client)) {
        if (http_) {
            http_->Answer(client, std::move(text));
        }
        return;
    }
    asio::post(io_, [this, client, text = std::move(text)] {
        if (auto session = Find(client)) {
            session->Answered(text);
        }
    });
}

void CtlServer::Impl::SetWatching(uint64_t client, bool watching) {
    asio::post(io_, [this, client, watching] {
        if (auto session = Find(client)) {
            session->watching = watching;
        }
    });
}

void CtlServer::Impl::Waiting(uint64_t client, int ms) {
    if (http_ && CtlHttpServer::Owns(client)) {
        http_->Waiting(client, ms);
    }
}

void CtlServer::Impl::RecordChanged(const std::string& line) {
    if (http_) {
        http_->RecordChanged(line);
    }
    asio::post(io_, [this, line] {
        for (auto& session : Open()) {
            if (session->watching) {
                session->Send(line);
            }
        }
    });
}

void CtlServer::Impl::LinkNotice(const std::string& line) {
    if (http_) {
        http_->LinkNotice(line);
    }
    asio::post(io_, [this, line] {
        log_ << "vuz460ctl serve: " << line << "\n" << std::flush;
        for (auto& session : Open()) {
            if (session->authenticated) {
                session->Send(line);
            }
        }
    });
}

CtlServer::CtlServer(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
                     CtlDevice::Settings device, CtlServeLimits limits, CtlServeAccess access)
    : impl_(std::make_unique<Impl>(link, options, log, device, limits, std::move(access))) {}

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
    const bool printToken = options.newToken;
    const std::string token = access.token;
    CtlServer server(link, options, err, device, {}, std::move(access));
    const int port = server.Listen();
    if (port < 0) {
        return kCtlUsage;
    }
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
    out << std::flush;
    server.Run();
    return kCtlDone;
}
