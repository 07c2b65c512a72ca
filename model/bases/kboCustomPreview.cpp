#include "model/bases/kboCustomPreview.h"

#include <set>
#include <vector>

namespace {

// The controls that exist; the program runs them on one thread.
std::set<TkboCustomPreview*>& LivePreviews() {
  static std::set<TkboCustomPreview*> previews;
  return previews;
}

// A control may free reports and stores while it hears of one that goes.
std::vector<TkboCustomPreview*> Snapshot() {
  const std::set<TkboCustomPreview*>& live = LivePreviews();
  return std::vector<TkboCustomPreview*>(live.begin(), live.end());
}

}  // namespace

TkboCustomPreview::TkboCustomPreview(QWidget* parent) : QWidget(parent) { LivePreviews().insert(this); }

TkboCustomPreview::~TkboCustomPreview() { LivePreviews().erase(this); }

void TkboCustomPreview::ForgetReport(const TkboReport* report) {
  for (TkboCustomPreview* preview : Snapshot()) {
    if (!LivePreviews().contains(preview)) continue;
    if (preview->FReport == report) preview->FReport = nullptr;
    preview->ReportFreed(report);
  }
}

void TkboCustomPreview::ForgetPreviewPages(const TkboCustomPreviewPages* previewPages) {
  for (TkboCustomPreview* preview : Snapshot()) {
    if (!LivePreviews().contains(preview)) continue;
    if (preview->FPreviewPages == previewPages) preview->FPreviewPages = nullptr;
    preview->PreviewPagesFreed(previewPages);
  }
}
