#include "connect_failure.h"

#include <cerrno>
#include <cstring>

QString SerialFailureReason(int error, bool chinese) {
    switch (error) {
        case 0:
            return {};
        case EACCES:
        case EPERM:
            return chinese ? QString::fromUtf8(
                                 "没有打开串口的权限:用户必须属于 dialout 组"
                                 "(sudo usermod -aG dialout $USER,然后重新登录)。")
                           : QStringLiteral(
                                 "Permission denied: the user must be in the dialout "
                                 "group (sudo usermod -aG dialout $USER, then log in "
                                 "again).");
        case EBUSY:
        case EWOULDBLOCK:
            return chinese ? QString::fromUtf8("串口正被其他程序使用。")
                           : QStringLiteral("The port is in use by another program.");
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
        case EISDIR:
            return chinese ? QString::fromUtf8("没有这个串口。") : QStringLiteral("No such port.");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}
