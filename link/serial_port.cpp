#include "serial_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "trace.h"

CSerialPort::~CSerialPort() {
    CloseSerialPort(*this);
}

std::string SerialDevicePath(const std::string& comName) {
    if (!comName.empty() && comName[0] == '/') {
        return comName;
    }
    if (comName.size() > 3 && (comName[0] == 'C' || comName[0] == 'c') &&
        (comName[1] == 'O' || comName[1] == 'o') && (comName[2] == 'M' || comName[2] == 'm')) {
        const std::string digits = comName.substr(3);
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
    CloseSerialPort(port);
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
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return FailOpen(port, fd, errno);
    }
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
        CloseSerialPort(port);
        return 0;
    }
    termios& t = port.settings;
    // Raw binary: a port left in cooked mode would translate or swallow frame bytes.
    t.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    if (tcsetattr(port.handle, TCSANOW, &t) != 0) {
        port.lastError = errno;
        TraceError("SetCommState Error\n", port.lastError);
        CloseSerialPort(port);
        return 0;
    }
    port.isOpen = 1;
    return 1;
}

int SerialWrite(CSerialPort& port, const unsigned char frame[13]) {
    if (port.handle < 0 || !port.isOpen) {
        return 0;
    }
    int written = 0;
    while (written < 13) {
        const ssize_t n = write(port.handle, frame + written, 13 - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            TraceError("WriteFile Error\n", n < 0 ? errno : EIO);
            return 0;
        }
        written += static_cast<int>(n);
    }
    TraceBytes("->", frame, written);
    return written;
}

int SerialQueued(CSerialPort& port) {
    int queued = 0;
    if (port.handle < 0 || !port.isOpen || ioctl(port.handle, FIONREAD, &queued) != 0) {
        return 0;
    }
    return queued;
}

int SerialRead(CSerialPort& port, unsigned char* buffer, int maxBytes) {
    const int queued = SerialQueued(port);
    if (queued <= 0 || maxBytes <= 0) {
        return 0;
    }
    int wanted = queued < maxBytes ? queued : maxBytes;
    if (wanted > 13) {
        wanted = 13;
    }
    ssize_t n;
    do {
        n = read(port.handle, buffer, wanted);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        TraceError("ReadFile Error\n", errno);
        return 0;
    }
    TraceBytes("<-", buffer, static_cast<int>(n));
    return static_cast<int>(n);
}

void SerialDiscardInput(CSerialPort& port) {
    if (port.handle >= 0 && port.isOpen) {
        tcflush(port.handle, TCIFLUSH);
    }
}

void CloseSerialPort(CSerialPort& port) {
    if (port.handle >= 0) {
        ioctl(port.handle, TIOCNXCL);
        close(port.handle);
    }
    port.handle = -1;
    port.isOpen = 0;
}
