/*
 * Shows a picture in the view's rectangle, fetches it while the engine prints, and writes its part
 * of the difference text. GetData loads from the file link or, failing that, from a blob field.
 * The picture's change handler then raises a flag and refits an auto-sized view. Diff reads that
 * flag to decide whether the preview pages must be given the picture. Drawing depends on BeginDraw
 * running first, because PictureRect works from the coordinates and scales it leaves behind.
 */
#include "model/objects/kboPictureView.h"

#include <QDebug>
#include <QFileInfo>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/kernel/kboDiffText.h"
#include "model/report/kboReport.h"
#include "model/util/kboGraphicUtils.h"
#include "model/util/kboRes.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"
#include "script/files/zq_ifileaccess.h"

KBO_CLASS_INFO(TkboPictureView, c) {
  using V = TkboPictureView;
  c.prop("Picture", &V::Picture, &V::SetPicture).stored(&V::IsPictureStored);
  c.prop("AutoSize", &V::AutoSize, &V::SetAutoSize).def(false);
  c.prop("Center", &V::Center, &V::SetCenter).def(false);
  c.prop("KeepAspectRatio", &V::KeepAspectRatio, &V::SetKeepAspectRatio).def(true);
  c.prop("Stretched", &V::Stretched, &V::SetStretched).def(true);
  c.prop("HightQuality", &V::HightQuality, &V::SetHightQuality).def(false);
  c.prop("Transparent", &V::Transparent, &V::SetTransparent).def(false);
  c.prop("TransparentColor", &V::TransparentColor, &V::SetTransparentColor).def(clWhite).type("TColor");
  c.prop("FileLink", &V::FileLink, &V::SetFileLink);
  c.prop("ImageIndex", &V::ImageIndex, &V::SetImageIndex).stored(&V::IsImageIndexStored);
  for (const char* name :
       {"Cursor", "DataField", "DataSet", "DataSetName", "Frame", "FillType", "Fill", "TagStr", "URL"})
    c.publish(name);
}

TkboPictureView::TkboPictureView(TComponent* owner)
    : TkboView(owner), FPicture(std::make_unique<TPicture>()) {
  SetComponentStyle(ComponentStyle() - TkboComponentStyle{csDefaultDiff});
  // Hooked up once FPicture exists, so changes made by the loaders and by direct edits of the
  // picture take the same path.
  FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TkboPictureView::~TkboPictureView() = default;

QString TkboPictureView::GetDescription() const { return kboResources().Get(QStringLiteral("obPicture")); }

// Passing FAutoSize back to its own setter changes no setting; it only refits the bounds to the
// new graphic.
void TkboPictureView::PictureChanged() {
  FPictureChanged = true;
  SetAutoSize(FAutoSize);
}

void TkboPictureView::SetAutoSize(bool value) {
  FAutoSize = value;
  // Without a graphic the bounds stay as they are, so clearing the picture does not shrink the
  // view to nothing.
  if (!FAutoSize || !FPicture->Graphic()) return;
  // Straight into the bounds: the writers' design restrictions do not apply.
  FWidth = FPicture->Width();
  FHeight = FPicture->Height();
}

// ---------------------------------------------------------------------------
// Drawing

TRect TkboPictureView::PictureRect() const {
  TRect r(X(), Y(), X1(), Y1());
  const int pw = FPicture->Width(), ph = FPicture->Height();
  if (FStretched) {
    if (FKeepAspectRatio) {
      // The smaller factor wins, so the whole picture fits. A 200 by 100 picture in a 100 by 100
      // view gives kx 0.5 and ky 1, hence a height of 50. A zero dimension gives factor 0 instead
      // of a division by zero.
      const double kx = pw != 0 ? double(DX()) / pw : 0;
      const double ky = ph != 0 ? double(DY()) / ph : 0;
      if (ky <= kx)
        r.Right = r.Left + int(Round(pw * ky));
      else
        r.Bottom = r.Top + int(Round(ph * kx));
      // Only the shortened side has room left over; in the example above the picture moves down by
      // 25.
      if (FCenter) OffsetRect(r, (r.Left + DX() - r.Right) / 2, (r.Top + DY() - r.Bottom) / 2);
    }
    return r;
  }
  // Unstretched, the size follows the drawing scale alone and may exceed the view. Centring then
  // gives a negative offset: 300 wide in 100 starts 100 to the left, cutting both sides equally.
  const int w = int(Round(ScaleX() * pw)), h = int(Round(ScaleY() * ph));
  if (FCenter) OffsetRect(r, (DX() - w) / 2, (DY() - h) / 2);
  r.Right = r.Left + w;
  r.Bottom = r.Top + h;
  return r;
}

void TkboPictureView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  if (FPicture->Empty()) {
    if (IsDesigning()) {
      const QImage image = kboResources().ObjectButtonImages().Image(3);
      canvas->StretchDrawImage(TRect(X() + 1, Y() + 2, X() + 1 + image.width(), Y() + 2 + image.height()),
                               image);
    }
  } else {
    // The colour clNone turns transparency off even when the flag is set.
    const bool transparent = FTransparent && FTransparentColor != clNone;
    const auto drawInto = [&](const TRect& r) {
      kboDrawGraphic(canvas, r, FPicture->Graphic(), IsPrinting(), FHightQuality, transparent,
                     FTransparentColor);
    };
    if (FStretched) {
      drawInto(PictureRect());
    } else {
      // At its own size the picture may be larger than the view.
      const TClipRegion saved = canvas->GetClipRgn();
      canvas->IntersectClipRect(TRect(X(), Y(), X1(), Y1()));
      try {
        drawInto(PictureRect());
      } catch (...) {
        canvas->SelectClipRgn(saved);
        throw;
      }
      // Restored before the frame is drawn, since its lines may reach past the view's bounds; the
      // handler above does the same when drawing throws.
      canvas->SelectClipRgn(saved);
    }
  }
  DrawFrame();
}

