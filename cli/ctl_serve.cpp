#include "ctl_serve.h"

#include <algorithm>
#include <asio.hpp>
#include <map>
#include <sstream>
#include <thread>

#include "ctl_request.h"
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

// Only diff and restore may send a line longer than a command's: they carry a setup
// document. Any other line is cut off as soon as it is too long, end or no end.
bool CarriesDocument(Bytes begin, Bytes end) {
    // The command and its options come first, before the document's opening brace.
    std::string words(begin, begin + std::min<long>(end - begin, 256));
    words = words.substr(0, words.find('{'));
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        if (word == "diff" || word == "restore") {
            return true;
        }
    }
    return false;
}

struct LineEnd {
    size_t longest;
    bool* tooLong;
    std::pair<Bytes, bool> operator()(Bytes begin, Bytes end) const {
        auto found = EndOfLine(begin, end);
        if (!found.second && static_cast<size_t>(end - begin) > longest &&
            !CarriesDocument(begin, end)) {
            *tooLong = true;
            return {end, true};
        }
        if (found.second && static_cast<size_t>(found.first - begin) > longest + 1 &&
            !CarriesDocument(begin, found.first)) {
            *tooLong = true;
        }
        return found;
    }
};

std::string Dotted(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

}  // namespace

namespace asio {
template <>
struct is_match_condition<LineEnd> : public std::true_type {};
}  // namespace asio

class CtlServer::Impl : public CtlDeviceEvents {
public:
    class Session;

    Impl(ProcessorLink& link, const CtlOptions& options, std::ostream& log,
         CtlDevice::Settings device, CtlServeLimits limits)
        : options_(options), log_(log), limits_(limits), device_(link, device, *this) {}

    ~Impl() override {
        device_.Stop();
        if (stopper_.joinable()) {
            stopper_.join();
        }
    }

    int Listen();
    void Run();
    void Stop() {
        asio::post(io_, [this] { Shutdown(); });
    }

    // CtlDeviceEvents, on the device's thread: everything moves to the I/O thread.
    void Answer(uint64_t client, std::string text) override;
    void SetWatching(uint64_t client, bool watching) override;
    void RecordChanged(const std::string& line) override;
    void LinkNotice(const std::string& line) override;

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
    asio::io_context io_;
    tcp::acceptor acceptor_{io_};
    asio::steady_timer acceptRetry_{io_};
    asio::signal_set signals_{io_};
    CtlDevice device_;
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
          input_(std::max(server.limits_.longestLine, server.limits_.longestDocumentLine)),
          lastWord_(server.io_) {
        asio::error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        const tcp::endpoint peer = socket_.remote_endpoint(ignored);
        peer_ = peer.address().to_string(ignored) + ":" + std::to_string(peer.port());
    }

    void Start() { Read(); }
    bool watching = false;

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
            socket_, input_, LineEnd{server_.limits_.longestLine, &tooLong_},
            [self = shared_from_this()](const asio::error_code& error, size_t size) {
                self->OnLine(error, size);
            });
    }

    void OnLine(const asio::error_code& error, size_t size) {
        if (closed_ || finishing_) {
            return;
        }
        if (tooLong_) {
            CutOff("error a line is at most " + std::to_string(server_.limits_.longestLine) +
                   " bytes; closing");
            return;
        }
        if (error == asio::error::not_found) {
            CutOff("error a line is at most " +
                   std::to_string(server_.limits_.longestDocumentLine) +
                   " bytes with a setup document; closing");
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
    bool tooLong_ = false;
    bool readDone_ = false;
    bool finishing_ = false;
    bool closed_ = false;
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
    device_.Start();
    Accept();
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

void CtlServer::Impl::RecordChanged(const std::string& line) {
    asio::post(io_, [this, line] {
        for (auto& session : Open()) {
            if (session->watching) {
                session->Send(line);
            }
        }
    });
}

void CtlServer::Impl::LinkNotice(const std::string& line) {
    asio::post(io_, [this, line] {
        log_ << "vuz460ctl serve: " << line << "\n" << std::flush;
        for (auto& session : Open()) session->Send(line);
    });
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
    CtlServer server(link, options, err, device);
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
