// The report: the root of a report's object tree and the owner of its objects.
// It reaches its engine, prepared pages, preview control and designer only
// through their abstract bases; the engine and the prepared pages come from
// the factories that the higher layers install at start-up.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "model/kernel/kboComponent.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboVariant.h"

class TkboCustomDesigner;
class TkboCustomDrawText;
class TkboCustomEngine;
class TkboCustomPreview;
class TkboCustomPreviewPages;
class TkboEngineOptions;
class TkboPreviewOptions;
class TkboPrintOptions;
class TkboReportDataSets;
class TkboReportOptions;
class TkboStyles;
class TkboView;

class TkboReport : public TkboComponent {
  KBO_CLASS(TkboReport, TkboComponent)
 public:
  explicit TkboReport(TComponent* owner);
  ~TkboReport() override;
  TkboReport* AsReport() override { return this; }
  // A template never renames the report.
  bool ReadAttribute(const QString& name, const QByteArray& value) override {
    return name == QLatin1String("Name") || TkboComponent::ReadAttribute(name, value);
  }
  bool LoadedAfterReading() const override { return false; }
  void BeginSaving(TkboXMLSerializer& serializer, TkboComponent* subject) override;
  bool BeginLoading(TkboXMLSerializer& serializer) override;
  void EndLoading(TkboXMLSerializer& serializer, bool finished) override;
  TkboDataSet* LookupDataSet(TkboDataSet* dataSet, const QString& name) const override;
  // Makes the engine and the prepared pages, linked both ways, and the
  // report's own text layout.
  void AfterConstruction() override;

  // Errors of loading and preparing, sorted, each once.
  TStringList& Errors() { return FErrors; }
  TkboEngineOptions* EngineOptions() const { return FEngineOptions.get(); }
  TkboPreviewOptions* PreviewOptions() const { return FPreviewOptions.get(); }
  TkboPrintOptions* PrintOptions() const { return FPrintOptions.get(); }
  TkboReportOptions* ReportOptions() const { return FReportOptions.get(); }
  // The named styles memo views take by name.
  TkboStyles* Styles() const { return FStyles.get(); }
  // Copies Value's styles and applies them; null empties the styles.
  void SetStyles(TkboStyles* value);
  // The datasets the report may use, and those the engine opens.
  TkboReportDataSets* DataSets() const { return FDataSets.get(); }
  TkboReportDataSets* EnabledDataSets() const { return FEnabledDataSets.get(); }
  // The dataset of the first DataSets item with that user name (letter case
  // ignored); null when none.
  TkboDataSet* GetDataset(const QString& alias) const;

  // Set to stop a running preparation.
  bool Terminated() const { return FTerminated; }
  void SetTerminated(bool value) { FTerminated = value; }
  // The template changed in the designer.
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // The custom-data element of a template, handed over on reading and writing.
  TkboGetCustomDataEvent OnGetCustomData;
  TkboSaveCustomDataEvent OnSaveCustomData;
  // The object of the same name in the parent report, for saving a report
  // that inherits from another; none without a parent report.
  virtual void GetAncestor(const QString& componentName, TPersistent*& ancestor) {}
  // The serializer reading into this report, while it reads.
  TkboXMLSerializer* CurrentSerializer() const { return FCurrentSerializer; }
  void SetCurrentSerializer(TkboXMLSerializer* value) { FCurrentSerializer = value; }

  // Null when no engine or pages layer installed its factory.
  TkboCustomEngine* Engine() const { return FEngine.get(); }
  TkboCustomPreviewPages* PreviewPages() const { return FPreviewPages.get(); }
  // The text layout of the report's memos; null when no pages layer
  // installed its factory.
  TkboCustomDrawText* DrawText() const { return FDrawText.get(); }
  // The attached preview control and the open designer; they clear
  // themselves here when their windows go.
  TkboCustomPreview* Preview() const;
  void SetPreview(TkboCustomPreview* value);
  TkboCustomDesigner* Designer() const;
  void SetDesigner(TkboCustomDesigner* value);

  // ---- Script events and status texts: the calls through which objects
  // reach the report script and the progress display; nothing happens here
  // until the report runs a script.
  // Runs the procedure EventName with the object as its one argument.
  virtual void DoNotifyEvent(TObject* obj, const QString& eventName, bool runAlways = false) {}
  // Runs EventName with Params; arguments it declares as var come back in Params.
  virtual void DoParamEvent(const QString& eventName, std::vector<Variant>& params, bool runAlways = false) {}
  // A status text: the engine's progress or a dialog control's hint.
  virtual void InternalOnProgress(const QString& text, bool flag) {}
  // The value of an expression; raises when it cannot be evaluated. Without
  // a script engine every expression fails, with a message naming it.
  virtual Variant Calc(const QString& expr);
  // The script variables "Value" (the value a memo prints) and "Self" (the
  // view being printed; cleared when that view goes).
  const Variant& LocalValue() const { return FLocalValue; }
  virtual void SetLocalValue(const Variant& value) { FLocalValue = value; }
  TkboView* SelfValue() const { return FSelfValue; }
  virtual void SetSelfValue(TkboView* value) { FSelfValue = value; }
  // The language of the report script; views quote the strings they put
  // into expressions for it.
  const QString& ScriptLanguage() const { return FScriptLanguage; }
  void SetScriptLanguage(const QString& value) { FScriptLanguage = value; }
  // Database components tell the host before they connect (it may change
  // the flag) and after they disconnect.
  std::function<void(TObject* sender, bool& connected)> OnBeforeConnect;
  std::function<void(TObject* sender)> OnAfterDisconnect;
  // ---- end of script events

 protected:
  // A dataset that goes leaves the dataset lists, a view that goes the
  // script's "Self".
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TStringList FErrors;
  kbo::Owned<TkboEngineOptions> FEngineOptions;
  kbo::Owned<TkboPreviewOptions> FPreviewOptions;
  kbo::Owned<TkboPrintOptions> FPrintOptions;
  kbo::Owned<TkboReportOptions> FReportOptions;
  kbo::Owned<TkboStyles> FStyles;
  kbo::Owned<TkboReportDataSets> FDataSets;
  kbo::Owned<TkboReportDataSets> FEnabledDataSets;
  bool FTerminated = false;
  bool FModified = false;
  TkboXMLSerializer* FCurrentSerializer = nullptr;
  // Declared in this order so that the engine goes before the pages it
  // writes into.
  kbo::Owned<TkboCustomPreviewPages> FPreviewPages;
  kbo::Owned<TkboCustomEngine> FEngine;
  std::unique_ptr<TkboCustomDrawText> FDrawText;
  QPointer<TkboCustomPreview> FPreview;
  QPointer<TkboCustomDesigner> FDesigner;
  Variant FLocalValue = Variant::MakeNull();
  TkboView* FSelfValue = nullptr;
  QString FScriptLanguage = QStringLiteral("PascalScript");
};
