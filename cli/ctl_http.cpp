/*
 * Serves a control page and a JSON API over HTTP, turning each posted command into a line for the
 * queue and holding its worker until the answer arrives. A request first passes Admit, which
 * checks rate, headers, host, origin and login. Answers, waits, records and link notices come in
 * from other threads, change the state under one mutex and are published as numbered events, which
 * each stream reads at its own pace. One condition variable wakes both commands and streams.
 * Listen must bind before Start serves, and Stop raises its flag before joining so that blocked
 * handlers can end.
 */
#include "ctl_http.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "codes.h"
#include "ctl_http_assets.h"
#include "ctl_http_listener.h"
#include "ctl_login_delay.h"
#include "ctl_token.h"

namespace {

using Json = nlohmann::ordered_json;
using SteadyClock = std::chrono::steady_clock;

// An event stream says something this often, so a browser that vanished frees its worker.
constexpr auto kHeartbeat = std::chrono::seconds(15);
// A command waits its turn behind the others' waits, the longest of which is 60 s.
constexpr auto kLongestAnswer = std::chrono::minutes(5);
// Events a slow stream may fall behind before it is sent the whole state instead.
constexpr size_t kEventsKept = 256;
// In bytes, without the "--json " that Command puts in front: 256 pass, 257 are refused.
constexpr size_t kLongestCommand = 256;
constexpr size_t kLongestRef = 32;
const char* const kCookie = "vuz460session";
// The read-backs the HTTP side asks for itself; nobody waits for their answers.
constexpr uint64_t kReadBackClient = 1;
// The version read after each link-up: the page names the first wipe by it.
constexpr uint64_t kVersionClient = kReadBackClient + 1;

// Inline scripts and styles are blocked by 'self', so a page has to load them from a path of this
// server, as with /login.js.
const char* const kSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

std::string Dotted(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

}  // namespace

class CtlHttpServer::Impl {
public:
    // Members are built in the order of their declaration, not of this list. peers_ and delay_
    // read settings_, and listener_ refers to peers_ and stopping_, so those must stay declared
    // before their users.
    Impl(CtlHttpQueue& queue, CtlHttpSettings settings, std::function<void(const std::string&)> log)
        : queue_(queue),
          settings_(std::move(settings)),
          log_(std::move(log)),
          peers_(settings_.limits),
          delay_(settings_.failedLoginDelayMs),
          listener_(peers_, stopping_, log_) {
        Route();
    }

    int Listen();
    // Needs a successful Listen first. listen_after_bind blocks until the listener is stopped,
    // hence the thread.
    void Start() {
        thread_ = std::thread([this] { listener_.listen_after_bind(); });
    }
    void Stop();

    void Answered(uint64_t client, std::string text);
    void RecordChanged(const std::string& line);
    void LinkNotice(const std::string& line);
    void Waiting(uint64_t client, int ms);

private:
    // A posted command from its queueing to the end of its request. Command makes and erases the
    // entry and Answered fills it in; the flag is separate from the text so that an empty answer
    // still counts as one.
    struct Pending {
        std::string command;
        std::string ref;
        bool answered = false;
        std::string text;
    };

    void Route();
    bool Admit(const httplib::Request& req, httplib::Response& res);
    bool LoggedIn(const httplib::Request& req) const;
    void FailedLogin(const httplib::Request& req, const std::string& what);
    void Login(const httplib::Request& req, httplib::Response& res);
    void Command(const httplib::Request& req, httplib::Response& res);
    void Events(const httplib::Request& req, httplib::Response& res);
    Json State() const;                                       // under mutex_
    void Publish(const std::string& kind, const Json& data);  // under mutex_
    std::string Frame(const std::string& kind, const Json& data) const;

    CtlHttpQueue& queue_;
    CtlHttpSettings settings_;
    std::function<void(const std::string&)> log_;
    CtlPeerLimits peers_;
    CtlLoginDelay delay_;
    // Atomic because it is also read and set without mutex_.
    std::atomic<bool> stopping_{false};
    CtlHttpListener listener_;
    std::thread thread_;

