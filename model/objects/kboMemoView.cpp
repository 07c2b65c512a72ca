/*
 * Registers the memos' properties, stores their text, formats and highlights, applies styles and
 * builds the difference text of a printed memo. The first format and highlight come into being
 * when their getters are called, so the collection counts decide how they are saved: collections
 * of two or more items go out as nested items or stream properties of their own. The memo text has
 * its own attribute, handled beside the base class's attributes. For a memo printed in parts,
 * InitPart starts the sequence and each Diff call passes the paragraph state on to the next part.
 */
#include "model/objects/kboMemoView.h"

#include "model/kernel/kboCollectionStreams.h"
#include "model/kernel/kboDiffText.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/kernel/kboClassBuilder.h"

// Declared here, published by the two memos; the base publishes only what
// every memo shows.
KBO_CLASS_INFO(TkboCustomMemoView, c) {
  using M = TkboCustomMemoView;
  c.decl("AutoWidth", &M::AutoWidth, &M::SetAutoWidth).def(false);
  c.decl("AllowExpressions", &M::AllowExpressions, &M::SetAllowExpressions).def(true);
  c.decl("AllowHTMLTags", &M::AllowHTMLTags, &M::SetAllowHTMLTags).def(false);
  c.decl("CharSpacing", &M::CharSpacing, &M::SetCharSpacing).stored(&M::IsCharSpacingStored);
  c.decl("Clipped", &M::Clipped, &M::SetClipped).def(true);
  // The getter adds a format to an empty collection, so even reading this property can change the
  // count.
  c.decl("DisplayFormat", &M::GetDisplayFormat, &M::SetDisplayFormat).stored(&M::IsDisplayFormatStored);
  c.decl("ExpressionDelimiters", &M::ExpressionDelimiters, &M::SetExpressionDelimiters)
      .stored(&M::IsExpressionDelimitersStored)
      .nodefault();
  c.decl("FlowTo", &M::FlowTo, &M::SetFlowTo);
  c.decl("GapX", &M::GapX, &M::SetGapX).stored(&M::IsGapXStored);
  c.decl("GapY", &M::GapY, &M::SetGapY).stored(&M::IsGapYStored);
  c.decl("HAlign", &M::HAlign, &M::SetHAlign).def(haLeft);
  c.decl("HideZeros", &M::HideZeros, &M::SetHideZeros).def(false);
  c.decl("Highlight", &M::GetHighlight, &M::SetHighlight).stored(&M::IsHighlightStored);
  c.decl("LineSpacing", &M::LineSpacing, &M::SetLineSpacing).stored(&M::IsLineSpacingStored);
  c.decl("Memo", &M::Memo, &M::SetMemo);
  c.decl("ParagraphGap", &M::ParagraphGap, &M::SetParagraphGap).stored(&M::IsParagraphGapStored);
  c.decl("Rotation", &M::Rotation, &M::SetRotation).def(0);
  c.decl("RTLReading", &M::RTLReading, &M::SetRTLReading).def(false);
  c.decl("Style", &M::Style, &M::SetStyle);
  c.decl("SuppressRepeated", &M::SuppressRepeated, &M::SetSuppressRepeated).def(false);
  c.decl("Underlines", &M::Underlines, &M::SetUnderlines).def(false);
  c.decl("UseDefaultCharset", &M::UseDefaultCharset, &M::SetUseDefaultCharset).def(false);
  c.decl("VAlign", &M::VAlign, &M::SetVAlign).def(vaTop);
  c.decl("WordBreak", &M::WordBreak, &M::SetWordBreak).def(false);
  c.decl("WordWrap", &M::WordWrap, &M::SetWordWrap).def(true);
  c.decl("Wysiwyg", &M::Wysiwyg, &M::SetWysiwyg).def(true);
  c.decl("FirstParaBreak", &M::FirstParaBreak, &M::SetFirstParaBreak).def(false);
  c.decl("LastParaBreak", &M::LastParaBreak, &M::SetLastParaBreak).def(false);
  // The paragraph flags come back from difference texts of every memo.
  for (const char* name : {"Cursor", "TagStr", "URL", "FirstParaBreak", "LastParaBreak"}) c.publish(name);
}

KBO_CLASS_INFO(TkboMemoView, c) {
  // These names refer to properties declared by the base classes; a newly declared memo property
  // stays unpublished until it is listed here, and in the list below if system memos are to show
  // it.
  for (const char* name : {"AutoWidth",     "AllowExpressions",
                           "AllowHTMLTags", "BrushStyle",
                           "CharSpacing",   "Clipped",
                           "Color",         "DataField",
                           "DataSet",       "DataSetName",
                           "DisplayFormat", "ExpressionDelimiters",
                           "FlowTo",        "Font",
                           "Frame",         "FillType",
                           "Fill",          "GapX",
                           "GapY",          "HAlign",
                           "HideZeros",     "Highlight",
                           "LineSpacing",   "Memo",
                           "ParagraphGap",  "ParentFont",
                           "Rotation",      "RTLReading",
                           "Style",         "SuppressRepeated",
                           "Underlines",    "UseDefaultCharset",
                           "WordBreak",     "WordWrap",
                           "Wysiwyg",       "VAlign"})
    c.publish(name);
}

