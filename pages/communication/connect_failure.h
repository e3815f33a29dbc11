#pragma once

#include <QString>

struct ProcessorLink;

// Why the last serial connect of `link` could not open its port, for the line below
// "连接失败" / "Connection failed"; empty when the port opened.
QString SerialFailureReason(const ProcessorLink& link, bool chinese);
