/*
 * Carries raw frame bytes over a terminal device. OpenSerialPort claims the device and stores its
 * handle; ConfigureSerialPort must follow, since it sets up the line and only then sets isOpen.
 * Reading, writing and flushing need both, so a port that is opened but not configured moves no
 * bytes. Close resets both fields and can be called repeatedly.
 */
#include "serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "trace.h"

CSerialPort::~CSerialPort() {
    Close();
}

std::string SerialDevicePath(const std::string& comName) {
    if (!comName.empty() && comName[0] == '/') {
        return comName;
    }
    if (comName.size() > 3 && (comName[0] == 'C' || comName[0] == 'c') &&
        (comName[1] == 'O' || comName[1] == 'o') && (comName[2] == 'M' || comName[2] == 'm')) {
        const std::string digits = comName.substr(3);
        // Fewer than six digits keeps atoi within range. COM10 becomes /dev/ttyS9, while COM0
        // falls through to /dev/COM0.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6) {
            const int number = std::atoi(digits.c_str());
            if (number >= 1) {
                return "/dev/ttyS" + std::to_string(number - 1);
            }
        }
    }
    return "/dev/" + comName;
}

namespace {

// The processor's line, fixed by its protocol, so no setting holds it: 9600 baud, 8 data bits,
// no parity, one stop bit.
constexpr speed_t kLineSpeed = B9600;
constexpr tcflag_t kLineCharacter = CS8;

// The error comes in as a value because close and the trace may change errno. The descriptor is
// not yet in the port at this stage, so it has to be closed here.
int FailOpen(CSerialPort& port, int fd, int error) {
    if (fd >= 0) {
        close(fd);
    }
    port.lastError = error;
    TraceError("CreateFile Error\n", error);
    return 0;
}

}  // namespace

int OpenSerialPort(CSerialPort& port, const std::string& path) {
    // Releases this port's own lock first; otherwise reopening the same device would meet that
    // lock and fail with EBUSY.
    port.Close();
    // Non-blocking only for the open itself, so a port without carrier does not hang it.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return FailOpen(port, -1, errno);
    }
    if (!isatty(fd)) {
        return FailOpen(port, fd, ENOENT);
    }
    // TIOCEXCL does not stop a privileged second opener; the lock does.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return FailOpen(port, fd, errno == EWOULDBLOCK ? EBUSY : errno);
    }
    if (ioctl(fd, TIOCEXCL) != 0) {
        return FailOpen(port, fd, errno);
    }
    const int flags = fcntl(fd, F_GETFL);
    // Writes may wait for room again from here on. Reads still return at once, through the VMIN
    // and VTIME values set in ConfigureSerialPort.
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return FailOpen(port, fd, errno);
    }
    // Stored only after every step has succeeded, so a failed open leaves the port closed.
    port.handle = fd;
    port.lastError = 0;
    return 1;
}

int ConfigureSerialPort(CSerialPort& port) {
    if (port.handle < 0) {
        return 0;
    }
    if (tcgetattr(port.handle, &port.settings) != 0) {
        port.lastError = errno;
        TraceError("GetCommState Error\n", port.lastError);
        port.Close();
        return 0;
    }
    termios& t = port.settings;
    // Raw binary: a port left in cooked mode would translate or swallow frame bytes.
    t.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a mask of several bits and must be cleared before CS8 is added, or the old
    // character size would mix with the new one.
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem control lines, so a cable without carrier works; CREAD turns the
    // receiver on.
    t.c_cflag |= kLineCharacter | CLOCAL | CREAD;
    // With both values 0, a read returns at once with whatever is there, even nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, kLineSpeed);
    cfsetospeed(&t, kLineSpeed);
    if (tcsetattr(port.handle, TCSANOW, &t) != 0) {
        port.lastError = errno;
        TraceError("SetCommState Error\n", port.lastError);
        port.Close();
        return 0;
    }
    port.isOpen = 1;
    return 1;
}

int CSerialPort::Write(const uint8_t* bytes, int count) {
    if (handle < 0 || !isOpen) {
        return 0;
    }
    if (count > 13) {
        count = 13;
    }
    int written = 0;
    // The driver may take only part of the frame: after 5 of 13 bytes, the next round sends the
    // remaining 8 from bytes + 5.
    while (written < count) {
        const ssize_t n = write(handle, bytes + written, count - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in. The result is 0 even if part
            // of the frame has already gone out.
            TraceError("WriteFile Error\n", n < 0 ? errno : EIO);
            return 0;
        }
        written += static_cast<int>(n);
    }
    TraceBytes("->", bytes, written);
    return written;
}

int CSerialPort::Queued() const {
    int queued = 0;
    if (handle < 0 || !isOpen || ioctl(handle, FIONREAD, &queued) != 0) {
        return 0;
    }
    return queued;
}

int CSerialPort::ReadQueued(uint8_t* buffer, int maxBytes) {
    const int queued = Queued();
    if (queued <= 0 || maxBytes <= 0) {
        return 0;
    }
    // The smallest of three limits wins: with 20 bytes queued and room for 16, 13 are read and 7
    // stay queued.
    int wanted = queued < maxBytes ? queued : maxBytes;
    if (wanted > 13) {
        wanted = 13;
    }
    ssize_t n;
    do {
        n = read(handle, buffer, wanted);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        TraceError("ReadFile Error\n", errno);
        return 0;
    }
    TraceBytes("<-", buffer, static_cast<int>(n));
    return static_cast<int>(n);
}

bool CSerialPort::DiscardQueued() {
    // One flush, however much is queued, so a streaming peer cannot keep it going.
    if (handle >= 0 && isOpen) {
        tcflush(handle, TCIFLUSH);
    }
    return true;
}

void CSerialPort::Close() {
    if (handle >= 0) {
        // Exclusive mode belongs to the terminal, not to this descriptor, so it is lifted while
        // the handle is still valid.
        ioctl(handle, TIOCNXCL);
        close(handle);
    }
    handle = -1;
    isOpen = 0;
}

bool CSerialPort::HungUp() const {
    if (handle < 0 || !isOpen) {
        return true;
    }
    pollfd check{handle, POLLIN, 0};
    // The zero timeout makes this a check without waiting. Waiting input alone is no hang-up, and
    // neither is a failed poll.
    return poll(&check, 1, 0) > 0 && (check.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}