KBO_CLASS_INFO(TkboSysMemoView, c) {
  // A shorter choice than the memo's: AllowExpressions, DataField, ExpressionDelimiters and
  // FlowTo, for example, are left out. The inherited accessors still work in code.
  for (const char* name :
       {"AutoWidth",        "CharSpacing", "Color",      "DisplayFormat", "Font",       "Frame",
        "FillType",         "Fill",        "GapX",       "GapY",          "HAlign",     "HideZeros",
        "Highlight",        "Memo",        "ParentFont", "Rotation",      "RTLReading", "Style",
        "SuppressRepeated", "VAlign",      "WordWrap"})
    c.publish(name);
}

bool TkboCustomMemoView::ReadAttribute(const QString& name, const QByteArray& value) {
  // WriteAttributes writes the text as "Text" and Diff writes it as "u"; these and "x" all lead to
  // the memo lines. The match is case-sensitive, and any other name goes to the base class.
  if (name != QLatin1String("u") && name != QLatin1String("x") && name != QLatin1String("Text"))
    return TkboView::ReadAttribute(name, value);
  TkboXMLSerializer::ListTextFromXML(*FMemo, value);
  return true;
}

void TkboCustomMemoView::WriteAttributes(QByteArray& out, const QByteArray& prefix, TkboComponent* ancestor) {
  TkboView::WriteAttributes(out, prefix, ancestor);
  auto* ancMemo = kbo::As<TkboCustomMemoView>(ancestor);
  // The text is left out only when the ancestor is a memo with the same text. An empty text that
  // replaces an inherited one must still be written, or the ancestor's text would come back on
  // loading.
  if (ancMemo && ancMemo->FMemo->Text() == FMemo->Text()) return;
  TkboXMLSerializer::AppendAttr(out, prefix, QStringLiteral("Text"),
                                TkboXMLSerializer::ListTextToXML(*FMemo));
}

TkboCustomMemoView::TkboCustomMemoView(TComponent* owner) : TkboStretcheable(owner) {
  SetComponentStyle((ComponentStyle() - TkboComponentStyle{csDefaultDiff}) +
                    TkboComponentStyle{csHandlesNestedProperties});
  SetParentFont(true);
}

TkboCustomMemoView::~TkboCustomMemoView() = default;

QString TkboMemoView::GetDescription() const { return kboResources().Get(QStringLiteral("obText")); }

QString TkboSysMemoView::GetDescription() const { return kboResources().Get(QStringLiteral("obSysText")); }

void TkboCustomMemoView::SetMemo(TWideStrings* value) {
  // The memo keeps its own list and copies the lines into it; null leaves the text as it is.
  if (value) FMemo->Assign(value);
}

void TkboCustomMemoView::SetStyle(const QString& value) {
  // The name is kept even when there is no report to look it up in, or no style for it; the memo's
  // look then stays unchanged. Clearing the name does not undo a style already applied.
  FStyle = value;
  // No name, no style: an unnamed item of the styles is not applied.
  if (TkboReport* report = Report(); report && !value.isEmpty()) ApplyStyle(report->Styles()->Find(value));
}

void TkboCustomMemoView::ApplyStyle(TkboStyleItem* style) {
  if (!style) return;
  // Parts the style does not apply keep their present look, so a font set by one style survives a
  // change to another that applies only the fill.
  if (style->ApplyFont) SetFont(style->Font());
  if (style->ApplyFill) SetFill(style->Fill());
  if (style->ApplyFrame) SetFrame(style->Frame());
}

void TkboCustomMemoView::SetFlowTo(TkboCustomMemoView* value) { SetReference(FFlowTo, value); }

void TkboCustomMemoView::Notification(TComponent* component, TOperation operation) {
  TkboStretcheable::Notification(component, operation);
  // FFlowTo points to a memo that can be removed before this one; without this reset it would be
  // left pointing at a deleted object.
  if (operation == opRemove && component == FFlowTo) FFlowTo = nullptr;
}

// Changes the collection although it is const: an empty one gets its first format here. The result
// is therefore there to use at once, and callers that must not alter the memo check
// FFormats->Count() first.
TkboFormat* TkboCustomMemoView::GetDisplayFormat() const {
  if (FFormats->Count() == 0) FFormats->Add();
  return FFormats->Items(0);
}

void TkboCustomMemoView::SetDisplayFormat(TkboFormat* value) {
  // Only the first format is overwritten; further ones in the collection stay.
  if (value) GetDisplayFormat()->Assign(value);
}

// Works as GetDisplayFormat does, adding the first highlight on demand.
TkboHighlight* TkboCustomMemoView::GetHighlight() const {
  if (FHighlights->Count() == 0) FHighlights->Add();
  return FHighlights->Items(0);
}

void TkboCustomMemoView::SetHighlight(TkboHighlight* value) {
  if (value) GetHighlight()->Assign(value);
}

