/*
 * Keeps an unparented memo as the carrier of formatting: TakeFrom copies a text's look into it and
 * ApplyTo copies it out to another. Both go through Copy and differ only in direction. ResetSample
 * drops what was taken and starts again from the defaults.
 */
#include "designer/format/kboSampleFormat.h"

#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboFont.h"

TSampleFormat::TSampleFormat(std::optional<TkboSampleDefaults> defaults) : FDefaults(defaults) {
  ResetSample();
}

TSampleFormat::~TSampleFormat() = default;

void TSampleFormat::ResetSample() {
  // A pointer got earlier from Sample() no longer refers to the current sample after this.
  FSample = kbo::MakeOwned<TkboMemoView>(nullptr);
  if (!FDefaults) return;
  if (FDefaults->DefaultFont) FSample->SetFont(FDefaults->DefaultFont);
  FSample->SetRTLReading(FDefaults->RTLLanguage);
  FSample->SetParentFont(FDefaults->MemoParentFont);
}

void TSampleFormat::ApplyTo(TkboCustomMemoView* memo) const {
  Copy(FSample.get(), memo, !kbo::As<TkboDMPMemoView>(memo));
}

void TSampleFormat::TakeFrom(TkboCustomMemoView* memo) {
  Copy(memo, FSample.get(), !kbo::As<TkboDMPMemoView>(memo));
}

void TSampleFormat::Copy(TkboCustomMemoView* from, TkboCustomMemoView* to, bool withFont) {
  to->SetFillType(from->GetFillType());
  to->Fill()->Assign(from->Fill());
  if (withFont) to->SetFont(from->Font());
  to->SetFrame(from->Frame());
  to->SetHAlign(from->HAlign());
  to->SetVAlign(from->VAlign());
  to->SetRTLReading(from->RTLReading());
  to->SetParentFont(from->ParentFont());
}
