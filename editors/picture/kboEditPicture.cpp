/*
 * Lets the user replace or clear a picture on a copy: kboEditPicture assigns the caller's picture
 * to the form and assigns it back only after OK. Loading, pasting and clearing change FPicture and
 * then call UpdateImage, which redraws the view and the status line. Loading and pasting run under
 * the form's pixel account, so that has to be set before the dialog is shown. The scaling sits in
 * kboPicturePixmap, outside the form, so other dialogs can show a picture the same way.
 */
#include "editors/picture/kboEditPicture.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QImageReader>

#include "editors/picture/kboClipboardPicture.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "platform/ui/kboCommonDialogs.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption PictureCaptions[] = {
    {"", "4000"},
    {"LoadB", "4001", true},
    {"CopyB", "4002", true},
    {"PasteB", "4003", true},
    {"ClearB", "4004", true},
    {"CancelB", "2", true},
    {"OkB", "1", true},
};

// The graphic drawn into an image of Size; a null image for none.
QImage Render(TGraphic* graphic, QSize size) {
  if (!graphic || graphic->Empty() || size.isEmpty()) return QImage();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; without the fill, parts the graphic leaves undrawn would
  // show garbage.
  image.fill(Qt::transparent);
  TCanvas canvas(&image);
  graphic->Draw(&canvas, TRect(0, 0, size.width(), size.height()));
  return image;
}

}  // namespace

TkboPictureEditorForm::TkboPictureEditorForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  kboSetupDialog(*this, PictureCaptions);
  const struct {
    QAction* Action;
    int Image;
  } glyphs[] = {{LoadB, 1}, {CopyB, 6}, {PasteB, 7}, {ClearB, 82}, {CancelB, 55}, {OkB, 56}};
  for (const auto& glyph : glyphs) kboResources().SetGlyph(glyph.Action, glyph.Image);
  connect(LoadB, &QAction::triggered, this, [this] { LoadBClick(); });
  connect(CopyB, &QAction::triggered, this, [this] { CopyBClick(); });
  connect(PasteB, &QAction::triggered, this, [this] { PasteBClick(); });
  connect(ClearB, &QAction::triggered, this, [this] { ClearBClick(); });
  connect(CancelB, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(OkB, &QAction::triggered, this, [this] { done(mrOk); });
  UpdateImage();
}

std::span<const TkboCaption> TkboPictureEditorForm::Captions() { return PictureCaptions; }

QString TkboPictureEditorForm::FileFilter() {
  QStringList patterns;
  // Only what a picture decodes: no format whose data can name other files.
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    if (kbo::IsRasterFileSuffix(format)) patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  // The filter alternates a visible name and its patterns, split by bars. With bmp and png the
  // first pair ends in "(*.bmp *.png)|*.bmp;*.png": blanks for the reader, semicolons for the
  // dialog.
  return kboResources().Get(QStringLiteral("ftPictures")) + QStringLiteral(" (") +
         patterns.join(QLatin1Char(' ')) + QStringLiteral(")|") + patterns.join(QLatin1Char(';')) +
         QLatin1Char('|') + kboResources().Get(QStringLiteral("ftAllFiles")) + QStringLiteral("|*.*");
}

void TkboPictureEditorForm::LoadFile(const QString& fileName) {
  // Opened before the file is read, so that the decoding is charged to this account.
  const kbo::TPixelAccountScope charged(FPixelAccount);
  // Read into a picture of its own, so a failure keeps the shown one.
  TPicture loaded;
  loaded.LoadFromFile(fileName);
  FPicture.Assign(&loaded);
  UpdateImage();
}

void TkboPictureEditorForm::LoadBClick() {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(FileFilter());
  if (dialog.Execute()) LoadFile(dialog.FileName());
}

void TkboPictureEditorForm::CopyBClick() {
  // Drawn at the picture's own size, not as scaled in the view. An empty picture gives a null
  // image, and the clipboard keeps what it had.
  const QImage image = Render(FPicture.Graphic(), QSize(FPicture.Width(), FPicture.Height()));
  if (!image.isNull()) QApplication::clipboard()->setImage(image);
}

void TkboPictureEditorForm::PasteBClick() {
  const kbo::TPixelAccountScope charged(FPixelAccount);
  QString refused;
  try {
    // FPicture can be passed directly because a failed paste leaves it unchanged. False means the
    // clipboard offers no picture and gets the general message; a refused picture raises and
    // brings its own.
    if (kboPasteClipboardPicture(QApplication::clipboard()->mimeData(), FPicture)) return UpdateImage();
    refused = kboResources().Get(QStringLiteral("erInvalidImg"));
  } catch (const Exception& e) {
    refused = e.Message();
  }
  Dialogs().MessageBox(refused, windowTitle(), MB_OK | MB_ICONERROR);
}

void TkboPictureEditorForm::ClearBClick() {
  FPicture.Assign(nullptr);
  UpdateImage();
}

void TkboPictureEditorForm::UpdateImage() {
  if (FPicture.Empty()) {
    StatusBar->setText(kboResources().Get(QStringLiteral("piEmpty")));
    // kboPicturePixmap sets this flag otherwise, but it isn't reached for an empty picture, so an
    // old value would remain.
    FStretched = false;
    Image->clear();
    return;
  }
  StatusBar->setText(QStringLiteral("%1 x %2").arg(FPicture.Width()).arg(FPicture.Height()));
  Image->setPixmap(kboPicturePixmap(FPicture, Box->viewport()->size(), &FStretched));
}

void TkboPictureEditorForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The scale depends on the size of the view. Drawing again from FPicture, not from the shown
  // pixmap, brings the detail back when the window grows.
  UpdateImage();
}

QPixmap kboPicturePixmap(TPicture& picture, QSize box, bool* stretched) {
  const QSize size(picture.Width(), picture.Height());
  // One side too large is enough: in a 200 x 200 box a 400 x 300 picture becomes 200 x 150, while
  // one of 100 x 50 keeps its size.
  const bool larger = size.width() > box.width() || size.height() > box.height();
  if (stretched) *stretched = larger;
  return QPixmap::fromImage(Render(picture.Graphic(), larger ? size.scaled(box, Qt::KeepAspectRatio) : size));
}

bool kboEditPicture(TPicture& picture, QWidget* parent, std::shared_ptr<kbo::TPixelAccount> account) {
  TkboPictureEditorForm form(parent);
  form.SetPixelAccount(std::move(account));
  form.Picture()->Assign(&picture);
  // The constructor drew the form while its picture was still empty, so it has to be drawn again.
  form.UpdateImage();
  if (kboShowDialog(form) != mrOk) return false;
  picture.Assign(form.Picture());
  return true;
}

bool kboOpenPictureEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* picture = kbo::As<TPicture>(object);
  // Any object with an object property named Picture will do. A null object, a missing property or
  // one that holds no TPicture ends in false, with no dialog.
  if (!picture && object) {
    const kbo::PropInfo* prop = object->ClassType().FindProperty(QStringLiteral("Picture"));
    picture = prop && prop->GetObj ? kbo::As<TPicture>(prop->GetObj(object)) : nullptr;
  }
  return picture && kboEditPicture(*picture, kboDialogParent(&designer),
                                   designer.Report() ? designer.Report()->PixelAccount() : nullptr);
}
