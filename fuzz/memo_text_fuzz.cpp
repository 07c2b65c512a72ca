// Tagged memo text through the layout: wrapped into a box whose size and
// options come from the input, measured, drawn into an image and cut at the
// box's bottom as a memo does at a page end.
#include <QImage>

#include "fuzz/kboFuzz.h"
#include "pages/text/kboDrawText.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboStringList.h"

KBO_FUZZ_TARGET(memo_text, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const uint8_t flags = input.Byte();
  const int width = input.Int(1, 400);
  const int height = input.Int(1, 400);
  const int rotation = (flags & 0x40) ? input.Int(0, 359) : 0;
  const double gap = input.Int(0, 20);
  static const QString faces[] = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")};
  TFont font;
  font.SetName(faces[flags >> 7]);
  font.SetSize(input.Int(1, 40));
  TWideStrings lines;
  lines.SetText(input.RestText());

  TkboDrawText d;
  d.SetFont(font);
  d.SetOptions(flags & 1, true, flags & 2, flags & 4, flags & 8, flags & 16, rotation);
  d.SetGaps(gap, gap / 2, gap / 3);
  const TRect box(0, 0, width, height);
  d.SetDimensions(box, box, 1, 1, 1);
  d.SetText(lines, flags & 32);
  d.SetParaBreaks(flags & 32, flags & 2);
  d.CalcHeight();
  d.UnusedSpace();
  d.GetInBoundsText();

  d.SetText(lines, flags & 32);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  {
    TCanvas canvas(&image);
    d.DrawText(&canvas, TkboHAlign(flags % 4), TkboVAlign(flags / 4 % 3));
  }
  d.SetText(lines, flags & 32);
  d.CalcWidth();
  bool paraBreak = false;
  QString rest;
  d.GetOutBoundsText(paraBreak, rest);
  return 0;
}