    // Guards all the members below it. It is released before each queue_.Submit, so a queue that
    // answers at once can call Answered without a deadlock.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Tickets 1 and 2 belong to the server's own reads, so browsers' commands start at 3.
    uint64_t nextClient_ = kVersionClient + 1;
    std::map<uint64_t, Pending> pending_;
    Json record_;  // null until the first read-back
    bool linkUp_ = false;
    Json version_;  // null until read
    std::string linkText_ = "link down: not connected yet";
    // The events of the last while, numbered; streams read them from where they stand.
    std::deque<std::string> events_;
    // The number of the event at the front of events_. After 300 events the deque holds 256, this
    // is 44, and the next event gets number 300.
    uint64_t firstEvent_ = 0;
    // The set and the deque hold the same names, the deque in order of login, so that the oldest
    // can be dropped first. Change them together.
    std::set<std::string> sessions_;
    std::deque<std::string> sessionOrder_;
};

int CtlHttpServer::Impl::Listen() {
    const std::string address = Dotted(settings_.address);
    // httplib takes ownership of the pool. An open stream or a waiting command occupies a worker
    // for its whole duration, and CtlPeerLimits caps connections at this same number.
    listener_.new_task_queue = [this] { return new httplib::ThreadPool(settings_.limits.workers); };
    listener_.set_payload_max_length(settings_.limits.bodyBytes);
    listener_.set_keep_alive_max_count(100);
    const int port = settings_.port;
    // With port 0 the system picks one and bind_to_any_port returns it; bind_to_port says just
    // whether it worked, so the port asked for is filled in.
    const int bound = port == 0 ? listener_.bind_to_any_port(address)
                                : (listener_.bind_to_port(address, port) ? port : -1);
    if (bound <= 0) {
        log_("vuz460ctl: cannot listen for HTTP on " + address + ":" + std::to_string(port) +
             ": the address is in use or not this machine's");
        return -1;
    }
    return bound;
}

void CtlHttpServer::Impl::Stop() {
    stopping_ = true;
    {
        // Waiters test stopping_ while holding this mutex. Notifying without it could fall between
        // a waiter's test and its sleep, and a command could then delay the join by up to five
        // minutes.
        std::lock_guard<std::mutex> lock(mutex_);
        changed_.notify_all();
    }
    delay_.Cancel();
    listener_.stop();
    listener_.Close();
    // False when Start was not called or an earlier Stop has joined already, which lets the
    // destructor call Stop again.
    if (thread_.joinable()) {
        thread_.join();
    }
}

namespace {

// The message goes through dump, so quotes in a Host or Origin that it repeats are escaped and the
// body stays valid JSON.
void Refuse(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_header("Connection", "close");
    res.set_content(Json({{"ok", false}, {"error", message}}).dump() + "\n", "application/json");
}

// Admit calls this before its checks, so refusals and redirects carry these headers too.
void Secure(httplib::Response& res) {
    res.set_header("Content-Security-Policy", kSecurityPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
    // "no-referrer" would make the browser send "Origin: null" with the login form.
    res.set_header("Referrer-Policy", "same-origin");
    res.set_header("Cache-Control", "no-store");
}

// Returns the first match, or "" when there is none. In "a=1; vuz460session=xyz" the second pair
// loses its leading space and yields "xyz". Comparing with the "=" included keeps a longer name
// with the same beginning from matching.
std::string CookieValue(const httplib::Request& req, const std::string& name) {
    const std::string cookies = req.get_header_value("Cookie");
    size_t at = 0;
    while (at < cookies.size()) {
        size_t end = cookies.find(';', at);
        if (end == std::string::npos) {
            end = cookies.size();
        }
        std::string pair = cookies.substr(at, end - at);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.rfind(name + "=", 0) == 0) {
            return pair.substr(name.size() + 1);
        }
        at = end + 1;
    }
    return "";
}

// Keeps out control characters, above all the newline, since a command is handed on as a single
// line. Empty text passes.
bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c >= 0x20 && c <= 0x7E; });
}

// The exit statuses of the line protocol as HTTP statuses.
int StatusOf(const Json& answer) {
    // An answer without "exit" counts as 0 and gives 200. Statuses other than 0, 1 and 3, such as
    // 2, give 503.
    const int exit = answer.value("exit", 0);
    return exit == 0 ? 200 : exit == 1 ? 400 : exit == 3 ? 409 : 503;
}

}  // namespace

