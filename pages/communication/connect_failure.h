#pragma once

#include <QString>

// Why a serial port could not be opened, for the line below "连接失败" / "Connection failed";
// empty when `error` (an errno value) is 0.
QString SerialFailureReason(int error, bool chinese);
