// Pictures of the platform layer: the graphic base that a canvas stretches
// into a rectangle (TGraphic), the raster picture over a QImage with its own
// canvas (TBitmap), and the holder of any graphic that report objects own and
// stream (TPicture).
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboClasses.h"

class TStream;
namespace kbo {
class TDecodedRaster;
class TPixelCharge;
}  // namespace kbo

KBO_EXCEPTION(EInvalidGraphic, Exception);

// A picture that draws itself into a rectangle of a canvas. Concrete classes
// are registered by class name (kbo::RegisterClass) so that a TPicture can
// read them back from its stream.
class TGraphic : public TPersistent {
  KBO_CLASS(TGraphic, TPersistent)
 public:
  TGraphic() = default;

  // Draws the picture stretched into Rect (the canvas's StretchDraw calls it).
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  virtual void Clear() {}

  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName);
  // The form in which a picture's stream holds the graphic; the base writes
  // SaveToStream and reads with LoadFromStream.
  virtual void ReadData(TStream& stream);
  virtual void WriteData(TStream& stream);

  // A new graphic of the same class with the same content.
  TGraphic* Clone() const;

  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  std::function<void(TObject*)> OnChange;

 protected:
  // Marks the graphic modified and calls OnChange.
  virtual void Changed();

 private:
  bool FTransparent = false;
  bool FModified = false;
};

KBO_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)

// A raster picture over a QImage (opaque RGB, or with alpha for pf32bit),
// with a canvas that draws on it. A new bitmap of some size is white.
// Copies share their pixels until one of them changes them; pixels decoded
// from a file or made at a size stay charged to the pixel budget while any
// copy shows them.
class TBitmap : public TGraphic {
  KBO_CLASS(TBitmap, TGraphic)
 public:
  TBitmap() = default;
  TBitmap(int width, int height);
  ~TBitmap() override;

  // The canvas on the bitmap's pixels, made on first use. It keeps the size
  // of the bitmap; a bitmap without pixels gives a canvas that measures
  // text but draws nothing.
  TCanvas* Canvas();
  void Draw(TCanvas* canvas, const TRect& rect) override;
  int Width() const override { return FImage.isNull() ? FEmptySize.width() : FImage.width(); }
  int Height() const override { return FImage.isNull() ? FEmptySize.height() : FImage.height(); }
  void SetWidth(int value) override { SetSize(value, Height()); }
  void SetHeight(int value) override { SetSize(Width(), value); }
  // Keeps the pixels that still fit; new pixels are white. A size with a
  // side of 0 has no pixels but keeps the other side. A size over the pixel
  // budget raises EInvalidGraphic (kbo::ChargeMadePixels); when the pixels
  // can't be had otherwise, the bitmap stays as it was.
  void SetSize(int width, int height);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value);
  // The colour that Draw leaves out when Transparent is set; clDefault (the
  // default) takes the colour of the bottom-left pixel.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value) { FTransparentColor = value; }
  void Clear() override { SetSize(0, 0); }

  // The pixels; ends the canvas's painting first, so the image can be copied.
  const QImage& Image() const;
  void SetImage(const QImage& image);

  // Shares the source's pixels; another graphic is drawn on a bitmap of its
  // size, within the pixel budget.
  void Assign(TPersistent* source) override;
  // Reads the raster format kbo::RasterFormatOf finds, with that format's
  // reader alone, within the pixel budget (kbo::DecodeRaster); raises
  // EInvalidGraphic for data in no such format or over the budget.
  // Data in the class's own file format is kept and written back unchanged.
  void LoadFromStream(TStream& stream) override;
  // Shows Decoded's pixels (kbo::DecodeRaster, kbo::TakeRaster), sharing
  // them.
  void SetDecoded(std::shared_ptr<const kbo::TDecodedRaster> decoded);
  // The kept bytes, else the pixels encoded in SaveFormat.
  void SaveToStream(TStream& stream) override;
  // A 32-bit length, then the file image; a length past the stream's end
  // raises EInvalidGraphic before anything is allocated. The image written
  // is SourceBytes, in the raster format the pixels were read from (PNG,
  // JPEG, GIF, BMP, or any other the program reads, such as XBM or an icon),
  // while the pixels are unchanged; else the pixels in SaveFormat. Any of
  // those reads back, as do the images older files hold (always a format of
  // the four classes).
  void ReadData(TStream& stream) override;
  void WriteData(TStream& stream) override;
  // The file format of the class (a Qt format name), whose loaded bytes are
  // kept: "BMP" here; and the format it encodes pixels in.
  virtual const char* FileFormat() const { return "BMP"; }
  virtual const char* SaveFormat() const { return FileFormat(); }
  // The file image as loaded, while the pixels have not changed since.
  const QByteArray& KeptBytes() const { return FKeptBytes; }
  // The file image the pixels were decoded from, in whatever raster format,
  // while they have not changed since; empty for pixels made otherwise.
  const QByteArray& SourceBytes() const;

 protected:
  void Changed() override;

 private:
  QImage::Format ImageFormat() const;
  // FImage is about to be replaced or drawn on.
  void Unshare();
  QImage FImage;
  // The decode FImage shows, while it does.
  std::shared_ptr<const kbo::TDecodedRaster> FDecoded;
  // The charge of pixels made at a size, while FImage shows them.
  std::shared_ptr<const kbo::TPixelCharge> FCharge;
  QSize FEmptySize;  // the size while FImage is null
  QByteArray FKeptBytes;
  mutable kbo::Owned<TCanvas> FCanvas;
  TPixelFormat FPixelFormat = pf24bit;
  TColor FTransparentColor = clDefault;
};

