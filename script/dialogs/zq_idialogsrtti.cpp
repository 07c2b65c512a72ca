// The dialogs library's registrations and its method handler.
#include "script/dialogs/zq_idialogsrtti.h"

#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"
#include "script/classes/zq_iclassesmembers.h"

namespace zq_idialogsrtti {

// Serves two kinds of call: with a class it is a method of that class, with a null class a free
// function told apart by name alone. Names are compared by exact case, so they must arrive in
// upper case. A class or name with no branch here gives 0.
Variant TFunctions::CallMethod(TObject* instance, const kbo::ClassInfo* classType, const QString& methodName,
                               TzqMethodHelper* caller) {
  using zq_iclassesrtti::StrArg;
  const bool unattended = zq_iclassesrtti::CalledUnattended(caller);
  // Compares the address of the class record, so a descendant's record does not match. That fits
  // the constructor, which adds Execute to TCommonDialog alone.
  if (classType == &TCommonDialog::StaticClassInfo()) {
    if (methodName != u"EXECUTE") return 0;
    auto& dialog = zq_iclassesrtti::Self<TCommonDialog>(instance);
    // The short circuit keeps the dialog from opening when unattended; the result is then False.
    return !unattended && dialog.Execute();
  }
  if (classType) return 0;
  if (methodName == u"INPUTBOX") {
    // The default is the starting text. InputQuery changes it only on confirmation, so a cancelled
    // or unattended call returns the default.
    QString value = StrArg(caller, 2);
    if (!unattended) InputQuery(StrArg(caller, 0), StrArg(caller, 1), value);
    return value;
  }
  if (methodName == u"INPUTQUERY") {
    QString value = StrArg(caller, 2);
    const bool confirmed = !unattended && InputQuery(StrArg(caller, 0), StrArg(caller, 1), value);
    // The caller's variable gets the text, confirmed or not.
    caller->SetParamValue(2, value);
    return confirmed;
  }
  if (methodName == u"MESSAGEDLG") {
    // Returned before any argument is read, and even when the set asked for holds no mbCancel.
    if (unattended) return mrCancel;
    // The set travels as a bit mask: [mbYes, mbNo] is bits 0 and 1, so 3. The eleven buttons need
    // bits 0 to 10, which 16 bits hold. HelpCtx, argument 3, is not read.
    return MessageDlg(StrArg(caller, 0), caller->ParamValue(1).AsInteger(),
                      uint16_t(caller->ParamValue(2).AsInteger()));
  }
  return 0;
}

TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  const auto set = [script](const char* type, const char* members) {
    script->AddEnumSet(QLatin1String(type), QLatin1String(members));
  };
  const auto enumeration = [script](const char* type, const char* members) {
    script->AddEnum(QLatin1String(type), QLatin1String(members));
  };
  set("TOpenOptions",
      "ofReadOnly, ofOverwritePrompt, ofHideReadOnly,ofNoChangeDir, ofShowHelp, ofNoValidate, "
      "ofAllowMultiSelect,ofExtensionDifferent, ofPathMustExist, ofFileMustExist, "
      "ofCreatePrompt,ofShareAware, "
      "ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton,ofNoLongNames, ofOldStyleDialog, "
      "ofNoDereferenceLinks, ofEnableIncludeNotify,ofEnableSizing");
  enumeration("TFileEditStyle", "fsEdit, fsComboBox");
  set("TColorDialogOptions", "cdFullOpen, cdPreventFullOpen, cdShowHelp,cdSolidColor, cdAnyColor");
  set("TFontDialogOptions",
      "fdAnsiOnly, fdTrueTypeOnly, fdEffects,fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts,"
      "fdNoSimulations, fdNoSizeSel, fdNoStyleSel,  fdNoVectorFonts,fdShowHelp, fdWysiwyg, fdLimitSize, "
      "fdScalableOnly, fdApplyButton");
  enumeration("TFontDialogDevice", "fdScreen, fdPrinter, fdBoth");
  enumeration("TPrintRange", "prAllPages, prSelection, prPageNums");
  set("TPrintDialogOptions",
      "poPrintToFile, poPageNums, poSelection,poWarning, poHelp, poDisablePrintToFile");
  // The order of names here and in TMsgDlgButtons is a contract with MessageDlg, which works on
  // ordinals: mtConfirmation is 3 and gets the question icon, mtCustom is 4 and falls to no icon
  // and the application's name, mbOK is bit 2 of kButtons.
  enumeration("TMsgDlgType", "mtWarning, mtError, mtInformation, mtConfirmation, mtCustom");
  set("TMsgDlgButtons",
      "mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp");

  const TzqCallMethodNewEvent call = &TFunctions::CallMethod;
  // Execute is added only when AddClass hands back a class entry.
  if (TzqClassVariable* c = script->AddClass(TCommonDialog::StaticClassInfo(), QStringLiteral("TComponent")))
    c->AddMethod(QStringLiteral("function Execute: Boolean"), call);
  script->AddClass(TOpenDialog::StaticClassInfo(), QStringLiteral("TCommonDialog"));
  script->AddClass(TSaveDialog::StaticClassInfo(), QStringLiteral("TCommonDialog"));
  script->AddClass(TColorDialog::StaticClassInfo(), QStringLiteral("TCommonDialog"));
  script->AddClass(TFontDialog::StaticClassInfo(), QStringLiteral("TCommonDialog"));

  const QString other = QStringLiteral("ctOther");
  // CallMethod reads arguments by position, so a change to the order of parameters in these
  // declarations must be made there too.
  script->AddMethod(
      QStringLiteral("function MessageDlg(Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; "
                     "HelpCtx: Longint): Integer"),
      call, other);
  script->AddMethod(QStringLiteral("function InputBox(ACaption, APrompt, ADefault: string): string"), call,
                    other);
  script->AddMethod(
      QStringLiteral("function InputQuery(ACaption, APrompt: string; var Value: string): Boolean"), call,
      other);
}

}  // namespace zq_idialogsrtti
