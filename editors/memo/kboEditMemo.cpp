/*
 * Edits a memo object's text in a modal dialog, with further pages for its formats and highlights.
 * The opener sets the memo, calls FormShow, runs the dialog and calls FormHide, in that order.
 * FormShow loads the controls and remembers the text it showed; FormHide keeps the edited text and
 * passes the dialog's result on to both panels. The opener then writes the text to the memo only
 * after OK and only when the two texts differ.
 */
#include "editors/memo/kboEditMemo.h"

#include <QIcon>

#include "designer/dialogs/kboDialogPlace.h"
#include "editors/format/kboEditFormat.h"
#include "editors/highlight/kboEditHighlight.h"
#include "editors/systext/kboEditSysMemo.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboFieldBinding.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/io/kboIniFile.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr TkboCaption MemoEditorCaptions[] = {
    {"", "3900"}, {"ExprB", "3901", true}, {"AggregateB", "3902", true}, {"WordWrapB", "3904", true},
    {"OkB", "1"}, {"CancelB", "2"},
};

// FormShow reads and FormHide writes word wrap under this section and key; changing either name
// would lose the choice already stored.
const QString Section = QStringLiteral("Form5.TkboMemoEditorForm");
const QString WordWrapKey = QStringLiteral("WordWrap");
// The virtual key code of a letter is its upper-case character, so the A key is 'A', 65.
constexpr int VK_A = 'A';

}  // namespace

