// The reader of binary property records: typed values, the records of an
// object's published properties (also through dotted paths into persistent
// sub-objects) and of its define-properties hook, and the component references
// that wait for FixupReferences.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/io/kboFiler.h"
#include "platform/kernel/kboClasses.h"
#include "platform/values/kboMath.h"

class TCollection;

class TReader : public TFiler {
 public:
  // Handled set to true makes the reader skip the failed record and go on.
  using ErrorEvent = std::function<void(TReader& reader, const QString& message, bool& handled)>;
  // For a record that names no property of Instance. Skip drops the value and
  // goes on; Handled with a changed PropName reads the value into that
  // property instead; otherwise the record fails.
  using PropertyNotFoundEvent = std::function<void(TReader& reader, TPersistent* instance, QString& propName,
                                                   bool isPath, bool& handled, bool& skip)>;
  // May change the text before it is stored in a string property.
  using ReadStringPropertyEvent = std::function<void(TReader& reader, TPersistent* instance,
                                                     const kbo::PropInfo& prop, QString& content)>;

  explicit TReader(TStream& stream) : FStream(stream) {}

  // Reads the value when Name is the record being read.
  void DefineProperty(const QString& name, ReaderProc readData, WriterProc writeData, bool hasData) override;
  void DefineBinaryProperty(const QString& name, StreamProc readData, StreamProc writeData,
                            bool hasData) override;

  // The owner of the components that a reader creates.
  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* owner) { FOwner = owner; }

  // The component stream (see TWriter): raises EReadError for a stream
  // without the signature.
  void ReadSignature();
  void ReadComponentHeader(QString& className, QString& name);
  // Property records up to the end of the list, which it reads too.
  void ReadPropertyList(TPersistent* instance);

  TValueType NextValue();
  TValueType ReadValue();
  // Reads the next tag; raises EReadError when it is not Value.
  void CheckValue(TValueType value);
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }

  // Each raises EReadError for a value of another kind.
  int32_t ReadInteger();
  int64_t ReadInt64();  // also the 32-bit and smaller forms
  bool ReadBoolean();
  QChar ReadChar();    // a string of one character
  double ReadFloat();  // also any integer
  float ReadSingle();  // these three also any 32-bit integer
  Currency ReadCurrency();
  double ReadDate();
  // Short, long and UTF-8 strings as UTF-8; wide and Unicode ones as UTF-16.
  QString ReadString();
  // A text is a text whatever its stored form.
  QString ReadWideString() { return ReadString(); }
  // An identifier, or nil, False, True and Null from their own tags.
  QString ReadIdent();
  // The bits of the members of a set, or a set as an integer.
  uint64_t ReadSet(const kbo::EnumInfo& enumType);
  // Replaces the collection's items with those read; the vaCollection tag
  // has been read.
  void ReadCollection(TCollection* collection);
  // Reads one record into Instance. A failure that OnError marks handled
  // skips the record's value and returns.
  void ReadProperty(TPersistent* instance);
  // Reads records until the data is used up.
  void ReadProperties(TPersistent* instance);
  // Skips one value of any kind, lists, sets and collections included.
  void SkipValue();

  // References to components read from now on are resolved by
  // FixupReferences against Root, by name (dotted for components owned
  // further down, "Owner" for Root itself); a name not found leaves the
  // property as it was.
  void BeginReferences() { FFixups.clear(); }
  void FixupReferences();
  void EndReferences() { FFixups.clear(); }

  ErrorEvent OnError;
  PropertyNotFoundEvent OnPropertyNotFound;
  ReadStringPropertyEvent OnReadStringProperty;

 protected:
  // Asks OnError; true when the error was handled.
  virtual bool Error(const QString& message);

 private:
  struct Fixup {
    TPersistent* Instance;
    const kbo::PropInfo* Prop;
    TComponent* Root;
    QString Name;
  };
  class DepthGuard;

  void ReadBytes(void* data, int64_t count);
  uint64_t ReadLE(int size);
  // Raises EReadError unless Count more bytes are there.
  void CheckAvailable(int64_t count);
  int64_t ReadLength();
  // A name: length byte and UTF-8 bytes.
  QString ReadStr();
  void SkipBytes(int64_t count);
  void SkipSetBody();
  void ReadRecord(TPersistent* instance, const QString& path);
  // False when OnPropertyNotFound had the value skipped.
  bool HandleMissingProperty(TPersistent* instance, bool isPath, const kbo::PropInfo*& prop);
  void ReadPropValue(TPersistent* instance, const kbo::PropInfo& prop);
  void ReadObjectValue(TPersistent* instance, const kbo::PropInfo& prop);
  // Moves behind the value that starts at Start; false when it can't be read.
  bool SkipFrom(int64_t start);

  TStream& FStream;
  TComponent* FOwner = nullptr;
  QString FPropName;  // the record the define-properties hook is asked for
  std::vector<Fixup> FFixups;
  int FDepth = 0;
};
