/*
 * Decides by count alone whether a newcomer gets in: with 64 slots and 4 reserved, network clients
 * are refused from 60 open.
 */
#include "ctl_serve_limits.h"

CtlAdmission AdmitClient(size_t open, bool loopback, const CtlServeLimits& limits) {
    const size_t reserve = limits.loopbackReserve < limits.clients ? limits.loopbackReserve : 0;
    if (!loopback) {
        return open + reserve < limits.clients ? CtlAdmission::kAccept : CtlAdmission::kRefuse;
    }
    return open < limits.clients ? CtlAdmission::kAccept : CtlAdmission::kEvictIdlest;
}
