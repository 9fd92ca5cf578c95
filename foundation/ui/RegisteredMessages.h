/*
 * Defines the registered messages as compile-time constants, each holding the text that names it,
 * and lists their addresses in one array. The constants are inline, so the whole program shares
 * one object for each and the addresses in the array are the same in every source file. A new
 * message needs both a constant and an entry in the array: the compiler does not notice a missing
 * entry, and code that walks the array would pass the message over. Both lists run alphabetically
 * by constant name.
 */
#pragma once
// Every registered window message the programs use, by its name. Windows name a message by its constant here,
// never by a text: `kMsgColorChanged.Post(owner, color)`, `kMsgSetScale.SetHandler(this, ...)`.

#include "platform/ui/Messages.h"

// The text is the message's name and is separate from the constant's: renaming a constant leaves
// the message as it is, while changing one character of the text gives another name.
inline constexpr platform::RegisteredMessage kMsg3DBellDlgFinish{"Msg3DBellDlgFinish"};
inline constexpr platform::RegisteredMessage kMsg3DBellDlgStart{"Msg3DBellDlgStart"};
inline constexpr platform::RegisteredMessage kMsgAddCapturedColor{"MsgAddCapturedColor"};
inline constexpr platform::RegisteredMessage kMsgAsButtonClicked{"MsgAsButtonClicked"};
inline constexpr platform::RegisteredMessage kMsgAutoApply{"MsgAutoApply"};
inline constexpr platform::RegisteredMessage kMsgBeadSizeChanged{"MsgBeadSizeChanged"};
inline constexpr platform::RegisteredMessage kMsgCheckAndProcessAutoCloseWindow{"MsgCheckAndProcessAutoCloseWindow"};
inline constexpr platform::RegisteredMessage kMsgCheckAndTurnOnShowOriginal{"MsgCheckAndTurnOnShowOriginal"};
inline constexpr platform::RegisteredMessage kMsgCheckFloat{"MsgCheckFloat"};
// The text lacks the "Msg" that the constant's name carries, so a search for the full constant
// name without its k does not find it.
inline constexpr platform::RegisteredMessage kMsgCheckIfRefreshPossible{"CheckIfRefreshPossible"};
// The text begins with "m_uiMsg", unlike the others here; it has to be kept letter for letter.
inline constexpr platform::RegisteredMessage kMsgClickOutWindow{"m_uiMsgClickOutWindow"};
// This text and the next stand without "Msg", though their constants have it.
inline constexpr platform::RegisteredMessage kMsgCloseAdjustSheet{"CloseAdjustSheet"};
inline constexpr platform::RegisteredMessage kMsgCloseCustomizeViewByMfgCodeDlg{"CloseCustomizeViewByMfgCodeDlg"};
inline constexpr platform::RegisteredMessage kMsgColorChanged{"MsgColorChanged"};
inline constexpr platform::RegisteredMessage kMsgColorPaletteUsageChanged{"MsgColorPaletteUsageChanged"};
// The text starts with "Customize" and has "Msg" only in the middle. It is a different name from
// "MsgNotificationFindBeadsClose" further down, although both end alike.
inline constexpr platform::RegisteredMessage kMsgCustomizePaletteAttrDlgMsgNotificationFindBeadsClose{
    "CustomizePaletteAttrDlgMsgNotificationFindBeadsClose"};