bool TkboCustomMemoView::IsHighlightStored() const {
  // A highlight that exists only because the getter was called has an empty condition and is not
  // saved; one of blanks alone counts as empty too. Two or more are saved by WriteNestedItems or
  // DefineProperties instead.
  return FHighlights->Count() == 1 && !FHighlights->Items(0)->Condition().trimmed().isEmpty();
}

// Takes the whole text as the current part and clears both paragraph flags, so that nothing left
// from an earlier print shows up in the first difference text.
void TkboCustomMemoView::InitPart() {
  SetPartText(GetText());
  FFirstParaBreak = false;
  FLastParaBreak = false;
}

// ---------------------------------------------------------------------------
// Difference text

namespace {

// The lines joined by line feeds, none after the last; most memos of a
// prepared page hold one line, which is taken as it stands.
QString JoinedLines(const TWideStrings& lines) {
  return lines.Count() == 1 ? lines.Get(0) : lines.ToQStringList().join(u'\n');
}

}  // namespace

// Call it once for each printed part, as it changes the paragraph flags. If part one cuts a
// paragraph, it is written with LastParaBreak; the flag then moves to FFirstParaBreak, so part two
// is written with FirstParaBreak. A repeated call for the same part could therefore give another
// text.
QByteArray TkboCustomMemoView::Diff(TkboComponent* reference) {
  // Against anything but a memo every entry is written.
  auto* ref = kbo::As<TkboCustomMemoView>(reference);
  kbo::TkboDiffText diff(*this, ref);
  diff.Add({"AutoWidth", "CharSpacing", "GapX", "GapY", "HAlign", "LineSpacing", "UseDefaultCharset"});
  // The text is added whether or not the reference has the same, unlike the entries around it,
  // which are compared.
  diff.AppendEntry("u", kboStrToXML(JoinedLines(*FMemo).toUtf8()));
  diff.Add({"ParagraphGap", "Rotation", "RTLReading", "Underlines", "VAlign", "WordWrap"});
  // Only a single format is written here; an empty collection or one of several formats adds no
  // DisplayFormat entries.
  if (FFormats->Count() == 1) {
    // The reference's collection is looked at, never its reader, which would
    // add an item to it.
    const TkboFormat defaults;
    // A reference memo with no format yet counts as having the default one, which is what its
    // getter would have created.
    const TkboFormat* theirs = ref && ref->FFormats->Count() > 0 ? ref->FFormats->Items(0) : &defaults;
    // Without a reference memo null is passed on instead of the defaults, so that the format's
    // entries are all written, like the memo's own.
    kbo::TkboDiffText format(*FFormats->Items(0), ref ? theirs : nullptr, "DisplayFormat");
    format.Add({"Kind", "DecimalSeparator", "ThousandSeparator", "FormatStr"});
    diff.Append(format.Text());
  }
  if (FFirstParaBreak) diff.AppendEntry("FirstParaBreak", "1");
  if (FLastParaBreak) diff.AppendEntry("LastParaBreak", "1");
  // The next part of a split memo continues the paragraph this one cut.
  FFirstParaBreak = FLastParaBreak;
  FLastParaBreak = false;
  return TkboStretcheable::Diff(reference) + diff.Text();
}

// ---------------------------------------------------------------------------
// Two or more formats or highlights

void TkboCustomMemoView::WriteNestedItems(TkboXMLItem* item) {
  // A single item is not written here, since the DisplayFormat and Highlight properties stand for
  // it; with two or more, the whole collection goes out, the first item included.
  if (FFormats->Count() > 1) kboWriteCollectionXML(FFormats.get(), "Formats", item, this);
  if (FHighlights->Count() > 1) kboWriteCollectionXML(FHighlights.get(), "Highlights", item, this);
}

bool TkboCustomMemoView::ReadNestedItem(TkboXMLItem* item, const TkboXMLSerializer& reading) {
  const QString name = QString::fromUtf8(item->Name());
  TCollection* collection = nullptr;
  if (name.compare(QLatin1String("Formats"), Qt::CaseInsensitive) == 0) collection = FFormats.get();
  if (name.compare(QLatin1String("Highlights"), Qt::CaseInsensitive) == 0) collection = FHighlights.get();
  // False tells the caller that the item is neither of the two collections and has not been read.
  if (!collection) return false;
  kboReadCollectionXML(collection, item, this, nullptr, reading.RefuseUnreadValues);
  return true;
}

void TkboCustomMemoView::DefineProperties(TFiler& filer) {
  TkboStretcheable::DefineProperties(filer);
  auto define = [&](const QString& name, TCollection* collection) {
    // The last argument holds back writing unless there are at least two items, the same limit as
    // in WriteNestedItems. The reader is registered whatever the count, because a memo being
    // loaded starts with empty collections.
    filer.DefineProperty(
        name, [this, collection](TReader& r) { kboReadCollectionStream(collection, r, this); },
        [this, collection](TWriter& w) { kboWriteCollectionStream(collection, w, this); },
        collection->Count() > 1);
  };
  define(QStringLiteral("Formats"), FFormats.get());
  define(QStringLiteral("Highlights"), FHighlights.get());
}
