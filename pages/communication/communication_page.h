#pragma once

#include <QDialog>

#include "background_operation.h"
#include "common/page_layout.h"
#include "round_button.h"

class CDropDownList;
class CIpAddressEdit;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The Communication page: transport, serial port, address and TCP port, device ID,
// automatic connect, Connect/Disconnect. All settings live in theLink; the page keeps no copy.
class CInformation : public QDialog {
    Q_OBJECT
public:
    explicit CInformation(QWidget* parent);

    void SetCaptions();

private:
    void CreateControls();
    void InitControls();
    void FillPortList(const QString& current);
    void CheckDeviceIdRadio(int deviceId);
    void OnTransportRadio(int serial);
    void OnDeviceIdRadio(int number);
    void OnDeviceIdList(int index);
    void OnAutoConnect();
    void OnGet();
    void OnConnect();
    void ConnectWorker();

    CRoundButtonStyle style;
    CPageLayout layout;

    QGroupBox* outerFrame = nullptr;
    QLabel* connectLabel = nullptr;  // caption of the transport radios
    QRadioButton* serialRadio = nullptr;
    QRadioButton* networkRadio = nullptr;
    QButtonGroup* transportGroup = nullptr;
    QLabel* serialLabel = nullptr;
    CDropDownList* portList = nullptr;
    QPlainTextEdit* portsFound = nullptr;  // the ports Get found, one a line
    CRoundButton* getButton = nullptr;
    QLabel* networkLabel = nullptr;
    CIpAddressEdit* addressEdit = nullptr;
    QLineEdit* tcpPortEdit = nullptr;
    QLabel* deviceIdLabel = nullptr;
    QGroupBox* deviceIdFrame = nullptr;
    QRadioButton* deviceIdRadios[6] = {};
    QButtonGroup* deviceIdGroup = nullptr;
    CDropDownList* deviceIdList = nullptr;  // "1".."255"
    CRoundButton* connectButton = nullptr;
    QCheckBox* autoConnectBox = nullptr;

    // Last: destroyed first, so a running connect worker is waited for while all else exists.
    CBackgroundOperation operations;
};