inline constexpr platform::RegisteredMessage kMsgDeleteSelectedSymbol{"MsgDeleteSelectedSymbol"};
// This text is the beginning of the next one, so the two differ only when compared in full.
inline constexpr platform::RegisteredMessage kMsgDisplaySelection{"MsgDisplaySelection"};
inline constexpr platform::RegisteredMessage kMsgDisplaySelectionStarLegendDlg{"MsgDisplaySelectionStarLegendDlg"};
inline constexpr platform::RegisteredMessage kMsgDragging{"MsgDragging"};
inline constexpr platform::RegisteredMessage kMsgEnterPushed{"MsgEnterPushed"};
// The ended message stands before the started one because the list is alphabetical; the order says
// nothing about when they are sent.
inline constexpr platform::RegisteredMessage kMsgFillListEnded{"MsgFillListEnded"};
inline constexpr platform::RegisteredMessage kMsgFillListStarted{"MsgFillListStarted"};
// This and the "Box" form below are separate messages: a handler set for one does not stand for
// the other.
inline constexpr platform::RegisteredMessage kMsgFindBeadDlgClosed{"MsgFindBeadDlgClosed"};
inline constexpr platform::RegisteredMessage kMsgFindBeadDlgClosedBox{"MsgFindBeadDlgClosedBox"};
inline constexpr platform::RegisteredMessage kMsgFinishAllDialogs{"MsgFinishAllDialogs"};
// From here three texts in a row have no "Msg", while the one before them does.
inline constexpr platform::RegisteredMessage kMsgFinishNavigationDlg{"FinishNavigationDlg"};
inline constexpr platform::RegisteredMessage kMsgFinishPaletteSymbolsSheet{"FinishPaletteSymbolsSheet"};
inline constexpr platform::RegisteredMessage kMsgFitToView{"FitToView"};
inline constexpr platform::RegisteredMessage kMsgGetCurScale{"MsgGetCurScale"};
inline constexpr platform::RegisteredMessage kMsgHandPickColor{"MsgHandPickColor"};
inline constexpr platform::RegisteredMessage kMsgImageChanged{"MsgImageChanged"};
// The underscore is part of the text as well as of the constant's name.
inline constexpr platform::RegisteredMessage kMsgInitData_Pod{"MsgInitData_Pod"};
inline constexpr platform::RegisteredMessage kMsgInsertAllSymbols{"MsgInsertAllSymbols"};
inline constexpr platform::RegisteredMessage kMsgKillFocus{"MsgKillFocus"};
inline constexpr platform::RegisteredMessage kMsgLButtonDown{"MsgLButtonDown"};
inline constexpr platform::RegisteredMessage kMsgLinkCustomizeSymbol{"MsgLinkCustomizeSymbol"};
inline constexpr platform::RegisteredMessage kMsgLinkFontSize{"MsgLinkFontSize"};
inline constexpr platform::RegisteredMessage kMsgLinkGridFont{"MsgLinkGridFont"};
inline constexpr platform::RegisteredMessage kMsgMarkSelected{"MsgMarkSelected"};
inline constexpr platform::RegisteredMessage kMsgMouseWithinToolBtn{"MsgMouseWithinToolBtn"};
inline constexpr platform::RegisteredMessage kMsgNeedCaptureColor{"MsgNeedCaptureColor"};
inline constexpr platform::RegisteredMessage kMsgNewDesignWizardFinished{"MsgNewDesignWizardFinished"};
// Two names close to each other, "Asked" and "Request", stand for two messages; neither is an
// alias of the other.
inline constexpr platform::RegisteredMessage kMsgNewScaleAsked{"MsgNewScaleAsked"};
inline constexpr platform::RegisteredMessage kMsgNewScaleRequest{"MsgNewScaleRequest"};
inline constexpr platform::RegisteredMessage kMsgNextAfterDrawCompleted{"MsgNextAfterDrawCompleted"};
// The text is on its own line only because of its length; the constant has the same form as the
// rest.
inline constexpr platform::RegisteredMessage kMsgNotificationColorListCtrlSelChanged{
    "MsgNotificationColorListCtrlSelChanged"};
inline constexpr platform::RegisteredMessage kMsgNotificationFindBeadsClose{"MsgNotificationFindBeadsClose"};
inline constexpr platform::RegisteredMessage kMsgNotificationGroupActionDlgClose{"MsgNotificationGroupActionDlgClose"};
inline constexpr platform::RegisteredMessage kMsgNotifyBadImage{"MsgNotifyBadImage"};
// The constant after this one adds "ColorPage4" to the same beginning, so a comparison by prefix
// would take one for the other.
inline constexpr platform::RegisteredMessage kMsgNotifyContourAsColorPushed{"MsgNotifyContourAsColorPushed"};
inline constexpr platform::RegisteredMessage kMsgNotifyContourAsColorPushedColorPage4{
    "MsgNotifyContourAsColorPushedColorPage4"};