TkboMemoEditorForm::TkboMemoEditorForm(TkboCustomDesigner* designer, QWidget* parent)
    : QDialog(parent),
      FDesigner(designer),
      FFormatEditor(new TkboFormatEditorPanel),
      FHighlightEditor(new TkboHighlightEditorPanel(designer)) {
  setupUi(this);
  const struct {
    QWidget* Page;
    const char* Key;
  } pages[] = {{TextTS, "3905"}, {FormatTS, "3906"}, {HighlightTS, "3907"}};
  // The tab is looked up by its page and not by a fixed number, so the pages can change places in
  // the form without getting each other's captions.
  for (const auto& page : pages)
    PageControl1->setTabText(PageControl1->indexOf(page.Page), kboResources().Get(QLatin1String(page.Key)));
  // The panels were made without a parent. Adding them to the page layouts gives them one, and Qt
  // then deletes them with the dialog.
  FormatLayout->addWidget(FFormatEditor);
  HighlightLayout->addWidget(FHighlightEditor);
  kboSetupDialog(*this, MemoEditorCaptions);
  // Placed as it shows: restored here, before the modal run, it would show
  // the dialog before the run makes it modal, and a dialog it opens would
  // find no modal dialog to stand over.
  if (designer && designer->Report()) kboRememberPlace(*this, *designer->Report());
  const struct {
    QToolButton* Button;
    int Image;
  } glyphs[] = {{ExprB, 70}, {AggregateB, 85}, {WordWrapB, 25}};
  for (const auto& glyph : glyphs) kboResources().SetGlyph(glyph.Button, glyph.Image);
  MemoE->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  connect(ExprB, &QToolButton::clicked, this, [this] { ExprBClick(); });
  connect(AggregateB, &QToolButton::clicked, this, [this] { AggregateBClick(); });
  connect(WordWrapB, &QToolButton::clicked, this, [this] { WordWrapBClick(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Plain Enter stays with the text as a line break, so OK is on Ctrl+Enter. Escape is tested
  // before the Ctrl check and therefore cancels with or without a modifier.
  kboPreviewKeys(*MemoE, [this](int virtualKey, Qt::KeyboardModifiers modifiers) {
    if (virtualKey == VK_ESCAPE) {
      done(mrCancel);
      return true;
    }
    if (!(modifiers & Qt::ControlModifier)) return false;
    if (virtualKey == VK_RETURN) {
      done(mrOk);
      return true;
    }
    if (virtualKey != VK_A) return false;
    MemoE->selectAll();
    return true;
  });
}

TkboMemoEditorForm::~TkboMemoEditorForm() = default;

std::span<const TkboCaption> TkboMemoEditorForm::Captions() { return MemoEditorCaptions; }

void TkboMemoEditorForm::FormShow() {
  FFormatEditor->SetMemo(FMemo);
  FFormatEditor->FormShow();
  FHighlightEditor->Load(FMemo);
  if (TkboReport* report = FDesigner ? FDesigner->Report() : nullptr)
    WordWrapB->setChecked(report->GetIniFile()->ReadBool(Section, WordWrapKey, false));
  // setChecked does not emit clicked, so the handler is called here to bring the wrap mode in line
  // with the loaded button state.
  WordWrapBClick();
  ApplyFont();
  // A bound memo prints its field: the page shows what it stands for.
  FShownText = !FMemo ? QString() : FMemo->IsDataField() ? kboBindingText(*FMemo) : FMemo->GetText();
  MemoE->setPlainText(FShownText);
  MemoE->setFocus();
}

void TkboMemoEditorForm::FormHide(int modalResult) {
  // Written whatever the result, so a changed word wrap is kept even when the text is cancelled.
  if (TkboReport* report = FDesigner ? FDesigner->Report() : nullptr)
    report->GetIniFile()->WriteBool(Section, WordWrapKey, WordWrapB->isChecked());
  FText = MemoE->toPlainText();
  FFormatEditor->Apply(modalResult);
  FHighlightEditor->Apply(modalResult);
}

// Uses the memo's own font when the designer asks for it or when there is no designer, otherwise
// the designer's memo font. With neither memo nor designer the control keeps its font.
void TkboMemoEditorForm::ApplyFont() {
  QPalette palette = MemoE->palette();
  if (FMemo && (!FDesigner || FDesigner->UseObjectFont())) {
    MemoE->setFont(FMemo->Font()->ToQFont());
    palette.setColor(QPalette::Text, Qt::black);
  } else if (FDesigner) {
    QFont font(FDesigner->MemoFontName());
    // Qt accepts only point sizes above zero, so a stored size of 0 becomes 1.
    font.setPointSize(std::max(1, FDesigner->MemoFontSize()));
    MemoE->setFont(font);
  }
  MemoE->setPalette(palette);
}

// Inserts at the cursor, in place of a selection if there is one. An empty answer, or no designer
// to ask, leaves the text alone.
void TkboMemoEditorForm::ExprBClick() {
  QString expression = FDesigner ? FDesigner->InsertExpression(QString()) : QString();
  if (expression.isEmpty()) return;
  QString open, close;
  kboSplitDelimiters(FMemo ? FMemo->ExpressionDelimiters() : QStringLiteral("[,]"), open, close);
  // A lone <x> is written plain inside the delimiters.
  if (expression.startsWith(u'<') && expression.endsWith(u'>') && expression.count(u'<') == 1)
    expression = expression.mid(1, expression.size() - 2);
  // With [ and ] as delimiters, <Total> goes in as [Total]. <A> + <B> also starts and ends with
  // angle brackets, but it holds two '<' and stays whole as [<A> + <B>]; cutting its ends would
  // leave A> + <B.
  MemoE->insertPlainText(open + expression + close);
}

void TkboMemoEditorForm::AggregateBClick() {
  const QString aggregate = kboInsertAggregate(FDesigner, this);
  // Unlike an expression, the aggregate goes in exactly as it was returned, with no delimiters
  // added here.
  if (!aggregate.isEmpty()) MemoE->insertPlainText(aggregate);
}

void TkboMemoEditorForm::WordWrapBClick() {
  const bool wrap = WordWrapB->isChecked();
  MemoE->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // Wrapped lines end at the control's width, so there is nothing to scroll to sideways.
  MemoE->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TkboMemoEditorForm::PageControl1Change() {
  if (PageControl1->currentWidget() != FormatTS) return;
  // The memo keeps its old text until OK, so the panel is handed the text from the control before
  // it lists the expressions again.
  FFormatEditor->SetMemoText(MemoE->toPlainText());
  FFormatEditor->FormShow();
}

bool kboOpenMemoEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* memo = kbo::As<TkboCustomMemoView>(object);
  if (!memo) return false;
  TkboMemoEditorForm form(&designer, kboDialogParent(&designer));
  // Must come before FormShow, which loads the text, the font and both panels from this memo.
  form.SetMemo(memo);
  form.FormShow();
  const int result = kboShowDialog(form);
  form.FormHide(result);
  // Text() is valid only after FormHide. It is compared with the text first shown and not with the
  // memo's own: for a bound memo these can differ, and a plain OK would then drop the binding.
  if (result == mrOk && form.Text() != form.ShownText()) {
    // The text shown in place of the binding was replaced: it prints now.
    if (memo->IsDataField()) memo->SetDataField(QString());
    memo->SetText(form.Text());
  }
  // True for every OK, also with an unchanged text, since the other pages may have changed the
  // formats or highlights.
  return result == mrOk;
}
