// Unit kboBarcodePDF417: the PDF417 generator. Every change of the text or
// of a setting re-encodes at once: the text is cut into text, numeric and
// byte segments, compacted into codewords, shaped into rows and columns,
// given its Reed-Solomon codewords and drawn as one image row per code row.
// Failures raise with fixed messages.
#pragma once

#include <QByteArray>
#include <vector>

#include "barcode/twod/kboBarcode2DBase.h"

KBO_ENUM(PDF417ErrorCorrection, AutoCorr, Level0, Level1, Level2, Level3, Level4, Level5, Level6, Level7,
         Level8)
KBO_ENUM(PDF417CompactionMode, AutoCompaction, TextComp, Numeric, Binary)

// The code page that selects UTF-8 bytes; any other encodes ISO 8859-1 where
// the text allows it.
constexpr int kboCodePageUTF8 = 65001;

class TkboBarcodePDF417 : public TkboBarcode2DBase {
  KBO_CLASS(TkboBarcodePDF417, TkboBarcode2DBase)
 public:
  TkboBarcodePDF417();
  // Encodes the default text.
  void AfterConstruction() override;

  void SetText(const QString& value) override;
  // The shared settings, then those of a PDF417 source through the setters;
  // the copy is encoded anew, a failure landing in ErrorText.
  void Assign(TPersistent* source) override;

  // The height-to-width ratio the automatic shape aims at, held within
  // 0.001 .. 1000 when it is set.
  double AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(double value);
  // The requested shape; both must be set for a fixed one.
  int Columns() const { return FColumns; }
  void SetColumns(int value);
  int Rows() const { return FRows; }
  void SetRows(int value);
  PDF417ErrorCorrection ErrorCorrection() const { return FErrorCorrection; }
  void SetErrorCorrection(PDF417ErrorCorrection value);
  int CodePage() const { return FCodePage; }
  void SetCodePage(int value);
  PDF417CompactionMode CompactionMode() const { return FCompactionMode; }
  void SetCompactionMode(PDF417CompactionMode value);

  // The last encoding: data columns, error-correction level and the
  // codewords of the symbol (the length descriptor first, the error
  // correction last).
  int CodeColumns() const { return FCodeColumns; }
  int ErrorLevel() const { return FErrorLevel; }
  const std::vector<int>& Codewords() const { return FCodewords; }

 protected:
  void Encode() override;

 private:
  // Stores a changed setting and re-encodes.
  template <class T>
  void Change(T& field, T value);
  // The bytes of Text for CodePage, with the ECI number that says how to
  // read them (0: plain ASCII, nothing to say).
  QByteArray InputBytes(int& eci) const;
  // The code columns and Rows of the symbol for N data codewords and the
  // level wanted; answers the symbol's total of codewords.
  int Shape(int n, int level, int& rows);
  // One image row for each of the Rows code rows.
  void BuildImage(int rows);

  int FCodeColumns = 0;
  int FRows = 0;
  int FColumns = 0;
  int FErrorLevel = 0;
  std::vector<int> FCodewords;
  PDF417ErrorCorrection FErrorCorrection = AutoCorr;
  PDF417CompactionMode FCompactionMode = AutoCompaction;
  double FAspectRatio = 0.5;
  int FCodePage = 437;
};

namespace kbo::pdf417 {

// One stretch of the input: 'T' text, 'N' numeric or 'B' byte compaction
// over bytes Start .. End - 1.
struct Segment {
  char Kind;
  int Start;
  int End;
  int Length() const { return End - Start; }
};
using TSegmentList = std::vector<Segment>;

// The segments of Bytes for the compaction mode.
TSegmentList Segments(const QByteArray& bytes, PDF417CompactionMode mode);
// Appends the codewords of the segments (with their latches) to Codewords,
// which holds the length descriptor's place and any ECI already; raises "The
// text is too big." past the symbol's capacity.
void Compact(const QByteArray& bytes, const TSegmentList& segments, std::vector<int>& codewords);

// The 17-module pattern of a codeword in cluster 0, 1 or 2 (the standard's
// clusters 0, 3 and 6), the first module in bit 16.
int CodewordPattern(int cluster, int codeword);
// The Count error-correction codewords of Data (a power of two, 2 .. 512).
std::vector<int> ErrorCorrection(const std::vector<int>& data, int count);

}  // namespace kbo::pdf417