// As with the list filling above, ended precedes starting by alphabet alone.
inline constexpr platform::RegisteredMessage kMsgNotifySortEnded{"MsgNotifySortEnded"};
inline constexpr platform::RegisteredMessage kMsgNotifySortStarting{"MsgNotifySortStarting"};
inline constexpr platform::RegisteredMessage kMsgPageActivated{"MsgPageActivated"};
inline constexpr platform::RegisteredMessage kMsgPaintSoldering{"MsgPaintSoldering "}; // the name ends with a blank
inline constexpr platform::RegisteredMessage kMsgPopupBead_SymPaintStarDlg{"MsgPopupBead_SymPaintStarDlg"};
inline constexpr platform::RegisteredMessage kMsgPostInitDialog{"MsgPostInitDialog"};
// Plain "MsgRClick" is also the beginning of the four names that follow, each of which is a
// message of its own.
inline constexpr platform::RegisteredMessage kMsgRClick{"MsgRClick"};
inline constexpr platform::RegisteredMessage kMsgRClickBead_Bell{"MsgRClickBead_Bell"};
inline constexpr platform::RegisteredMessage kMsgRClickBead_LegendDlg2DropStar{"MsgRClickBead_LegendDlg2DropStar"};
inline constexpr platform::RegisteredMessage kMsgRClickBead_LegendDlgStar{"MsgRClickBead_LegendDlgStar"};
inline constexpr platform::RegisteredMessage kMsgRClickBead_Pod{"MsgRClickBead_Pod"};
// Four messages share this beginning, and the shortest does not cover the other three.
inline constexpr platform::RegisteredMessage kMsgRefresh{"MsgRefresh"};
inline constexpr platform::RegisteredMessage kMsgRefreshChecked{"MsgRefreshChecked"};
inline constexpr platform::RegisteredMessage kMsgRefreshGUI{"MsgRefreshGUI"};
inline constexpr platform::RegisteredMessage kMsgRefreshViewShowLegendDlg{"MsgRefreshViewShowLegendDlg"};
// The plain and the "Box" form are two messages here too.
inline constexpr platform::RegisteredMessage kMsgRepositionWnd{"MsgRepositionWnd"};
inline constexpr platform::RegisteredMessage kMsgRepositionWndBox{"MsgRepositionWndBox"};
inline constexpr platform::RegisteredMessage kMsgResetCaption{"MsgResetCaption"};
inline constexpr platform::RegisteredMessage kMsgResizeCtrlPane{"MsgResizeCtrlPane"};
inline constexpr platform::RegisteredMessage kMsgScrollChanged{"MsgScrollChanged"};
// Only one of these two names has an underscore after "Dlg", in the text as in the constant.
inline constexpr platform::RegisteredMessage kMsgSelectCenterDlg_SetZero{"MsgSelectCenterDlg_SetZero"};
inline constexpr platform::RegisteredMessage kMsgSelectCenterDlgFinished{"MsgSelectCenterDlgFinished"};
inline constexpr platform::RegisteredMessage kMsgSelectForbiddenCompleted{"MsgSelectForbiddenCompleted"};
inline constexpr platform::RegisteredMessage kMsgSelectImportAreaDlgClosed{"MsgSelectImportAreaDlgClosed"};
// "Changed", "ChangedBox" and "Changing" are three names; the first and the last differ only in
// their endings and are easy to swap by mistake.
inline constexpr platform::RegisteredMessage kMsgSelectionChanged{"MsgSelectionChanged"};
inline constexpr platform::RegisteredMessage kMsgSelectionChangedBox{"MsgSelectionChangedBox"};
inline constexpr platform::RegisteredMessage kMsgSelectionChanging{"MsgSelectionChanging"};
inline constexpr platform::RegisteredMessage kMsgSetScale{"MsgSetScale"};
// The text is just "ShowGrid", while its neighbours "MsgShowNearestColors" and "MsgShowScale" keep
// the prefix.
inline constexpr platform::RegisteredMessage kMsgShowGrid{"ShowGrid"};
inline constexpr platform::RegisteredMessage kMsgShowNearestColors{"MsgShowNearestColors"};
inline constexpr platform::RegisteredMessage kMsgShowScale{"MsgShowScale"};
// The last of the texts without "Msg"; the prefix can't be assumed when a text is matched to its
// constant.
inline constexpr platform::RegisteredMessage kMsgStarVisibleSideChanged{"StarVisibleSideChanged"};
inline constexpr platform::RegisteredMessage kMsgSwap{"MsgSwap"};
inline constexpr platform::RegisteredMessage kMsgTabViewSizeChanged{"MsgTabViewSizeChanged"};

