// Datasets, the record sources of reports, and database connections.
// Data bands walk a dataset's records with First, Next and Eof; views read
// its field values by field name. Reports and scripts know a dataset by its
// UserName, looked up across reports through kboGlobalDataSetList.
#pragma once

#include <functional>
#include <memory>

#include "model/data/kboDialogComponent.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboVariant.h"

KBO_ENUM(TkboRangeBegin, rbFirst, rbCurrent)
KBO_ENUM(TkboRangeEnd, reLast, reCurrent, reCount)
KBO_ENUM(TkboFieldType, fftNumeric, fftString, fftBoolean, fftDateTime)

using TkboNotifyMethod = std::function<void(TObject* sender)>;
using TkboCheckEOFEvent = std::function<void(TObject* sender, bool& eof)>;
using TkboGetValueEvent = std::function<void(const QString& varName, Variant& value)>;
using TkboNewGetValueEvent = std::function<void(TObject* sender, const QString& varName, Variant& value)>;

// True when two user names or field aliases are the same text regardless of
// letter case (full Unicode case folding).
bool kboSameDataName(QStringView a, QStringView b);

// The base of every dataset. Every dataset is listed in kboGlobalDataSetList
// while it exists.
// The target that picture views give AssignBlobTo: the dataset writes the
// field's bytes into Stream.
class TkboBlobStream : public TObject {
  KBO_CLASS(TkboBlobStream, TObject)
 public:
  TkboBlobStream() = default;
  TMemoryStream Stream;
};

class TkboDataSet : public TkboDialogComponent {
  KBO_CLASS(TkboDataSet, TkboDialogComponent)
 public:
  explicit TkboDataSet(TComponent* owner);
  ~TkboDataSet() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  // A rename carries UserName along while it is empty or still equals the
  // component name.
  void SetName(const QString& newName) override;

  // Field access by field name.
  virtual QString GetDisplayText(const QString& index);
  virtual int GetDisplayWidth(const QString& index) { return 10; }
  virtual TkboFieldType GetFieldType(const QString& index) { return fftNumeric; }
  virtual Variant GetValue(const QString& index) { return Null(); }
  // Refuses an empty or blank name ("Invalid property value"); keeps blanks
  // around a valid one.
  virtual void SetUserName(const QString& value);
  // Called by the engine before and after it uses the dataset.
  virtual void Initialize() {}
  virtual void Finalize() {}
  virtual void Open();
  virtual void Close();
  // Navigation. The base dataset has no records of its own: its end is the
  // counted range or what OnCheckEOF says. A move whose event raises leaves
  // the record and the end flag as they were before it.
  virtual void First();
  virtual void Next();
  virtual void Prior();
  // The end test. A dataset whose range is not counted and that has no
  // OnCheckEOF has no way to end: it answers true at once, so that a walk
  // over it stops instead of running forever. Datasets with records of their
  // own override this.
  virtual bool Eof();
  virtual int FieldsCount() { return 0; }
  virtual bool IsBlobField(const QString& fieldName) { return false; }
  // The designer makes a detail band rather than a master band for a dataset
  // that answers true.
  virtual bool HasMasterDataSet() { return false; }
  virtual int RecordCount();
  // Loads the content of a blob field into a memo's text, or a picture
  // view's TkboBlobStream.
  virtual void AssignBlobTo(const QString& fieldName, TObject* target) {}
  // Replaces List with the names of the fields.
  virtual void GetFieldList(TStrings& list);
  // True when GetFieldList delivers the name (compared without letter case).
  bool HasField(const QString& name);

