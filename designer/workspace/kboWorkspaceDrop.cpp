// Items of the data tree dropped on a report page become text objects and
// data bands; a ruler dropped on it becomes a guide.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboStringList.h"

namespace {

bool IsLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Inner is the insert text without its brackets.
void SplitField(const TkboReport* report, const QString& inner, TkboDataSet*& dataSet, QString& field) {
  dataSet = nullptr;
  field.clear();
  if (!report) return;
  try {
    report->GetDatasetAndField(inner, dataSet, field);
  } catch (const std::exception&) {
    dataSet = nullptr;
    field.clear();
  }
}

QString Inner(const QString& text) { return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString(); }

// The frame of a dragged field lies this many pixels above and left of the
// pointer.
constexpr int PointerOffset = 8;

}  // namespace

QString kboNameFromText(const QString& text) {
  QString name;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (IsLetter(text[i]) || (i > 0 && IsDigit(text[i]))) name += text[i];
  // A name never begins with a digit, also where one follows the "<".
  while (!name.isEmpty() && IsDigit(name[0])) name.remove(0, 1);
  return name.size() < (2 * text.size()) / 3 ? QStringLiteral("Memo") : name;
}

bool TDesignerWorkspaceModel::DragOver(TkboDragSource source, int x, int y) {
  if (!kbo::As<TkboReportPage>(Page())) return false;
  if (source != TkboDragSource::DataTree) {
    if (!FShowGuides) return false;
    Mode = dmDrag;
    if (GridAlign() && GridX() > 0 && GridY() > 0) {
      const double s = Scale();
      x = int(std::nearbyint(std::trunc(x / (s * GridX())) * GridX() * s));
      y = int(std::nearbyint(std::trunc(y / (s * GridY())) * GridY() * s));
    }
    FRulerLine = source == TkboDragSource::TopRuler ? QPoint(-1, y) : QPoint(x, -1);
    Update();
    MouseMove({}, x, y);
    return true;
  }
  TkboCustomDataTree* tree = DataTree ? DataTree() : nullptr;
  if (!tree || !kboIsOperationAllowed(drDontInsertObject) ||
      (tree->GetInsertText(-1).isEmpty() && tree->GetSelectedDataSetName().isEmpty()))
    return false;
  Mode = dmDrag;
  const bool createsObjects = tree->InsertsField() || tree->InsertsCaption() || tree->GetActivePage() != 0;
  if (!Insertion().ComponentClass && createsObjects) {
    TkboDataSet* dataSet = nullptr;
    QString field;
    SplitField(Page()->Report(), Inner(tree->GetInsertText(-1)), dataSet, field);
    int width = 10;
    if (dataSet && !field.isEmpty()) {
      try {
        width = dataSet->GetDisplayWidth(field);
      } catch (const std::exception&) {
        width = 10;
      }
    }
    // Wide enough to read the field's name, a character more on each side.
    width = std::min(std::max(width, int(field.size()) + 2), 50);
    const double height = DefaultObjectSize ? DefaultObjectSize().Y : 0;
    SetInsertion(&TkboMemoView::StaticClassInfo(), 0, std::nearbyint(width * 8 / GridX()) * GridX(), height);
    // Still a drag: leaving the page ends it.
    Mode = dmDrag;
  }
  MouseMove({}, x - PointerOffset, y - PointerOffset);
  return true;
}

void TDesignerWorkspaceModel::EndDrag() {
  FRulerLine = {-1, -1};
  MouseLeave();
  Update();
}

void TDesignerWorkspaceModel::DragDrop(TkboDragSource source, int x, int y) {
  FRulerLine = {-1, -1};
  if (!kbo::As<TkboReportPage>(Page())) return;
  if (source == TkboDragSource::DataTree) {
    // The window system may drop without a last move to the point of
    // release: the frame goes there first, so that the objects land where
    // the pointer let go, in the band it shows.
    if (Insertion().ComponentClass) MouseMove({}, x - PointerOffset, y - PointerOffset);
    if (TkboCustomDataTree* tree = DataTree ? DataTree() : nullptr) DropDataTree(*tree);
    PutIntoBands(SelectedObjects());
  } else {
    DropGuide(source, x, y);
  }
  // The press was outside the workspace, so no release ends the gesture:
  // the new objects join the bands they lie on and the change is reported.
  AdjustBands(true);
  Modified = true;
  SelectGroups();
  NotifyModified();
  // The drag began in another control (the data tree, a ruler), which
  // kept the keys: they act on what was dropped now.
  if (FocusWorkspace) FocusWorkspace();
}

void TDesignerWorkspaceModel::DropGuide(TkboDragSource source, int x, int y) {
  const bool top = source == TkboDragSource::TopRuler;
  const double grid = top ? GridY() : GridX();
  double v = (top ? y : x) / Scale();
  if (GridAlign() && grid > 0) v = std::trunc(v / grid) * grid;
  if (TStrings* guides = top ? HGuides() : VGuides()) guides->Add(kboGuideText(kboRound8(v)));
  Mode = dmSelect;
}

