// The root of every report object: a place in the tree of parent and
// children, floating-point bounds in report pixels (96 per inch), a font that
// may follow the parent's, design restrictions and a name unique within its
// report. The component owner of an object is its report; its parent is the
// object whose child list holds it.
//
// Creation is two-phase: the constructor picks the owner, AfterConstruction
// applies the parent-font rule and attaches the object to its parent.
// Descendants that need their parent or report during set-up do that work in
// their own AfterConstruction after calling the inherited one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>

#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClasses.h"

class TkboReport;
class TkboDataSet;
class TkboPage;
class TCanvas;
class TStream;
class TkboXMLItem;
class TkboXMLSerializer;
class TList;

KBO_ENUM(TkboRestriction, rfDontModify, rfDontSize, rfDontMove, rfDontDelete, rfDontEdit)
using TkboRestrictions = kbo::TSet<TkboRestriction>;
KBO_ENUM(TkboComponentStyleItem, csContainer, csPreviewVisible, csDefaultDiff, csHandlesNestedProperties)
using TkboComponentStyle = kbo::TSet<TkboComponentStyleItem>;

KBO_EXCEPTION(EDuplicateName, Exception);

// Rounds to eight decimals, halves to even (paper sizes in millimetres).
double kboRound8(double x);
// True when A and B are more than 0.0001 apart.
bool kboFloatDiff(double a, double b);
// The library's global lock (recursive, as drawing can re-enter).
std::recursive_mutex& kboGlobalLock();

struct TkboBounds {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

class TkboComponent : public TComponent {
  KBO_CLASS(TkboComponent, TComponent)
 public:
  explicit TkboComponent(TComponent* owner);
  ~TkboComponent() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  // Creates an object of the given class for the designer: IsDesigning is set
  // before the object's own set-up runs. Flags come from the object registry.
  static TkboComponent* CreateForDesigner(const kbo::ClassInfo& cls, TComponent* owner, uint16_t flags);

  // Tree.
  TkboComponent* Parent() const { return FParent; }
  virtual void SetParent(TkboComponent* value);
  const QList<TkboComponent*>& Objects() const { return FObjects; }
  // Counts the changes of the children: what was worked out from them (a
  // band's shift tree) is stale once it moved on.
  uint32_t ChildEdits() const { return FChildEdits; }
  // Moves a child to the front of the child list, so that it is drawn first.
  void MoveChildToFront(TkboComponent* child);
  // Puts the children in Order, which must hold each of them once; false,
  // and nothing changed, for any other list.
  bool SetChildOrder(const QList<TkboComponent*>& order);
  // Moves a child to place Index of the child list (clamped to the list).
  void MoveChild(TkboComponent* child, qsizetype index);
  // Every descendant, depth-first, each child before its own children.
  QList<TkboComponent*> AllObjects() const;
  // Objects (or AllObjects) as a list object, for scripts: the object's own,
  // filled anew on every call and freed with it, so that reading it never
  // leaves anything behind; one a script freed is made again.
  TList* ListObject(bool all);
  // The first object of AllObjects with that name (ASCII case-insensitive).
  TkboComponent* FindObject(const QString& name) const;
  TkboReport* Report() const;
  // The report as a report object.
  TkboComponent* ReportObject() const;
  TkboPage* Page() const;
  // This object as the report or page it is; null for other objects. The
  // report and the page answer for themselves, so that this base needs to
  // know neither.
  virtual TkboReport* AsReport() { return nullptr; }
  virtual TkboPage* AsPage() { return nullptr; }
  // True for an object whose children are placed in it alone, as in a window
  // (dialog pages): their absolute positions stop at it.
  virtual bool IsWindowOrigin() const { return false; }
  bool IsAncestor() const;
  // The dataset of that user name for this object: through the process-wide
  // list (the default), or the report's own list. An unknown name keeps
  // DataSet; an empty name gives none.
  TkboDataSet* FindDataSet(TkboDataSet* dataSet, const QString& name) const;
  // Frees every child that does not come from a parent report; those stay and
  // are cleared themselves.
  virtual void Clear();

  // Bounds.
  double Left() const { return FLeft; }
  double Top() const { return FTop; }
  double Width() const { return FWidth; }
  double Height() const { return FHeight; }
  virtual void SetLeft(double value);
  virtual void SetTop(double value);
  virtual void SetWidth(double value);
  virtual void SetHeight(double value);
  void SetBounds(double left, double top, double width, double height);
  double AbsLeft() const;
  double AbsTop() const;
  // Holds the object at another place while it lives, by its fields alone:
  // no setter runs, so neither restrictions, snapping nor a widget see the
  // move, and nothing else changes. For writing an object as if it stood
  // there, without a copy of it.
  class PlaceScope {
   public:
    PlaceScope(TkboComponent* c, double left, double top);
    ~PlaceScope();
    PlaceScope(const PlaceScope&) = delete;
    PlaceScope& operator=(const PlaceScope&) = delete;

   private:
    TkboComponent* FComponent;
    double FLeft, FTop;
  };

