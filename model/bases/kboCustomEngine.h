// The abstract report engine: what the report, its objects and its script
// know of the engine that turns a report into prepared pages. The engine
// layer supplies the implementation and installs its factory at start-up.
#pragma once

#include <memory>

#include "platform/kernel/kboClasses.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariant.h"

class TkboBand;
class TkboCustomPreviewPages;
class TkboPage;
class TkboReport;

class TkboCustomEngine : public TPersistent {
  KBO_CLASS(TkboCustomEngine, TPersistent)
 public:
  explicit TkboCustomEngine(TkboReport* report) : FReport(report) {}
  ~TkboCustomEngine() override;

  virtual double GetPageHeight() const { return FPageHeight; }
  virtual void EndPage() = 0;
  // Overrides reset their per-run state and call this first.
  virtual void ResetVerticalPass() {}
  virtual void NewColumn() = 0;
  virtual void NewPage() = 0;
  virtual void ShowBand(TkboBand* band) = 0;
  virtual void ShowBandOfClass(const kbo::ClassInfo& bandClass) = 0;
  // What a script asks of the engine (Engine.ShowBand, NewPage, NewColumn;
  // Band for ShowBand alone), maybe from the events of what the engine
  // prints; by default the operation itself.
  enum class TScriptCall { ShowBand, NewPage, NewColumn };
  virtual void CallFromScript(TScriptCall call, TkboBand* band);
  virtual double HeaderHeight() = 0;
  virtual double FooterHeight() = 0;
  virtual double FreeSpace() = 0;
  // The aggregate function Name ("SUM", "AVG", "MIN", "MAX", "COUNT") over
  // Expression, for Band (null for none).
  virtual Variant GetAggregateValue(const QString& name, const QString& expression, TkboBand* band,
                                    int flags) = 0;
  // Prepares the report into its prepared pages; true when pages were produced.
  virtual bool Run(bool runDialogs, bool clearLastReport, TkboPage* page) = 0;

  // Asks the running report to stop.
  void StopReport();
  // Shows the band of that name among all the report's objects. A name that
  // names no band raises, so that a misspelt name in a script is reported
  // instead of silently leaving the band out.
  void ShowBandByName(const QString& name);
  // The report's option, read at every call.
  bool GetDoublePass() const;

  TkboReport* Report() const { return FReport; }
  TkboCustomPreviewPages* PreviewPages() const { return FPreviewPages; }
  void SetPreviewPages(TkboCustomPreviewPages* value) { FPreviewPages = value; }
  bool Running() const { return FRunning; }
  void SetRunning(bool value);
  // Whether the engine of any report runs: what a run holds (its objects,
  // data sets) must outlive it, whoever's script asks to free it.
  static bool AnyRunning();

  int CurColumn() const { return FCurColumn; }
  void SetCurColumn(int value) { FCurColumn = value; }
  int CurVColumn() const { return FCurVColumn; }
  void SetCurVColumn(int value) { FCurVColumn = value; }
  double CurX() const { return FCurX; }
  void SetCurX(double value) { FCurX = value; }
  double CurY() const { return FCurY; }
  void SetCurY(double value) { FCurY = value; }
  bool FinalPass() const { return FFinalPass; }
  void SetFinalPass(bool value) { FFinalPass = value; }
  double PageHeight() const { return GetPageHeight(); }
  void SetPageHeight(double value) { FPageHeight = value; }
  double PageWidth() const { return FPageWidth; }
  void SetPageWidth(double value) { FPageWidth = value; }
  TDateTime StartDate() const { return FStartDate; }
  void SetStartDate(TDateTime value) { FStartDate = value; }
  TDateTime StartTime() const { return FStartTime; }
  void SetStartTime(TDateTime value) { FStartTime = value; }
  int TotalPages() const { return FTotalPages; }
  void SetTotalPages(int value) { FTotalPages = value; }
  bool SecondScriptCall() const { return FSecondScriptCall; }
  void SetSecondScriptCall(bool value) { FSecondScriptCall = value; }
  // The system values "Line" and "Line#".
  int CurLine() const { return FCurLine; }
  void SetCurLine(int value) { FCurLine = value; }
  int CurLineThrough() const { return FCurLineThrough; }
  void SetCurLineThrough(int value) { FCurLineThrough = value; }

 protected:
  double FPageHeight = 0;

 private:
  TkboReport* FReport;
  TkboCustomPreviewPages* FPreviewPages = nullptr;
  bool FRunning = false;
  int FCurColumn = 0;
  int FCurVColumn = 0;
  double FCurX = 0;
  double FCurY = 0;
  bool FFinalPass = false;
  double FPageWidth = 0;
  TDateTime FStartDate = 0;
  TDateTime FStartTime = 0;
  int FTotalPages = 0;
  bool FSecondScriptCall = false;
  int FCurLine = 0;
  int FCurLineThrough = 0;
};

// Makes the engine of a report; installed by the engine layer's start-up,
// null until then (the report then has no engine).
using TkboEngineClass = kbo::Owned<TkboCustomEngine> (*)(TkboReport* report);
extern TkboEngineClass kboEngineClass;
