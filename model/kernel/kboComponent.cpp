/*
 * Keeps report objects in a tree of parents and children and maintains what depends on it:
 * absolute positions, fonts that follow the parent's, unique names and the order of destruction.
 * SetParent is the usual way in and out of the tree; it updates the child list, the edit counter,
 * the name index of the root and the font together. The index is built by the first FindObject and
 * from then on must follow each change of parent or name. Objects are attached only in
 * AfterConstruction and leave the tree in BeforeDestruction. The report component at the end adds
 * saving and restoring of bounds around printing.
 */
#include "model/kernel/kboComponent.h"

#include <QHash>
#include <QRectF>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboList.h"

// nearbyint follows the current rounding mode; halves go to even in the default one.
double kboRound8(double x) { return std::nearbyint(x * 100000000.0) / 100000000.0; }

// A NaN on either side makes the comparison false and so counts as no difference.
bool kboFloatDiff(double a, double b) { return std::fabs(a - b) > 0.0001; }

std::recursive_mutex& kboGlobalLock() {
  static std::recursive_mutex lock;
  return lock;
}

namespace {
// The base name of new objects: the class name without "Tkbo" and "View";
// kept per class, as every object of a class has the same.
QString BaseNameOf(const kbo::ClassInfo& cls) {
  static QHash<const kbo::ClassInfo*, QString> cache;
  auto it = cache.constFind(&cls);
  if (it != cache.cend()) return *it;
  // Only the first "Tkbo" and the first "View" are cut, wherever they stand: TkboMemoView gives
  // Memo.
  QString s = cls.Name();
  qsizetype p = s.indexOf(QLatin1String("Tkbo"));
  if (p >= 0) s.remove(p, 4);
  p = s.indexOf(QLatin1String("View"));
  if (p >= 0) s.remove(p, 4);
  cache.insert(&cls, s);
  return s;
}

}  // namespace

// Every descendant of a root by name, so that FindObject needs no walk of the
// tree. Built on the first search, then kept up to date.
class TkboComponent::NameIndex {
 public:
  kbo::NameTable<TkboComponent> Map;
  void Add(TkboComponent* c) {
    // Unnamed objects stay out of the index, which is why FindObject walks the tree for an empty
    // name.
    if (!c->Name().isEmpty()) Map.Add(c->Name(), c);
  }
  void Remove(TkboComponent* c) {
    if (!c->Name().isEmpty()) Map.Remove(c->Name(), c);
  }
};

// A list object of a component's (ListObject): its end, whoever frees it,
// clears the component's link to it.
class TkboComponent::OwnList : public TList {
 public:
  // Keeps the address of the component's pointer, not its value, so the link must stay in place
  // until Detach or the end of the list.
  explicit OwnList(OwnList*& link) : FLink(&link) {}
  void Detach() { FLink = nullptr; }
  void BeforeDestruction() override {
    if (FLink) *FLink = nullptr;
    TList::BeforeDestruction();
  }

 private:
  OwnList** FLink;
};

KBO_CLASS_INFO(TkboComponent, c) {
  // A font of its own is read over the parent's: every part is written.
  c.decl("Font", &TkboComponent::Font, &TkboComponent::SetFont).stored(&TkboComponent::IsFontStored).whole();
  c.decl("Left", &TkboComponent::Left, &TkboComponent::SetLeft);
  c.decl("Top", &TkboComponent::Top, &TkboComponent::SetTop);
  c.decl("Width", &TkboComponent::Width, &TkboComponent::SetWidth);
  c.decl("Height", &TkboComponent::Height, &TkboComponent::SetHeight);
  // True is also the field's initial value; the font counts as stored only while this is false.
  c.decl("ParentFont", &TkboComponent::ParentFont, &TkboComponent::SetParentFont).def(true);
  c.decl("GroupIndex", &TkboComponent::GroupIndex, &TkboComponent::SetGroupIndex).def(0);
  c.decl("Restrictions", &TkboComponent::Restrictions, &TkboComponent::SetRestrictions)
      .def(TkboRestrictions{})
      .type("TkboRestrictions");
  c.decl("Visible", &TkboComponent::Visible, &TkboComponent::SetVisible).def(true);
}

