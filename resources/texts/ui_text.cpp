/*
 * Keeps the operator's texts in Chinese and English in one constant table and hands them out as
 * QString. UiText turns a key into a row number and picks one of that row's two strings by the
 * language argument. It does no search, so it relies on row number and enumerator value being the
 * same; a compile-time check over the whole table holds the two together. A new text therefore
 * takes an enumerator in the header and a row at the same position here. Markers such as "%1" and
 * trailing spaces come back as they stand, since nothing here fills in or trims a text.
 */
#include "ui_text.h"

#include <cstddef>

namespace {

// One row of the table. It is a plain aggregate filled by position: key, then Chinese, then
// English. The check below looks at keys only, so two strings given in the wrong order still
// compile and the text then shows in the other language. The pointers refer to string literals,
// which live as long as the program, so a row owns nothing and the table can be constexpr.
struct TextEntry {
    // Read by the compile-time check alone; UiText goes by position and does not look at it. It
    // ties a row to its enumerator: kOk is the third one, value 2, so its row has to be kTexts[2].
    TextKey key;
    // The bytes must reach the program as UTF-8, because UiText decodes them that way; another
    // execution character set would garble them. Where a row has "%1" to "%4" markers, both
    // languages carry the same set, so one list of arguments fits either. Keep that when
    // rewording, even if the markers change their order in the sentence.
    const char* chinese;
    // Not pure ASCII either: several mode titles hold full-width parentheses and the file buttons
    // a one-character ellipsis, so this side needs the UTF-8 decoding too. Characters that a
    // widget interprets have to be written for it here, as with the "&&" in the picture group's
    // title.
    const char* english;
};

// Chinese texts use full-width punctuation except where the processor's own software showed
// half-width forms the operators know.
constexpr TextEntry kTexts[] = {
    {TextKey::kTitleSystemInformation, "系统信息", "System information"},
    {TextKey::kTitleSystemMessage, "系统消息", "System information"},
    {TextKey::kOk, "确定", "OK"},
    {TextKey::kCancel, "取消", "Cancel"},
    {TextKey::kConfirmDeviceReset, "确定要复位设备吗？", "Reset the device to its defaults?"},
    {TextKey::kBusy, "系统忙", "Device working"},
    {TextKey::kOutOfRange, "值越界", "Data out of range"},
    {TextKey::kOpenCommFirst, "请先打开通讯", "Please open the communication"},
    {TextKey::kVgaOnly, "必须在VGA信号下才能使用该功能",
     "This function is only available for VGA signal input"},

    {TextKey::kProgressConnecting, "连接设备中................",
     "Connecting device................."},
    {TextKey::kProgressChangingResolution, "正在修改分辨率和应用模式",
     "Changing resolution and App. Mode"},
    {TextKey::kProgressChangingDotlock, "正在修改点频", "Changing dotlock"},
    {TextKey::kProgressGettingDataReserved, "正在获取数据", "Getting data"},
    {TextKey::kProgressInitSystem, "正在初始化设备", "Init system"},
    {TextKey::kProgressCheckingAdc, "ADC校正中", "Checking ADC"},
    {TextKey::kProgressChangingConfigMode, "正在修改配置模式", "Changing config mode"},
    {TextKey::kProgressVgaChecking, "VGA校正中", "VGA checking"},
    {TextKey::kProgressPipOpening, "正在开启PIP", "PIP openning"},
    {TextKey::kProgressPipClosing, "正在关闭PIP", "PIP closing"},
    {TextKey::kProgressGettingData, "正在获取数据", "Getting data"},
    {TextKey::kProgressUpImage, "置顶图层", "Up image"},
    {TextKey::kProgressSwitchingInput, "正在切换信号", "Switching signal input"},
    {TextKey::kProgressProceeding, "处理中.......", "Proceeding......."},
    {TextKey::kProgressSecondsLeft, "剩余 %1 秒", "%1 s left"},

    {TextKey::kMainTitle, "VUZ460控制软件(V1.08)", "VUZ460 Control Software(V1.08)"},
    {TextKey::kMainCommunication, "[通讯]", "[Communication]"},
    {TextKey::kMainControl, "[控制]", "[Control]"},
    {TextKey::kMainColour, "[图像画质 & 边框]", "[Color & Brightness & Border, etc.]"},
    {TextKey::kMainAdvanced, "[高级]", "[Advanced]"},
    {TextKey::kConnect, "连接", "Connect"},
    {TextKey::kDisconnect, "断开连接", "Disconnect"},
    {TextKey::kConnectDeviceFailed, "连接设备失败,请检测通讯",
     "Connect device failed,please check the communication"},
    {TextKey::kNoDeviceData, "未能获取到数据", "Can't get device data"},

    {TextKey::kCommTitle, "通讯", "Communication"},
    {TextKey::kCommConnectionType, "连接方式", "Connect"},
    {TextKey::kCommSerial, "串口", "Rs-232"},
    {TextKey::kCommNetwork, "网络", "Network"},
    {TextKey::kCommDeviceId, "设备地址", "Device ID"},
    {TextKey::kCommGet, "获取", "Get"},
    {TextKey::kCommAutoConnect, "自动连接", "Auto"},
    {TextKey::kCommTcpPort, "端口", "Port"},
    {TextKey::kCommAddressPart, "IP地址第%1段", "IP address part %1"},
    {TextKey::kCommPortsFound, "找到的串口", "Ports found"},
    {TextKey::kCommCloseFirst, "请先关闭连接", "Please close the connection"},
    {TextKey::kCommConnectionFailed, "连接失败", "Connection failed"},
    {TextKey::kSerialNoPermission,
     "没有打开串口的权限：用户必须属于 dialout 组（sudo usermod -aG dialout "
     "$USER，然后重新登录）。",
     "Permission denied: the user must be in the dialout group (sudo usermod -aG dialout $USER, "
     "then log in again)."},
    {TextKey::kSerialPortBusy, "串口正被其他程序使用。", "The port is in use by another program."},
    {TextKey::kSerialNoSuchPort, "没有这个串口。", "No such port."},

    {TextKey::kAdvTitle, "高级", "Advanced"},
    {TextKey::kAdvResolution, "分辨率", "Resolution"},
    {TextKey::kAdvAppMode, "应用模式", "App. Mode"},
    {TextKey::kAdvDeviceReset, "复位", "Device Reset"},
    {TextKey::kAdvLanguage, "语言", "Language"},
    {TextKey::kAdvOut4Resolution, "OUT4分辨率", "OUT4Resolution"},
    {TextKey::kAdvSetting, "设置", "Setting"},
    {TextKey::kAdvUseOutResolution, "使用输出分辨率", "Use out resolution"},

    {TextKey::kColourTitle, "图像画质 & 边框", "Color & Brightness & Border, etc."},
    {TextKey::kColourPictureGroup, "图像画质", "Color && Brightness, etc."},
    {TextKey::kColourOutputBrightness, "输出亮度", "Output Brightness"},
    {TextKey::kColourBorderGroup, "图像边框", "Images Border"},
    {TextKey::kColourBrightness, "亮度", "Brightness"},
    {TextKey::kColourContrast, "对比度", "Contrast"},
    {TextKey::kColourColour, "颜色", "Color"},
    {TextKey::kColourSet, "设置", "Set"},
    {TextKey::kColourReset, "重置", "Reset"},
    {TextKey::kColourOpen, "开", "Open"},
    {TextKey::kColourRed, "红", "Red"},
    {TextKey::kColourGreen, "绿", "Green"},
    {TextKey::kColourBlue, "蓝", "Blue"},
    {TextKey::kColourWidth, "宽度", "Width"},
    {TextKey::kColourOutOfRange, "越界", "Out of range"},

    {TextKey::kInWidth, "输入宽度", "In Width"},
    {TextKey::kInHeight, "输入高度", "In Height"},
    {TextKey::kInHStart, "输入水平起始", "In H_Start"},
    {TextKey::kInVStart, "输入垂直起始", "In V_Start"},
    {TextKey::kOutWidth, "输出宽度", "Out Width"},
    {TextKey::kOutHeight, "输出高度", "Out Height"},
    {TextKey::kOutHStart, "输出水平起始", "Out H_Start"},
    {TextKey::kOutVStart, "输出垂直起始", "Out V_Start"},
    {TextKey::kSwitchMode, "切换模式", "Switch Mode"},
    {TextKey::kOneKeySwitch, "一键直接切换", "One Key Switch"},
    {TextKey::kPreselectSwitch, "预选+TAKE切换", "Pre.+TAKE Switch"},
    {TextKey::kCurrentInput, "当前信号:  ", "Curr. input:  "},
    {TextKey::kPreselectedInput, "预选信号:  ", "Pre. input:  "},
    {TextKey::kSwitchTime, "切换时间", "Switch Time"},
    {TextKey::kDisplayMode, "显示模式", "Dis. Mode"},
    {TextKey::kImage1, "画面1", "IMG1"},
    {TextKey::kImage2, "画面2", "IMG2"},
    {TextKey::kInputImage, "输入图像", "Input Image"},
    {TextKey::kOutputImage, "输出图像", "Output Image"},
    {TextKey::kUp, "置顶", "UP"},
    {TextKey::kCanvasIn, "输入", "In"},
    {TextKey::kCanvasOut, "输出", "Out"},
    {TextKey::kSave, "保存", "Save"},
    {TextKey::kUnsaved, "未保存", "unsaved"},
    {TextKey::kSwitchEffect, "切换效果", "Switch Effect"},
    {TextKey::kEffectCut, "无缝直切", "Cut"},
    {TextKey::kEffectFade, "淡入淡出", "Fade"},
    {TextKey::kEffectWipeRightToLeft, "划像:右->左", "Slip:R->L"},
    {TextKey::kEffectWipeMiddleOut, "划像:中间->两边", "Slip:M->B"},
    {TextKey::kEffectWipeLeftToRight, "划像:左->右", "Slip:L->R"},
    {TextKey::kEffectWipeDiagonal, "划像:左上->右下", "Slip:LU->RD"},
    {TextKey::kSwitcherTitle, "应用模式1（切换器）", "App.Mode1（Switcher）"},
    // The mosaic titles close with a full-width parenthesis in both languages.
    {TextKey::kMosaicTitle2, "应用模式2（2路拼接）", "App. Mode2(2 Mosaic）"},
    {TextKey::kMosaicTitle3, "应用模式3（3路拼接）", "App. Mode3(3 Mosaic）"},
    {TextKey::kMosaicTitle4, "应用模式4（4路拼接）", "App. Mode4(4 Mosaic）"},
    {TextKey::kOutputPort, "输出端口", "Out"},
    {TextKey::kLedTotalWidth, "LED 总宽度", "LED Total Width"},
    {TextKey::kLedTotalHeight, "LED 总高度", "LED Total Height"},
    {TextKey::kUnitWidth, "单元屏宽度", "Unit Width"},
    {TextKey::kUnitHeight, "单元屏高度", "Unit Height"},
    {TextKey::kUnitHStart, "单元屏水平起始", "Unit H_Start"},
    {TextKey::kUnitVStart, "单元屏垂直起始", "Unit V_Start"},
    {TextKey::kAutoCalculation, "自动计算", "Auto Calculation"},
    {TextKey::kImage3, "画面3", "IMG3"},
    {TextKey::kImage4, "画面4", "IMG4"},
    {TextKey::kImages, "输出图像", "Images"},
    {TextKey::kImage1SignalInput, "画面1信号源", "IMG1 Signal Input"},
    {TextKey::kImage2SignalInput, "画面2信号源", "IMG2 Signal Input"},
    {TextKey::kImage3SignalInput, "画面3信号源", "IMG3 Signal Input"},
    {TextKey::kImage4SignalInput, "画面4信号源", "IMG4 Signal Input"},
    {TextKey::kFourImagesTitle, "应用模式5（4画面）", "App. Mode5(4 Images）"},
    {TextKey::kThreeImagesTitle, "应用模式6（3画面）", "App. Mode6(3 Images）"},
    {TextKey::kAppMode1, "App.M1(切换器)", "App.M1(Switcher)"},
    {TextKey::kAppMode2, "App.M2(2路拼接)", "App.M2(2 Mosaic)"},
    {TextKey::kAppMode3, "App.M3(3路拼接)", "App.M3(3 Mosaic)"},
    {TextKey::kAppMode4, "App.M4(4路拼接)", "App.M4(4 Mosaic)"},
    {TextKey::kAppMode5, "App.M5(4画面)", "App.M5(4 Images)"},
    {TextKey::kAppMode6, "App.M6(3画面)", "App.M6(3 Images)"},

    {TextKey::kSetupGroup, "设置文件", "Setup file"},
    {TextKey::kSetupSave, "保存到文件…", "Save to file…"},
    {TextKey::kSetupLoad, "从文件载入…", "Load from file…"},
    {TextKey::kSetupAllMemories, "所有存储", "All memories"},
    {TextKey::kSetupFileFilter, "VUZ460设置文件 (*.vuz460.json)",
     "VUZ460 setup files (*.vuz460.json)"},
    {TextKey::kSetupConfirmRecall,
     "读取所有存储将依次调用M1～M4，屏幕画面会改变，之后回到当前存储。继续吗？",
     "Reading every memory recalls M1..M4 in turn: the wall will change, then return to the "
     "memory in use. Go on?"},
    {TextKey::kSetupSaved, "设置已保存到：", "The setup was saved to: "},
    {TextKey::kSetupNotSaved, "设置未保存：", "The setup was not saved: "},
    {TextKey::kSetupRefused, "设置文件被拒绝，未发送任何命令：",
     "The setup file was refused; nothing was sent: "},
    {TextKey::kSetupReadFailed, "未能读取设备设置：", "Could not read the processor: "},
    {TextKey::kSetupNothingToChange, "设备与文件一致，无需发送。",
     "The processor holds what the file holds: nothing to send."},
    {TextKey::kSetupDifferenceTitle, "设置差异", "Setup differences"},
    {TextKey::kSetupDifferenceIntro, "%1项与文件不同。按确定只发送这些项。",
     "%1 fields differ from the file. OK sends only these."},
    {TextKey::kSetupField, "项目", "Field"},
    {TextKey::kSetupOnProcessor, "设备", "Processor"},
    {TextKey::kSetupInFile, "文件", "File"},
    {TextKey::kSetupNotRead, "未读取", "not read"},
    {TextKey::kSetupUnknownFields, "文件中的未知项未使用：",
     "Unknown fields of the file, not used: "},
    {TextKey::kSetupRestored, "设置已恢复，回读确认全部生效。",
     "The setup was restored; the read-back shows every field took."},
    {TextKey::kSetupNotTaken, "回读显示以下项未生效：",
     "The read-back shows fields that did not take: "},
    {TextKey::kSetupStopped, "恢复已停止：", "The restore stopped: "},

    {TextKey::kProgressBar, "进度", "Progress"},
    {TextKey::kProgressDone, "完成", "done"},
    {TextKey::kTileWindow, "宽 %1，高 %2，位于 %3，%4", "width %1, height %2, at %3, %4"},
    {TextKey::kTileInput, "，信号源 %1", ", input %1"},
    {TextKey::kLedTotal, "LED 总尺寸", "LED Total"},
    {TextKey::kUnitScreen, "单元屏", "Unit Screen"},
    {TextKey::kColourValueSet, "%1已设置为 %2", "%1 set to %2"},
};

// The table is indexed by key: an entry out of place or missing fails the build.
constexpr bool TableInKeyOrder() {
    // The enumerators count up from 0 without explicit values and kCount stands last, so its value
    // is the number of texts. The array takes its length from its rows, so a key added in the
    // header without a row leaves the table one shorter than kCount and the check fails here. New
    // keys must go before kCount for this to hold.
    if (std::size(kTexts) != static_cast<std::size_t>(TextKey::kCount)) {
        return false;
    }
    // Equal lengths do not prove the order: two exchanged rows, or one key listed twice in place
    // of another, leave the count right. Each position is therefore compared with its key's value.
    // If the rows of kOk (2) and kCancel (3) were exchanged, i = 2 would meet the value 3 and the
    // check would fail.
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        if (static_cast<std::size_t>(kTexts[i].key) != i) {
            return false;
        }
    }
    // Reached when the key at each position equals that position, which also rules out duplicates
    // and gaps.
    return true;
}
// Evaluated by the compiler, so it costs nothing at run time, but the table and the function must
// both stay constexpr for it. UiText depends on it to index without a search. The message does not
// name the offending row; compare the place of the newest enumerator with the place of its row
// first.
static_assert(TableInKeyOrder(), "kTexts must list every TextKey once, in declaration order");

}  // namespace

// Each call builds a new QString, so a text already fetched does not follow a later change of
// language; it has to be fetched again. The key must be a real text: kCount is only the number of
// rows and has no row of its own.
QString UiText(TextKey key, int language) {
    // The cast is needed because a scoped enum does not convert to an index by itself. The row is
    // bound by reference and not copied.
    const TextEntry& entry = kTexts[static_cast<std::size_t>(key)];
    // Only 0 gives English; any other value, negative ones included, gives Chinese. For kOk,
    // language 0 yields "OK" and 1 yields "确定".
    return QString::fromUtf8(language != 0 ? entry.chinese : entry.english);
}
