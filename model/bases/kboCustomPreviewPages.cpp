#include "model/bases/kboCustomPreviewPages.h"

#include "model/bases/kboCustomPreview.h"
#include "platform/kernel/kboClassBuilder.h"

TkboPreviewPagesClass kboPreviewPagesClass = nullptr;

KBO_CLASS_INFO(TkboCustomOutline, c) {}
KBO_CLASS_INFO(TkboCustomPreviewPages, c) {}

TkboCustomEngine* TkboCustomOutline::GetEngine() const { return FPreviewPages->Engine(); }

TkboCustomPreviewPages::TkboCustomPreviewPages(TkboReport* report, TkboOutlineClass outlineClass)
    : FReport(report), FOutline(outlineClass(this)) {}

TkboCustomPreviewPages::~TkboCustomPreviewPages() { TkboCustomPreview::ForgetPreviewPages(this); }
