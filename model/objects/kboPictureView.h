// The picture object: a raster or vector picture from the template, a
// dataset blob field or a file named by an expression, stretched with or
// without its proportions, centred or at its own size. On prepared pages
// the picture lives in the picture cache and the view keeps its index.
#pragma once

#include <memory>

#include "model/objects/kboView.h"
#include "platform/graphics/kboPicture.h"

class TStream;

class TkboPictureView : public TkboView {
  KBO_CLASS(TkboPictureView, TkboView)
 public:
  explicit TkboPictureView(TComponent* owner);
  ~TkboPictureView() override;

  // The result of LoadPictureFromStream when no picture came out (the
  // decimal digits of the platform's invalid-argument code).
  static constexpr int InvalidPictureResult = 80070057;

  TPicture* Picture() const { return FPicture.get(); }
  // Copies Value's picture.
  void SetPicture(TPicture* value) { FPicture->Assign(value); }
  // The view takes the picture's size whenever the flag is set or the
  // picture changes.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value) { FCenter = value; }
  bool KeepAspectRatio() const { return FKeepAspectRatio; }
  void SetKeepAspectRatio(bool value) { FKeepAspectRatio = value; }
  bool Stretched() const { return FStretched; }
  void SetStretched(bool value) { FStretched = value; }
  bool HightQuality() const { return FHightQuality; }
  void SetHightQuality(bool value) { FHightQuality = value; }
  // Pixels of TransparentColor leave what is under the view visible.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value) { FTransparent = value; }
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor value) { FTransparentColor = value; }
  // A file name, or bracketed expressions that give one.
  const QString& FileLink() const { return FFileLink; }
  void SetFileLink(const QString& value) { FFileLink = value; }
  // The picture's 1-based index in the prepared pages' picture cache.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { FImageIndex = value; }

  // Set by every change of the picture; cleared once the prepared pages
  // have cached it.
  bool IsPictureChanged() const { return FPictureChanged; }
  void SetPictureChanged(bool value) { FPictureChanged = value; }
  // Cleared by the prepared pages while they write a view whose picture
  // lives in their cache.
  bool IsPictureStored() const { return FPictureStored; }
  void SetPictureStored(bool value) { FPictureStored = value; }
  // Set by the designer's clipboard while it copies.
  bool IsImageIndexStored() const { return FImageIndexStored; }
  void SetImageIndexStored(bool value) { FImageIndexStored = value; }

  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // A changed picture goes into the prepared pages' cache first; the text
  // always carries the index.
  QByteArray Diff(TkboComponent* reference) override;
  // The picture from FileLink's file, or else from a blob field.
  void GetData() override;
  QString GetDescription() const override;
  // Loads Picture from Stream (from its start when FromStart is set) and
  // answers 0, or InvalidPictureResult when no picture came out; a broken
  // or refused picture empties the picture and is logged (and told in
  // Error), never raised.
  int LoadPictureFromStream(TStream& stream, bool fromStart, QString* error = nullptr);

 private:
  void PictureChanged();
  // The picture is loaded from FileName, emptied when there is no such
  // regular file or the report script's read policy refuses it.
  void LoadPictureFromFile(const QString& fileName);
  // The rectangle the picture goes into, in device pixels.
  TRect PictureRect() const;

  std::unique_ptr<TPicture> FPicture;
  bool FAutoSize = false;
  bool FCenter = false;
  bool FKeepAspectRatio = true;
  bool FStretched = true;
  bool FHightQuality = false;
  bool FTransparent = false;
  TColor FTransparentColor = clWhite;
  QString FFileLink;
  int FImageIndex = 0;
  bool FPictureChanged = false;
  bool FPictureStored = true;
  bool FImageIndexStored = false;
};
