// Display formats of memos: how a value becomes the text a memo shows.
#pragma once

#include <QString>

#include "platform/kernel/kboCollections.h"

KBO_ENUM(TkboFormatKind, fkText, fkNumeric, fkDateTime, fkBoolean)

class TkboFormat : public TCollectionItem {
  KBO_CLASS(TkboFormat, TCollectionItem)
 public:
  TkboFormat() = default;

  // The reference is to the field itself: a later SetDecimalSeparator or Assign changes what the
  // caller sees, so copy the string to keep the old value.
  const QString& DecimalSeparator() const { return FDecimalSeparator; }
  void SetDecimalSeparator(const QString& value) { FDecimalSeparator = value; }
  const QString& ThousandSeparator() const { return FThousandSeparator; }
  void SetThousandSeparator(const QString& value) { FThousandSeparator = value; }
  const QString& FormatStr() const { return FFormatStr; }
  void SetFormatStr(const QString& value) { FFormatStr = value; }
  TkboFormatKind Kind() const { return FKind; }
  void SetKind(TkboFormatKind value) { FKind = value; }

  void Assign(TPersistent* source) override;

 private:
  QString FDecimalSeparator;
  QString FThousandSeparator;
  QString FFormatStr;
  // The same value as the default declared for Kind in the class info; the two have to change
  // together.
  TkboFormatKind FKind = fkText;
};

class TkboFormatCollection : public TCollection {
  KBO_CLASS(TkboFormatCollection, TCollection)
 public:
  TkboFormatCollection() : TCollection(TkboFormat::StaticClassInfo()) {}
  // The cast is unchecked and relies on the items being of the class the constructor gave the base
  // collection.
  TkboFormat* Items(int index) const { return static_cast<TkboFormat*>(TCollection::Items(index)); }
};
