// Clipboard text from any program pasted into the designer: onto a report
// page, a dialog page or a dot-matrix page, whose objects are then copied
// and pasted again. Whatever the text, the paste ends cleanly, without an
// exception, and leaves the page, the designer's objects and the selection
// in agreement.
#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "designer/clipboard/kboClipboard.h"
#include "fuzz/kboFuzz.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboPixelBudget.h"
#include "platform/kernel/kboStringList.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

namespace {

// The report's budget of decoded pixels here: a 1000 x 250 picture.
constexpr int64_t kFuzzPixels = 250'000;

// A designer without a window: the page and the selection are all a paste
// needs.
class TFuzzDesigner : public TkboCustomDesigner {
 public:
  using TkboCustomDesigner::TkboCustomDesigner;
  TStrings* GetCode() override { return &FCode; }
  QString InsertExpression(const QString& expr) override { return expr; }
  void Lock() override {}
  void ReloadPages(int) override {}
  void ReloadReport() override {}
  void UpdateDataTree() override {}
  void UpdatePage() override {}
  void UpdateInspector() override {}
  void DisableInspectorUpdate() override {}
  void EnableInspectorUpdate() override {}

 private:
  TStringList FCode;
};

// Named as a designer names it, so that a text can name it too.
TkboPage* MakePage(TkboReport* report, int kind) {
  TkboPage* page = nullptr;
  switch (kind) {
    case 1:
      page = kbo::Create<TkboDialogPage>(report);
      break;
    case 2:
      page = kbo::Create<TkboDMPPage>(report);
      break;
    default:
      page = kbo::Create<TkboReportPage>(report);
      break;
  }
  page->SetName(QStringLiteral("Page1"));
  return page;
}

// The page holds exactly the designer's objects (the page starts empty and
// only pastes fill it), each under its parent and with a name, no pasted
// subreport embeds a page, and the selection is the page or pasted objects
// on it. The paste's notes read in every unit.
bool Consistent(TFuzzDesigner& designer, const TkboClipboard& clipboard) {
  TkboPage* page = designer.Page();
  const QList<TkboComponent*> all = page->AllObjects();
  const QSet<TkboComponent*> listed(designer.Objects().cbegin(), designer.Objects().cend());
  if (QSet<TkboComponent*>(all.cbegin(), all.cend()) != listed) return false;
  if (std::any_of(all.cbegin(), all.cend(), [](TkboComponent* c) { return c->Name().isEmpty(); }))
    return false;
  if (page->SubReport() || std::any_of(all.cbegin(), all.cend(), [](TkboComponent* c) {
        const auto* subreport = kbo::As<TkboSubreport>(c);
        return subreport && subreport->Page();
      }))
    return false;
  for (const TkboDesignerUnits units : {duCM, duInches, duPixels, duChars})
    for (const QString& note : clipboard.PasteNotes(units))
      if (note.isEmpty()) return false;
  const QList<TkboComponent*>& selected = designer.SelectedObjects();
  if (selected == QList<TkboComponent*>{page}) return true;
  return !selected.isEmpty() && std::all_of(selected.cbegin(), selected.cend(), [&](TkboComponent* c) {
    return c->Parent() == page && listed.contains(c);
  });
}

}  // namespace

KBO_FUZZ_TARGET(designer_clipboard, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  const int kind = input.Int(0, 2);
  const bool previewMode = input.Byte() & 1;
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  // Pasted pictures count with the report's pictures. A small budget takes
  // the paths of a refusal as the full one does, but an input that spends all
  // of it decodes a thousandth as much, so the target keeps its speed.
  report->PixelAccount()->SetLimit(kFuzzPixels);
  TFuzzDesigner designer(nullptr, report.get(), previewMode);
  designer.SetPage(MakePage(report.get(), kind));
  TkboMemoryClipboardText text;
  TkboClipboard clipboard(&designer, &text);
  text.SetText(TkboClipboard::Marker() + QStringLiteral("\n\r") + input.RestText());
  clipboard.Paste();
  if (!Consistent(designer, clipboard)) std::abort();
  designer.SelectedObjects() = designer.Page()->Objects();
  clipboard.Copy();
  clipboard.Paste();
  if (!Consistent(designer, clipboard)) std::abort();
  return 0;
}