// An owner that is a report object stands for the parent, and its report becomes the component
// owner: an object created on a page is owned by the page's report. Outside a report that owner is
// null, and only the parent's child list holds the object.
TkboComponent::TkboComponent(TComponent* owner)
    : TComponent(kbo::As<TkboComponent>(owner)
                     ? static_cast<TComponent*>(static_cast<TkboComponent*>(owner)->ReportObject())
                     : owner),
      FFont(kbo::MakeOwned<TFont>()),
      FCreateParent(owner) {
  FFont->SetName(QStringLiteral("Arial"));
  FFont->SetSize(10);
  FFont->SetColor(clBlack);
  // Hooked up after the three settings above, so that they do not run FontChanged during
  // construction.
  FFont->OnChange = [this](TObject* sender) { FontChanged(sender); };
}

TkboComponent::~TkboComponent() = default;

void TkboComponent::AfterConstruction() {
  TComponent::AfterConstruction();
  FBaseName = BaseNameOf(ClassType());
  // There is no parent yet, so this only sets the flag; the parent's font is copied when SetParent
  // applies the flag again. Both calls are virtual and would miss the overrides of descendants if
  // made in the constructor.
  SetParentFont(true);
  if (auto* parent = kbo::As<TkboComponent>(FCreateParent)) SetParent(parent);
  FCreateParent = nullptr;
}

// Two ways lead here. An object freed by itself leaves its parent and clears its children; one
// that goes with its owner only unhooks itself, and the owner frees the children it owns.
void TkboComponent::BeforeDestruction() {
  if (!IsDestroying()) {
    SetParent(nullptr);
    FNameIndex.reset();  // the whole tree below goes: no need to keep it indexed
    Clear();
  } else {
    // Going with its owner, which need not be its parent nor take the
    // parent along. An owner frees the newest first, which a parent lists
    // last.
    if (FParent) {
      // Must come before FParent is cleared, as Root climbs through it to find the index.
      if (NameIndex* index = Root()->FNameIndex.get()) IndexSubtree(*index, false);
      if (const qsizetype at = FParent->FObjects.lastIndexOf(this); at >= 0) {
        FParent->FObjects.removeAt(at);
        ++FParent->FChildEdits;
      }
      FParent = nullptr;
    }
    // Children no owner holds (read into an object outside a report) go
    // with it, as Clear would free them.
    for (qsizetype i = FObjects.size(); i-- > 0;)
      if (i < FObjects.size() && !FObjects[i]->Owner() && !FObjects[i]->ComponentState().Contains(csAncestor))
        Free(FObjects[i]);
  }
  FNameIndex.reset();
  for (OwnList*& link : FListObjects)
    if (OwnList* list = std::exchange(link, nullptr)) {
      // The link is already null at this point; Detach keeps the list from writing to it again
      // while it is freed.
      list->Detach();
      Free(list);
    }
  // Children that do not go with it (kept by Clear as they come from a
  // parent report, or owned by another) must not point at it once it is gone.
  for (TkboComponent* child : std::as_const(FObjects)) child->FParent = nullptr;
  FObjects.clear();
  ++FChildEdits;
  TComponent::BeforeDestruction();
}

TkboComponent* TkboComponent::CreateForDesigner(const kbo::ClassInfo& cls, TComponent* owner,
                                                uint16_t flags) {
  TObject* obj = cls.NewInstance(owner);
  auto* c = kbo::As<TkboComponent>(obj);
  if (!c) {
    TObject::FreeAfterFailure(obj);
    throw EComponentError(QStringLiteral("%1 is not a report object class").arg(cls.Name()));
  }
  // Set before Constructed runs the set-up, so that AfterConstruction already sees a designing
  // object with its flags.
  c->FIsDesigning = true;
  c->SetDesignFlags(flags);
  return kbo::Constructed(c);
}

TkboComponent* TkboComponent::Root() {
  TkboComponent* c = this;
  while (c->FParent) c = c->FParent;
  return c;
}

const TkboComponent* TkboComponent::Root() const { return const_cast<TkboComponent*>(this)->Root(); }

// Entries are removed under the current name, so no name in the subtree may change between adding
// and removing except through ChangeName.
void TkboComponent::IndexSubtree(NameIndex& index, bool add) {
  add ? index.Add(this) : index.Remove(this);
  for (TkboComponent* child : FObjects) child->IndexSubtree(index, add);
}