// On false, res already holds the refusal or the redirect. The order matters: the rate comes first
// so that requests refused further down use up the peer's allowance too, and the login comes last.
bool CtlHttpServer::Impl::Admit(const httplib::Request& req, httplib::Response& res) {
    Secure(res);
    if (!peers_.TakeRequest(req.remote_addr, SteadyClock::now())) {
        Refuse(res, 429, "too many requests from " + req.remote_addr + "; slow down");
        return false;
    }
    size_t headerBytes = 0;
    // The 4 stands for the ": " and the line end of each header, so "Host: abc" counts as 4 + 3 +
    // 4 = 11 bytes.
    for (const auto& [key, value] : req.headers) headerBytes += key.size() + value.size() + 4;
    if (headerBytes > settings_.limits.headerBytes) {
        Refuse(res, 431,
               "the headers exceed " + std::to_string(settings_.limits.headerBytes) + " bytes");
        return false;
    }
    // A name that merely resolves to this address is not enough, because a browser would treat a
    // page loaded under that name as belonging to this server.
    const std::string host = req.get_header_value("Host");
    if (!CtlHostAllowed(host, req.local_addr, req.local_port, settings_.hosts)) {
        Refuse(res, 421,
               "this server does not answer for the name \"" + host.substr(0, 80) +
                   "\" (--http-host adds names)");
        return false;
    }
    // Logging in and sending commands are POSTs, so reads need no Origin check. The Origin is
    // compared with the Host that has just been accepted.
    if (req.method != "GET" && req.method != "HEAD" &&
        !CtlOriginAllowed(req.get_header_value("Origin"), req.has_header("Origin"), host)) {
        Refuse(res, 403,
               "a page of another site (" + req.get_header_value("Origin").substr(0, 80) +
                   ") may not drive the processor at " + host.substr(0, 80));
        return false;
    }
    // What the login form needs must load before login; otherwise /login would redirect to itself.
    const bool open = req.path == "/login" || req.path == "/login.js" || req.path == "/page.css";
    if (settings_.token.empty() || open || LoggedIn(req)) {
        return true;
    }
    // LoggedIn has already turned this token down. Offering a wrong one is logged and delayed,
    // while offering none is not.
    const std::string bearer = req.get_header_value("Authorization");
    if (bearer.rfind("Bearer ", 0) == 0) {
        FailedLogin(req, "a wrong bearer token");
        Refuse(res, 401, "wrong token");
        return false;
    }
    if (req.path.rfind("/api/", 0) == 0) {
        Refuse(res, 401,
               "log in first: POST /login with the token, or send Authorization: "
               "Bearer TOKEN");
    } else {
        // A browser asking for a page is sent to the form, while API callers above get a plain
        // 401.
        res.status = 303;
        res.set_header("Location", "/login");
    }
    return false;
}

// Either proof is enough: a wrong bearer token still falls through to the session cookie. Admit
// does not come here when no token is configured.
bool CtlHttpServer::Impl::LoggedIn(const httplib::Request& req) const {
    const std::string bearer = req.get_header_value("Authorization");
    if (bearer.rfind("Bearer ", 0) == 0 && CtlTokenMatches(bearer.substr(7), settings_.token)) {
        return true;
    }
    const std::string session = CookieValue(req, kCookie);
    if (session.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The session names are as secret as the token; compare them as carefully.
    for (const std::string& known : sessions_) {
        if (CtlTokenMatches(session, known)) {
            return true;
        }
    }
    return false;
}

// The log gets the kind of failure, not the token that was given. The wait holds up the caller's
// worker before the reply goes out, so mutex_ must not be held here.
void CtlHttpServer::Impl::FailedLogin(const httplib::Request& req, const std::string& what) {
    log_("vuz460ctl serve: failed login from " + req.remote_addr + ": " + what);
    delay_.Wait();
}

void CtlHttpServer::Impl::Login(const httplib::Request& req, httplib::Response& res) {
    const std::string given = req.get_param_value("token");
    // With no token configured there is nothing to log in to, so no session is made.
    if (settings_.token.empty() || !CtlTokenMatches(given, settings_.token)) {
        FailedLogin(req, "a wrong token");
        res.status = 303;
        res.set_header("Location", "/login#failed");
        return;
    }
    const std::string session = NewCtlToken();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sessions_.insert(session);
        sessionOrder_.push_back(session);
        // Past the limit the oldest login is dropped, and its browser has to log in again.
        while (sessionOrder_.size() > settings_.limits.sessions) {
            sessions_.erase(sessionOrder_.front());
            sessionOrder_.pop_front();
        }
    }
    res.status = 303;
    // HttpOnly hides the session from scripts, and SameSite=Strict keeps it off requests that come
    // from other sites. Without an expiry it is a session cookie of the browser.
    res.set_header("Set-Cookie",
                   std::string(kCookie) + "=" + session + "; Path=/; HttpOnly; SameSite=Strict");
    res.set_header("Location", "/");
}

