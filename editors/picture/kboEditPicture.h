// The "Picture" dialog: loads, copies, pastes or clears one picture, shown
// at its size or, when larger than the view, scaled down to fit. It edits
// its own copy; the caller takes Picture() after OK.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboPixelBudget.h"
#include "ui_kboEditPicture.h"

class TObject;
class TkboCustomDesigner;

class TkboPictureEditorForm : public QDialog, public Ui::kboEditPicture {
 public:
  explicit TkboPictureEditorForm(QWidget* parent = nullptr);

  TPicture* Picture() { return &FPicture; }
  // The account the pictures loaded or pasted are charged to (a report's);
  // null for the current one.
  void SetPixelAccount(std::shared_ptr<kbo::TPixelAccount> value) { FPixelAccount = std::move(value); }
  // Whether the picture is drawn scaled down to the view.
  bool Stretched() const { return FStretched; }

  // Loads a file by its content; a file the picture cannot read raises and
  // leaves the picture as it was.
  void LoadFile(const QString& fileName);
  void LoadBClick();
  void CopyBClick();
  // Takes the clipboard's picture (kboPasteClipboardPicture), or tells why
  // it took none and keeps the picture.
  void PasteBClick();
  void ClearBClick();
  // The status line and the view, after every change.
  void UpdateImage();

  static std::span<const TkboCaption> Captions();
  // The open dialog's filter: the formats the picture reads, then all files.
  static QString FileFilter();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TPicture FPicture;
  std::shared_ptr<kbo::TPixelAccount> FPixelAccount;
  bool FStretched = false;
};

// Shows the dialog on Picture, which takes the result on OK; the pictures
// it reads are charged to Account (null for the current one).
bool kboEditPicture(TPicture& picture, QWidget* parent = nullptr,
                    std::shared_ptr<kbo::TPixelAccount> account = nullptr);
// The picture drawn at its own size, or scaled down into Box (keeping its
// aspect) when it is larger either way, which Stretched then tells; a null
// pixmap for an empty picture.
QPixmap kboPicturePixmap(TPicture& picture, QSize box, bool* stretched = nullptr);
// The designer's picture dialog on an object with a Picture property (a
// picture object) or on a TPicture itself.
bool kboOpenPictureEditor(TkboCustomDesigner& designer, TObject* object);
