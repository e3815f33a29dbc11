#include "connect_failure.h"

#include "connect.h"

QString SerialFailureReason(const ProcessorLink& link, bool chinese) {
    switch (SerialConnectFailure(link)) {
        case SerialFailure::kNone:
            return {};
        case SerialFailure::kPermissionDenied:
            return chinese ? QString::fromUtf8(
                                 "没有打开串口的权限:用户必须属于 dialout 组"
                                 "(sudo usermod -aG dialout $USER,然后重新登录)。")
                           : QStringLiteral(
                                 "Permission denied: the user must be in the dialout "
                                 "group (sudo usermod -aG dialout $USER, then log in "
                                 "again).");
        case SerialFailure::kInUse:
            return chinese ? QString::fromUtf8("串口正被其他程序使用。")
                           : QStringLiteral("The port is in use by another program.");
        case SerialFailure::kNoSuchPort:
            return chinese ? QString::fromUtf8("没有这个串口。") : QStringLiteral("No such port.");
        case SerialFailure::kOther:
            break;
    }
    return QString::fromLocal8Bit(SerialFailureText(link).c_str());
}