void TDesignerWorkspaceModel::DropDataTree(TkboCustomDataTree& tree) {
  const bool fields = tree.InsertsField(), captions = tree.InsertsCaption();
  const bool dataPage = tree.GetActivePage() == 0;
  if (dataPage && !fields && !captions) return;
  TkboPage* page = Page();
  TkboReport* report = page->Report();
  const int count = tree.GetSelectionCount();
  SelectedObjects().clear();
  // New bands by data-set name; each is freed unless it gets a child.
  std::map<QString, kbo::Owned<TkboDataBand>> bands;
  for (int i = 0; i < count; ++i) {
    TkboDataSet* dataSet = tree.GetInsertText(i).isEmpty() ? tree.GetDataSet(i) : nullptr;
    if (!dataSet) continue;
    const kbo::ClassInfo& cls =
        dataSet->HasMasterDataSet() ? TkboDetailData::StaticClassInfo() : TkboMasterData::StaticClassInfo();
    kbo::Owned<TkboDataBand> band(kbo::As<TkboDataBand>(cls.Create(page)));
    band->CreateUniqueName();
    band->SetDataSet(dataSet);
    bands[dataSet->UserName()] = std::move(band);
  }
  const auto bandOf = [&bands](const TkboDataSet* dataSet) -> TkboDataBand* {
    for (const auto& [key, band] : bands)
      if (dataSet && band->DataSet() == dataSet) return band.get();
    return nullptr;
  };
  const kbo::ClassInfo& memoClass =
      kbo::As<TkboDMPPage>(page) ? TkboDMPMemoView::StaticClassInfo() : TkboMemoView::StaticClassInfo();
  const auto newMemo = [&]() {
    kbo::Owned<TkboCustomMemoView> memo(kbo::As<TkboCustomMemoView>(memoClass.Create(page)));
    memo->SetIsDesigning(true);
    return memo;
  };
  const auto place = [this](TkboCustomMemoView* memo) {
    if (ApplySampleFormat) ApplySampleFormat(memo);
    Objects().append(memo);
    SelectedObjects().append(memo);
  };
  TkboInsertion& n = PendingInsertion();
  const double start = n.Left;
  // With captions, the fields stay where they were dropped: a data band's
  // captions go into its header band, another band's right before their
  // fields; on the page the captions take the row above the fields.
  const TDropCaptionPlace where = captions ? FindDropCaptionPlace(n.Left, n.Top) : TDropCaptionPlace();
  // Dropped on a band's caption strip, the row starts at the band's top, as
  // a pasted object does.
  if (where.FieldBand) n.Top = std::max(n.Top, where.FieldBand->Top());
  TkboBand* header = where.CaptionBand;
  const bool captionRow = captions && !where.FieldBand;
  const bool beside = where.FieldBand && !header && dataPage && captions && fields;
  const double captionTop = header ? header->Top() + std::max(0.0, header->Height() - n.Height) : 0;
  const double firstRow = n.Top;
  std::set<TkboDataBand*> placed;
  double bandTop = n.Top;
  for (int i = 0; i < count; ++i) {
    const QString text = tree.GetInsertText(i);
    const QString name = kboNameFromText(text);
    if (name.isEmpty()) continue;
    kbo::Owned<TkboCustomMemoView> memo = newMemo();
    if (name == QLatin1String("Memo") || (report && report->FindObject(name))) {
      memo->SetBaseName(name);
      memo->CreateUniqueName();
    } else {
      memo->SetName(name);
    }
    TkboDataSet* dataSet = nullptr;
    QString field;
    SplitField(report, Inner(text), dataSet, field);
    TkboDataBand* band = !dataPage || fields ? bandOf(dataSet) : nullptr;
    const auto newRow = [&] {
      n.Left = start;
      n.Top += n.Height * (captionRow ? 2 : 1);
    };
    // A caption beside its field needs the room of both: a pair that passes
    // the page's edge starts a new row, and where a row has no room for it
    // the caption is not made.
    bool withCaption = dataPage && captions;
    const bool pair = beside && !band;
    if (pair && n.Left + 2 * n.Width > page->Width()) {
      if (n.Left > start) newRow();
      withCaption = n.Left + 2 * n.Width <= page->Width();
    }
    if (n.Left + n.Width > page->Width()) newRow();
    const double fieldLeft = pair && withCaption ? n.Left + n.Width : n.Left;
    TkboComponent* last = nullptr;
    if (!dataPage || fields) {
      memo->SetDataSet(dataSet);
      memo->SetDataField(field);
      if (!dataSet && field.isEmpty())
        memo->SetText(u'[' + (text.startsWith(u'<') ? Inner(text) : text) + u']');
      if (band) {
        // Each new band under the one before, also where bands lie free.
        if (placed.insert(band).second) {
          band->SetBounds(0, kboRound8(bandTop), page->Width(), kboRound8(n.Height));
          bandTop += n.Height + BandCaptionHeight();
        }
        memo->SetParent(band);
        memo->SetAlign(baLeft);
        memo->SetBounds(page->Width(), 0, kboRound8(n.Width), kboRound8(n.Height));
        band->AlignChildren();
      } else {
        PlaceDropped(memo.get(), where.FieldBand, fieldLeft, n.Top + (captionRow ? n.Height : 0), n.Width,
                     n.Height);
      }
      last = memo.get();
      place(memo.release());
    }
    if (withCaption) {
      kbo::Owned<TkboCustomMemoView> caption = newMemo();
      caption->CreateUniqueName();
      caption->SetText(field);
      // Each row of fields has its row of captions in the header.
      const double top = header ? captionTop + (n.Top - firstRow) : n.Top;
      PlaceDropped(caption.get(), header ? header : where.FieldBand, n.Left, top, n.Width, n.Height);
      last = caption.get();
      place(caption.release());
    }
    n.Left = fieldLeft + n.Width;
    if (const TkboDesigner* options = kboDesignerOptions(); last && options && options->OnInsertObject)
      options->OnInsertObject(last);
  }
  for (auto& [key, band] : bands) {
    if (band->Objects().isEmpty()) continue;
    TkboDataBand* kept = band.release();
    Objects().append(kept);
    FitBandToObjects(kept);
  }
  SetInsertion(nullptr, 0, 0, 0);
}