void CtlHttpServer::Impl::Route() {
    listener_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return Admit(req, res) ? httplib::Server::HandlerResponse::Unhandled
                               : httplib::Server::HandlerResponse::Handled;
    });
    for (const CtlHttpAsset& asset : CtlHttpAssets()) {
        // The capture refers to the element in the asset table, not to a copy, so the table has to
        // outlive the listener.
        listener_.Get(asset.path, [&asset](const httplib::Request&, httplib::Response& res) {
            res.set_content(asset.body.data(), asset.body.size(), asset.type);
        });
    }
    listener_.Get("/login", [](const httplib::Request&, httplib::Response& res) {
        const CtlHttpAsset* page = FindCtlHttpAsset("/login.html");
        res.set_content(page->body.data(), page->body.size(), page->type);
    });
    listener_.Post(
        "/login", [this](const httplib::Request& req, httplib::Response& res) { Login(req, res); });
    listener_.Get("/", [](const httplib::Request&, httplib::Response& res) {
        const CtlHttpAsset* page = FindCtlHttpAsset("/index.html");
        res.set_content(page->body.data(), page->body.size(), page->type);
    });
    listener_.Get("/api/status", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        res.set_content(State().dump() + "\n", "application/json");
    });
    listener_.Post("/api/command", [this](const httplib::Request& req, httplib::Response& res) {
        Command(req, res);
    });
    listener_.Get("/api/events", [this](const httplib::Request& req, httplib::Response& res) {
        Events(req, res);
    });
}

// Everything a page needs to start over. Streams send it to new and lagging readers, and
// /api/status returns the same object.
Json CtlHttpServer::Impl::State() const {
    Json pending = Json::array();
    for (const auto& [client, p] : pending_) {
        // An answered command stays in the map until its worker wakes, but its final event is
        // already out, so it is no longer listed.
        if (!p.answered) {
            pending.push_back({{"command", p.command}, {"ref", p.ref}});
        }
    }
    Json resolutions = Json::array();
    for (int code = 0; code < kResolutionCount; ++code) {
        // A code without a text still gets an entry, so that the position in the array stays equal
        // to the code.
        resolutions.push_back(kResolutionTexts[code] ? kResolutionTexts[code] : "");
    }
    return {{"link", {{"up", linkUp_}, {"text", linkText_}}},
            {"record", record_},
            {"pending", pending},
            {"version", version_},
            {"resolutions", resolutions}};
}

// dump writes one line and escapes newlines inside strings, so one "data:" line suffices; the
// empty line ends the event.
std::string CtlHttpServer::Impl::Frame(const std::string& kind, const Json& data) const {
    return "event: " + kind + "\ndata: " + data.dump() + "\n\n";
}

void CtlHttpServer::Impl::Publish(const std::string& kind, const Json& data) {
    events_.push_back(Frame(kind, data));
    // Raising firstEvent_ with each removal keeps the numbers of the remaining events unchanged,
    // and streams rely on that.
    if (events_.size() > kEventsKept) {
        events_.pop_front();
        ++firstEvent_;
    }
    changed_.notify_all();
}