  // Font.
  TFont* Font() const { return FFont.get(); }
  virtual void SetFont(TFont* value);
  bool ParentFont() const { return FParentFont; }
  virtual void SetParentFont(bool value);

  // State.
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value) { FVisible = value; }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value) { FGroupIndex = value; }
  TkboRestrictions Restrictions() const { return FRestrictions; }
  void SetRestrictions(TkboRestrictions value) { FRestrictions = value; }
  TkboComponentStyle ComponentStyle() const { return FComponentStyle; }
  void SetComponentStyle(TkboComponentStyle value) { FComponentStyle = value; }
  bool IsDesigning() const { return FIsDesigning; }
  void SetIsDesigning(bool value) { FIsDesigning = value; }
  bool IsLoading() const { return FIsLoading || ComponentState().Contains(csLoading); }
  void SetIsLoading(bool value) { FIsLoading = value; }
  bool IsPrinting() const { return FIsPrinting; }
  void SetIsPrinting(bool value) { FIsPrinting = value; }
  bool IsSerializing() const { return FIsSerializing; }
  void SetIsSerializing(bool value) { FIsSerializing = value; }
  bool AncestorOnly() const { return FAncestorOnly; }
  void SetAncestorOnly(bool value) { FAncestorOnly = value; }
  bool InheritedFlag() const { return FInheritedFlag; }
  void SetInheritedFlag(bool value) { FInheritedFlag = value; }
  const QString& DictionaryKey() const { return FDictionaryKey; }
  // The key as the prepared pages name their items: one text shared by all
  // the items of the object, not one converted per item.
  const QByteArray& DictionaryKeyUtf8() const { return FDictionaryKeyUtf8; }
  void SetDictionaryKey(const QString& value) {
    FDictionaryKey = value;
    FDictionaryKeyUtf8 = value.toUtf8();
  }
  const QString& BaseName() const { return FBaseName; }
  void SetBaseName(const QString& value) { FBaseName = value; }
  TkboComponent* Counterpart() const { return FCounterpart; }
  void SetCounterpart(TkboComponent* value) { FCounterpart = value; }
  // The text a source object of prepared pages is rebuilt from: its one-line
  // form, or its class name alone when page items carry all its attributes.
  const QByteArray& StoredText() const { return FStoredText; }
  void SetStoredText(const QByteArray& value) { FStoredText = value; }

  // Font is stored only when it does not follow the parent's.
  bool IsFontStored() const;

  // Names.
  void SetName(const QString& newName) override;
  // Names the object BaseName followed by the smallest free number from
  // From on, and answers it; a run of namings starts each search where the
  // last one ended.
  int CreateUniqueName(int from = 1);

  // Persistence as XML (a template of this object, with or without children).
  virtual void SaveToStream(TStream& stream, bool saveChildren = true, bool saveDefaultValues = false,
                            bool selfContained = false);
  // Reads the whole document first: one that cannot be read leaves the
  // object as it was.
  virtual void LoadFromStream(TStream& stream);
  // Clears the object and reads the element Root into it. With
  // RefuseUnreadValues a value that cannot be read raises (see
  // TkboXMLSerializer::RefuseUnreadValues).
  void ReadRoot(TkboXMLItem* root, bool refuseUnreadValues = false);
  // A copy of Source's own properties (children of this object go).
  void Assign(TPersistent* source) override;
  // A copy of Source with its children.
  void AssignWithChildren(TkboComponent* source, bool selfContained = false);
  // Child elements of objects that handle nested properties; ReadNestedItem
  // answers whether it took the element, which it reads as Reading reads
  // the rest.
  virtual void WriteNestedItems(TkboXMLItem* item) {}
  virtual bool ReadNestedItem(TkboXMLItem* item, const TkboXMLSerializer& reading) { return false; }
  // Attributes of the class that are no published property. ReadAttribute
  // applies one (Name compared exactly, Value still escaped) and answers
  // whether it took it; the others go to the published properties.
  // WriteAttributes appends them to the template form after the published
  // ones; Ancestor, when given, is the object they are compared with.
  virtual bool ReadAttribute(const QString& name, const QByteArray& value) { return false; }
  virtual void WriteAttributes(QByteArray& out, const QByteArray& prefix, TkboComponent* ancestor) {}
  // Whether reading the object from a template ends with Loaded; the report
  // finishes its loading itself.
  virtual bool LoadedAfterReading() const { return true; }
  // The report's part when it or one of its objects (Subject) is saved or
  // loaded: it sets the serializer up. BeginLoading answers whether the read
  // runs under the library's lock; EndLoading runs however the read ended.
  virtual void BeginSaving(TkboXMLSerializer& serializer, TkboComponent* subject) {}
  virtual bool BeginLoading(TkboXMLSerializer& serializer) { return false; }
  virtual void EndLoading(TkboXMLSerializer& serializer, bool finished) {}
  // A dataset by user name as this report finds it; see FindDataSet.
  virtual TkboDataSet* LookupDataSet(TkboDataSet* dataSet, const QString& name) const;

  // Difference texts against a reference object.
  virtual QByteArray Diff(TkboComponent* reference);
  // What descendants change in the base's difference text: bands always
  // write their top, memos that follow their text never their width, and
  // null bands add their position to the whole attribute text.
  virtual bool DiffAlwaysWritesTop() const { return false; }
  virtual bool DiffOmitsWidth() const { return false; }
  virtual bool AllDiffWritesPosition() const { return false; }
  static QByteArray DiffFont(TFont* font, TFont* refFont, const QByteArray& prefix);
  // The object's whole attribute text, followed by its difference text when
  // a reference is given.
  QByteArray AllDiff(TkboComponent* reference);

  virtual void AlignChildren();
  // The text naming the object kind; the class name here.
  virtual QString GetDescription() const { return ClassName(); }

  // Hooks for descendants and the designer.
  virtual void NotCopiedToSourcePage() {}
  virtual void PrepareObject() {}
  virtual void EngineNotify(TObject* engine) {}
  virtual void AfterPaste() {}
  virtual bool AcceptChild(TkboComponent* obj) { return false; }
  virtual bool DesignMouseDown(TObject* sender, int x, int y) { return false; }
  virtual void DesignMouseMove(TObject* sender, int x, int y) {}
  virtual void DesignMouseUp(TObject* sender, int x, int y) {}
  // Flags the object registry gives an object created for the designer.
  virtual void SetDesignFlags(uint16_t flags) {}

 protected:
  // Runs whenever the font changes: the object no longer follows its parent,
  // and children that follow it take the new font.
  virtual void FontChanged(TObject* sender);
  void ChangeName(const QString& newName) override;
  // The child list itself, for an object that holds others it does not own.
  QList<TkboComponent*>& ChildList() {
    ++FChildEdits;
    return FObjects;
  }

  double FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;

 private:
  class NameIndex;
  class OwnList;
  TkboComponent* Root();
  const TkboComponent* Root() const;
  void IndexSubtree(NameIndex& index, bool add);
  void CollectAll(QList<TkboComponent*>& list) const;
  void DetachChild(TkboComponent* child);

  kbo::Owned<TFont> FFont;
  QList<TkboComponent*> FObjects;
  uint32_t FChildEdits = 0;
  TkboComponent* FParent = nullptr;
  TComponent* FCreateParent = nullptr;  // the constructor's argument, attached after construction
  bool FParentFont = true;
  int FGroupIndex = 0;
  bool FIsDesigning = false;
  bool FIsLoading = false;
  bool FIsPrinting = false;
  bool FIsSerializing = false;
  TkboRestrictions FRestrictions;
  bool FVisible = true;
  TkboComponentStyle FComponentStyle{csPreviewVisible};
  bool FAncestorOnly = false;
  QString FDictionaryKey;
  QByteArray FDictionaryKeyUtf8;
  QString FBaseName;
  bool FInheritedFlag = false;
  TkboComponent* FCounterpart = nullptr;
  QByteArray FStoredText;
  std::unique_ptr<NameIndex> FNameIndex;  // kept by roots: every descendant by name
  OwnList* FListObjects[2] = {};          // ListObject's: Objects, AllObjects
};

