// The window settings of the component library's forms, as dialog pages
// store them and hand them to their windows.
#pragma once

#include "platform/kernel/kboReflection.h"

KBO_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
// Where a form goes when it is shown.
KBO_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
         poDesktopCenter, poMainFormCenter, poOwnerFormCenter)
KBO_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized, wsFullScreen)
KBO_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop, fsSplash, fsSystemStayOnTop)
