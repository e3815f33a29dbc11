/*
 * Checks the discovery of serial ports against a small directory tree in a temporary folder, then
 * the names offered for the ports found, then the texts shown when a port can't be opened. The
 * fixture's helpers write directories, symlinks and files under one root, and Find scans them
 * afterwards, so a test has to finish its tree before it calls Find. The tests for COM names and
 * failure texts need no tree: they pass in a ready list or set the error number by hand.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "communication/connect_failure.h"
#include "processor_link.h"
#include "serial_port_list.h"

namespace fs = std::filesystem;

namespace {

// A small copy of the kernel's tty class and device tree.
class SerialPortsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so nothing is built under an
        // empty root, which would turn "/class/tty" into a real system path.
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        fs::create_directories(root + "/class/tty");
        fs::create_directories(root + "/dev");
        // Device links to these directories by name; a new driver name in a test needs its
        // directory here, or its link dangles.
        fs::create_directories(root + "/bus/drivers/serial");
        fs::create_directories(root + "/bus/drivers/port");
        fs::create_directories(root + "/bus/drivers/ftdi_sio");
    }

    // The device directory `device` (under devices/) with its driver.
    void Device(const std::string& device, const std::string& driver) {
        const fs::path path = root + "/devices/" + device;
        // Existing directories are accepted, so parents and children can be declared in either
        // order. A second driver link for the same device would throw.
        fs::create_directories(path);
        if (!driver.empty()) {
            fs::create_directory_symlink(root + "/bus/drivers/" + driver, path / "driver");
        }
    }

    // A tty class entry; `device` empty for virtual terminals; `type` empty for ports outside
    // the serial core (USB adapters).
    void Tty(const std::string& name, const std::string& device, const std::string& type,
             bool node = true) {
        const fs::path entry = root + "/class/tty/" + name;
        fs::create_directories(entry);
        if (!device.empty()) {
            fs::create_directory_symlink(root + "/devices/" + device, entry / "device");
        }
        if (!type.empty()) {
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before Find reads it.
            std::ofstream(entry / "type") << type << "\n";
        }
        if (node) {
            // An empty regular file stands for the device node, and the tests expect such a port
            // to be listed.
            std::ofstream(root + "/dev/" + name);
        }
    }

    std::vector<SerialPortEntry> Find() {
        return FindSerialPorts(root + "/class/tty", root + "/dev");
    }

    // Removes the whole tree when the fixture is destroyed.
    QTemporaryDir dir;
    std::string root;
};

TEST_F(SerialPortsTest, FindsRealPortsInNaturalOrderWithDescriptions) {
    // A built-in UART the way newer kernels show it: tty -> serial-base port -> ctrl -> driver.
    Device("pnp0/00:00", "serial");
    Device("pnp0/00:00/00:00:0", "");
    // The nearest driver is "port", yet the description expected below is "serial", so the search
    // has to go on past it to the directory two levels up.
    Device("pnp0/00:00/00:00:0/00:00:0.0", "port");
    Tty("ttyS0", "pnp0/00:00/00:00:0/00:00:0.0", "4");
    Device("platform/serial8250/port2", "");
    Device("platform/serial8250/port10", "");
    // Plain text order would put ttyS10 before ttyS2; the expected order compares the numbers.
    Tty("ttyS2", "platform/serial8250/port2", "4");
    Tty("ttyS10", "platform/serial8250/port10", "4");
    // Placeholders of the serial core without hardware.
    Device("platform/serial8250/port1", "");
    Tty("ttyS1", "platform/serial8250/port1", "0");
    // A USB adapter: the product name sits on the USB device two levels up.
    Device("usb1/1-1", "");
    std::ofstream(root + "/devices/usb1/1-1/product") << "FT232R USB UART\n";
    Device("usb1/1-1/1-1:1.0", "ftdi_sio");
    Device("usb1/1-1/1-1:1.0/ttyUSB0", "ftdi_sio");
    Tty("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0", "");
    // Virtual terminals, and a port whose device node is missing.
    Tty("tty0", "", "");
    Tty("console", "", "");
    Device("usb1/1-2", "");
    Tty("ttyUSB1", "usb1/1-2", "", false);

    const std::vector<SerialPortEntry> ports = Find();
    // Eight entries were made. ttyS1 drops out for its type 0, tty0 and console for having no
    // device, and ttyUSB1 for its missing node.
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].path, root + "/dev/ttyS0");
    EXPECT_EQ(ports[0].description, "serial");
    EXPECT_EQ(ports[1].path, root + "/dev/ttyS2");
    EXPECT_EQ(ports[2].path, root + "/dev/ttyS10");
    EXPECT_EQ(ports[3].path, root + "/dev/ttyUSB0");
    // The product name wins over the driver name ftdi_sio.
    EXPECT_EQ(ports[3].description, "FT232R USB UART");
}

TEST_F(SerialPortsTest, UsbAdaptersCarryTheirByIdLink) {
    Device("usb1/1-1/ttyUSB0", "ftdi_sio");
    Device("usb1/1-2/ttyUSB1", "ftdi_sio");
    Device("pnp0/00:01", "serial");
    Tty("ttyUSB0", "usb1/1-1/ttyUSB0", "");
    Tty("ttyUSB1", "usb1/1-2/ttyUSB1", "");
    Tty("ttyS0", "pnp0/00:01", "4");
    const fs::path byId = root + "/dev/serial/by-id";
    fs::create_directories(byId);
    // The target is relative to by-id, so two levels up lead to dev/ttyUSB1. The links are made in
    // the reverse order of the ports, so they must be matched by target.
    fs::create_symlink("../../ttyUSB1", byId / "usb-Prolific_PL2303-if00-port0");
    fs::create_symlink("../../ttyUSB0", byId / "usb-FTDI_FT232R_A5-if00-port0");

    const std::vector<SerialPortEntry> ports = Find();
    ASSERT_EQ(ports.size(), 3u);
    // ttyS0 sorts first and has no by-id link, which leaves its stable name empty.
    EXPECT_EQ(ports[0].stableName, "");
    EXPECT_EQ(ports[1].stableName, (byId / "usb-FTDI_FT232R_A5-if00-port0").string());
    EXPECT_EQ(ports[2].stableName, (byId / "usb-Prolific_PL2303-if00-port0").string());
    EXPECT_TRUE(NamesPort(ports[1].stableName, ports[1]));
    EXPECT_TRUE(NamesPort(root + "/dev/ttyUSB1", ports[2]));
    EXPECT_FALSE(NamesPort(root + "/dev/ttyUSB1", ports[1]));
    // The loaded name takes the place of its own port's entry, even though that port has a stable
    // name. The others show their stable name, or the path when there is none.
    EXPECT_EQ(
        PortListNames(ports, root + "/dev/ttyUSB0"),
        (std::vector<std::string>{ports[0].path, root + "/dev/ttyUSB0", ports[2].stableName}));
}

// COMn stands for ttyS(n-1): COM3 replaces /dev/ttyS2 in place, while COM2 would be ttyS1, which
// isn't listed, so it is added at the end. A bare "ttyS2" also matches its path, and an empty name
// adds nothing.
TEST(PortListNamesTest, ComNamesMapToBuiltInPorts) {
    const std::vector<SerialPortEntry> ports = {{"/dev/ttyS0", ""}, {"/dev/ttyS2", ""}};
    struct Case {
        const char* loaded;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"COM3", {"/dev/ttyS0", "COM3"}},
        {"COM1", {"COM1", "/dev/ttyS2"}},
        {"COM2", {"/dev/ttyS0", "/dev/ttyS2", "COM2"}},
        {"ttyS2", {"/dev/ttyS0", "ttyS2"}},
        {"", {"/dev/ttyS0", "/dev/ttyS2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortListNames(ports, c.loaded), c.names) << c.loaded;
    }
}

// A missing class directory gives an empty list, not an exception.
TEST_F(SerialPortsTest, NoTtyClassFindsNothing) {
    EXPECT_TRUE(FindSerialPorts(root + "/nothing", root + "/dev").empty());
}

TEST(SerialFailureReasonTest, NamesTheCommonCauses) {
    struct Case {
        int error;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {EACCES, "dialout", "dialout"},
        {EBUSY, "in use by another program", "其他程序"},
        {ENOENT, "No such port", "没有这个串口"},
    };
    ProcessorLink link;
    for (const Case& c : cases) {
        link.serial.openError = c.error;
        // Only a key fragment is compared, so the rest of the sentence can change freely.
        EXPECT_TRUE(SerialFailureReason(link, false).contains(QString::fromUtf8(c.english)))
            << c.error;
        EXPECT_TRUE(SerialFailureReason(link, true).contains(QString::fromUtf8(c.chinese)))
            << c.error;
    }
    // Without an error there is no reason to show, even on a link that held errors before.
    link.serial.openError = 0;
    EXPECT_TRUE(SerialFailureReason(link, false).isEmpty());
}

// The Chinese reasons read as Chinese sentences: no half-width colon, comma or parenthesis.
TEST(SerialFailureReasonTest, ChineseReasonsUseFullWidthPunctuation) {
    ProcessorLink link;
    for (int error : {EACCES, EBUSY, ENOENT}) {
        link.serial.openError = error;
        const QString reason = SerialFailureReason(link, true);
        for (const QChar mark : QStringLiteral(":,()")) {
            EXPECT_FALSE(reason.contains(mark)) << error << " " << reason.toStdString();
        }
    }
    link.serial.openError = EACCES;
    // Shows that the full-width colon is really there; the loop above would also pass on empty
    // texts.
    EXPECT_TRUE(SerialFailureReason(link, true).contains(QStringLiteral("：")));
}

}  // namespace