// A report object with the print-time protocol: its bounds are saved before
// printing and restored after it, so the engine's changes are undone.
class TkboReportComponent : public TkboComponent {
  KBO_CLASS(TkboReportComponent, TkboComponent)
 public:
  explicit TkboReportComponent(TComponent* owner) : TkboComponent(owner) {}

  virtual void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) = 0;
  virtual void BeforePrint();
  virtual void GetData() {}
  virtual void AfterPrint();
  virtual QString GetComponentText() { return QString(); }
  // (AbsLeft, AbsTop, AbsLeft + Width, AbsTop + Height). Not const: an
  // object may size itself first (a barcode draws itself once).
  virtual QRectF GetRealBounds();
  // The short names of prepared pages: l, t, w and h for the bounds.
  bool ReadAttribute(const QString& name, const QByteArray& value) override;

  const QString& Description() const { return FDescription; }
  void SetDescription(const QString& value) { FDescription = value; }
  const TkboBounds& SavedBounds() const { return FSavedBounds; }
  // Objects the engine lays out together with this one; not owned. A
  // band's tree holds its children as they were at ShiftTreeEdits (its
  // ChildEdits then): built anew once they changed.
  QList<TkboReportComponent*>& ShiftChildren() { return FShiftChildren; }
  uint32_t ShiftTreeEdits = 0;

  // Names of script procedures run at these moments.
  QString OnAfterData, OnAfterPrint, OnBeforePrint, OnPreviewClick, OnPreviewDblClick;
  // The prints of this object by an engine that saved its state and are in
  // progress, counted for one run of it: a count of another run is none, so
  // that what a failed run left counted goes with no walk of the objects.
  struct TPrintSaves {
    uint32_t Run = 0;
    int Count = 0;
  } PrintSaves;

 private:
  QString FDescription;
  TkboBounds FSavedBounds;
  QList<TkboReportComponent*> FShiftChildren;
};
