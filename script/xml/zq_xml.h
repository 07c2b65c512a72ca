// The script engine's own small XML dialect: elements with a name and an
// attribute text, nested elements, comments and a leading declaration; no
// text content. It holds the grammars, the intermediate programs and the
// designer's lists of script members, and scripts use it too. It shares
// nothing with the report library's XML.
//
// Everything here is bytes: UTF-8 is never decoded, and positions and counts
// are byte counts.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/kernel/kboClasses.h"

class TStream;

// An attribute value as it is stored: line ends, double quotes, "<", ">" and
// "&" become numeric references ("&#60;").
QByteArray zqEscapeValue(const QByteArray& value);
// A stored value decoded: "&#NN;" and "&quot;"; other references stay as
// they stand. Digits that are no number raise EConvertError.
QByteArray zqUnescapeValue(const QByteArray& value);

// A node: a name, the attribute text of its start tag (values escaped) and
// owned children in document order.
class TzqXMLItem : public TObject {
  KBO_CLASS(TzqXMLItem, TObject)
 public:
  TzqXMLItem() = default;
  // Frees the children, then leaves the parent's list; when freed, at
  // once, also when its memory waits (kboHold.h).
  ~TzqXMLItem() override;
  void BeforeDestruction() override;

  TzqXMLItem* Items(int index) const;  // raises EListError outside 0..Count-1
  int Count() const { return int(FItems.size()); }
  TzqXMLItem* Add();
  // Appends Item, taking it from its previous parent (this one too, so that a
  // child of this item moves to the end).
  // Raises EListError for the item itself or one of its ancestors.
  void AddItem(TzqXMLItem* item);
  // AddItem, then moves the item to Index (0..Count-1 after adding).
  void InsertItem(int index, TzqXMLItem* item);
  int IndexOf(const TzqXMLItem* item) const;
  // The first child of that name (ASCII letters compare without case), -1 when none.
  int Find(const QByteArray& name) const;
  // The child Find finds, else a new child of that name.
  TzqXMLItem* FindItem(const QByteArray& name);
  TzqXMLItem* Root();

  // An attribute's decoded value; empty when the text has none.
  QByteArray Prop(const QByteArray& name) const;
  // Sets an attribute in place (spelled as Name gives it) or at the end.
  void SetProp(const QByteArray& name, const QByteArray& value);
  bool HasProp(const QByteArray& name) const;

  // Frees every child; Name, Text and Data stay.
  void Clear();
  // Clear, then a deep copy of Source's name, text, data and children.
  void Assign(const TzqXMLItem* source);

  // Free for the owner of the tree; the tree itself never reads it.
  intptr_t Data() const { return FData; }
  void SetData(intptr_t data) { FData = data; }
  const QByteArray& Name() const { return FName; }
  void SetName(const QByteArray& name) { FName = name; }
  // The attribute text as stored: written to files as it stands.
  const QByteArray& Text() const { return FText; }
  void SetText(const QByteArray& text) { FText = text; }
  TzqXMLItem* Parent() const { return FParent; }

 private:
  void Detach(TzqXMLItem* child);
  // True when Item is this one or one of its ancestors.
  bool IsWithin(const TzqXMLItem* item) const;
  // Offset in Text of the attribute's name, -1 when absent.
  qsizetype FindAttribute(const QByteArray& name) const;

  intptr_t FData = 0;
  std::vector<TzqXMLItem*> FItems;
  QByteArray FName;
  QByteArray FText;
  TzqXMLItem* FParent = nullptr;
};

// A root item with load and save. Only the first element after the
// declaration is read; whatever follows stays unread. Format errors raise
// "Invalid file format" and keep what was read up to them.
class TzqXMLDocument : public TObject {
  KBO_CLASS(TzqXMLDocument, TObject)
 public:
  TzqXMLDocument();
  ~TzqXMLDocument() override;

  TzqXMLItem* Root() const { return FRoot; }
  // With Indented, every tag gets its own line (CR LF) indented by two blanks
  // a level; else the whole document is one line.
  bool Indented() const { return FIndented; }
  void SetIndented(bool value) { FIndented = value; }

  void Clear();
  // Leaves the stream just behind the last byte the reader consumed.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  // A missing file raises EFOpenError and leaves the document as it was.
  void LoadFromFile(const QString& fileName);
  // Through a temporary file: a failed save keeps the old file.
  void SaveToFile(const QString& fileName) const;

 private:
  TzqXMLItem* FRoot;
  bool FIndented = false;
};

// The tokenizer the document reads with: tags from the stream in blocks of
// 4096 bytes. Freeing it puts the stream just behind the last byte consumed.
class TzqXMLReader {
 public:
  // Deeper nesting is refused: stored programs are outside input, and the
  // reader and the builder of programs walk the tree by recursion.
  static constexpr int MaxDepth = 4096;

  explicit TzqXMLReader(TStream& stream);
  ~TzqXMLReader();
  TzqXMLReader(const TzqXMLReader&) = delete;
  TzqXMLReader& operator=(const TzqXMLReader&) = delete;

  // The first tag must be "<?xml ...>".
  void ReadDeclaration();
  // Reads one element with its children into Item.
  void ReadElement(TzqXMLItem* item);

 private:
  // Reads into Item; true when it met an end tag or the end of the data.
  bool ReadItem(TzqXMLItem* item, int depth);
  // The next tag split at its first blank; an empty name at the end of the data.
  void ReadTag(QByteArray& name, QByteArray& attributes);
  bool NextByte(char& c);

  TStream& FStream;
  char FBuffer[4096];
  int FBufPos = 0;
  int FBufEnd = 0;
  int64_t FPosition;
  int64_t FSize;
  QByteArray FLastName;  // name of the tag read last, shared by the recursion
};

// The text writer the document saves with.
class TzqXMLWriter {
 public:
  explicit TzqXMLWriter(TStream& stream) : FStream(stream) {}
  TzqXMLWriter(const TzqXMLWriter&) = delete;
  TzqXMLWriter& operator=(const TzqXMLWriter&) = delete;

  bool Indented = false;

  void WriteDeclaration();
  // Writes the element and its children, then everything still buffered.
  void WriteElement(const TzqXMLItem* item);

 private:
  QByteArray Indent(int level) const;
  // The start tag, closed with "/>" when the item has no children.
  void WriteStart(const TzqXMLItem* item, int level);
  void WriteLine(const QByteArray& line);
  void Flush();

  TStream& FStream;
  QByteArray FBuffer;
};
