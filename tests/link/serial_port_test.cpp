/*
 * Checks opening, configuring, reading, writing and tracing of a serial port, with
 * pseudo-terminals in place of hardware. Some tests open a CSerialPort directly on the slave side
 * of a Pty and follow it through open, configure and close; others drive the port of a
 * ProcessorLink while a LinkPeer plays the far end. Where printed text matters, a TraceCapture is
 * created before the calls under test, and its text or lines are compared afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "link_peer.h"
#include "processor_link.h"
#include "serial_port.h"
#include "trace.h"
#include "trace_capture.h"

namespace {

TEST(LinkSerialPortTest, DevicePathFromPortName) {
    // COM numbers count from 1 and ttyS numbers from 0, so COM12 becomes /dev/ttyS11. COM0 has no
    // counterpart, so like COM and COMX it becomes a plain name under /dev. A full path stays as
    // it is.
    const struct {
        const char *name, *path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},       {"COM12", "/dev/ttyS11"},    {"com3", "/dev/ttyS2"},
        {"/dev/pts/4", "/dev/pts/4"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"COM", "/dev/COM"},
        {"COMX", "/dev/COMX"},        {"COM0", "/dev/COM0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
    }
}

// A pseudo-terminal pair whose slave the tests open as the port.
struct Pty {
    // The slave cannot be opened until grantpt and unlockpt have run on the master. ptsname
    // returns a static buffer, hence the copy into a string.
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        path = ptsname(master);
    }
    // Closing the master hangs up the slave, which WriteFailureIsReported relies on.
    ~Pty() { close(master); }
    int master;
    std::string path;
};

TEST(LinkSerialPortTest, MissingPortFailsWithCreateFileError) {
    TraceCapture trace;
    CSerialPort port;
    EXPECT_EQ(OpenSerialPort(port, "/dev/vuz460-no-such-port"), 0);
    EXPECT_EQ(port.handle, -1);
    EXPECT_EQ(port.lastError, ENOENT);
    EXPECT_EQ(trace.Text(),
              std::string("CreateFile Error\nGetLastError: ") + strerror(ENOENT) + "\n");
}

TEST(LinkSerialPortTest, NonTerminalFailsLikeAMissingPort) {
    // mkstemp writes the final name over the X's, so this must be a writable array. The file
    // exists and can be opened, yet the expected error is ENOENT, as for a missing port.
    char path[] = "/tmp/vuz-not-a-tty-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    TraceCapture trace;
    CSerialPort port;
    EXPECT_EQ(OpenSerialPort(port, path), 0);
    EXPECT_EQ(port.lastError, ENOENT);
    EXPECT_EQ(port.handle, -1);
    EXPECT_EQ(trace.Text().rfind("CreateFile Error\nGetLastError: ", 0), 0u);
    unlink(path);
}

TEST(LinkSerialPortTest, PortInUseIsRefusedUntilClosed) {
    Pty pty;
    CSerialPort first, second;
    TraceCapture trace;
    ASSERT_EQ(OpenSerialPort(first, pty.path), 1);
    // Both objects live in one process, so the refusal must also work between two opens by the
    // same program.
    EXPECT_EQ(OpenSerialPort(second, pty.path), 0);
    EXPECT_EQ(second.lastError, EBUSY);
    first.Close();
    EXPECT_EQ(first.handle, -1);
    EXPECT_EQ(first.isOpen, 0);
    EXPECT_EQ(OpenSerialPort(second, pty.path), 1);
}

TEST(LinkSerialPortTest, ConfiguredRaw9600EightNoneOne) {
    Pty pty;
    CSerialPort port;
    ASSERT_EQ(OpenSerialPort(port, pty.path), 1);
    // Opening alone leaves isOpen at 0; only a successful ConfigureSerialPort sets it to 1.
    EXPECT_EQ(port.isOpen, 0);
    ASSERT_EQ(ConfigureSerialPort(port), 1);
    EXPECT_EQ(port.isOpen, 1);
    termios t{};
    ASSERT_EQ(tcgetattr(port.handle, &t), 0);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    // CSIZE masks a field of several bits, so the whole field is compared with CS8 instead of
    // testing for a set bit.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(fcntl(port.handle, F_GETFL) & O_NONBLOCK, 0);
}

// Bytes a cooked terminal would translate, swallow or act on must pass both ways untouched.
TEST(LinkSerialPortTest, BinaryBytesPassUnchanged) {
    ProcessorLink link;
    LinkPeer peer(link, LinkPeer::kPty);
    ASSERT_TRUE(peer.ok());
    TraceCapture trace;
    const unsigned char frame[13] = {0x90, 0x0D, 0x0A, 0x03, 0x04, 0x11, 0x13,
                                     0x7F, 0x1A, 0x1C, 0xFF, 0x00, 0x90};
    ASSERT_EQ(SerialOf(link).Write(frame, 13), 13);
    std::array<uint8_t, 13> got{};
    ASSERT_TRUE(peer.ReadFrame(got));
    EXPECT_EQ(std::memcmp(got.data(), frame, 13), 0);

    peer.Write(std::vector<uint8_t>(frame, frame + 13));
    // ReadQueued does not wait for more bytes, so all 13 must have arrived before the read.
    ASSERT_TRUE(WaitQueued(link, 13));
    unsigned char back[13] = {};
    EXPECT_EQ(SerialOf(link).ReadQueued(back, 13), 13);
    EXPECT_EQ(std::memcmp(back, frame, 13), 0);
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The first 12 characters are the time stamp, which differs on every run; TraceLineFormat
    // checks its form.
    EXPECT_EQ(lines[0].substr(12), " -> 90 0d 0a 03 04 11 13 7f 1a 1c ff 00 90");
    EXPECT_EQ(lines[1].substr(12), " <- 90 0d 0a 03 04 11 13 7f 1a 1c ff 00 90");
}

TEST(LinkSerialPortTest, ReadTakesNoMoreThanQueuedNorMoreThanAsked) {
    ProcessorLink link;
    LinkPeer peer(link, LinkPeer::kPty);
    ASSERT_TRUE(peer.ok());
    TraceCapture trace;
    unsigned char buffer[13] = {};
    EXPECT_EQ(SerialOf(link).ReadQueued(buffer, 13), 0);  // nothing queued: at once, no line
    peer.Write({1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(WaitQueued(link, 7));
    // Of the 7 queued bytes this takes 1 to 4 and leaves 3. The next read asks for 13 and gets 5,
    // 6, 7 at the start of the buffer, so buffer[2] is 7.
    EXPECT_EQ(SerialOf(link).ReadQueued(buffer, 4), 4);
    EXPECT_EQ(SerialOf(link).Queued(), 3);
    EXPECT_EQ(SerialOf(link).ReadQueued(buffer, 13), 3);
    EXPECT_EQ(buffer[2], 7);
    EXPECT_EQ(trace.Count("<-"), 2);
}

TEST(LinkSerialPortTest, TraceLineFormat) {
    TraceCapture trace;
    const uint8_t bytes[3] = {0x90, 0x0a, 0xff};
    TraceBytes("->", bytes, 3);
    TraceBytes("<-", bytes, 1);
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // HH:MM:SS-mmm in local time.
    for (const std::string& line : lines) {
        ASSERT_GE(line.size(), 12u);
        for (int i : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
            EXPECT_TRUE(isdigit(static_cast<unsigned char>(line[i]))) << line;
        }
        EXPECT_EQ(line[2], ':');
        EXPECT_EQ(line[5], ':');
        EXPECT_EQ(line[8], '-');
    }
    EXPECT_EQ(lines[0].substr(12), " -> 90 0a ff");
    EXPECT_EQ(lines[1].substr(12), " <- 90");
    EXPECT_EQ(trace.Text().back(), '\n');
}

TEST(LinkSerialPortTest, WriteFailureIsReported) {
    // Allocated on the heap so that the master can be closed in mid-test while the port is still
    // open.
    Pty* pty = new Pty;
    CSerialPort port;
    ASSERT_EQ(OpenSerialPort(port, pty->path), 1);
    ASSERT_EQ(ConfigureSerialPort(port), 1);
    delete pty;  // the other end goes away: writes fail with EIO
    TraceCapture trace;
    const unsigned char frame[13] = {0x90};
    EXPECT_EQ(port.Write(frame, 13), 0);
    EXPECT_EQ(trace.Text().rfind("WriteFile Error\nGetLastError: ", 0), 0u);
}

}  // namespace