// Raster pictures that keep the compressed file they were loaded from, so
// that a picture streams back as it came instead of as a much larger BMP.
// One made in memory writes its own format, and the formats Qt cannot write
// (GIF) write PNG.
class TPortableNetworkGraphic : public TBitmap {
  KBO_CLASS(TPortableNetworkGraphic, TBitmap)
 public:
  using TBitmap::TBitmap;
  const char* FileFormat() const override { return "PNG"; }
};

class TJPEGImage : public TBitmap {
  KBO_CLASS(TJPEGImage, TBitmap)
 public:
  using TBitmap::TBitmap;
  const char* FileFormat() const override { return "JPEG"; }
};

class TGIFImage : public TBitmap {
  KBO_CLASS(TGIFImage, TBitmap)
 public:
  using TBitmap::TBitmap;
  const char* FileFormat() const override { return "GIF"; }
  const char* SaveFormat() const override { return "PNG"; }
};

// Holds one graphic of any class (or none). Its stream form is the binary
// property "Data": the graphic's class name (one length byte and the bytes),
// then the graphic's data.
class TPicture : public TPersistent {
  KBO_CLASS(TPicture, TPersistent)
 public:
  TPicture() = default;
  ~TPicture() override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Takes a copy of Value (nil empties the picture).
  void SetGraphic(TGraphic* value);
  // Takes Value itself and owns it.
  void TakeGraphic(TGraphic* value);
  // The graphic as a bitmap; an empty or other picture becomes an empty bitmap.
  TBitmap* Bitmap();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  bool Empty() const { return !FGraphic || FGraphic->Empty(); }

  // Copies a TPicture or a TGraphic; nil empties the picture.
  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
  // The graphic class is chosen by the data's content: the raster formats
  // by their file signatures (PNG, JPEG, GIF, BMP; the other raster formats
  // become a PNG picture), other graphics by the signatures registered with
  // kbo::RegisterGraphicSignature. Unknown data raises EInvalidGraphic.
  void LoadFromFile(const QString& fileName);
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream);
  // The stream form of the "Data" property.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream);

  std::function<void(TObject*)> OnChange;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  void Changed();
  kbo::Owned<TGraphic> FGraphic;
};

namespace kbo {
// The raster format of a file image by its signature, as Qt names the
// format's reader (PNG, JPEG, GIF, BMP, ICO, TIFF, WEBP, XPM, XBM, PBM,
// PGM, PPM); empty for anything else. Formats whose data can name other
// files (SVG) are none of them: picture data never opens a file.
QByteArray RasterFormatOf(const QByteArray& bytes);
// Whether a file suffix (as Qt's image readers list them, "jpg", "svg" ...)
// names one of those raster formats: a picture file dialog offers no other.
bool IsRasterFileSuffix(const QByteArray& suffix);
// Streams that start with Signature hold a graphic of class Info (the
// vector picture registers its own).
void RegisterGraphicSignature(const QByteArray& signature, const ClassInfo& info);
void UnRegisterGraphicSignature(const QByteArray& signature);
// Registers the canvas tools and the picture classes by name; called by
// InitPlatform.
void InitCanvas();
void DoneCanvas();
}  // namespace kbo