// The whole catalogue, so that no name stands in it twice.
inline constexpr const platform::RegisteredMessage* kRegisteredMessages[] = {
    &kMsg3DBellDlgFinish,
    &kMsg3DBellDlgStart,
    &kMsgAddCapturedColor,
    &kMsgAsButtonClicked,
    &kMsgAutoApply,
    &kMsgBeadSizeChanged,
    &kMsgCheckAndProcessAutoCloseWindow,
    &kMsgCheckAndTurnOnShowOriginal,
    &kMsgCheckFloat,
    &kMsgCheckIfRefreshPossible,
    &kMsgClickOutWindow,
    &kMsgCloseAdjustSheet,
    &kMsgCloseCustomizeViewByMfgCodeDlg,
    &kMsgColorChanged,
    &kMsgColorPaletteUsageChanged,
    &kMsgCustomizePaletteAttrDlgMsgNotificationFindBeadsClose,
    &kMsgDeleteSelectedSymbol,
    &kMsgDisplaySelection,
    &kMsgDisplaySelectionStarLegendDlg,
    &kMsgDragging,
    &kMsgEnterPushed,
    &kMsgFillListEnded,
    &kMsgFillListStarted,
    &kMsgFindBeadDlgClosed,
    &kMsgFindBeadDlgClosedBox,
    &kMsgFinishAllDialogs,
    &kMsgFinishNavigationDlg,
    &kMsgFinishPaletteSymbolsSheet,
    &kMsgFitToView,
    &kMsgGetCurScale,
    &kMsgHandPickColor,
    &kMsgImageChanged,
    &kMsgInitData_Pod,
    &kMsgInsertAllSymbols,
    &kMsgKillFocus,
    &kMsgLButtonDown,
    &kMsgLinkCustomizeSymbol,
    &kMsgLinkFontSize,
    &kMsgLinkGridFont,
    &kMsgMarkSelected,
    &kMsgMouseWithinToolBtn,
    &kMsgNeedCaptureColor,
    &kMsgNewDesignWizardFinished,
    &kMsgNewScaleAsked,
    &kMsgNewScaleRequest,
    &kMsgNextAfterDrawCompleted,
    &kMsgNotificationColorListCtrlSelChanged,
    &kMsgNotificationFindBeadsClose,
    &kMsgNotificationGroupActionDlgClose,
    &kMsgNotifyBadImage,
    &kMsgNotifyContourAsColorPushed,
    &kMsgNotifyContourAsColorPushedColorPage4,
    &kMsgNotifySortEnded,
    &kMsgNotifySortStarting,
    &kMsgPageActivated,
    &kMsgPaintSoldering,
    &kMsgPopupBead_SymPaintStarDlg,
    &kMsgPostInitDialog,
    &kMsgRClick,
    &kMsgRClickBead_Bell,
    &kMsgRClickBead_LegendDlg2DropStar,
    &kMsgRClickBead_LegendDlgStar,
    &kMsgRClickBead_Pod,
    &kMsgRefresh,
    &kMsgRefreshChecked,
    &kMsgRefreshGUI,
    &kMsgRefreshViewShowLegendDlg,
    &kMsgRepositionWnd,
    &kMsgRepositionWndBox,
    &kMsgResetCaption,
    &kMsgResizeCtrlPane,
    &kMsgScrollChanged,
    &kMsgSelectCenterDlg_SetZero,
    &kMsgSelectCenterDlgFinished,
    &kMsgSelectForbiddenCompleted,
    &kMsgSelectImportAreaDlgClosed,
    &kMsgSelectionChanged,
    &kMsgSelectionChangedBox,
    &kMsgSelectionChanging,
    &kMsgSetScale,
    &kMsgShowGrid,
    &kMsgShowNearestColors,
    &kMsgShowScale,
    &kMsgStarVisibleSideChanged,
    &kMsgSwap,
    &kMsgTabViewSizeChanged,
};
