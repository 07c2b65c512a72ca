/*
 * Holds pictures and moves them between pixels, files and report data. A TPicture owns one
 * TGraphic, whose class comes from the data's leading bytes or from a stored class name, and
 * passes that graphic's changes on to its own OnChange. TBitmap keeps its pixels in FImage and,
 * beside them, the file data they came from, so that an unchanged picture is written back without
 * encoding; code that alters the pixels drops that data. InitCanvas registers the classes that
 * reading by name depends on, and DoneCanvas removes them in reverse order.
 */
#include "platform/graphics/kboPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/graphics/kboKeyedImages.h"
#include "platform/graphics/kboRasterDecode.h"
#include "platform/graphics/kboUnits.h"
#include "platform/io/kboFiles.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboReflection.h"

// ---------------------------------------------------------------------------
// TGraphic

KBO_CLASS_INFO(TGraphic, c) {}

void TGraphic::SetTransparent(bool value) {
  if (FTransparent == value) return;
  FTransparent = value;
  Changed();
}

void TGraphic::Changed() {
  // Set before the call, so that a handler already finds the graphic modified.
  FModified = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const QString& fileName) {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TGraphic::ReadData(TStream& stream) { LoadFromStream(stream); }
void TGraphic::WriteData(TStream& stream) { SaveToStream(stream); }

TGraphic* TGraphic::Clone() const {
  // Made from the runtime class, so a TJPEGImage is copied as a TJPEGImage. The caller owns the
  // result; if Assign throws, the half-made copy is freed here.
  auto* copy = kbo::As<TGraphic>(ClassType().Create(nullptr));
  if (!copy) throw EInvalidGraphic(QStringLiteral("Cannot copy a %1").arg(ClassName()));
  try {
    copy->Assign(const_cast<TGraphic*>(this));
  } catch (...) {
    TObject::Free(copy);
    throw;
  }
  return copy;
}

// ---------------------------------------------------------------------------
// TBitmap

KBO_CLASS_INFO(TBitmap, c) {}
KBO_CLASS_INFO(TPortableNetworkGraphic, c) {}
KBO_CLASS_INFO(TJPEGImage, c) {}
KBO_CLASS_INFO(TGIFImage, c) {}

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() = default;

QImage::Format TBitmap::ImageFormat() const {
  // Only pf32bit carries alpha; the other pixel formats are held as RGB32.
  return FPixelFormat == pf32bit ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

void TBitmap::Unshare() {
  // SaveToStream writes FKeptBytes and WriteData writes the bytes of FDecoded. If either outlived
  // a change of the pixels, the old picture would be saved.
  FKeptBytes.clear();
  FDecoded.reset();
}

const QByteArray& TBitmap::SourceBytes() const {
  // The static empty array gives the returned reference something to refer to when there is no
  // decoded source.
  static const QByteArray none;
  return FDecoded ? FDecoded->Bytes() : none;
}

TCanvas* TBitmap::Canvas() {
  // Whatever is drawn now is not in the file image; drawing on pixels that
  // other copies show gives this one pixels of its own.
  Unshare();
  if (!FCanvas) {
    FCanvas = kbo::MakeOwned<TCanvas>();
    FCanvas->SetPixelsPerInch(kboScreenPixelsPerInch, kboScreenPixelsPerInch);
    // The canvas is given the address of FImage itself, so code that replaces FImage detaches the
    // canvas first and attaches it again afterwards.
    if (!FImage.isNull()) FCanvas->SetDevice(&FImage);
  }
  return FCanvas.get();
}

const QImage& TBitmap::Image() const {
  // Read the pixels through here rather than from FImage, so that the canvas releases its handle
  // before they are read or shared.
  if (FCanvas) FCanvas->ReleaseHandle();
  return FImage;
}

void TBitmap::SetImage(const QImage& image) {
  if (FCanvas) FCanvas->SetDevice(nullptr);
  Unshare();
  FCharge.reset();
  FEmptySize = QSize();
  FImage = image.isNull()
               ? QImage()
               : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
  if (!FImage.isNull()) {
    FImage.setDotsPerMeterX(kboScreenDotsPerMetre);
    FImage.setDotsPerMeterY(kboScreenDotsPerMetre);
  }
  // Matches the format chosen above, so that ImageFormat agrees with the pixels held. A null image
  // has no alpha channel and gives pf24bit.
  FPixelFormat = image.hasAlphaChannel() ? pf32bit : pf24bit;
  if (FCanvas && !FImage.isNull()) FCanvas->SetDevice(&FImage);
  Changed();
}

void TBitmap::Changed() {
  // Callers whose bytes are still valid, Assign and LoadFromStream, set FKeptBytes again after
  // this call. FDecoded stays, since a change of transparency alone leaves the pixels as they
  // were.
  FKeptBytes.clear();
  TGraphic::Changed();
}

void TBitmap::SetSize(int width, int height) {
  // Negative sides count as zero, and asking for the present size ends without a notice.
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height()) return;
  QImage image;
  std::shared_ptr<const kbo::TPixelCharge> charge;
  if (width > 0 && height > 0) {
    // The charge and the new pixels are obtained before the old state is touched, so a refused
    // charge, which throws, or a failed allocation leaves the bitmap as it was.
    charge = kbo::ChargeMadePixels(width, height);
    image = QImage(width, height, ImageFormat());
    if (image.isNull()) return;  // no memory for the pixels
    image.fill(Qt::white);
    image.setDotsPerMeterX(kboScreenDotsPerMetre);
    image.setDotsPerMeterY(kboScreenDotsPerMetre);
  }
  if (FCanvas) FCanvas->SetDevice(nullptr);
  Unshare();
  if (!image.isNull() && !FImage.isNull()) {
    QPainter p(&image);
    // Source mode copies alpha as it is instead of blending it with the white fill. The old pixels
    // keep the top left corner: going from 10 by 10 to 20 by 5 keeps the upper five rows and
    // leaves white to their right.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, FImage);
  }
  FImage = image;
  FCharge = std::move(charge);
  // With a side of zero there is no image to hold the size, so it is remembered apart: SetSize(0,
  // 20) keeps 0 by 20.
  FEmptySize = image.isNull() ? QSize(width, height) : QSize();
  if (FCanvas && !FImage.isNull()) FCanvas->SetDevice(&FImage);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (FPixelFormat == value) return;
  FPixelFormat = value;
  if (!FImage.isNull()) {
    if (FCanvas) FCanvas->SetDevice(nullptr);
    Unshare();
    // Going to RGB32 loses the alpha for good; setting pf32bit again does not bring it back.
    FImage = FImage.convertToFormat(ImageFormat());
    if (FCanvas) FCanvas->SetDevice(&FImage);
  }
  Changed();
}

TColor TBitmap::TransparentColor() const {
  // clDefault stands for no colour chosen; the bottom left pixel then decides, which is (0, 15) in
  // a 16 by 16 image.
  if (FTransparentColor != clDefault) return FTransparentColor;
  const QImage& image = Image();
  if (image.isNull()) return clNone;
  return FromQColor(image.pixelColor(0, image.height() - 1));
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
  const QImage& image = Image();
  if (image.isNull()) return;
  if (!Transparent()) return canvas->StretchDrawImage(rect, image);
  // The transparent colour becomes fully transparent, in a copy that every
  // bitmap showing these pixels shares.
  canvas->StretchDrawImage(rect, kbo::ColourKeyed(image, ToQColor(TransparentColor()).rgb()));
}

void TBitmap::Assign(TPersistent* source) {
  if (auto* src = kbo::As<TBitmap>(source)) {
    if (FCanvas) FCanvas->SetDevice(nullptr);
    // The pixels are shared, not copied: QImage gives a side its own when it writes. The decoded
    // source and the charge are shared along with them.
    FImage = src->Image();
    FDecoded = src->FDecoded;
    FCharge = src->FCharge;
    FEmptySize = src->FEmptySize;
    FPixelFormat = src->FPixelFormat;
    FTransparentColor = src->FTransparentColor;
    if (FCanvas && !FImage.isNull()) FCanvas->SetDevice(&FImage);
    TGraphic::SetTransparent(src->Transparent());
    Changed();
    // This comes after Changed, which clears the field. Bytes of another file format are not
    // taken, or SaveToStream would write them as this class's own.
    if (qstrcmp(FileFormat(), src->FileFormat()) == 0) FKeptBytes = src->FKeptBytes;
    return;
  }
  if (auto* pic = kbo::As<TPicture>(source)) {
    if (!pic->Graphic()) return SetSize(0, 0);
    return Assign(pic->Graphic());
  }
  if (auto* graphic = kbo::As<TGraphic>(source)) {
    // Any other graphic is drawn on a white bitmap of the size its data
    // declares; one over the budget is refused and this bitmap kept.
    TBitmap drawn;
    // Set before SetSize, so that the pixels are made in this bitmap's format and FPixelFormat
    // still fits them when they are taken over.
    drawn.FPixelFormat = FPixelFormat;
    drawn.SetSize(graphic->Width(), graphic->Height());
    if (!drawn.FImage.isNull()) graphic->Draw(drawn.Canvas(), TRect(0, 0, drawn.Width(), drawn.Height()));
    if (FCanvas) FCanvas->SetDevice(nullptr);
    Unshare();
    FImage = drawn.Image();
    // The local bitmap goes at the end of this block; holding its charge keeps the pixels counted
    // for as long as they are used here.
    FCharge = drawn.FCharge;
    FEmptySize = drawn.FEmptySize;
    if (FCanvas && !FImage.isNull()) FCanvas->SetDevice(&FImage);
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TBitmap::LoadFromStream(TStream& stream) {
  const QByteArray bytes = stream.ReadAll();
  if (bytes.isEmpty()) return SetImage(QImage());
  // Decoding comes before any field changes, so if it throws, the bitmap keeps its old picture.
  SetDecoded(kbo::DecodeRaster(bytes));
  // The data's own signature decides. Bytes of another format are not kept, so SaveToStream
  // encodes the pixels in the class's format, while WriteData can still write the source bytes
  // through FDecoded.
  if (kbo::RasterFormatOf(bytes) == FileFormat()) FKeptBytes = bytes;
}

void TBitmap::SetDecoded(std::shared_ptr<const kbo::TDecodedRaster> decoded) {
  if (FCanvas) FCanvas->SetDevice(nullptr);
  FEmptySize = QSize();
  FImage = decoded->Image();
  FCharge.reset();
  FPixelFormat = FImage.hasAlphaChannel() ? pf32bit : pf24bit;
  if (FCanvas) FCanvas->SetDevice(&FImage);
  Changed();
  FDecoded = std::move(decoded);
}

void TBitmap::SaveToStream(TStream& stream) {
  if (!FKeptBytes.isEmpty()) return stream.WriteBuffer(FKeptBytes);
  const QImage& image = Image();
  // An empty bitmap writes nothing, which LoadFromStream reads back as an empty bitmap.
  if (image.isNull()) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, SaveFormat());
  stream.WriteBuffer(bytes);
}

void TBitmap::ReadData(TStream& stream) {
  int32_t size = 0;
  stream.ReadBuffer(&size, 4);
  // Checked before memory is taken for the data: with 10 bytes left in the stream, a length of 11
  // is refused, and so is a negative one.
  if (size < 0 || size > stream.Size() - stream.Position())
    throw EInvalidGraphic(QStringLiteral("The picture's length %1 runs past its data").arg(size));
  QByteArray bytes(size, Qt::Uninitialized);
  if (size > 0) stream.ReadBuffer(bytes.data(), size);
  // LoadFromStream reads its stream to the end, so it gets one that holds only this picture; on
  // the outer stream it would swallow whatever follows.
  TMemoryStream data(bytes);
  LoadFromStream(data);
}

void TBitmap::WriteData(TStream& stream) {
  // Unchanged pixels are written as the file image they were read from,
  // whatever its format: encoding them again costs far more than reading
  // them did, and the picture reads back by its signature.
  QByteArray bytes = SourceBytes();
  // No source bytes means the pixels were made or altered here and need encoding. An empty bitmap
  // ends up as a length of 0, which ReadData accepts.
  if (bytes.isEmpty()) {
    TMemoryStream data;
    SaveToStream(data);
    bytes = data.Data();
  }
  const int32_t size = int32_t(bytes.size());
  stream.WriteBuffer(&size, 4);
  stream.WriteBuffer(bytes);
}

// ---------------------------------------------------------------------------
// TPicture

namespace {

// The class whose own file format Format is; null for formats kept as PNG.
const kbo::ClassInfo* RasterClassOf(const QByteArray& format) {
  if (format == "PNG") return &TPortableNetworkGraphic::StaticClassInfo();
  if (format == "JPEG") return &TJPEGImage::StaticClassInfo();
  if (format == "GIF") return &TGIFImage::StaticClassInfo();
  if (format == "BMP") return &TBitmap::StaticClassInfo();
  return nullptr;
}

bool IsRasterClass(const kbo::ClassInfo& info) {
  // Compares class identity, not ancestry, so a class derived from one of these four is not
  // counted and keeps its own class in ReadData.
  for (const char* format : {"PNG", "JPEG", "GIF", "BMP"})
    if (RasterClassOf(format) == &info) return true;
  return false;
}

}  // namespace

KBO_CLASS_INFO(TPicture, c) {}

TPicture::~TPicture() = default;

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::TakeGraphic(TGraphic* value) {
  // Takes ownership of value. Without this test, passing the graphic already held would free it in
  // the first reset and keep a dangling pointer in the second.
  if (value == FGraphic.get()) return;
  FGraphic.reset();
  FGraphic.reset(value);
  if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

// The caller keeps value, since a clone is stored. The clone is made first, so a failure there
// leaves the old graphic in place.
void TPicture::SetGraphic(TGraphic* value) { TakeGraphic(value ? value->Clone() : nullptr); }

TBitmap* TPicture::Bitmap() {
  if (auto* bitmap = kbo::As<TBitmap>(FGraphic.get())) return bitmap;
  // A graphic that is not a TBitmap is replaced with an empty bitmap, not converted to one.
  TakeGraphic(new TBitmap);
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::Assign(TPersistent* source) {
  if (!source) return TakeGraphic(nullptr);
  if (auto* pic = kbo::As<TPicture>(source)) return SetGraphic(pic->Graphic());
  if (auto* graphic = kbo::As<TGraphic>(source)) return SetGraphic(graphic);
  TPersistent::Assign(source);
}

void TPicture::AssignTo(TPersistent* dest) {
  if (auto* graphic = kbo::As<TGraphic>(dest)) {
    if (FGraphic) return graphic->Assign(FGraphic.get());
  }
  TPersistent::AssignTo(dest);
}

void TPicture::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      QStringLiteral("Data"), [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
      FGraphic != nullptr);
}

void TPicture::ReadData(TStream& stream) {
  // The data opens with the class name behind one byte of length: 7 and then "TBitmap". The
  // graphic's own data follows.
  uint8_t length = 0;
  stream.ReadBuffer(&length, 1);
  QByteArray name(length, Qt::Uninitialized);
  if (length) stream.ReadBuffer(name.data(), length);
  // The class is checked before anything of it is made: a file may name
  // any registered class.
  const kbo::ClassInfo* info = &kbo::FindClass(QString::fromUtf8(name));
  if (!info->InheritsFrom(TGraphic::StaticClassInfo()) || info->IsAbstract())
    throw EInvalidGraphic(QStringLiteral("%1 is not a graphic class").arg(QString::fromUtf8(name)));
  // A raster picture of the platform's classes takes the class of the
  // format its data is in, so that it writes back as it came rather than
  // encoded anew.
  if (IsRasterClass(*info)) {
    const int64_t start = stream.Position();
    // Four bytes for the length that TBitmap::WriteData puts first, then 16 of the file image; the
    // furthest signature test, WEBP's, ends at its byte 12. The position is restored because the
    // graphic reads the length itself.
    QByteArray head(4 + 16, Qt::Uninitialized);
    head.resize(qsizetype(stream.Read(head.data(), head.size())));
    stream.SetPosition(start);
    // JPEG data stored under "TBitmap" becomes a TJPEGImage. A format without a class here, such
    // as TIFF, gives null and the named class stays.
    if (const kbo::ClassInfo* own = RasterClassOf(kbo::RasterFormatOf(head.mid(4)))) info = own;
  }
  auto* graphic = kbo::As<TGraphic>(info->Create(nullptr));
  if (!graphic) throw EInvalidGraphic(QStringLiteral("Cannot create a %1").arg(QString::fromUtf8(name)));
  try {
    graphic->ReadData(stream);
  } catch (...) {
    TObject::Free(graphic);
    throw;
  }
  // Reached only after a complete read, so a failure above leaves the previous graphic in place.
  TakeGraphic(graphic);
}

void TPicture::WriteData(TStream& stream) {
  if (!FGraphic) return;
  // Cut to 255 bytes because the length has to fit in one byte.
  const QByteArray name = FGraphic->ClassName().toUtf8().left(255);
  const uint8_t length = uint8_t(name.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(name);
  FGraphic->WriteData(stream);
}

void TPicture::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

namespace {

struct GraphicSignature {
  QByteArray Signature;
  const kbo::ClassInfo* Info;
};

std::vector<GraphicSignature>& GraphicSignatures() {
  // Made on the first call, so a signature registered during static start-up finds the list ready.
  static std::vector<GraphicSignature> list;
  return list;
}

// The graphic class for data that starts with Head.
const kbo::ClassInfo& GraphicClassOf(const QByteArray& head) {
  // JPEG, GIF and BMP are settled before the registered signatures. PNG data goes on to them, so a
  // class registered for a signature that PNG data starts with can claim it.
  const QByteArray format = kbo::RasterFormatOf(head);
  if (format != "PNG")
    if (const kbo::ClassInfo* info = RasterClassOf(format)) return *info;
  for (const GraphicSignature& s : GraphicSignatures())
    if (head.startsWith(s.Signature)) return *s.Info;
  // PNG, and any other raster format is kept as PNG; data in none is
  // refused when the picture reads it.
  return TPortableNetworkGraphic::StaticClassInfo();
}

}  // namespace

void TPicture::LoadFromStream(TStream& stream) {
  const int64_t start = stream.Position();
  // Only this much is looked at, so a registered signature longer than 64 bytes cannot match. The
  // position goes back so that the graphic reads from its first byte.
  QByteArray head(64, Qt::Uninitialized);
  head.resize(qsizetype(stream.Read(head.data(), head.size())));
  stream.SetPosition(start);
  const kbo::ClassInfo& info = GraphicClassOf(head);
  auto* graphic = kbo::As<TGraphic>(info.Create(nullptr));
  if (!graphic) throw EInvalidGraphic(QStringLiteral("%1 is not a graphic class").arg(info.Name()));
  try {
    graphic->LoadFromStream(stream);
    // A bitmap class loads a stream of no bytes as an empty bitmap without complaint, so emptiness
    // is refused here.
    if (graphic->Empty()) throw EInvalidGraphic(QStringLiteral("The picture is empty"));
  } catch (...) {
    TObject::Free(graphic);
    throw;
  }
  TakeGraphic(graphic);
}

void TPicture::SaveToStream(TStream& stream) {
  if (FGraphic) FGraphic->SaveToStream(stream);
}

// ---------------------------------------------------------------------------
// Start-up

namespace kbo {

QByteArray RasterFormatOf(const QByteArray& bytes) {
  const auto at = [&bytes](qsizetype offset, QByteArrayView head) {
    // The size is tested first because sliced requires an offset within the data; startsWith copes
    // with a remainder shorter than the signature.
    return bytes.size() >= offset && QByteArrayView(bytes).sliced(offset).startsWith(head);
  };
  if (at(0, "\x89PNG\r\n\x1A\n")) return "PNG";
  if (at(0, "\xFF\xD8\xFF")) return "JPEG";
  if (at(0, "GIF87a") || at(0, "GIF89a")) return "GIF";
  // Signatures alone are compared, so text that starts with "BM" is named BMP as well; decoding
  // has to find out the rest.
  if (at(0, "BM")) return "BMP";
  // The length is given because a view made from a plain literal would end at its first zero byte.
  if (at(0, QByteArrayView("\0\0\1\0", 4))) return "ICO";
  if (at(0, QByteArrayView("II*\0", 4)) || at(0, QByteArrayView("MM\0*", 4))) return "TIFF";
  if (at(0, "RIFF") && at(8, "WEBP")) return "WEBP";
  if (at(0, "/* XPM */")) return "XPM";
  if (at(0, "#define ")) return "XBM";
  // The portable bitmaps: P1 to P6 and a blank.
  if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
      QByteArray(" \t\r\n").contains(bytes[2])) {
    static const char* const kinds[] = {"PBM", "PGM", "PPM"};
    // The digits repeat after three: P2 and P5 both give index 1, PGM, as (5 - 1) % 3 = 1.
    return kinds[(bytes[1] - '1') % 3];
  }
  return {};
}

bool IsRasterFileSuffix(const QByteArray& suffix) {
  static const char* const suffixes[] = {"bmp", "gif", "ico", "jpeg", "jpg",  "pbm", "pgm",
                                         "png", "ppm", "tif", "tiff", "webp", "xbm", "xpm"};
  // The suffix is expected without its dot: "JPG" matches and ".jpg" does not.
  const QByteArray lower = suffix.toLower();
  return std::any_of(std::begin(suffixes), std::end(suffixes),
                     [&lower](const char* s) { return lower == s; });
}

void RegisterGraphicSignature(const QByteArray& signature, const ClassInfo& info) {
  if (!info.InheritsFrom(TGraphic::StaticClassInfo()) || info.IsAbstract())
    throw EInvalidGraphic(QStringLiteral("%1 is not a graphic class").arg(info.Name()));
  // Replaces an earlier entry for the same signature. Among signatures that overlap, the one
  // registered first wins, as GraphicClassOf stops at the first match.
  UnRegisterGraphicSignature(signature);
  // The list keeps the address of info, so the entry has to be removed before the class
  // information goes.
  GraphicSignatures().push_back({signature, &info});
}

void UnRegisterGraphicSignature(const QByteArray& signature) {
  std::erase_if(GraphicSignatures(), [&](const GraphicSignature& s) { return s.Signature == signature; });
}

void InitCanvas() {
  // Metric-compatible faces for the names that reports use, in case the
  // font configuration doesn't alias them.
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  // Whatever Qt decodes for the program (the clipboard's images too)
  // allocates no more than a picture may.
  QImageReader::setAllocationLimit(PictureAllocationLimit());
  // TPicture::ReadData finds its class by name, so stored pictures can be read only once these
  // classes are registered.
  RegisterClass(TFont::StaticClassInfo());
  RegisterClass(TPen::StaticClassInfo());
  RegisterClass(TBrush::StaticClassInfo());
  RegisterClass(TBitmap::StaticClassInfo());
  RegisterClass(TPortableNetworkGraphic::StaticClassInfo());
  RegisterClass(TJPEGImage::StaticClassInfo());
  RegisterClass(TGIFImage::StaticClassInfo());
  RegisterClass(TPicture::StaticClassInfo());
}

void DoneCanvas() {
  UnRegisterClass(TPicture::StaticClassInfo());
  UnRegisterClass(TGIFImage::StaticClassInfo());
  UnRegisterClass(TJPEGImage::StaticClassInfo());
  UnRegisterClass(TPortableNetworkGraphic::StaticClassInfo());
  UnRegisterClass(TBitmap::StaticClassInfo());
  UnRegisterClass(TBrush::StaticClassInfo());
  UnRegisterClass(TPen::StaticClassInfo());
  UnRegisterClass(TFont::StaticClassInfo());
}

}  // namespace kbo