// ---------------------------------------------------------------------------
// Difference text and data

QByteArray TkboPictureView::Diff(TkboComponent* reference) {
  // A picture is handed over once per change, so repeated prints of an unchanged one add nothing.
  // This comes before ImageIndex is written, so the text carries the index as it stands after the
  // call.
  if (FPictureChanged) {
    if (TkboReport* report = Report())
      if (TkboCustomPreviewPages* pages = report->PreviewPages()) pages->AddPicture(this);
    FPictureChanged = false;
  }
  // None of these is compared with the reference.
  kbo::TkboDiffText diff(*this, nullptr);
  diff.Add("ImageIndex");
  // Left out at their registered defaults, false and clWhite, so a reader must start from those.
  if (FTransparent) diff.Add("Transparent");
  if (FTransparentColor != clWhite) diff.Add("TransparentColor");
  return " " + TkboView::Diff(reference) + diff.Text();
}

void TkboPictureView::GetData() {
  TkboView::GetData();
  // The link takes precedence over a bound field, which is then not read at all.
  if (!FFileLink.isEmpty()) return LoadPictureFromFile(ExpandBrackets(FFileLink));
  if (!IsDataField() || !DataSet()->IsBlobField(DataField())) return;
  TkboBlobStream blob;
  DataSet()->AssignBlobTo(DataField(), &blob);
  QString error;
  LoadPictureFromStream(blob.Stream, true, &error);
  // A refused picture is told with the report's errors.
  if (TkboReport* report = Report(); report && !error.isEmpty())
    report->Errors().Add(QStringLiteral("%1: %2").arg(Name(), error));
}

void TkboPictureView::LoadPictureFromFile(const QString& fileName) {
  // The name comes from the template as a script's would: the report
  // script's read policy decides, and what it checked is what is read.
  QString path;
  try {
    const TkboReport* report = Report();
    path = zqCheckFileAccess(report ? report->Script() : nullptr, fileName, TzqFileAccessKind::Read);
  } catch (const EzqFileAccessDenied& e) {
    qDebug().noquote() << QStringLiteral("TkboPictureView.FileLink: ") + e.Message();
    // Cleared rather than kept, so that a refused file does not show the picture of an earlier
    // record.
    return FPicture->Assign(nullptr);
  }
  // Regular files only: a named pipe or device would block or never end.
  if (!QFileInfo(path).isFile()) return FPicture->Assign(nullptr);
  FPicture->LoadFromFile(path);
}

// Reports a failed load through the result and the optional error text instead of throwing, so
// printing can go on.
int TkboPictureView::LoadPictureFromStream(TStream& stream, bool fromStart, QString* error) {
  stream.SetPosition(fromStart ? 0 : stream.Position());
  try {
    FPicture->LoadFromStream(stream);
  } catch (const Exception& e) {
    FPicture->Assign(nullptr);
    qDebug().noquote() << QStringLiteral("Error in TkboPictureView.LoadPictureFromStream: ") + e.Message();
    if (error) *error = e.Message();
  }
  // Judged by the graphic, so a load that raises nothing but yields no graphic also counts as
  // invalid, with the error text left untouched.
  return FPicture->Graphic() ? 0 : InvalidPictureResult;
}
