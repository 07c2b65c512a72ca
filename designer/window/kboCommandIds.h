// The ids of the designer window's commands and of the controls that more
// than one part of the window reaches. The groups make them under these ids
// (kboActionTable.h) and TkboDesignerCommands finds them; the menus' layout,
// the restrictions and the control state name them so. Ids below cmFirst
// are the formatting controls' tags (kboFormatTag).
#pragma once

enum TkboCommandId : int {
  cmFirst = 100,
  // File
  cmNewItem = cmFirst,
  cmNewReport,
  cmNewPage,
  cmNewDialog,
  cmOpen,
  cmSave,
  cmSaveAs,
  cmPageSettings,
  cmPreview,
  cmExit,
  // The recent files sit between these two separators.
  cmRecentFilesTop,
  cmRecentFilesEnd,
  // Edit
  cmUndo,
  cmRedo,
  cmCut,
  cmCopy,
  cmPaste,
  cmGroup,
  cmUngroup,
  cmDelete,
  cmDeletePage,
  cmSelectAll,
  cmSelectAllOfType,
  cmEdit,
  cmBringToFront,
  cmSendToBack,
  cmFind,
  cmFindNext,
  cmReplace,
  // Report
  cmReportData,
  cmVariables,
  cmReportStyles,
  cmReportOptions,
  cmConnections,
  // View
  cmStandardTB,
  cmTextTB,
  cmFrameTB,
  cmAlignTB,
  cmExtraTB,
  cmInspectorTB,
  cmDataTreeTB,
  cmReportTreeTB,
  cmShowRulers,
  cmShowGuides,
  cmDeleteGuides,
  cmOptions,
  // Help
  cmHelpContents,
  cmAbout,
  // The workspace's context menu
  cmEditItem,
  cmAddChild,
  cmEditorItemsTop,
  cmEditorItemsEnd,
  cmSelectAllOfTypeItem,
  cmSelectAllOfTypeOnPage,
  cmTabOrder,
  cmRevertInherited,
  cmRevertInheritedChild,
  // The zoom box and the object tool bar's fixed buttons
  cmScale,
  cmSelectTool,
  cmHandTool,
  cmZoomTool,
  cmTextTool,
  cmFormatTool,
  cmObjectBand,
};
