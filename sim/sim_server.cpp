#include "sim_server.h"

#include "sim_frames.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr uint8_t kGarbage = 0x55;
constexpr int kExclusiveCheckMs = 100;

// A real port leaves exclusive mode when its last user closes it; this line never closes, as
// the simulator holds it open. So once no client holds the port's lock any more (one that died
// without closing it), the mode is dropped here and the next client can open the port.
void ReleaseStaleExclusive(int slave) {
    int exclusive = 0;
    if (ioctl(slave, TIOCGEXCL, &exclusive) != 0 || !exclusive ||
        flock(slave, LOCK_EX | LOCK_NB) != 0)
        return;
    ioctl(slave, TIOCNXCL);
    flock(slave, LOCK_UN);
}

}  // namespace

bool SimServer::WriteAll(int fd, bool socket, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = socket ? send(fd, data, size, MSG_NOSIGNAL) : write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // A client that stopped reading must not hold up the shutdown.
            pollfd fds[2] = {{fd, POLLOUT, 0}, {stopPipe_[0], POLLIN, 0}};
            settle_.Working(false);
            const int ready = poll(fds, 2, -1);
            settle_.Working(true);
            if (ready < 0 && errno != EINTR)
                return false;
            if (fds[1].revents)
                return false;
            continue;
        }
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

SimServer::SimServer(SimModel& model) : model_(model) {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0)
        std::abort();
}

SimServer::~SimServer() {
    Stop();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

void SimServer::Stop() {
    settle_.Stop();
    if (!stopping_.exchange(true)) {
        // Never drained: every poll of every thread wakes from now on.
        char byte = 0;
        (void)!write(stopPipe_[1], &byte, 1);
    }
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (Worker& w : workers) w.thread.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : heldSlaves_) close(fd);
    heldSlaves_.clear();
}

bool SimServer::Pause(int ms) {
    if (ms > 0) {
        pollfd stop{stopPipe_[0], POLLIN, 0};
        settle_.Working(false);
        poll(&stop, 1, ms);
        settle_.Working(true);
    }
    return !stopping_;
}

void SimServer::Spawn(std::function<void()> routine, int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
        close(fd);
        return;
    }
    // Reap finished connections so a long run does not collect threads.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([routine = std::move(routine), done] {
                            routine();
                            done->store(true);
                        }),
                        done});
}

int SimServer::ListenTcp(const std::string& host, int port) {
    if (port < 0 || port > 65535)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1)
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        return -1;
    }
    settle_.WatchListener(fd);
    Spawn([this, fd] { AcceptLoop(fd); }, fd);
    return ntohs(addr.sin_port);
}

void SimServer::AcceptLoop(int listenFd) {
    while (!stopping_) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Chunked replies must leave as the pieces they were written in.
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Watched before the listen queue lets go of it, so that a frame already sent on it
        // counts as unread.
        settle_.WatchStream(fd);
        Spawn([this, fd] { Serve(fd, true); }, fd);
    }
    settle_.Forget(listenFd);
    close(listenFd);
}

std::string SimServer::OpenPty() {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return {};
    char name[PATH_MAX] = {};
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        return {};
    }
    // Raw from the start, so nothing is echoed back before the program configures the
    // port. The slave stays open with the master: the line then never hangs up between
    // clients.
    int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) {
        if (slave >= 0)
            close(slave);
        close(master);
        return {};
    }
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        heldSlaves_.push_back(slave);
    }
    settle_.WatchStream(master);
    Spawn([this, master, slave] { Serve(master, false, slave); }, master);
    return name;
}

void SimServer::Serve(int fd, bool socket, int heldSlave) {
    // Non-blocking, so that a write to a client that reads nothing can wait for the stop too.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    SimFrameReader reader;
    int frames = 0;
    bool open = model_.Options().dropAfterFrames != 0;
    while (open && !stopping_) {
        settle_.Working(false);
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        int ready = poll(fds, 2, heldSlave >= 0 ? kExclusiveCheckMs : -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0) {
            ReleaseStaleExclusive(heldSlave);
            continue;
        }
        if (fds[1].revents)
            break;
        if (!fds[0].revents)
            continue;
        settle_.Working(true);
        uint8_t chunk[256];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        reader.Append(chunk, static_cast<size_t>(n));
        SimFrame frame;
        while (open && reader.Next(frame)) {
            // Dropped when the first frame beyond the allowance arrives: closing straight
            // after a reply would let a pseudo-terminal's hang-up discard that reply.
            int dropAfter = model_.Options().dropAfterFrames;
            if (dropAfter >= 0 && frames >= dropAfter) {
                open = false;
                break;
            }
            Reply(fd, socket, model_.Handle(frame));
            ++frames;
        }
    }
    settle_.Working(false);
    settle_.Forget(fd);
    close(fd);
}

void SimServer::Reply(int fd, bool socket, const std::vector<uint8_t>& reply) {
    SimOptions o = model_.Options();
    if (reply.empty() || o.silent)
        return;
    if (!Pause(o.delayMs))
        return;
    if (o.garbageBytes > 0) {
        std::vector<uint8_t> junk(static_cast<size_t>(o.garbageBytes), kGarbage);
        if (!WriteAll(fd, socket, junk.data(), junk.size()))
            return;
    }
    size_t sent = 0;
    for (int piece : o.chunks) {
        if (sent >= reply.size())
            break;
        if (piece <= 0)
            continue;
        if (sent > 0 && !Pause(o.chunkPauseMs))
            return;
        size_t size = std::min(static_cast<size_t>(piece), reply.size() - sent);
        if (!WriteAll(fd, socket, reply.data() + sent, size))
            return;
        sent += size;
    }
    if (sent < reply.size()) {
        if (sent > 0 && !Pause(o.chunkPauseMs))
            return;
        WriteAll(fd, socket, reply.data() + sent, reply.size() - sent);
    }
}
