// The forms library's registrations and its three handlers.
#include "model/scriptforms/zq_iformsrtti.h"

#include "model/controls/kboForms.h"
#include "model/controls/kboStdCtrls.h"
#include "model/scriptforms/zq_iformsmembers.h"
#include "script/events/zq_ieventadapters.h"

namespace zq_iformsrtti {

using namespace zq_iclassesrtti;

namespace {

// The classes in the order the handlers ask them.
const TClassMembers kMembers[] = {
    {&TControl::StaticClassInfo, CallControl, GetControl, SetControl},
    {&TWinControl::StaticClassInfo, CallWinControl, nullptr, nullptr},
    {&TCustomComboBox::StaticClassInfo, nullptr, GetComboBox, SetComboBox},
    {&TCustomListBox::StaticClassInfo, CallListBox, GetListBox, SetListBox},
    {&TCustomForm::StaticClassInfo, CallForm, GetForm, SetForm},
    {&TApplication::StaticClassInfo, CallApplication, GetApplication, nullptr},
};

// crSize and crSizeAll are the same cursor; there is no cursor -5.
const std::initializer_list<std::pair<const char*, int>> kCursors = {
    {"crDefault", 0},   {"crNone", -1},       {"crArrow", -2},    {"crCross", -3},    {"crIBeam", -4},
    {"crSize", -22},    {"crSizeNESW", -6},   {"crSizeNS", -7},   {"crSizeNWSE", -8}, {"crSizeWE", -9},
    {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},    {"crNoDrop", -13},  {"crHSplit", -14},
    {"crVSplit", -15},  {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},      {"crAppStart", -19},
    {"crHelp", -20},    {"crHandPoint", -21}, {"crSizeAll", -22},
};

// The left mouse button (1) has no name.
const std::initializer_list<std::pair<const char*, int>> kVirtualKeys = {
    {"VK_RBUTTON", 2},    {"VK_CANCEL", 3},     {"VK_MBUTTON", 4},   {"VK_BACK", 8},
    {"VK_TAB", 9},        {"VK_RETURN", 13},    {"VK_SHIFT", 16},    {"VK_CONTROL", 17},
    {"VK_MENU", 18},      {"VK_PAUSE", 19},     {"VK_CAPITAL", 20},  {"VK_ESCAPE", 27},
    {"VK_SPACE", 32},     {"VK_PRIOR", 33},     {"VK_NEXT", 34},     {"VK_END", 35},
    {"VK_HOME", 36},      {"VK_LEFT", 37},      {"VK_UP", 38},       {"VK_RIGHT", 39},
    {"VK_DOWN", 40},      {"VK_INSERT", 45},    {"VK_DELETE", 46},   {"VK_HELP", 47},
    {"VK_LWIN", 91},      {"VK_RWIN", 92},      {"VK_APPS", 93},     {"VK_NUMPAD0", 96},
    {"VK_NUMPAD1", 97},   {"VK_NUMPAD2", 98},   {"VK_NUMPAD3", 99},  {"VK_NUMPAD4", 100},
    {"VK_NUMPAD5", 101},  {"VK_NUMPAD6", 102},  {"VK_NUMPAD7", 103}, {"VK_NUMPAD8", 104},
    {"VK_NUMPAD9", 105},  {"VK_MULTIPLY", 106}, {"VK_ADD", 107},     {"VK_SEPARATOR", 108},
    {"VK_SUBTRACT", 109}, {"VK_DECIMAL", 110},  {"VK_DIVIDE", 111},  {"VK_F1", 112},
    {"VK_F2", 113},       {"VK_F3", 114},       {"VK_F4", 115},      {"VK_F5", 116},
    {"VK_F6", 117},       {"VK_F7", 118},       {"VK_F8", 119},      {"VK_F9", 120},
    {"VK_F10", 121},      {"VK_F11", 122},      {"VK_F12", 123},     {"VK_NUMLOCK", 144},
    {"VK_SCROLL", 145},
};

// The sets (bits 1, 2, 4 ...) and enumerations (0, 1, 2 ...), in order.
const TEnumType kEnumTypes[] = {
    {"TShiftState", true, "ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble"},
    {"TAlign", false, "alNone, alTop, alBottom, alLeft, alRight, alClient"},
    {"TMouseButton", false, "mbLeft, mbRight, mbMiddle"},
    {"TAnchors", true, "akLeft, akTop, akRight, akBottom"},
    {"TBevelCut", false, "bvNone, bvLowered, bvRaised, bvSpace"},
    {"TTextLayout", false, "tlTop, tlCenter, tlBottom"},
    {"TEditCharCase", false, "ecNormal, ecUpperCase, ecLowerCase"},
    {"TScrollStyle", false, "ssNone, ssHorizontal, ssVertical, ssBoth"},
    {"TComboBoxStyle", false, "csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable"},
    {"TCheckBoxState", false, "cbUnchecked, cbChecked, cbGrayed"},
    {"TListBoxStyle", false, "lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable"},
    {"TWindowState", false, "wsNormal, wsMinimized, wsMaximized"},
    {"TFormStyle", false, "fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop"},
    {"TBorderIcons", true, "biSystemMenu, biMinimize, biMaximize, biHelp"},
    {"TPosition", false,
     "poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter"},
    {"TCloseAction", false, "caNone, caHide, caFree, caMinimize"},
};

}  // namespace

// Registers everything when the module is constructed: constants first, then enumerations, classes
// and last the Application object. A class whose ancestor is also registered here comes after that
// ancestor, an order to keep when one is added.
TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  // The registrar is given kMembers, so a class with members of its own below needs a row there
  // with a function for each kind of member it declares: call, read or write.
  const TMemberRegistrar r(script, kMembers);
  // CallForm passes the number from ShowModal to the script unchanged, so these values have to
  // agree with the results the controls give.
  r.IntConstants({{"mrNone", 0},
                  {"mrOk", 1},
                  {"mrCancel", 2},
                  {"mrAbort", 3},
                  {"mrRetry", 4},
                  {"mrIgnore", 5},
                  {"mrYes", 6},
                  {"mrNo", 7},
                  {"mrAll", 8},
                  {"mrNoToAll", 9},
                  {"mrYesToAll", 10}});
  r.IntConstants(kCursors);
  // Unlike the types in kEnumTypes, the border styles are registered as plain integer constants
  // with their values written out, so their order in this list carries no meaning.
  r.IntConstants({{"bsNone", 0},
                  {"bsSingle", 1},
                  {"bsSizeable", 2},
                  {"bsDialog", 3},
                  {"bsToolWindow", 4},
                  {"bsSizeToolWin", 5}});
  // A script compares a key code with these names, for example 116 with VK_F5. Letters and digits
  // have no entry: on Windows their key codes are the character codes, such as 65 for A.
  r.IntConstants(kVirtualKeys);
  // The cursors once more: known already, so nothing changes.
  r.IntConstants(kCursors);
  // Centre is 2 and right is 1, not the order in which they appear on screen.
  r.IntConstants({{"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2}});

  // Values follow from the position of a name in its string, so inserting or reordering names
  // changes what scripts get. In the set TAnchors, akLeft is 1 and akTop 2, so both together make
  // 3; in the enumeration TAlign, alClient is the sixth name and therefore 5.
  r.Enums(kEnumTypes);

  // One adapter maker serves all the events below that use TzqNotifyEvent; events with other
  // parameters name their own adapter type.
  const auto notify = zqMakeEvent<TzqNotifyEvent>;
  // The callbacks below capture r and notify by reference, so they may run only while this
  // constructor does; keeping one for later would leave it with dangling references.
  r.Add(TControl::StaticClassInfo(), "TComponent", [&](TzqClassVariable& c) {
    // ReadWrite needs a branch for PARENT in both GetControl and SetControl. TWinControl is named
    // here as text, ahead of its own registration further down.
    r.ReadWrite(c, "Parent", "TWinControl");
    r.Methods(c, {"procedure Hide", "procedure Show",
                  "procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)"});
    // The adapter has to fit the parameters of the event: pressing and releasing a button share
    // TzqMouseEvent, while moving has a type of its own.
    r.Events(c, {{"OnCanResize", zqMakeEvent<TzqCanResizeEvent>},
                 {"OnClick", notify},
                 {"OnDblClick", notify},
                 {"OnMouseDown", zqMakeEvent<TzqMouseEvent>},
                 {"OnMouseMove", zqMakeEvent<TzqMouseMoveEvent>},
                 {"OnMouseUp", zqMakeEvent<TzqMouseEvent>},
                 {"OnResize", notify}});
  });
  // Only a method is declared besides the events, which is why this class's row in kMembers has no
  // reader or writer.
  r.Add(TWinControl::StaticClassInfo(), "TControl", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure SetFocus"});
    r.Events(c, {{"OnEnter", notify},
                 {"OnExit", notify},
                 {"OnKeyDown", zqMakeEvent<TzqKeyEvent>},
                 {"OnKeyPress", zqMakeEvent<TzqKeyPressEvent>},
                 {"OnKeyUp", zqMakeEvent<TzqKeyEvent>}});
  });
  // Classes added without a callback, here and below, declare no members of their own and have no
  // row in kMembers. They give scripts the class name and its place under the ancestor.
  r.Add(TCustomControl::StaticClassInfo(), "TWinControl");
  r.Add(TGraphicControl::StaticClassInfo(), "TControl");
  r.Add(TGroupBox::StaticClassInfo(), "TWinControl");
  r.Add(TLabel::StaticClassInfo(), "TControl");
  r.Add(TEdit::StaticClassInfo(), "TWinControl");
  r.Add(TMemo::StaticClassInfo(), "TWinControl");
  // The members sit on the custom class, and TComboBox below is registered as its descendant
  // without repeating them. CallControl and its like follow the same pattern: the cast goes to the
  // class that declares the member.
  r.Add(TCustomComboBox::StaticClassInfo(), "TWinControl", [&](TzqClassVariable& c) {
    r.ReadWrite(c, "DroppedDown", "Boolean");
    r.ReadWrite(c, "ItemIndex", "Integer");
    r.Events(c, {{"OnChange", notify}, {"OnDropDown", notify}, {"OnCloseUp", notify}});
  });
  r.Add(TComboBox::StaticClassInfo(), "TCustomComboBox");
  r.Add(TButton::StaticClassInfo(), "TWinControl");
  r.Add(TCheckBox::StaticClassInfo(), "TWinControl");
  r.Add(TRadioButton::StaticClassInfo(), "TWinControl");
  // As with the combo box, the members are declared on the custom class and TListBox adds none.
  r.Add(TCustomListBox::StaticClassInfo(), "TWinControl", [&](TzqClassVariable& c) {
    r.ReadWrite(c, "ItemIndex", "Integer");
    // Read-only, in step with SetListBox, which has no branch for SELCOUNT.
    r.ReadOnly(c, "SelCount", "Integer");
    // The index is an Integer and the element a Boolean, matching IntArg and AsBoolean in
    // CallListBox, which handles both directions.
    r.Indexed(c, "Selected", "Integer", "Boolean", false);
  });
  r.Add(TListBox::StaticClassInfo(), "TCustomListBox");
  r.Add(TControlScrollBar::StaticClassInfo(), "TPersistent");
  r.Add(TScrollingWinControl::StaticClassInfo(), "TWinControl");
  r.Add(TScrollBox::StaticClassInfo(), "TScrollingWinControl");
  r.Add(TCustomForm::StaticClassInfo(), "TScrollingWinControl", [&](TzqClassVariable& c) {
    // Hide and Show are declared again although TControl has them, and CallForm has its own
    // branches that call them through TCustomForm. ShowModal is the one function among the four,
    // so it alone declares a result type.
    r.Methods(c, {"procedure Close", "procedure Hide", "procedure Show", "function ShowModal: Integer"});
    r.Events(c, {{"OnActivate", notify},
                 {"OnClose", zqMakeEvent<TzqCloseEvent>},
                 {"OnCloseQuery", zqMakeEvent<TzqCloseQueryEvent>},
                 {"OnCreate", notify},
                 {"OnDestroy", notify},
                 {"OnDeactivate", notify},
                 {"OnHide", notify},
                 {"OnPaint", notify},
                 {"OnShow", notify}});
    // GetForm answers CANVAS and SetForm has no branch for it: a script may draw on the canvas but
    // not replace it.
    r.ReadOnly(c, "Canvas", "TCanvas");
    // Writable so that a script can set the form's result itself, for instance to mrOk; SetForm
    // stores the integer as given.
    r.ReadWrite(c, "ModalResult", "Integer");
  });
  r.Add(TForm::StaticClassInfo(), "TCustomForm");
  r.Add(TDataModule::StaticClassInfo(), "TComponent");
  // No writer is needed in kMembers, since the one property declared here, ExeName, is read-only.
  r.Add(TApplication::StaticClassInfo(), "TComponent", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure Minimize", "procedure ProcessMessages", "procedure Restore"});
    r.ReadOnly(c, "ExeName", "String");
  });
  // Scripts get the program's existing application object under this name. It is added after
  // TApplication, so the class is registered by the time the object is.
  script->AddObject(QStringLiteral("Application"), Application());
}

}  // namespace zq_iformsrtti