void CtlHttpServer::Impl::Command(const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the object
    // test below.
    Json body = Json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("command") || !body["command"].is_string()) {
        Refuse(res, 400, "the body must be a JSON object {\"command\": \"WORDS\"}");
        return;
    }
    const std::string command = body["command"];
    const std::string ref = body.value("ref", "");
    if (command.size() > kLongestCommand || !Printable(command) || ref.size() > kLongestRef ||
        !Printable(ref)) {
        Refuse(res, 400,
               "the command must be printable ASCII of at most " + std::to_string(kLongestCommand) +
                   " bytes");
        return;
    }
    const std::string first = command.substr(0, command.find(' '));
    if (first == "watch" || first == "unwatch" || first == "notices") {
        Refuse(res, 400, "GET /api/events follows the record");
        return;
    }
    uint64_t client = 0;
    {
        // The entry must exist before Submit, since the answer may come on another thread before
        // the wait begins, and Answered drops tickets it does not find. Publishing here also puts
        // "queued" ahead of "done".
        std::lock_guard<std::mutex> lock(mutex_);
        client = nextClient_++;
        pending_[client] = {command, ref, false, ""};
        Publish("command", {{"ref", ref}, {"command", command}, {"state", "queued"}});
    }
    queue_.Submit(client, "--json " + command);
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait also ends on stopping_, so the flag is tested again: an answer that made it in time
    // is still delivered during a stop.
    const bool answered = changed_.wait_for(lock, kLongestAnswer, [&] {
        return stopping_ || pending_[client].answered;
    }) && pending_[client].answered;
    // Copied before the entry goes. Erasing after a timeout or stop as well takes the command off
    // the pending list.
    const std::string text = pending_[client].text;
    pending_.erase(client);
    lock.unlock();
    if (!answered) {
        // Its answer, should it still come, finds nobody waiting and is dropped.
        Refuse(res, 503, stopping_ ? "the server is stopping" : "no answer in time");
        return;
    }
    Json answer = Json::parse(text, nullptr, false);
    // Plain text is wrapped: an answer of OK becomes {"text":"OK","ok":true} with status 200.
    if (!answer.is_object()) {
        answer = {{"text", text}};
    }
    const bool ok = !answer.contains("error");
    answer["ok"] = ok;
    res.status = StatusOf(answer);
    res.set_content(answer.dump() + "\n", "application/json");
    // Commands the pages follow with no read-back of their own are read back here, so that
    // every browser sees what the processor reports rather than what was asked of it.
    if (ok && answer.contains("frame") && !answer.contains("readBack") &&
        !answer.contains("waitStopped")) {
        // This ticket has no entry in pending_, so Answered drops the reply; pages get a new
        // record through RecordChanged.
        queue_.Submit(kReadBackClient, "status");
    }
}

void CtlHttpServer::Impl::Events(const httplib::Request& req, httplib::Response& res) {
    const std::string peer = req.remote_addr;
    // The place taken here is given back by the last lambda, which httplib runs when the response
    // ends, whether it succeeded or not.
    if (!peers_.EnterStream(peer)) {
        Refuse(res, 429, "too many event streams from " + peer);
        return;
    }
    // Asks an nginx proxy in between to pass events on at once instead of collecting them.
    res.set_header("X-Accel-Buffering", "no");
    // The number of the next event to send; UINT64_MAX means nothing has been sent yet. It is
    // shared because the provider may be copied, and the copies must keep one position.
    auto next = std::make_shared<uint64_t>(UINT64_MAX);
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, next](size_t, httplib::DataSink& sink) {
            // httplib calls this again and again until it returns false, and each call sends one
            // batch.
            std::unique_lock<std::mutex> lock(mutex_);
            std::string out;
            const uint64_t end = firstEvent_ + events_.size();
            if (*next == UINT64_MAX || *next < firstEvent_) {
                // New or fallen behind: the whole state, from which the page starts over.
                out = Frame("state", State());
                *next = end;
            } else if (*next == end) {
                // The mutex is released while waiting. After 15 s without an event a comment line
                // goes out, which browsers ignore but whose write fails once the peer is gone.
                const bool more = changed_.wait_for(lock, kHeartbeat, [&] {
                    return stopping_ || firstEvent_ + events_.size() > *next;
                });
                if (stopping_) {
                    return false;
                }
                if (!more) {
                    out = ": still here\n\n";
                }
            }
            // Counted again, since events may have arrived during the wait. After a whole state
            // *next already equals this, so nothing is sent twice.
            const uint64_t now = firstEvent_ + events_.size();
            for (uint64_t i = std::max(*next, firstEvent_); i < now; ++i) {
                // With firstEvent_ at 40, event 42 is at index 2.
                out += events_[i - firstEvent_];
            }
            *next = std::max(*next, now);
            // Writing to a slow browser under the mutex would hold up every publisher and the
            // other streams.
            lock.unlock();
            return sink.write(out.data(), out.size());
        },
        [this, peer](bool) { peers_.LeaveStream(peer); });
}

