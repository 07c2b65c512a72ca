/*
 * Holds the state that views share: it registers their properties, binds them to a dataset and
 * writes their differences from a reference view. The dataset is kept both as a pointer, which
 * free notifications keep valid, and as a name that outlives it. Frame, fill and hyperlink are
 * owned objects that setters copy into, and the colour, brush style and URL properties are
 * shortcuts into them with no storage of their own.
 */
#include "model/objects/kboView.h"

#include "model/data/kboDataSet.h"
#include "model/kernel/kboDiffText.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"

// The fields that only some views use are declared here and published by
// those views. FillType comes before Fill, so that reading restores the
// fill's class before its values.
KBO_CLASS_INFO(TkboView, c) {
  using V = TkboView;
  c.prop("Align", &V::Align, &V::SetAlign).def(baNone);
  // Not stored, because it is only the vsPrint member of Visibility, which is published below.
  c.prop("Printable", &V::GetPrintable, &V::SetPrintable).stored(false);
  c.prop("ShiftMode", &V::ShiftMode, &V::SetShiftMode).def(smAlways);
  for (const char* name : {"Left", "Top", "Width", "Height", "GroupIndex", "Restrictions", "Visible",
                           "OnAfterData", "OnAfterPrint", "OnBeforePrint"})
    c.publish(name);
  c.prop("OnMouseEnter", &V::OnMouseEnter, &V::OnMouseEnter).type("TkboMouseEnterViewEvent");
  c.prop("OnMouseLeave", &V::OnMouseLeave, &V::OnMouseLeave).type("TkboMouseLeaveViewEvent");
  c.prop("OnMouseDown", &V::OnMouseDown, &V::OnMouseDown).type("TkboMouseEvent");
  c.prop("OnMouseMove", &V::OnMouseMove, &V::OnMouseMove).type("TkboMouseMoveEvent");
  c.prop("OnMouseUp", &V::OnMouseUp, &V::OnMouseUp).type("TkboMouseEvent");
  c.publish("OnPreviewClick");
  c.publish("OnPreviewDblClick");
  c.prop("Hyperlink", &V::Hyperlink, &V::SetHyperlink);
  c.prop("Hint", &V::Hint, &V::SetHint);
  c.prop("ShowHint", &V::ShowHint, &V::SetShowHint).def(false);
  c.prop("Visibility", &V::Visibility, &V::SetVisibility)
      .def(TkboVisibilityTypes{vsPreview, vsExport, vsPrint})
      .type("TkboVisibilityTypes");

  c.decl("Cursor", &V::Cursor, &V::SetCursor).def(crDefault).type("TCursor");
  c.decl("DataField", &V::DataField, &V::SetDataField);
  c.decl("DataSet", &V::DataSet, &V::SetDataSet);
  c.decl("DataSetName", &V::GetDataSetName, &V::SetDataSetName);
  c.decl("Frame", &V::Frame, &V::SetFrame);
  c.decl("FillType", &V::GetFillType, &V::SetFillType).def(ftBrush);
  c.decl("Fill", &V::Fill, &V::SetFill);
  // This and Color are not stored: they read and write the fill, which carries the values itself.
  c.decl("BrushStyle", &V::GetBrushStyle, &V::SetBrushStyle).stored(false);
  c.decl("Color", &V::GetColor, &V::SetColor).stored(false).type("TColor");
  c.decl("TagStr", &V::TagStr, &V::SetTagStr);
  c.decl("URL", &V::GetURL, &V::SetURL).stored(false);
}

TkboView::TkboView(TComponent* owner)
    : TkboReportComponent(owner),
      FFrame(kbo::MakeOwned<TkboFrame>()),
      FFill(kbo::MakeOwned<TkboBrushFill>()),
      FHyperlink(kbo::MakeOwned<TkboHyperlink>()) {
  SetComponentStyle(ComponentStyle() + TkboComponentStyle{csDefaultDiff});
}

TkboView::~TkboView() = default;

void TkboView::SetPrintable(bool value) {
  if (value)
    FVisibility.Include(vsPrint);
  else
    FVisibility.Exclude(vsPrint);
}

// ---------------------------------------------------------------------------
// Dataset binding

void TkboView::BindDataSet(TkboDataSet* value) {
  // Binding the same dataset again must not register a second free notification.
  if (FDataSet == value) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = value;
  if (FDataSet) FDataSet->FreeNotification(this);
}