  bool CloseDataSource() const { return FCloseDataSource; }
  void SetCloseDataSource(bool value) { FCloseDataSource = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool OpenDataSource() const { return FOpenDataSource; }
  void SetOpenDataSource(bool value) { FOpenDataSource = value; }
  TkboRangeBegin RangeBegin() const { return FRangeBegin; }
  void SetRangeBegin(TkboRangeBegin value) { FRangeBegin = value; }
  TkboRangeEnd RangeEnd() const { return FRangeEnd; }
  void SetRangeEnd(TkboRangeEnd value) { FRangeEnd = value; }
  int RangeEndCount() const { return FRangeEndCount; }
  void SetRangeEndCount(int value) { FRangeEndCount = value; }
  const QString& UserName() const { return FUserName; }
  // The current record, from 0.
  int RecNo() const { return FRecNo; }
  // Set by Next when a counted range is used up.
  bool RangeEndReached() const { return FRangeEndReached; }

  TkboCheckEOFEvent OnCheckEOF;
  TkboNotifyMethod OnFirst, OnNext, OnPrior;
  // Published by database datasets.
  TkboNotifyMethod OnOpen, OnClose;

 protected:
  int FRecNo = 0;
  bool FRangeEndReached = false;

 private:
  void Unlist();
  // Calls a move's event; when it raises, RecNo and the end flag get back
  // the values they had before the move, and the error goes on.
  void RunMoveHandler(const TkboNotifyMethod& handler, int recNo, bool endReached);

  bool FCloseDataSource = false;
  bool FEnabled = true;
  bool FOpenDataSource = true;
  TkboRangeBegin FRangeBegin = rbFirst;
  TkboRangeEnd FRangeEnd = reLast;
  int FRangeEndCount = 0;
  QString FUserName;
};

// A dataset whose fields are a list of names and whose values come from
// events; also the record counter of a data band without a dataset.
class TkboUserDataSet : public TkboDataSet {
  KBO_CLASS(TkboUserDataSet, TkboDataSet)
 public:
  using TkboDataSet::TkboDataSet;

  QString GetDisplayText(const QString& index) override;
  Variant GetValue(const QString& index) override;
  int FieldsCount() override { return FFields->Count(); }
  void GetFieldList(TStrings& list) override { list.Assign(FFields.get()); }

  TStrings* Fields() const { return FFields.get(); }
  void SetFields(TStrings* value) { FFields->Assign(value); }

  TkboGetValueEvent OnGetValue;
  TkboNewGetValueEvent OnNewGetValue;

 private:
  kbo::Owned<TStringList> FFields = kbo::MakeOwned<TStringList>();
};

// The base of database-backed datasets: field names with aliases.
class TkboCustomDBDataSet : public TkboDataSet {
  KBO_CLASS(TkboCustomDBDataSet, TkboDataSet)
 public:
  using TkboDataSet::TkboDataSet;

  // The field whose alias is Alias (lines "Field=Alias"); Alias itself when
  // none has it.
  QString ConvertAlias(const QString& alias) const;
  // The alias of the field; FieldName itself when it has none.
  QString GetAlias(const QString& fieldName) const;
  int FieldsCount() override;

  TStrings* FieldAliases() const { return FFieldAliases.get(); }
  void SetFieldAliases(TStrings* value) { FFieldAliases->Assign(value); }

 private:
  kbo::Owned<TStringList> FFieldAliases = kbo::MakeOwned<TStringList>();
};

// The base of database connection components. No connection class exists
// here; the operations keep their places for those that will.
class TkboCustomDatabase : public TkboDialogComponent {
  KBO_CLASS(TkboCustomDatabase, TkboDialogComponent)
 public:
  using TkboDialogComponent::TkboDialogComponent;

  virtual void SetConnected(bool value) {}
  virtual void SetDatabaseName(const QString& value) {}
  virtual void SetPromptFlag(bool value) {}
  virtual void SetParams(TStrings* value) {}
  virtual bool GetConnected() { return false; }
  virtual QString GetDatabaseName() { return QString(); }
  virtual bool GetPromptFlag() { return false; }
  virtual TStrings* GetParams() { return nullptr; }
  virtual QString GetConnectionText() { return QString(); }
  virtual void SetConnectionText(const QString& value) {}
  virtual void SetCredentials(const QString& user, const QString& password) {}

 protected:
  // The report's OnBeforeConnect, which may change Connected.
  void DoBeforeConnect(bool& connected);
  // The report's OnAfterDisconnect.
  void DoAfterDisconnect();
};

// The base of the components through which database units make themselves
// known.
class TkboDBComponents : public TComponent {
  KBO_CLASS(TkboDBComponents, TComponent)
 public:
  using TComponent::TComponent;
  virtual QString GetDescription() { return QString(); }
};

// The dataset of the global list whose UserName is Name (without letter
// case), taken from Owner's report when both belong to reports; DataSet when
// none has the name or Owner is null; null for an empty Name.
TkboDataSet* kboFindDataSet(TkboDataSet* dataSet, const QString& name, TComponent* owner);
// Replaces List with the UserName of every enabled, named dataset of the
// global list, the dataset as the line's object.
void kboGetDataSetList(TStrings& list);