void TkboComponent::SetParent(TkboComponent* value) {
  if (FParent != value) {
    if (FParent) {
      // The old root is reachable only while FParent still points to the old parent, so the index
      // comes before the unlinking.
      if (NameIndex* index = Root()->FNameIndex.get()) IndexSubtree(*index, false);
      FParent->FObjects.removeOne(this);
      ++FParent->FChildEdits;
    }
    FNameIndex.reset();  // a root no more, or its index is built anew on demand
    if (value) {
      value->FObjects.append(this);
      ++value->FChildEdits;
      FParent = value;
      // FParent is set by now, so Root climbs to the new tree. Without an index there is nothing
      // to do: the first search will build it with this subtree included.
      if (NameIndex* index = Root()->FNameIndex.get()) IndexSubtree(*index, true);
    }
  }
  // Clears the link when value is null, which the block above leaves undone.
  FParent = value;
  // Also runs when the parent stays the same; an object that follows its parent then copies the
  // font once more.
  if (value) SetParentFont(FParentFont);
}

void TkboComponent::MoveChildToFront(TkboComponent* child) { MoveChild(child, 0); }

void TkboComponent::MoveChild(TkboComponent* child, qsizetype index) {
  const qsizetype i = FObjects.indexOf(child);
  // An object that is no child is ignored. With three children an index of 9 becomes 2, the last
  // place.
  if (i >= 0) FObjects.move(i, std::clamp<qsizetype>(index, 0, FObjects.size() - 1));
}

bool TkboComponent::SetChildOrder(const QList<TkboComponent*>& order) {
  if (order.size() != FObjects.size()) return false;
  // Equal size, own children only and no repeats together prove that the list is a permutation;
  // all is checked before FObjects is touched.
  QSet<TkboComponent*> seen;
  for (TkboComponent* child : order) {
    if (!child || child->FParent != this || seen.contains(child)) return false;
    seen.insert(child);
  }
  FObjects = order;
  return true;
}

void TkboComponent::DetachChild(TkboComponent* child) {
  if (NameIndex* index = Root()->FNameIndex.get()) child->IndexSubtree(*index, false);
  FObjects.removeOne(child);
  ++FChildEdits;
  child->FParent = nullptr;
}

void TkboComponent::CollectAll(QList<TkboComponent*>& list) const {
  for (TkboComponent* child : FObjects) {
    list.append(child);
    child->CollectAll(list);
  }
}

QList<TkboComponent*> TkboComponent::AllObjects() const {
  QList<TkboComponent*> list;
  CollectAll(list);
  return list;
}

TList* TkboComponent::ListObject(bool all) {
  OwnList*& list = FListObjects[all ? 1 : 0];
  if (!list) list = kbo::Create<OwnList>(list);
  // The same list is answered on each call with the same argument, so a new call also changes what
  // an earlier caller still holds.
  list->Clear();
  for (TkboComponent* c : all ? AllObjects() : FObjects) list->Add(c);
  return list;
}

TkboComponent* TkboComponent::FindObject(const QString& name) const {
  auto linear = [&]() -> TkboComponent* {
    for (TkboComponent* c : AllObjects())
      if (kbo::AsciiSameText(c->Name(), name)) return c;
    return nullptr;
  };
  if (name.isEmpty()) return linear();
  TkboComponent* root = const_cast<TkboComponent*>(Root());
  if (!root->FNameIndex) {
    root->FNameIndex = std::make_unique<NameIndex>();
    // The root itself is left out, since a search covers descendants only; ChangeName leaves it
    // out as well.
    for (TkboComponent* child : root->FObjects) child->IndexSubtree(*root->FNameIndex, true);
  }
  TkboComponent* found = nullptr;
  bool several = false;
  root->FNameIndex->Map.ForEach(name, [&](TkboComponent* c) {
    // The climb starts at the parent, so that an object never counts as its own descendant.
    const TkboComponent* p = c->FParent;
    while (p && p != this) p = p->FParent;
    if (!p) return;  // not below this object
    // With a Memo1 on each of two pages, a search from the report meets both and falls back to the
    // walk in tree order, while a search from one page accepts only its own.
    several = several || found;
    found = c;
  });
  return several ? linear() : found;  // several of one name: the first in tree order wins
}