void TkboView::SetDataSet(TkboDataSet* value) {
  BindDataSet(value);
  // A null dataset clears the name too, unlike the removal of a bound dataset in Notification,
  // which keeps it.
  FDataSetName = value ? value->UserName() : QString();
}

// The live dataset is asked first, so a change of its user name shows here at once.
QString TkboView::GetDataSetName() const { return FDataSet ? FDataSet->UserName() : FDataSetName; }

void TkboView::SetDataSetName(const QString& value) {
  // Stored before the lookup, so that the name is kept even when no dataset is found and the
  // binding ends up null.
  FDataSetName = value;
  BindDataSet(FindDataSet(FDataSet, value));
}

// A stored dataset name alone is not enough: the dataset itself must be bound.
bool TkboView::IsDataField() const { return FDataSet && !FDataField.isEmpty(); }

void TkboView::Notification(TComponent* component, TOperation operation) {
  TkboReportComponent::Notification(component, operation);
  // The dataset is on its way out, so the pointer is just dropped; FDataSetName stays for
  // GetDataSetName to answer.
  if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

// ---------------------------------------------------------------------------
// Frame, fill and hyperlink

void TkboView::SetFrame(TkboFrame* value) {
  // Null is ignored, so the view keeps the frame it owns, and the caller keeps its own object.
  if (value) FFrame->Assign(value);
}

void TkboView::SetHyperlink(TkboHyperlink* value) {
  if (value) FHyperlink->Assign(value);
}

void TkboView::SetFill(TkboCustomFill* value) { kboSetFill(*this, FFill, value); }

// A change of kind replaces the object in FFill, so a pointer taken earlier from Fill() must not
// be used afterwards.
void TkboView::SetFillType(TkboFillType value) { kboSetFillType(*this, FFill, value); }

TBrushStyle TkboView::GetBrushStyle() const {
  auto* brush = kbo::As<TkboBrushFill>(FFill.get());
  return brush ? brush->Style() : bsClear;
}

void TkboView::SetBrushStyle(TBrushStyle value) {
  if (auto* brush = kbo::As<TkboBrushFill>(FFill.get())) brush->SetStyle(value);
}

TColor TkboView::GetColor() const {
  // The kinds are tried in turn: brush, then gradient; any other fill has no single colour to
  // give.
  if (auto* brush = kbo::As<TkboBrushFill>(FFill.get())) return brush->BackColor();
  if (auto* gradient = kbo::As<TkboGradientFill>(FFill.get())) return gradient->GetColor();
  return clNone;
}

void TkboView::SetColor(TColor value) {
  if (auto* brush = kbo::As<TkboBrushFill>(FFill.get())) brush->SetBackColor(value);
}

void TkboView::SetURL(const QString& value) {
  // GetURL answers empty text, so writing back what was read must not wipe the hyperlink. The
  // check also keeps front() below from being called on an empty string.
  if (value.isEmpty()) return;
  const QChar first = value.front();
  if (first == u'@' || first == u'#') {
    FHyperlink->SetKind(first == u'@' ? hkPageNumber : hkAnchor);
    // The marker is cut off: "@5" becomes a page number with the value "5", "#Top" an anchor with
    // the value "Top".
    FHyperlink->SetValue(value.mid(1));
  } else {
    FHyperlink->SetKind(hkURL);
    FHyperlink->SetValue(value);
  }
}

// ---------------------------------------------------------------------------
// Difference text

QByteArray TkboView::Diff(TkboComponent* reference) {
  // Against anything but a view every entry is written.
  auto* ref = kbo::As<TkboView>(reference);
  kbo::TkboDiffText diff(*this, ref);
  diff.Add("Align");
  diff.Append(FFrame->Diff(ref ? ref->Frame() : nullptr));
  // FillType must come before the fill's own entries: setting another kind makes a new fill with
  // defaults, which would lose values set earlier.
  diff.Add({"Cursor", "Visibility", "TagStr", "FillType"});
  diff.Append(FFill->Diff(ref ? ref->Fill() : nullptr, QByteArrayLiteral("Fill")));
  diff.Append(FHyperlink->Diff(ref ? ref->Hyperlink() : nullptr, QByteArrayLiteral("Hyperlink")));
  // The inherited entries go in front of the view's own, and derived views such as the shape
  // append theirs after both.
  return TkboReportComponent::Diff(reference) + diff.Text();
}
