#include "model/bases/kboCustomPreview.h"

#include <set>

namespace {

// The controls that exist; the program runs them on one thread.
std::set<TkboCustomPreview*>& LivePreviews() {
  static std::set<TkboCustomPreview*> previews;
  return previews;
}

}  // namespace

TkboCustomPreview::TkboCustomPreview(QWidget* parent) : QWidget(parent) { LivePreviews().insert(this); }

TkboCustomPreview::~TkboCustomPreview() { LivePreviews().erase(this); }

void TkboCustomPreview::ForgetReport(const TkboReport* report) {
  for (TkboCustomPreview* preview : LivePreviews())
    if (preview->FReport == report) preview->FReport = nullptr;
}

void TkboCustomPreview::ForgetPreviewPages(const TkboCustomPreviewPages* previewPages) {
  for (TkboCustomPreview* preview : LivePreviews())
    if (preview->FPreviewPages == previewPages) preview->FPreviewPages = nullptr;
}
