// The layout store: where the library's windows, tool bars and dock sites
// were, kept in the settings file between runs. Each routine reads or writes
// one section of an open settings file: "Form5." and the form's class name,
// "ToolBar5." and the tool bar's name, "Dock5." and the dock site's name.
//
// The settings file is outside input: sizes of zero or less keep the
// current ones, bounds are fitted into the available area of the screens
// (a window never opens out of reach), and a "Data" layout that is not hex,
// too long or not one the docking can read is ignored.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QMainWindow;
class QWidget;
class TCustomIniFile;

// The name of a form's section: its object name, which the form
// descriptions set to the form's class name.
QString kboFormClassName(const QWidget& form);

void kboSaveFormState(TCustomIniFile& ini, const QWidget& form);
// A form that is a sub-window of a multiple-document frame keeps its
// bounds and state; a designer form keeps its visibility. "Dock5" names the
// dock site (of the form's window) that the form, a dock widget, goes to.
void kboRestoreFormState(TCustomIniFile& ini, QWidget& form);
// The same in the section of ClassName, for a form whose object name is
// not its class name (a tool window named as its component).
void kboSaveFormState(TCustomIniFile& ini, const QWidget& form, const QString& className);
void kboRestoreFormState(TCustomIniFile& ini, QWidget& form, const QString& className);

// Tool bars sit in main windows, whose own layout ("Dock5." "Data") holds
// where a docked or floating tool bar is; these keep its visibility and,
// for one outside a main window, its bounds.
void kboSaveToolbarState(TCustomIniFile& ini, const QWidget& toolbar);
void kboRestoreToolbarState(TCustomIniFile& ini, QWidget& toolbar);

// "Data" holds the main window's own layout of its docks and tool bars as
// upper-case hex; "Size" the size a collapsed dock site opens to.
void kboSaveDockSiteState(TCustomIniFile& ini, const QMainWindow& site);
void kboRestoreDockSiteState(TCustomIniFile& ini, QMainWindow& site);

// The most "Data" the store reads back: far more than any layout holds.
constexpr int kboMaxDockLayoutBytes = 1 << 20;

// Rect fitted into one of Screens (available areas): made no larger than
// the screen it overlaps most (the first when it overlaps none) and moved
// inside it.
QRect kboFitToScreens(const QRect& rect, const QList<QRect>& screens);
// The available areas of the screens the program runs on.
QList<QRect> kboAvailableScreens();
