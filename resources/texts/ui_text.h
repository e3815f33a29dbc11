#pragma once

#include <QString>

// Every text the operator sees that exists in both languages, by name. Texts that are the same
// in both languages (input names, "M1".."M4", "0S".."2S", range hints) stay where they are used.
enum class TextKey {
    // Message boxes.
    kTitleSystemInformation,
    kTitleSystemMessage,  // the Communication page's and the connect failure's Chinese title
    kOk,
    kCancel,
    kConfirmDeviceReset,
    kBusy,
    kOutOfRange,
    kOpenCommFirst,
    kVgaOnly,

    // Progress dialog, by text index 1..14.
    kProgressConnecting,
    kProgressChangingResolution,
    kProgressChangingDotlock,
    kProgressGettingDataReserved,
    kProgressInitSystem,
    kProgressCheckingAdc,
    kProgressChangingConfigMode,
    kProgressVgaChecking,
    kProgressPipOpening,
    kProgressPipClosing,
    kProgressGettingData,
    kProgressUpImage,
    kProgressSwitchingInput,
    kProgressProceeding,
    kProgressSecondsLeft,  // "%1": whole seconds of the fixed wait still to run

    // Main window.
    kMainTitle,
    kMainCommunication,
    kMainControl,
    kMainColour,
    kMainAdvanced,
    kConnect,
    kDisconnect,
    kConnectDeviceFailed,
    kNoDeviceData,

    // Communication page.
    kCommTitle,
    kCommConnectionType,
    kCommSerial,
    kCommNetwork,
    kCommDeviceId,
    kCommGet,
    kCommAutoConnect,
    kCommTcpPort,      // names the TCP port field, which has no caption of its own
    kCommAddressPart,  // "%1": 1..4, names a part of the address entry
    kCommPortsFound,   // names the list of ports Get found
    kCommCloseFirst,
    kCommConnectionFailed,
    kSerialNoPermission,
    kSerialPortBusy,
    kSerialNoSuchPort,

    // Advanced page.
    kAdvTitle,
    kAdvResolution,
    kAdvAppMode,
    kAdvDeviceReset,
    kAdvLanguage,
    kAdvOut4Resolution,
    kAdvSetting,
    kAdvUseOutResolution,

    // Colour and brightness page.
    kColourTitle,
    kColourPictureGroup,  // a group box title: "&&" shows one "&"
    kColourOutputBrightness,
    kColourBorderGroup,
    kColourBrightness,
    kColourContrast,
    kColourColour,
    kColourSet,
    kColourReset,
    kColourOpen,
    kColourRed,
    kColourGreen,
    kColourBlue,
    kColourWidth,
    kColourOutOfRange,

    // Mode pages.
    kInWidth,
    kInHeight,
    kInHStart,
    kInVStart,
    kOutWidth,
    kOutHeight,
    kOutHStart,
    kOutVStart,
    kSwitchMode,
    kOneKeySwitch,
    kPreselectSwitch,
    kCurrentInput,      // followed by the input name
    kPreselectedInput,  // followed by the input name
    kSwitchTime,
    kDisplayMode,
    kImage1,
    kImage2,
    kInputImage,
    kOutputImage,
    kUp,
    kCanvasIn,
    kCanvasOut,
    kSave,
    kUnsaved,  // names the unsaved marker
    kSwitchEffect,
    kEffectCut,
    kEffectFade,
    kEffectWipeRightToLeft,
    kEffectWipeMiddleOut,
    kEffectWipeLeftToRight,
    kEffectWipeDiagonal,
    kSwitcherTitle,
    kMosaicTitle2,  // App. Modes 2, 3 and 4
    kMosaicTitle3,
    kMosaicTitle4,
    kOutputPort,
    kLedTotalWidth,
    kLedTotalHeight,
    kUnitWidth,
    kUnitHeight,
    kUnitHStart,
    kUnitVStart,
    kAutoCalculation,
    kImage3,
    kImage4,
    kImages,
    kImage1SignalInput,
    kImage2SignalInput,
    kImage3SignalInput,
    kImage4SignalInput,
    kFourImagesTitle,
    kThreeImagesTitle,

    // The App. Modes as the Advanced page lists them, App.M1 .. App.M6.
    kAppMode1,
    kAppMode2,
    kAppMode3,
    kAppMode4,
    kAppMode5,
    kAppMode6,
    // Setup files, on the Advanced page.
    kSetupGroup,
    kSetupSave,
    kSetupLoad,
    kSetupAllMemories,
    kSetupFileFilter,
    kSetupConfirmRecall,
    kSetupSaved,       // followed by the file's name
    kSetupNotSaved,    // followed by the reason
    kSetupRefused,     // followed by the reason
    kSetupReadFailed,  // followed by the reason
    kSetupNothingToChange,
    kSetupDifferenceTitle,
    kSetupDifferenceIntro,  // %1: how many fields
    kSetupField,
    kSetupOnProcessor,
    kSetupInFile,
    kSetupNotRead,
    kSetupUnknownFields,  // followed by their names
    kSetupRestored,
    kSetupNotTaken,  // followed by the fields
    kSetupStopped,   // followed by where and why

    // What assistive technology reads beyond the captions.
    kProgressBar,   // names the progress dialog's bar
    kProgressDone,  // told when an operation has ended
    kTileWindow,    // "%1".."%4": a tile's width, height and start, as its labels show them
    kTileInput,     // "%1": the input name; follows kTileWindow
    kLedTotal,      // the Mosaic page's groups of fields, which have no caption of their own
    kUnitScreen,
    kColourValueSet,  // "%1" the value's caption, "%2" the value: told after a Set

    kCount
};

// The text in a language: non-zero is Chinese. The caller says which (record_language.h in
// ui/ gives the record's).
QString UiText(TextKey key, int language);