void CtlHttpServer::Impl::Answered(uint64_t client, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The version read has no pending entry. An answer without a version leaves the previous one
    // in place.
    if (client == kVersionClient) {
        const Json answer = Json::parse(text, nullptr, false);
        if (answer.is_object() && answer.contains("version")) {
            version_ = answer["version"];
            Publish("version", version_);
        }
        return;
    }
    auto found = pending_.find(client);
    // Command has given up on this ticket, or it was a read-back.
    if (found == pending_.end()) {
        return;
    }
    Pending& p = found->second;
    p.answered = true;
    p.text = std::move(text);
    // Parses p.text because text has just been moved from. The Publish at the end also wakes the
    // waiting Command, so no separate notify is needed.
    Json answer = Json::parse(p.text, nullptr, false);
    Json event = {{"ref", p.ref}, {"command", p.command}};
    if (answer.is_object() && answer.contains("error")) {
        event["state"] = "failed";
        event["error"] = answer["error"];
        event["exit"] = answer.value("exit", 2);
    } else {
        event["state"] = "done";
    }
    Publish("command", event);
}

// The command stays unanswered and on the pending list; a ticket that is already gone is ignored.
void CtlHttpServer::Impl::Waiting(uint64_t client, int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = pending_.find(client);
    if (found != pending_.end()) {
        Publish("command", {{"ref", found->second.ref},
                            {"command", found->second.command},
                            {"state", "waiting"},
                            {"waitMs", ms}});
    }
}

void CtlHttpServer::Impl::RecordChanged(const std::string& line) {
    Json event = Json::parse(line, nullptr, false);
    // A line without a record leaves the last known one standing.
    if (!event.is_object() || !event.contains("record")) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    record_ = event["record"];
    Publish("record", record_);
}

// The record and version survive a lost link; the version is asked for anew after each "link up",
// once the mutex is free.
void CtlHttpServer::Impl::LinkNotice(const std::string& line) {
    bool up = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        up = linkUp_ = line.rfind("link up", 0) == 0;
        linkText_ = line;
        Publish("link", {{"up", linkUp_}, {"text", linkText_}});
    }
    if (up) {
        queue_.Submit(kVersionClient, "--json version");
    }
}

CtlHttpServer::CtlHttpServer(CtlHttpQueue& queue, CtlHttpSettings settings,
                             std::function<void(const std::string&)> log)
    : impl_(std::make_unique<Impl>(queue, std::move(settings), std::move(log))) {}

// Handlers hold a pointer to Impl, so they must have ended before its members go. Defined here
// because Impl is incomplete in the header.
CtlHttpServer::~CtlHttpServer() {
    impl_->Stop();
}

int CtlHttpServer::Listen() {
    return impl_->Listen();
}

void CtlHttpServer::Start() {
    impl_->Start();
}

void CtlHttpServer::Stop() {
    impl_->Stop();
}

void CtlHttpServer::Answer(uint64_t client, std::string text) {
    impl_->Answered(client, std::move(text));
}

void CtlHttpServer::RecordChanged(const std::string& line) {
    impl_->RecordChanged(line);
}

void CtlHttpServer::LinkNotice(const std::string& line) {
    impl_->LinkNotice(line);
}

void CtlHttpServer::Waiting(uint64_t client, int ms) {
    impl_->Waiting(client, ms);
}
