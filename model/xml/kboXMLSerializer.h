// Report objects to XML and back. A component becomes an element named by its
// class with one attribute per published property that differs from its
// default (or from the same object of an ancestor report); children follow as
// child elements. Load problems are collected in Errors rather than raised,
// so that a template with unknown objects or properties loads as far as it
// can; a value that cannot be read may be raised instead (RefuseUnreadValues).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboStringList.h"

class TkboComponent;
class TkboXMLItem;
class TkboXMLDocument;
class TStream;
class TMemoryStream;
class TReader;
template <class V, size_t Size>
class TkboNameCache;

// A reference read from a file, resolved once every object exists.
struct TkboFixupItem {
  TPersistent* Obj = nullptr;
  const kbo::PropInfo* PropInfo = nullptr;
  QString Value;
};

using TkboGetAncestorEvent = std::function<void(const QString& componentName, TPersistent*& ancestor)>;
using TkboGetCustomDataEvent = std::function<void(TkboXMLItem* item)>;
using TkboSaveCustomDataEvent = std::function<void(TkboXMLItem* item)>;

class TkboXMLSerializer {
 public:
  // The stream may be null for text-only use.
  explicit TkboXMLSerializer(TStream* stream);
  ~TkboXMLSerializer();
  TkboXMLSerializer(const TkboXMLSerializer&) = delete;
  TkboXMLSerializer& operator=(const TkboXMLSerializer&) = delete;

  // The attribute text of one object: " Prefix Name="value"" per attribute.
  QByteArray ObjToXML(TPersistent* obj, const QByteArray& prefix = QByteArray(),
                      TPersistent* ancestor = nullptr);
  // Applies an attribute text to an object.
  void XMLToObj(QByteArrayView text, TPersistent* obj);

  // Writes a component tree into the item, or without one as a whole
  // document into the stream.
  void WriteRootComponent(TkboComponent* root, bool saveChildren = true, TkboXMLItem* item = nullptr,
                          bool selfContained = false);
  // Reads a component tree from the item, or without one from a document
  // read from the stream, into the given root.
  void ReadRootComponent(TkboComponent* root, TkboXMLItem* item = nullptr);

  // The one-line form: the class name followed by the attribute text.
  QByteArray WriteComponentStr(TkboComponent* component);
  // Creates a component from the one-line form; null for a blank text.
  // A difference text may follow the attributes (after two blanks, as page
  // objects of prepared pages are read); its Font.Style counts in the
  // difference texts' order. An unknown class raises EClassNotFound.
  TkboComponent* ReadComponentStr(TComponent* owner, const QByteArray& text, bool dontFixup = false);
  // An empty element in one line, at the stream's position.
  void WriteComponentToStream(TkboComponent* component);
  TkboComponent* ReadComponentFromStream(TComponent* owner);
  // Applies an attribute text to an existing object, then resolves references.
  void ReadPersistentStr(TComponent* root, TPersistent* obj, const QByteArray& text);

  void FixupReferences();
  void ClearFixups();
  // Appends copies of the pending references to List (nothing for null).
  void CopyFixups(QList<TkboFixupItem>* list) const;

  // One attribute: ' PrefixName="value"', the value as given.
  static void AppendAttr(QByteArray& out, const QByteArray& prefix, const QString& name,
                         const QByteArray& value);
  // A list's text as an attribute value: without the line end after its
  // last line, escaped.
  static QByteArray ListTextToXML(const TStrings& list);
  // And back: the list's lines from such a value.
  static void ListTextFromXML(TStrings& list, const QByteArray& value);

  // Sets each value the writer leaves out while it holds its default (an
  // ordinal with a declared default, a text), of Obj and of the objects it
  // owns, to that default: a text then read over Obj gives back the object
  // written, as reading it into a new one does. A component's name stays.
  static void ResetOmittedValues(TPersistent* obj, int depth = 0);

  // Sorted, each message once.
  TStringList& Errors() { return FErrors; }
  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* owner) { FOwner = owner; }

  bool SerializeDefaultValues = false;
  bool HandleNestedProperties = false;
  // A value that cannot be read (a number that is none, a character
  // reference the format does not know) raises, naming the object and the
  // attribute, rather than being listed in Errors and skipped: a read that
  // must be whole or nothing, so that no save replaces what was not read.
  bool RefuseUnreadValues = false;
  // Told, in place of a line in Errors, of each value that cannot be read
  // and is skipped: the object, the attribute as the text names it and its
  // value, unescaped. A reader that knows what it reads says so in its own
  // words.
  std::function<void(TPersistent* obj, QByteArrayView attribute, const QString& value)> OnValueError;
  bool AncestorOnly = false;
  TkboGetAncestorEvent OnGetAncestor;
  TkboGetCustomDataEvent OnGetCustomData;
  TkboSaveCustomDataEvent OnSaveCustomData;

 private:
  void WriteComponent(TkboComponent* c, TkboXMLItem* item, bool saveChildren, bool selfContained,
                      bool isRoot);
  void ReadComponent(TkboXMLItem* item, TkboComponent* parent, TkboComponent* root,
                     QList<TkboComponent*>& read);
  // The name and value handed to a class's own attribute reader: the value
  // keeps its room from one attribute to the next, the name shares its text
  // with FNameTexts.
  struct TkboAttrBuffers {
    QString Name;
    QByteArray Value;
  };
  // Comp is Obj when it is a report object, else null.
  void ApplyAttribute(TPersistent* obj, TkboComponent* comp, QByteArrayView name, QByteArrayView value,
                      TkboAttrBuffers& buffers);
  void SetPropertyValue(TPersistent* obj, const kbo::PropInfo& prop, QByteArrayView value);
  // The attribute text of one object, appended to Out.
  void WriteObject(QByteArray& out, TPersistent* obj, const QByteArray& prefix, TPersistent* ancestor);
  void WriteProperty(QByteArray& out, TPersistent* obj, const kbo::PropInfo& prop, const QByteArray& prefix,
                     TPersistent* ancestor);
  void AddError(const QString& message);
  // The object's define-properties hook as hexadecimal binary records, and back.
  QByteArray WritePropData(TPersistent* obj, TPersistent* ancestor);
  void ReadPropData(TPersistent* obj, const QByteArray& hex);

  TStream* FStream;
  TComponent* FOwner = nullptr;
  TStringList FErrors;
  QList<TkboFixupItem> FFixups;
  kbo::Owned<TMemoryStream> FPropDataStream;
  std::unique_ptr<TReader> FPropDataReader;  // its references wait for FixupReferences
  // The objects whose binary data and attribute are being applied, for
  // their errors: set only while that is done.
  TPersistent* FPropDataObject = nullptr;
  TPersistent* FAttributeObject = nullptr;
  static QString WhereIs(TPersistent* obj);
  // The texts of attribute names for the classes' own readers: names repeat
  // from object to object, and each text is made once.
  std::unique_ptr<TkboNameCache<QString, 64>> FNameTexts;
  QByteArray FLastClassName;  // an element name, and its class
  const kbo::ClassInfo* FLastClass = nullptr;
  bool FReadingDiffText = false;
  bool FReverting = false;     // writing an ancestor's values under AncestorOnly
  bool FWritingWhole = false;  // writing an object of a WrittenWhole property
};
