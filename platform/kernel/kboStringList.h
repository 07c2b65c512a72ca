// Lists of text lines with attached objects, in the runtime's shape: Names and
// Values ("name=value"), Text with its line-break rules and CommaText quoting.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/kernel/kboClasses.h"

class TStream;

KBO_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStrings : public TPersistent {
  KBO_CLASS(TStrings, TPersistent)
 public:
  virtual int Count() const = 0;
  virtual QString Get(int index) const = 0;
  virtual void Put(int index, const QString& s);
  virtual TObject* GetObject(int index) const { return nullptr; }
  virtual void PutObject(int index, TObject* obj) {}
  virtual void Insert(int index, const QString& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  QString Strings(int index) const { return Get(index); }
  QString operator[](int index) const { return Get(index); }
  virtual int Add(const QString& s);
  int AddObject(const QString& s, TObject* obj);
  void InsertObject(int index, const QString& s, TObject* obj);
  void AddStrings(const TStrings& strings);
  void AddStrings(const QStringList& strings);
  virtual int IndexOf(const QString& s) const;
  int IndexOfName(const QString& name) const;
  int IndexOfObject(const TObject* obj) const;
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  bool Equals(const TStrings& other) const;
  void Assign(TPersistent* source) override;
  // The lines as the list property "Strings", when they differ from the
  // ancestor's or, without one, when there are any.
  void DefineProperties(TFiler& filer) override;

  // "name=value" lines: the part before the first separator, and after it.
  QString Names(int index) const;
  QString ValueFromIndex(int index) const;
  QString Values(const QString& name) const;
  // Sets the value of the line with that name, appending a line when none has it.
  void SetValue(const QString& name, const QString& value);
  QChar NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(QChar c) { FNameValueSeparator = c; }

  // Every line followed by LineBreak.
  QString Text() const;
  // Splits at CR LF, CR or LF; a final line break makes no empty line.
  virtual void SetText(const QString& text);
  const QString& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const QString& lineBreak) { FLineBreak = lineBreak; }
  // Items separated by commas; items with blanks, commas, quotes or control
  // characters are quoted with doubled inner quotes.
  QString CommaText() const;
  void SetCommaText(const QString& text);
  QStringList ToQStringList() const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void LoadFromStream(TStream& stream);  // UTF-8 text
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName) const;

 protected:
  // Compares two lines as IndexOf and the sorted list do; without case here.
  virtual int CompareStrings(const QString& a, const QString& b) const;
  virtual void SetUpdateState(bool updating) {}

 private:
  int FUpdateCount = 0;
  QChar FNameValueSeparator = u'=';
  QString FLineBreak = QStringLiteral("\n");
};

class TStringList : public TStrings {
  KBO_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return int(FList.size()); }
  QString Get(int index) const override;
  void Put(int index, const QString& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* obj) override;
  void Insert(int index, const QString& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const QString& s) override;
  int IndexOf(const QString& s) const override;
  void SetText(const QString& text) override;

  // Binary search of a sorted list: true when found; Index receives the place
  // of the line or where it would go.
  bool Find(const QString& s, int& index) const;
  void Sort();
  void CustomSort(const std::function<int(TStringList&, int, int)>& compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  // Frees the attached objects when lines are deleted or the list goes.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  std::function<void(TObject*)> OnChange;
  std::function<void(TObject*)> OnChanging;

 protected:
  int CompareStrings(const QString& a, const QString& b) const override;
  void SetUpdateState(bool updating) override;
  void Changed();
  void Changing();

 private:
  struct Item {
    QString Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(int index, bool allowEnd = false) const;
  void InsertItem(int index, const QString& s, TObject* obj);
  void SortRange(const std::function<int(int, int)>& compare);

  std::vector<Item> FList;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};

// The list of text lines wherever lines are held (memo lines, resource texts,
// the display lines of the text layout). Files never carry it as a property of
// its own: its owners write the text themselves.
class TWideStrings : public TStringList {
  KBO_CLASS(TWideStrings, TStringList)
 public:
  TWideStrings() = default;
};
