// The template of a row of the script API table, built in code around an
// object of the class under test (the host), and the places where the
// engine runs script code for that object.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/kernel/kboReflection.h"

class TObject;
class TComponent;
class TkboComponent;
class TkboReport;
class TkboReportPage;
class TkboMasterData;
class TkboFooter;
class TkboMemoView;
class TkboView;
class TkboUserDataSet;

namespace kbotest {

// ---- The places where the engine runs script code for a printed object:
// F, a function of the row's script, runs there.
enum TPlaceKind {
  pEvent,       // one of its events (E, which calls F)
  pText,        // a memo's text: "[F]"
  pFormat,      // the same under a numeric display format
  pHighlight,   // a memo's highlight condition
  pTag,         // a view's tag: "[F]"
  pHyperlink,   // a view's hyperlink expression
  pExpression,  // a view's Expression (barcodes, check boxes)
  pFilter,      // a data band's filter
  pCondition,   // a group header's condition
  pAggregate,   // SUM(F) over a data band: a memo's in its footer, a data band's own
};
const char* PlaceKindName(TPlaceKind kind);

struct TPlace {
  TPlaceKind Kind;
  QString Event;  // the event of pEvent
  QString Name() const { return Kind == pEvent ? Event : QLatin1String(PlaceKindName(Kind)); }
};

// The places of a printed class; of its events only those in Fired (what
// a run fires).
std::vector<TPlace> PlacesOf(const kbo::ClassInfo& c, const QStringList& fired);
// What F gives back at a place: a true condition or filter, else a number.
const char* ResultAt(TPlaceKind kind);

// ---- The template: on the report's first page a band of every band class
// in the order the engine connects them, the master band over a data set of
// two records. The host, of the class under test, is named Host: that
// page's band of its class, a view in the master band (in the master's
// footer when it sums over the band), or the page itself. Twin, another of
// its class, stands on a second page, which is not printed. Every
// collection of theirs holds an item, every picture a bitmap, and every
// component they may refer to is one of the template's (a data set, a
// child band, a memo, a page).
class TTemplate {
 public:
  TTemplate(TkboReport& report, TkboReportPage* page, const kbo::ClassInfo& host, TPlaceKind place);

  TkboReport& Report() const { return FReport; }
  // The master band of the first page, which a memo's aggregate sums over.
  TkboMasterData* Master() const { return FMaster[0]; }
  // Puts F at the place of the host.
  void SetPlace(const TPlace& place) const;

  TkboComponent* Host = nullptr;
  TkboComponent* Twin = nullptr;

 private:
  template <class T>
  T* Make(TComponent* parent, const QString& name);
  TkboMemoView* Memo(TkboComponent* on, const QString& name, const QString& text, double left);
  TkboReportPage* MakePage(const QString& name);
  TkboView* MakeView(const kbo::ClassInfo& c, TkboComponent* band, const QString& name);
  TkboComponent* Chain(const kbo::ClassInfo& host);
  TkboUserDataSet* Data(int which);
  TComponent* Target(const TObject* holder, const kbo::ClassInfo& c, int twin);
  void Fill(TObject* obj, int twin, int depth);

  TkboReport& FReport;
  TkboReportPage* FPages[2] = {};
  TkboMasterData* FMaster[2] = {};
  TkboFooter* FFooter = nullptr;
  TkboUserDataSet* FData[4] = {};
};

// The object at a part's path from Obj (".Font", ".Highlight.Frame",
// ".Objects.Items[0]"), or null.
TObject* Resolve(TObject* obj, const QString& path);

}  // namespace kbotest