// Starts with the object itself, so a report answers itself; null means that the object is in no
// report.
TkboComponent* TkboComponent::ReportObject() const {
  for (TkboComponent* c = const_cast<TkboComponent*>(this); c; c = c->FParent)
    if (c->AsReport()) return c;
  return nullptr;
}

TkboReport* TkboComponent::Report() const {
  TkboComponent* report = ReportObject();
  return report ? report->AsReport() : nullptr;
}

TkboPage* TkboComponent::Page() const {
  for (TkboComponent* c = const_cast<TkboComponent*>(this); c; c = c->FParent)
    if (TkboPage* page = c->AsPage()) return page;
  return nullptr;
}

// Either mark is enough here, whereas Clear and BeforeDestruction look at csAncestor alone when
// they decide what to keep.
bool TkboComponent::IsAncestor() const { return ComponentState().Contains(csAncestor) || FInheritedFlag; }

void TkboComponent::Clear() {
  // The index moves on only past children that stay. With A, P, B, where only P comes from a
  // parent report, A is freed at 0, P moves to 0 and is cleared, and B is freed at 1.
  int i = 0;
  while (i < FObjects.size()) {
    TkboComponent* child = FObjects.at(i);
    if (child->ComponentState().Contains(csAncestor)) {
      child->Clear();
      ++i;
    } else {
      Free(child);  // leaves FObjects through SetParent(nullptr)
    }
  }
}

void TkboComponent::SetLeft(double value) {
  // Restrictions bind only while designing, and a refused change is dropped silently; the engine
  // can move and size any object.
  if (!(FIsDesigning && FRestrictions.Contains(rfDontMove))) FLeft = value;
}

void TkboComponent::SetTop(double value) {
  if (!(FIsDesigning && FRestrictions.Contains(rfDontMove))) FTop = value;
}

void TkboComponent::SetWidth(double value) {
  if (!(FIsDesigning && FRestrictions.Contains(rfDontSize))) FWidth = value;
}

void TkboComponent::SetHeight(double value) {
  if (!(FIsDesigning && FRestrictions.Contains(rfDontSize))) FHeight = value;
}

TkboComponent::PlaceScope::PlaceScope(TkboComponent* c, double left, double top)
    : FComponent(c), FLeft(c->FLeft), FTop(c->FTop) {
  c->FLeft = left;
  c->FTop = top;
}

// The component must outlive the scope. Changes made to the position meanwhile are lost, and
// nested scopes restore correctly as the inner one ends first.
TkboComponent::PlaceScope::~PlaceScope() {
  FComponent->FLeft = FLeft;
  FComponent->FTop = FTop;
}

