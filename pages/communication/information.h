#pragma once

#include <QDialog>

#include "progress.h"
#include "round_button.h"
#include "worker.h"

class CIpAddressEdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The Communication page (dialog 135): transport, serial port, address and TCP port, device ID,
// automatic connect, Connect/Disconnect. All settings live in theLink; the page keeps no copy.
class CInformation : public QDialog {
    Q_OBJECT
public:
    explicit CInformation(QWidget* parent);

    void SetCaptions();

private:
    void CreateControls();
    void InitControls();
    void FillPortList();
    void CheckDeviceIdRadio(int deviceId);
    void OnTransportRadio(int serial);
    void OnDeviceIdRadio(int number);
    void OnDeviceIdList(int index);
    void OnAutoConnect();
    void OnGet();
    void OnConnect();
    void ConnectWorker();

    CProgress progress;
    CRoundButtonStyle style;

    QGroupBox* outerFrame = nullptr;
    QLabel* connectLabel = nullptr;        // 1080
    QRadioButton* serialRadio = nullptr;   // 1053
    QRadioButton* networkRadio = nullptr;  // 1052
    QButtonGroup* transportGroup = nullptr;
    QLabel* serialLabel = nullptr;          // 1081
    QComboBox* portList = nullptr;          // 1038
    QPlainTextEdit* portsFound = nullptr;   // 1076
    CRoundButton* getButton = nullptr;      // 1077
    QLabel* networkLabel = nullptr;         // 1082
    CIpAddressEdit* addressEdit = nullptr;  // 1041
    QLineEdit* tcpPortEdit = nullptr;       // 1051
    QLabel* deviceIdLabel = nullptr;        // 1083
    QGroupBox* deviceIdFrame = nullptr;
    QRadioButton* deviceIdRadios[6] = {};  // 1042..1047
    QButtonGroup* deviceIdGroup = nullptr;
    QComboBox* deviceIdList = nullptr;      // 1048
    CRoundButton* connectButton = nullptr;  // 1050
    QCheckBox* autoConnectBox = nullptr;    // 1049

    // Last: destroyed first, so a running connect worker is waited for while all else exists.
    CWorker worker;
};
