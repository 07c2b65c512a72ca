/*
 * Builds a two-page report around an object of a given class and puts a call of F at one of the
 * places where that object runs script code. The constructor has Chain lay the bands of the first
 * page, adds the second page, makes Host and Twin, and last runs Fill over both, because Fill,
 * through Target, hangs new objects on the pages and master bands made before it. SetPlace is a
 * later step that works on Host alone and takes for granted that PlacesOf offers the place for its
 * class. Resolve stands apart from the template and follows a path from whatever object it is
 * given.
 */
#include "tests/engine/script_api_template.h"

#include <QRegularExpression>
#include <stdexcept>

#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboReport.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboCollections.h"
#include "tests/engine/printed_classes.h"

namespace kbotest {

namespace {

bool IsMemo(const kbo::ClassInfo& c) { return c.InheritsFrom(TkboCustomMemoView::StaticClassInfo()); }

// Sets the published property at a dotted path ("Highlight.Font.Size") from
// its text: a string as it stands, an ordinal by its number or value name.
// A path the class does not publish is a fault of the table.
void SetPath(TObject* obj, const QString& path, const QString& text) {
  const QStringList steps = path.split(u'.');
  for (qsizetype i = 0; obj && i < steps.size(); ++i) {
    const kbo::PropInfo* p = obj->ClassType().FindProperty(steps[i]);
    if (!p) break;
    if (i + 1 < steps.size()) {
      // A property without a getter, or one that holds null, ends the loop here and so reaches the
      // same throw as an unknown name.
      obj = p->GetObj ? p->GetObj(obj) : nullptr;
    } else if (p->Kind == kbo::TypeKind::String) {
      return p->SetStr(obj, text);
    } else {
      // With an enum the text is a value name, as fkNumeric for DisplayFormat.Kind. Otherwise it
      // is read as a number, and text that is no number gives 0.
      return p->SetOrd(obj, p->Enum ? p->Enum->ValueOf(text) : text.toLongLong());
    }
  }
  throw std::logic_error("no published property " + path.toStdString());
}

void SetText(TObject* memo, const QString& text) { kbo::As<TkboCustomMemoView>(memo)->SetText(text); }

}  // namespace

const char* PlaceKindName(TPlaceKind kind) {
  static const char* const names[] = {"Event",     "Text",       "Format", "Highlight", "Tag",
                                      "Hyperlink", "Expression", "Filter", "Condition", "Aggregate"};
  // The kind is the index, so the names must keep the order of TPlaceKind, and a new kind needs
  // its name at the same position.
  return names[kind];
}

std::vector<TPlace> PlacesOf(const kbo::ClassInfo& c, const QStringList& fired) {
  std::vector<TPlace> places;
  for (const kbo::PropPtr& p : c.Properties())
    if (IsNotifyEvent(*p) && fired.contains(p->Name)) places.push_back({pEvent, p->Name});
  const auto add = [&](bool fits, TPlaceKind kind) {
    if (fits) places.push_back({kind, QString()});
  };
  const bool dataBand = c.InheritsFrom(TkboDataBand::StaticClassInfo());
  const kbo::PropInfo* expression = c.FindProperty(QStringLiteral("Expression"));
  add(IsMemo(c), pText);
  add(IsMemo(c) && c.FindProperty(QStringLiteral("DisplayFormat")), pFormat);
  add(IsMemo(c) && c.FindProperty(QStringLiteral("Highlight")), pHighlight);
  add(IsView(c), pTag);
  add(IsView(c), pHyperlink);
  // SetPlace writes the text F into this property, so an Expression of another kind does not
  // count.
  add(IsView(c) && expression && expression->Kind == kbo::TypeKind::String, pExpression);
  add(dataBand, pFilter);
  add(c.InheritsFrom(TkboGroupHeader::StaticClassInfo()), pCondition);
  // Both branches of pAggregate in SetPlace are covered here: a memo sums over the master band, a
  // data band over itself.
  add(IsMemo(c) || dataBand, pAggregate);
  return places;
}

const char* ResultAt(TPlaceKind kind) {
  return kind == pHighlight || kind == pFilter ? "True" : kind == pCondition ? "1" : "5";
}

TTemplate::TTemplate(TkboReport& report, TkboReportPage* page, const kbo::ClassInfo& host, TPlaceKind place)
    : FReport(report) {
  FPages[0] = page;
  // Null unless the host is a band class; the branches for views and pages set Host themselves. It
  // must run before them, since it also finds FMaster[0] and FFooter.
  Host = Chain(host);
  FPages[1] = MakePage(QStringLiteral("PageB"));
  FPages[1]->SetVisible(false);
  FMaster[1] = Make<TkboMasterData>(FPages[1], QStringLiteral("MasterDataB"));
  if (IsView(host)) {
    Host = MakeView(host, place == pAggregate ? static_cast<TkboComponent*>(FFooter) : FMaster[0],
                    QStringLiteral("Host"));
    // The twin view stands in the second master band even when Host is in the footer.
    Twin = MakeView(host, FMaster[1], QStringLiteral("Twin"));
  } else if (IsBand(host)) {
    auto* twin = kbo::As<TkboBand>(host.Create(FPages[1]));
    twin->SetName(QStringLiteral("Twin"));
    Memo(twin, QStringLiteral("TwinMemo"), QStringLiteral("Twin"), 0);
    Twin = twin;
  } else {
    // Both pages exist by now, so they only take new names, and PageB becomes Twin.
    page->SetName(QStringLiteral("Host"));
    FPages[1]->SetName(QStringLiteral("Twin"));
    Host = FPages[0];
    Twin = FPages[1];
  }
  Fill(Host, 0, 0);
  Fill(Twin, 1, 0);
}

template <class T>
T* TTemplate::Make(TComponent* parent, const QString& name) {
  T* obj = kbo::Create<T>(parent);
  obj->SetName(name);
  return obj;
}

TkboMemoView* TTemplate::Memo(TkboComponent* on, const QString& name, const QString& text, double left) {
  auto* memo = Make<TkboMemoView>(on, name);
  memo->SetBounds(left, 0, 100, 14);
  memo->SetText(text);
  return memo;
}

TkboReportPage* TTemplate::MakePage(const QString& name) {
  auto* p = Make<TkboReportPage>(&FReport, name);
  p->SetSizeAndDimensions(256, 210, 297);
  p->LeftMargin = p->RightMargin = p->TopMargin = p->BottomMargin = 10;
  return p;
}

TkboView* TTemplate::MakeView(const kbo::ClassInfo& c, TkboComponent* band, const QString& name) {
  auto* view = kbo::As<TkboView>(c.Create(band));
  view->SetName(name);
  // Spans 220 to 320 across, clear of the memo that Target may put at 500 in the same master band.
  view->SetBounds(220, 0, 100, 14);
  return view;
}

// A band of every band class on the first page, the host's class under the
// host's name with a memo on it; that band, if the host is one.
TkboComponent* TTemplate::Chain(const kbo::ClassInfo& host) {
  TkboComponent* hostBand = nullptr;
  TkboGroupHeader* group = nullptr;
  std::vector<TkboChild*> children;
  double top = 0;
  for (const kbo::ClassInfo* c : BandClasses()) {
    auto* band = kbo::As<TkboBand>(c->Create(FPages[0]));
    // Drops the first four letters of the class name and adds 1: TkboMasterData becomes
    // MasterData1.
    band->SetName(c == &host ? QStringLiteral("Host") : c->Name().mid(4) + u'1');
    band->SetBounds(0, top, 718, 16);
    top += 20;
    // Compares addresses, so the host must be the very ClassInfo that BandClasses lists; an equal
    // name is not enough.
    if (c == &host) {
      hostBand = band;
      Memo(band, QStringLiteral("HostMemo"), QStringLiteral("Host"), 0);
    }
    // The master test comes before the one for data bands in general, so the master takes its rows
    // from the data set and the other data bands get a single row.
    if (auto* master = kbo::As<TkboMasterData>(band)) {
      FMaster[0] = master;
      master->SetDataSet(Data(0));
    } else if (auto* data = kbo::As<TkboDataBand>(band)) {
      data->SetRowCount(1);
    } else if (auto* footer = kbo::As<TkboFooter>(band)) {
      FFooter = footer;
    } else if (auto* header = kbo::As<TkboGroupHeader>(band)) {
      group = header;
      group->Condition = QStringLiteral("1");
    } else if (auto* child = kbo::As<TkboChild>(band)) {
      children.push_back(child);
    }
  }
  // Done after the loop because a child band may be made before the group header. A child class in
  // BandClasses needs a group header there too.
  for (TkboChild* child : children) group->SetChild(child);
  return hostBand;
}

// The data set of the master bands (0, 1) and of the pages (2, 3).
TkboUserDataSet* TTemplate::Data(int which) {
  static const char* const names[] = {"DS", "DSB", "PageDS", "PageDSB"};
  // Made on first request and kept, so later references share it. All four belong to the first
  // page, even those that serve the second.
  if (!FData[which]) {
    const QString name = QLatin1String(names[which]);
    auto* ds = Make<TkboUserDataSet>(FPages[0], name);
    ds->SetUserName(name);
    ds->SetRangeEnd(reCount);
    ds->SetRangeEndCount(2);
    FData[which] = ds;
  }
  return FData[which];
}

// The template's component that a reference of that class of Host (0) or
// Twin (1) takes: a data set, a child band, a memo or a page, made once.
TComponent* TTemplate::Target(const TObject* holder, const kbo::ClassInfo& c, int twin) {
  // The suffix keeps these names apart from those already given: Child2 beside Chain's Child1, and
  // PageB2 beside the constructor's PageB.
  const QString suffix = twin ? QStringLiteral("B") : QStringLiteral("2");
  // Looks the name up in the whole report first, so two references of one class share one object.
  const auto once = [&](const QString& name, auto make) -> TComponent* {
    if (TkboComponent* found = FReport.FindObject(name)) return found;
    return make(name);
  };
  // A page and its bands may not walk the same data set.
  if (TkboUserDataSet::StaticClassInfo().InheritsFrom(c))
    return Data(twin + (kbo::As<const TkboPage>(holder) ? 2 : 0));
  // Asks whether the object on offer descends from the wanted class, so a reference declared as an
  // ancestor is served too. The first match wins: one declared as plain TComponent already got a
  // data set above.
  if (TkboChild::StaticClassInfo().InheritsFrom(c))
    return once(QStringLiteral("Child") + suffix, [&](const QString& name) {
      auto* child = Make<TkboChild>(FPages[twin], name);
      child->SetBounds(0, 700, 718, 20);
      return child;
    });
  if (TkboMemoView::StaticClassInfo().InheritsFrom(c))
    return once(QStringLiteral("Flow") + suffix,
                [&](const QString& name) { return Memo(FMaster[twin], name, QString(), 500); });
  if (TkboReportPage::StaticClassInfo().InheritsFrom(c))
    return once(QStringLiteral("Page") + suffix + u'2', [&](const QString& name) {
      TkboReportPage* inner = MakePage(name);
      auto* band = Make<TkboMasterData>(inner, QStringLiteral("Inner") + suffix);
      band->SetBounds(0, 0, 718, 20);
      band->SetRowCount(1);
      Memo(band, QStringLiteral("InnerMemo") + suffix, QStringLiteral("inner"), 0);
      return inner;
    });
  return nullptr;
}

// Every collection gets an item, every picture a bitmap, every empty
// component reference the template's object of its class; owned parts in
// turn, two steps deep.
void TTemplate::Fill(TObject* obj, int twin, int depth) {
  for (const kbo::PropPtr& p : obj->ClassType().Properties()) {
    if (p->Kind != kbo::TypeKind::Class || p->IsEvent || !p->GetObj) continue;
    TObject* value = p->GetObj(obj);
    // Only an empty collection gets an item, and the descent below follows the collection's own
    // properties, not its items.
    if (auto* collection = kbo::As<TCollection>(value); collection && collection->Count() == 0)
      collection->Add();
    if (auto* picture = kbo::As<TPicture>(value); picture && picture->Empty())
      picture->TakeGraphic(kbo::Create<TBitmap>(4, 4));
    const kbo::ClassInfo* cls = p->PropClass();
    // Only an empty reference with a setter is filled; when Target has nothing of the class it
    // stays null.
    if (!value && p->SetObj && cls && cls->InheritsFrom(TComponent::StaticClassInfo())) {
      if (TComponent* target = Target(obj, *cls, twin)) p->SetObj(obj, target);
    } else if (value && !kbo::As<TComponent>(value) && depth < 2) {
      // Components are references rather than owned parts, so the walk does not enter them. From
      // Host at depth 0 it reaches Highlight at 1 and Highlight.Font at 2, and goes no deeper.
      Fill(value, twin, depth + 1);
    }
  }
}

void TTemplate::SetPlace(const TPlace& place) const {
  const auto set = [](TObject* obj, const char* path, const char* text) {
    SetPath(obj, QLatin1String(path), QLatin1String(text));
  };
  switch (place.Kind) {
    case pEvent:
      SetPath(Host, place.Event, QStringLiteral("E"));
      break;
    case pText:
      SetText(Host, QStringLiteral("[F]"));
      break;
    case pFormat:
      SetText(Host, QStringLiteral("[F]"));
      set(Host, "DisplayFormat.Kind", "fkNumeric");
      set(Host, "DisplayFormat.FormatStr", "%2.2f");
      break;
    case pHighlight:
      // The text holds no call, so F runs for the condition alone, and the font size of 20 marks a
      // condition that held.
      SetText(Host, QStringLiteral("x"));
      set(Host, "Highlight.Condition", "F");
      set(Host, "Highlight.Font.Size", "20");
      break;
    case pTag:
      kbo::As<TkboView>(Host)->SetTagStr(QStringLiteral("[F]"));
      break;
    case pHyperlink:
      set(Host, "Hyperlink.Expression", "F");
      break;
    case pExpression:
      set(Host, "Expression", "F");
      break;
    case pFilter:
      set(Host, "Filter", "F");
      break;
    case pCondition:
      set(Host, "Condition", "F");
      break;
    case pAggregate:
      // A memo must come from a template constructed with pAggregate, which puts it in the footer;
      // its text is then [SUM(F, MasterData1)]. A band keeps its own text and uses the HostMemo
      // that Chain laid on it.
      if (IsMemo(Host->ClassType()))
        SetText(Host, QStringLiteral("[SUM(F, %1)]").arg(Master()->Name()));
      else
        SetText(Host->FindObject(QStringLiteral("HostMemo")), QStringLiteral("[SUM(F, Host)]"));
      break;
  }
}

TObject* Resolve(TObject* obj, const QString& path) {
  // One match takes a name with its index, if it has one: .Objects.Items[0] is a single step,
  // .Highlight.Frame two. An empty path has no match and gives back the object itself.
  static const QRegularExpression step(QStringLiteral("\\.(\\w+)(?:\\.Items\\[(\\d+)\\])?"));
  for (auto it = step.globalMatch(path); obj && it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int index = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
    // Objects is read from the component's list, not looked up as a published property; an index
    // past its end gives null.
    if (m.captured(1) == QLatin1String("Objects")) {
      auto* c = kbo::As<TkboComponent>(obj);
      obj = c && index < c->Objects().size() ? c->Objects()[index] : nullptr;
      continue;
    }
    const kbo::PropInfo* p = obj->ClassType().FindProperty(m.captured(1));
    obj = p && p->GetObj ? p->GetObj(obj) : nullptr;
    // Without an index the result is the collection itself, with one its item, or null past the
    // end.
    if (auto* collection = kbo::As<TCollection>(obj); collection && index >= 0)
      obj = index < collection->Count() ? collection->Items(index) : nullptr;
  }
  return obj;
}

}  // namespace kbotest