// Goes through the virtual setters, so while designing an object with rfDontMove keeps its place
// but still takes the new size.
void TkboComponent::SetBounds(double left, double top, double width, double height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

// An object at 10 in a parent at 20 on a window origin at 100 answers 30: the parent stops there
// and leaves the 100 out.
double TkboComponent::AbsLeft() const {
  const bool stop = !FParent || FParent->IsWindowOrigin();
  return FLeft + (stop ? 0 : FParent->AbsLeft());
}

double TkboComponent::AbsTop() const {
  const bool stop = !FParent || FParent->IsWindowOrigin();
  return FTop + (stop ? 0 : FParent->AbsTop());
}

void TkboComponent::SetFont(TFont* value) {
  FFont->Assign(value);
  // A font given directly ends the following of the parent, whether or not Assign reports a
  // change.
  FParentFont = false;
}

void TkboComponent::SetParentFont(bool value) {
  // SetFont clears FParentFont, so the flag has to be set after it. Passing false keeps the font
  // as it is and only stops following.
  if (value && FParent) SetFont(FParent->Font());
  FParentFont = value;
}

// Also reached when a caller edits the object returned by Font, through OnChange. Each child that
// follows copies the font, which changes its own font and so carries the change down the tree; a
// child with its own font stops it there.
void TkboComponent::FontChanged(TObject*) {
  FParentFont = false;
  for (TkboComponent* child : FObjects)
    if (child->FParentFont) child->SetParentFont(true);
}

bool TkboComponent::IsFontStored() const { return !FParentFont; }

void TkboComponent::SetName(const QString& newName) {
  // A name that differs only in ASCII case counts as the same and leaves the stored spelling
  // alone.
  if (kbo::AsciiSameText(newName, Name())) return;
  if (TkboComponent* report = ReportObject()) {
    // An empty name clashes with none, but takes the name of an object from
    // a parent report all the same.
    TkboComponent* other = newName.isEmpty() ? nullptr : report->FindObject(newName);
    if (other && other != this) throw EDuplicateName(kboResources().Get(QStringLiteral("prDupl")));
    // Inside a report an inherited object keeps its name, since a child report finds it by that
    // name. Outside a report neither check runs.
    if (IsAncestor())
      throw Exception(kboResources().Get(QStringLiteral("clCantRen")).replace(QLatin1String("%s"), Name()));
  }
  TComponent::SetName(newName);
}

void TkboComponent::ChangeName(const QString& newName) {
  // The index files objects by name, so the entry goes under the old name and comes back under the
  // new one. A root is not in its own index.
  NameIndex* index = FParent ? Root()->FNameIndex.get() : nullptr;
  if (index) index->Remove(this);
  TComponent::ChangeName(newName);
  if (index) index->Add(this);
}

// With the base name Memo and Memo1 and Memo2 taken, a search from 1 names the object Memo3 and
// answers 3. The object's own present name counts as taken too when the scope finds it.
int TkboComponent::CreateUniqueName(int from) {
  const TkboComponent* scope = ReportObject();
  if (!scope) scope = FParent;
  if (!scope) scope = this;
  for (int n = from;; ++n) {
    const QString candidate = FBaseName + QString::number(n);
    if (!scope->FindObject(candidate)) {
      SetName(candidate);
      return n;
    }
  }
}

KBO_CLASS_INFO(TkboReportComponent, c) {
  c.prop("Description", &TkboReportComponent::Description, &TkboReportComponent::SetDescription);
  // The event properties hold procedure names in plain public fields, so one member serves for
  // both reading and writing.
  c.decl("OnAfterData", &TkboReportComponent::OnAfterData, &TkboReportComponent::OnAfterData)
      .event("TkboNotifyEvent");
  c.decl("OnAfterPrint", &TkboReportComponent::OnAfterPrint, &TkboReportComponent::OnAfterPrint)
      .event("TkboNotifyEvent");
  c.decl("OnBeforePrint", &TkboReportComponent::OnBeforePrint, &TkboReportComponent::OnBeforePrint)
      .event("TkboNotifyEvent");
  c.decl("OnPreviewClick", &TkboReportComponent::OnPreviewClick, &TkboReportComponent::OnPreviewClick)
      .event("TkboPreviewClickEvent");
  c.decl("OnPreviewDblClick", &TkboReportComponent::OnPreviewDblClick,
         &TkboReportComponent::OnPreviewDblClick)
      .event("TkboPreviewClickEvent");
}

bool TkboReportComponent::ReadAttribute(const QString& name, const QByteArray& value) {
  // The position of a letter here picks the setter below, so both must keep the same order: w is
  // at 2 and calls SetWidth. Capitals do not match and go to the inherited method.
  static const QString shortNames = QStringLiteral("ltwh");
  if (name.size() != 1 || !shortNames.contains(name.front()))
    return TkboComponent::ReadAttribute(name, value);
  using Setter = void (TkboComponent::*)(double);
  // Pointers to virtual methods call the override of the actual class, so a descendant's own
  // SetWidth runs.
  static const Setter setters[] = {&TkboComponent::SetLeft, &TkboComponent::SetTop, &TkboComponent::SetWidth,
                                   &TkboComponent::SetHeight};
  (this->*setters[shortNames.indexOf(name.front())])(kboUtf8ToFloat(value));
  return true;
}

// There is room for one set of bounds: a second call before AfterPrint overwrites the first.
void TkboReportComponent::BeforePrint() { FSavedBounds = {Left(), Top(), Width(), Height()}; }

void TkboReportComponent::AfterPrint() {
  // Needs a BeforePrint first, as the saved bounds start out as zeros and would be applied as
  // such.
  SetBounds(FSavedBounds.Left, FSavedBounds.Top, FSavedBounds.Width, FSavedBounds.Height);
}

QRectF TkboReportComponent::GetRealBounds() {
  // Built from two corners: an absolute left of 30 and a width of 50 give a right edge of 80.
  return QRectF(QPointF(AbsLeft(), AbsTop()), QPointF(AbsLeft() + Width(), AbsTop() + Height()));
}
