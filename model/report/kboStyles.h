// Styles: named sets of a font, a frame and a fill that memo views take by
// name. A report owns one collection of them; a style sheet ("kbq" file)
// keeps several collections side by side. A collection has an XML form of
// its own: root "style" with one "item" element per style.
#pragma once

#include <QString>
#include <memory>

#include "model/kernel/kboCollection.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFrame.h"
#include "platform/graphics/kboFont.h"

class TStream;
class TStrings;
class TkboReport;
class TkboStyles;
class TkboXMLItem;

class TkboStyleItem : public TkboCollectionItem {
  KBO_CLASS(TkboStyleItem, TkboCollectionItem)
 public:
  TkboStyleItem();
  ~TkboStyleItem() override;

  const QString& Name() const { return FName; }
  // Raises with the text of "clDupName" when another item of the collection
  // has that name in any letter case; the old name then stays.
  void SetName(const QString& value);
  // Names the item "Style" + the smallest number no item has.
  void CreateUniqueName();
  // The brush fill's background, the gradient fill's colour, else clNone;
  // writing reaches a brush fill only.
  TColor GetColor() const;
  void SetColor(TColor value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  TkboFrame* Frame() const { return FFrame.get(); }
  void SetFrame(TkboFrame* value) { FFrame->Assign(value); }
  TkboCustomFill* Fill() const { return FFill.get(); }
  // Makes the fill Value's kind, then copies Value.
  void SetFill(TkboCustomFill* value);
  TkboFillType GetFillType() const { return kboGetFillType(FFill.get()); }
  // Another kind replaces the fill with a new one of its defaults.
  void SetFillType(TkboFillType value);

  bool ApplyFont = true;
  bool ApplyFill = true;
  bool ApplyFrame = true;

  // Styles are matched by their names; only an unnamed one answers the
  // stored inherited name.
  QString GetInheritedName() const override;
  // Copies everything of another style item, the name without the check.
  void Assign(TPersistent* source) override;

 private:
  TkboStyles* Styles() const;

  QString FName;
  kbo::Owned<TFont> FFont;
  kbo::Owned<TkboFrame> FFrame;
  kbo::Owned<TkboCustomFill> FFill;
};

// The element names of style files compare ignoring ASCII letter case.
bool kboIsStyleElement(const TkboXMLItem* item, const char* name);

class TkboStyles : public TkboCollection {
  KBO_CLASS(TkboStyles, TkboCollection)
 public:
  // The report may be null (a collection of a style sheet, or one a script
  // made).
  explicit TkboStyles(TkboReport* report = nullptr);

  TkboReport* Report() const { return FReport; }
  const QString& Name() const { return FName; }
  void SetName(const QString& value) { FName = value; }

  TkboStyleItem* Add() { return static_cast<TkboStyleItem*>(TkboCollection::Add()); }
  TkboStyleItem* GetItem(int index) const { return static_cast<TkboStyleItem*>(Items(index)); }
  // The first item of that name in any letter case; null when none.
  TkboStyleItem* Find(const QString& name) const;
  // Empties List, then appends the item names in order.
  void GetList(TStrings& list) const;

  // A malformed document raises and leaves the styles as they were; one
  // with another root leaves the collection empty.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const QString& fileName);
  void SaveToStream(TStream& stream);
  // Writes through a temporary file that then replaces FileName.
  void SaveToFile(const QString& fileName);
  // Replaces the items by the "item" children of Item, then applies them.
  void ReadFromXML(TkboXMLItem* item);
  // Names Item "style" and adds one "item" child per style.
  void WriteToXML(TkboXMLItem* item);
  // Applies the styles again to every memo view of the report; a memo whose
  // style is gone loses its style name.
  void Apply();

 private:
  TkboReport* FReport;
  QString FName;
};
