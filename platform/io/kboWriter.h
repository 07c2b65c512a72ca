// The writer of binary property records: typed values, the published
// properties of an object (those stored and different from their default or
// from the ancestor's value) and what its define-properties hook adds.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/io/kboFiler.h"
#include "platform/kernel/kboClasses.h"
#include "platform/values/kboMath.h"

class TCollection;

class TWriter : public TFiler {
 public:
  explicit TWriter(TStream& stream) : FStream(stream) {}

  // With HasData, writes the name and lets WriteData write the value.
  void DefineProperty(const QString& name, ReaderProc readData, WriterProc writeData, bool hasData) override;
  // With HasData, writes the name and what WriteData puts into a stream as
  // binary data.
  void DefineBinaryProperty(const QString& name, StreamProc readData, StreamProc writeData,
                            bool hasData) override;

  // The component stream: the signature, then per component its class name
  // and name, its properties ended by WriteListEnd, its children ended by
  // another WriteListEnd.
  void WriteSignature();
  void WriteComponentHeader(const QString& className, const QString& name);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // In the smallest of the 1, 2, 4 and 8-byte forms that holds the value.
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  void WriteChar(QChar value) { WriteWideString(QString(value)); }
  void WriteFloat(double value);
  void WriteSingle(float value);
  // Stored as an integer of ten-thousandths, rounded half to even.
  void WriteCurrency(Currency value);
  void WriteDate(double value);
  // As UTF-8 bytes: short (up to 255 bytes) or long.
  void WriteString(const QString& value);
  void WriteWideString(const QString& value) { WriteUtf16(vaWString, value); }
  void WriteUnicodeString(const QString& value) { WriteUtf16(vaUString, value); }
  // The identifiers nil, false, true and null (any case) have tags of their own.
  void WriteIdent(const QString& ident);
  // The names of the members of a set given as the bits of their ordinals.
  void WriteSet(uint64_t bits, const kbo::EnumInfo& enumType);
  void WriteBinary(const StreamProc& writeData);
  // Each item's properties between list markers, as one collection value.
  void WriteCollection(TCollection* value);
  // The stored published properties of Instance, then its define-properties hook.
  void WriteProperties(TPersistent* instance);
  void WriteProperty(TPersistent* instance, const kbo::PropInfo& prop);

  // The prefix of the names written while inside a persistent sub-object ("Font.").
  const QString& PropertyPath() const { return FPropPath; }

 private:
  struct NestedScope;
  void WriteValue(TValueType value);
  void WriteBytes(const void* data, int64_t count);
  void WriteLE(uint64_t value, int size);
  // A name: length byte and UTF-8 bytes.
  void WriteStr(const QString& value);
  void BeginProperty(const QString& name) { WriteStr(FPropPath + name); }
  void WriteUtf16(TValueType type, const QString& value);
  void WriteLength(int64_t length);
  // Whether Prop is compared with the ancestor's value rather than its default.
  bool HasAncestorValue(TPersistent* instance, const kbo::PropInfo& prop) const;
  void WriteObjectProperty(TPersistent* instance, const kbo::PropInfo& prop, bool hasAncestor);
  // The name of a component as seen from Root: owners up to Root joined with
  // dots, "Owner" for Root itself.
  QString ReferenceName(TComponent* component) const;
  bool CollectionsEqual(TCollection* a, TCollection* b) const;

  TStream& FStream;
  QString FPropPath;
};
