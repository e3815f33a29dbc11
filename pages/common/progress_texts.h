#pragma once

// The progress texts the mode pages show (CProgress text indexes).
constexpr int kTextVgaChecking = 8;      // "VGA校正中" / "VGA checking"
constexpr int kTextPipOpening = 9;       // "正在开启PIP" / "PIP openning"
constexpr int kTextPipClosing = 10;      // "正在关闭PIP" / "PIP closing"
constexpr int kTextGettingData = 11;     // "正在获取数据" / "Getting data"
constexpr int kTextUpImage = 12;         // "置顶图层" / "Up image"
constexpr int kTextSwitchingInput = 13;  // "正在切换信号" / "Switching signal input"
constexpr int kTextProceeding = 14;      // "处理中......." / "Proceeding......."
