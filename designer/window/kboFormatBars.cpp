// The formatting tool bars, the rotation and dot-matrix menus, the grid
// buttons and the alignment palette, made with each control named as the
// rest of the window looks it up; their commands: the dispatcher on the
// sender's tag, the colour buttons and their drop-downs, the frame style,
// the highlight editor, the zoom box, the grid buttons and the palette,
// which marks the report modified even when every object was skipped.
#include "designer/window/kboFormatBars.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include "designer/controls/kboSelectors.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerUnits.h"
#include "designer/format/kboSampleFormat.h"
#include "designer/popup/kboPopupForm.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/window/kboActionTable.h"
#include "designer/window/kboAlignCommands.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerControlState.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFormatCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/graphics/kboFont.h"
#include "platform/io/kboIniFile.h"
#include "preview/widgets/kboFontComboBox.h"
#include "ui_kboDesignerForm.h"

namespace {

using namespace kboFormatTag;

int TagOf(const QObject* sender) { return sender->property("Tag").toInt(); }

const struct {
  int Tag;
  int Glyph;
  TColor TkboFormatBars::*Color;
} ColorButtons[] = {{FontColor, 23, &TkboFormatBars::FontColor},
                    {FillColor, 38, &TkboFormatBars::FillColor},
                    {FrameColor, 39, &TkboFormatBars::FrameColor}};

constexpr int NoGlyph = -1;
const char* const TagProperty = "Tag";

// A tool button whose menu arrow runs its own handler instead of a menu:
// the colour buttons drop their selector down from it.
class TkboDropDownButton : public QToolButton {
 public:
  explicit TkboDropDownButton(QWidget* parent) : QToolButton(parent) {
    // The arrow shows only with a menu; it never opens.
    setMenu(new QMenu(this));
    setPopupMode(QToolButton::MenuButtonPopup);
  }
  std::function<void()> OnDropDown;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    if (event->button() == Qt::LeftButton && arrow.contains(event->position().toPoint())) {
      if (OnDropDown) kboGuarded(OnDropDown);
      return;
    }
    QToolButton::mousePressEvent(event);
  }
};

// The designer glyph with its greyed companion for the disabled state.
template <class T>
void SetDesignGlyph(T* target, int index) {
  if (index != NoGlyph) kboResources().SetGlyph(target, index);
}

// The keys of its text and tool tip (0: none) go with the control, for a
// change of language to find them.
template <class T>
T* Named(T* object, const char* name, int tag, int captionKey, int hintKey = 0) {
  object->setObjectName(QString::fromLatin1(name));
  object->setProperty(TagProperty, tag);
  if (captionKey) object->setProperty(kboCaptionKeyProperty, captionKey);
  if (hintKey) {
    object->setProperty(kboHintKeyProperty, hintKey);
    object->setToolTip(kboGet(hintKey));
  }
  return object;
}

}  // namespace

TkboFormatBars::TkboFormatBars(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboFormatBars::ResetColors() {
  FontColor = FillColor = FrameColor = 0;
  for (const auto& [glyph, color] : {std::pair{23, FontColor}, {38, FillColor}, {39, FrameColor}})
    UpdateColorGlyph(glyph, color);
}

void TkboFormatBars::CreateFormatBars() {
  Ui::TkboDesignerForm& ui = FViews.Form();
  TkboActionTable& controls = FViews.Commands().Actions();
  const auto click = [this](QObject* sender) {
    return kboGuardedSlot([this, sender] { ToolButtonClick(sender); });
  };
  const auto action = [&controls, &click](QWidget* bar, const char* name, int tag, int captionKey, int glyph,
                                          bool checkable = false) {
    // A tool bar's button shows its text as its hint too; a menu item none.
    const int hintKey = qobject_cast<QToolBar*>(bar) ? captionKey : 0;
    auto* a = Named(new QAction(kboGet(captionKey), bar), name, tag, captionKey, hintKey);
    controls.Add(tag, a);
    a->setCheckable(checkable);
    SetDesignGlyph(a, glyph);
    bar->addAction(a);
    QObject::connect(a, &QAction::triggered, a, click(a));
    return a;
  };
  const auto combo = [&controls, &click](QToolBar* bar, const char* name, int tag, int hintKey, int width) {
    auto* box = Named(new QComboBox(bar), name, tag, 0, hintKey);
    controls.Add(tag, box);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(width);
    bar->addWidget(box);
    // Chosen, or typed with Enter, by the user: texts the window sets emit nothing here.
    QObject::connect(box, &QComboBox::textActivated, box, click(box));
    return box;
  };
  const auto button = [&controls](QToolBar* bar, QToolButton* b, const char* name, int tag, int captionKey,
                                  int glyph) {
    Named(b, name, tag, captionKey, captionKey);
    controls.Add(tag, b);
    b->setText(kboGet(captionKey));
    SetDesignGlyph(b, glyph);
    bar->addWidget(b);
    return b;
  };
  const auto colorButton = [&button, this](QToolBar* bar, const char* name, int tag, int captionKey,
                                           int glyph) {
    auto* b = new TkboDropDownButton(bar);
    button(bar, b, name, tag, captionKey, glyph);
    b->OnDropDown = [this, b] { ColorPopupMenuPopup(b); };
    QObject::connect(b, &QToolButton::clicked, b, kboGuardedSlot([this, b] { ColorButtonClick(b); }));
  };

  // ---- Text
  QToolBar* text = ui.TextTB;
  QComboBox* styles = combo(text, "StyleCB", Style, 2321, 110);
  styles->setEditable(false);
  // The font names with the recent ones on top, kept in the settings file.
  auto* fonts = Named(new TkboFontComboBox(text), "FontNameCB", FontName, 0, 2322);
  controls.Add(FontName, fonts);
  fonts->setEditable(true);
  fonts->setInsertPolicy(QComboBox::NoInsert);
  fonts->setMinimumWidth(130);
  fonts->SetSettings(FCore.Report()->GetIniFile());
  fonts->Loaded();
  fonts->OnClick = [this](QObject* sender) { ToolButtonClick(sender); };
  text->addWidget(fonts);
  QComboBox* sizes = combo(text, "FontSizeCB", FontSize, 2323, 50);
  for (const int size : {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    sizes->addItem(QString::number(size));
  text->addSeparator();
  auto* fontB = button(text, new QToolButton(text), "FontB", FontDialog, 2461, 59);
  // On a dot-matrix report the button drops the style menu down instead.
  fontB->setPopupMode(QToolButton::InstantPopup);
  QObject::connect(fontB, &QToolButton::clicked, fontB, kboGuardedSlot([this, fontB] {
                     if (!fontB->menu()) ToolButtonClick(fontB);
                   }));
  action(text, "BoldB", Bold, 2324, 19, true);
  action(text, "ItalicB", Italic, 2325, 20, true);
  action(text, "UnderlineB", Underline, 2326, 21, true);
  colorButton(text, "FontColorB", kboFormatTag::FontColor, 2327, 23);
  QAction* highlight = Named(new QAction(kboGet(2328), text), "HighlightB", Highlight, 2328, 2328);
  controls.Add(Highlight, highlight);
  SetDesignGlyph(highlight, 22);
  text->addAction(highlight);
  kboOnTriggered(highlight, highlight, [this] { HighlightBClick(); });
  auto* rotateB = button(text, new QToolButton(text), "RotateB", Rotation, 2329, 24);
  rotateB->setPopupMode(QToolButton::InstantPopup);
  auto* rotations = new QMenu(rotateB);
  rotations->setObjectName(QStringLiteral("RotationPopup"));
  static const struct {
    const char* Name;
    int Angle;
  } angles[] = {{"R0MI", 0}, {"R45MI", 45}, {"R90MI", 90}, {"R180MI", 180}, {"R270MI", 270}};
  for (int i = 0; i < int(std::size(angles)); ++i)
    action(rotations, angles[i].Name, Rotation, 2456 + i, NoGlyph)
        ->setProperty("HelpContext", angles[i].Angle);
  rotateB->setMenu(rotations);
  // The items carry the button's tag for the click; the id is the button's.
  controls.Add(Rotation, rotateB);
  text->addSeparator();
  const auto group = [](std::initializer_list<QAction*> actions) {
    auto* g = new QActionGroup(actions.begin()[0]->parent());
    // Several selected objects show no alignment at all.
    g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : actions) g->addAction(a);
  };
  group({action(text, "TextAlignLeftB", TextAlignLeft, 2330, 26, true),
         action(text, "TextAlignCenterB", TextAlignCenter, 2331, 27, true),
         action(text, "TextAlignRightB", TextAlignRight, 2332, 28, true),
         action(text, "TextAlignBlockB", TextAlignBlock, 2333, 29, true)});
  text->addSeparator();
  group({action(text, "TextAlignTopB", TextAlignTop, 2334, 30, true),
         action(text, "TextAlignMiddleB", TextAlignMiddle, 2335, 31, true),
         action(text, "TextAlignBottomB", TextAlignBottom, 2336, 40, true)});
  FDmpPopup = new QMenu(fontB);
  FDmpPopup->setObjectName(QStringLiteral("DMPPopup"));
  for (int bit = 0; bit < 9; ++bit)
    action(FDmpPopup, kboDMPStyleItems[bit], DmpStyleFirst + bit, 2462 + bit, NoGlyph, true);

  // ---- Frame; the text and frame bars each start a row of their own.
  FViews.MainWindow()->insertToolBarBreak(text);
  QToolBar* frame = ui.FrameTB;
  FViews.MainWindow()->insertToolBarBreak(frame);
  action(frame, "FrameTopB", FrameTop, 2338, 32, true);
  action(frame, "FrameBottomB", FrameBottom, 2339, 33, true);
  action(frame, "FrameLeftB", FrameLeft, 2340, 34, true);
  action(frame, "FrameRightB", FrameRight, 2341, 35, true);
  frame->addSeparator();
  action(frame, "FrameAllB", FrameAll, 2342, 36);
  action(frame, "FrameNoB", FrameNo, 2343, 37);
  action(frame, "FrameEditB", FrameEdit, 2344, 41);
  frame->addSeparator();
  colorButton(frame, "FillColorB", kboFormatTag::FillColor, 2345, 38);
  action(frame, "FillEditB", FillEdit, 2479, 42);
  colorButton(frame, "FrameColorB", kboFormatTag::FrameColor, 2346, 39);
  auto* styleB = button(frame, new QToolButton(frame), "FrameStyleB", FrameStyle, 2347, 43);
  QObject::connect(styleB, &QToolButton::clicked, styleB, kboGuardedSlot([this] { FrameStyleBClick(); }));
  QComboBox* widths = combo(frame, "FrameWidthCB", FrameWidth, 2348, 50);
  for (const char* width : {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
    widths->addItem(QString::fromLatin1(width));

  // ---- The zoom box's fitting entries and the grid buttons beside it
  ui.ScaleCB->addItem(kboResources().Get(QStringLiteral("zmPageWidth")));
  ui.ScaleCB->addItem(kboResources().Get(QStringLiteral("zmWholePage")));
  QAction* showGrid = Named(new QAction(kboGet(2367), ui.StandardTB), "ShowGridB", -1, 2367, 2367);
  QAction* alignToGrid = Named(new QAction(kboGet(2368), ui.StandardTB), "AlignToGridB", -1, 2368, 2368);
  SetDesignGlyph(showGrid, 17);
  SetDesignGlyph(alignToGrid, 18);
  for (QAction* a : {showGrid, alignToGrid}) {
    a->setCheckable(true);
    ui.StandardTB->addAction(a);
  }
  kboOnTriggered(showGrid, showGrid, [this] { ShowGridBClick(); });
  kboOnTriggered(alignToGrid, alignToGrid, [this] { AlignToGridBClick(); });
  // The buttons show the core's settings; a click toggles the setting.
  FShowGridB = showGrid;
  FAlignToGridB = alignToGrid;
  const auto show = [this](TkboDesignerSetting setting) {
    if (setting == TkboDesignerSetting::ShowGrid) FShowGridB->setChecked(FCore.Settings().ShowGrid);
    if (setting == TkboDesignerSetting::GridAlign) FAlignToGridB->setChecked(FCore.Settings().GridAlign);
  };
  show(TkboDesignerSetting::ShowGrid);
  show(TkboDesignerSetting::GridAlign);
  QObject::connect(&FCore, &TkboDesignerCore::SettingChanged, showGrid, show);

  // ---- Alignment palette
  static const struct {
    const char* Name;
    TkboAlignCommand Command;
    int Glyph;
  } commands[] = {
      {"AlignLeftsB", TkboAlignCommand::acAlignLefts, 44},
      {"AlignHorzCentersB", TkboAlignCommand::acAlignHorzCenters, 45},
      {"AlignRightsB", TkboAlignCommand::acAlignRights, 46},
      {"AlignTopsB", TkboAlignCommand::acAlignTops, 47},
      {"AlignVertCentersB", TkboAlignCommand::acAlignVertCenters, 48},
      {"AlignBottomsB", TkboAlignCommand::acAlignBottoms, 49},
      {"SpaceHorzB", TkboAlignCommand::acSpaceHorz, 50},
      {"SpaceVertB", TkboAlignCommand::acSpaceVert, 51},
      {"CenterHorzB", TkboAlignCommand::acCenterHorz, 57},
      {"CenterVertB", TkboAlignCommand::acCenterVert, 58},
      {"SameWidthB", TkboAlignCommand::acSameWidth, 60},
      {"SameHeightB", TkboAlignCommand::acSameHeight, 61},
  };
  for (int i = 0; i < int(std::size(commands)); ++i) {
    QAction* a = Named(new QAction(kboGet(2308 + i), ui.AlignTB), commands[i].Name, -1, 2308 + i, 2308 + i);
    SetDesignGlyph(a, commands[i].Glyph);
    ui.AlignTB->addAction(a);
    const TkboAlignCommand command = commands[i].Command;
    kboOnTriggered(a, a, [this, command] { AlignClick(command); });
  }
  ui.AlignTB->addSeparator();
  action(ui.AlignTB, "SetToGridB", FitToGrid, 2369, 64);
}

QObject* TkboFormatBars::Control(int tag) const { return FViews.Commands().Control(tag); }

TkboFontComboBox* TkboFormatBars::FontNameBox() const {
  return dynamic_cast<TkboFontComboBox*>(Control(FontName));
}

QAction* TkboFormatBars::DmpStyleItem(int bit) const {
  return qobject_cast<QAction*>(Control(DmpStyleFirst + bit));
}

bool TkboFormatBars::Down(int tag) const {
  const auto* action = qobject_cast<QAction*>(Control(tag));
  return action && action->isChecked();
}

QComboBox* TkboFormatBars::FormatBox(int tag) const { return qobject_cast<QComboBox*>(Control(tag)); }

// Reads what Tag needs from the controls; false, with the reason shown and
// nothing changed, when a box holds no value it can take.
bool TkboFormatBars::ReadFormatValue(QObject* sender, int tag, TkboFormatValue& value) {
  switch (tag) {
    case FontName:
      value.Text = FormatBox(FontName)->currentText();
      return !value.Text.trimmed().isEmpty();
    case FontSize:
      if (const auto size = kboFontSizeOfText(FormatBox(FontSize)->currentText())) {
        value.FontSize = *size;
        return true;
      }
      kboErrorMsg(QStringLiteral("The font size must be a whole number from %1 to %2 points.")
                      .arg(kboMinFontSize)
                      .arg(kboMaxFontSize));
      return false;
    case FrameWidth:
      if (const auto width = kboFrameWidthOfText(FormatBox(FrameWidth)->currentText())) {
        value.FrameWidth = *width;
        return true;
      }
      kboErrorMsg(QStringLiteral("The frame width must be a number."));
      return false;
    case Style: {
      QComboBox* box = FormatBox(Style);
      value.NoStyle = box->currentIndex() <= 0;
      value.Text = box->currentText();
      return true;
    }
    default:
      break;
  }
  if (auto* action = qobject_cast<QAction*>(sender)) {
    value.Down = action->isChecked();
    // A dot-matrix item has toggled already when it fires: the state it
    // showed is the other one.
    if (tag >= DmpStyleFirst && tag <= DmpStyleLast) value.Down = !value.Down;
  }
  value.HAlign = Down(TextAlignLeft)     ? haLeft
                 : Down(TextAlignCenter) ? haCenter
                 : Down(TextAlignRight)  ? haRight
                                         : haBlock;
  value.VAlign = Down(TextAlignTop) ? vaTop : Down(TextAlignMiddle) ? vaCenter : vaBottom;
  value.Color = FCommandColor;
  value.LineStyle = LastFrameStyle;
  value.Rotation = sender->property("HelpContext").toInt();
  if (const TkboDesignerWorkspace* workspace = FViews.Workspace()) {
    value.GridX = workspace->Model().GridX();
    value.GridY = workspace->Model().GridY();
  }
  return true;
}

void TkboFormatBars::ToolButtonClick(QObject* sender) {
  if (FViews.IsUpdatingControls() || !sender || !FCore.Page()) return;
  const int tag = TagOf(sender);
  const QList<TkboComponent*> selected = FCore.SelectedObjects();
  TkboFormatValue value;
  if (!ReadFormatValue(sender, tag, value)) {
    FViews.UpdateControls();
    return;
  }
  TkboComponent* first = selected.value(0);
  // The editors work on copies; Cancel leaves everything as it was.
  kbo::Owned<TFont> font;
  kbo::Owned<TkboFrame> frame;
  kbo::Owned<TkboComponent> fillHolder;
  if (tag == FontDialog) {
    font = kbo::MakeOwned<TFont>();
    if (first) font->Assign(first->Font());
    if (!kboOpenDialog(TkboDesignerDialog::ddFont, FViews.Designer(), font.get())) return;
    value.Font = font.get();
  } else if (tag == FrameEdit) {
    frame = kbo::MakeOwned<TkboFrame>();
    if (const auto* view = kbo::As<TkboView>(first)) frame->Assign(view->Frame());
    if (!kboOpenDialog(TkboDesignerDialog::ddFrame, FViews.Designer(), frame.get())) return;
    value.Frame = frame.get();
  } else if (tag == FillEdit) {
    // Only views take a fill: the editor starts from the first of them.
    const TkboView* view = nullptr;
    for (TkboComponent* c : selected)
      if ((view = kbo::As<TkboView>(c))) break;
    if (!view) return;
    // A holder of the first view's kind: a shape's editor offers only brushes.
    fillHolder.reset(kbo::As<TkboComponent>(view->ClassType().Create(nullptr)));
    auto* holder = kbo::As<TkboView>(fillHolder.get());
    if (!holder) return;
    holder->SetFill(view->Fill());
    if (!kboOpenDialog(TkboDesignerDialog::ddFill, FViews.Designer(), holder)) return;
    value.Fill = holder->Fill();
  }
  bool changed = false;
  // Read again after the dialogs: the selection lets go of freed objects.
  for (TkboComponent* c : QList<TkboComponent*>(FCore.SelectedObjects())) {
    if (!c || c->Restrictions().Contains(rfDontModify)) continue;
    kboApplyFormat(tag, value, *c);
    if (tag == kboFormatTag::FillColor && kbo::As<TkboDialogPage>(c) && FViews.Workspace())
      FViews.Workspace()->Model().SetColor(value.Color);
    if (auto* memo = kbo::As<TkboCustomMemoView>(c)) {
      if (kboFormatDetachesStyle(tag)) {
        memo->SetStyle(QString());
        if (QComboBox* styles = FormatBox(Style)) styles->setCurrentIndex(0);
      }
      FViews.SampleFormat()->TakeFrom(memo);
    }
    changed = true;
  }
  if (!changed) return;
  // The controls are filled from the selection again, which every kind of
  // change that shows in them needs.
  FCore.Modify();
}

void TkboFormatBars::ColorButtonClick(QWidget* button) {
  const int tag = TagOf(button);
  for (const auto& entry : ColorButtons)
    if (entry.Tag == tag) FCommandColor = this->*entry.Color;
  ToolButtonClick(button);
}

TkboColorSelector* TkboFormatBars::ColorPopupMenuPopup(QWidget* button) {
  // The click that closed a popup must not open it again.
  if (PopupJustClosed(kboColorReopenGuardMs)) return nullptr;
  TkboColorSelector* selector = ShowColorSelector(button);
  selector->setProperty("Tag", TagOf(button));
  QPointer<TkboColorSelector> guard(selector);
  selector->OnChanged = [this, guard](QWidget*) {
    if (guard) ColorChosen(guard);
  };
  return selector;
}

void TkboFormatBars::ColorChosen(TkboColorSelector* selector) {
  FCommandColor = selector->Color();
  const int tag = TagOf(selector);
  for (const auto& entry : ColorButtons) {
    if (entry.Tag == tag) this->*entry.Color = FCommandColor;
    UpdateColorGlyph(entry.Glyph, this->*entry.Color);
  }
  RefreshColorGlyphs();
  ToolButtonClick(selector);
}

void TkboFormatBars::RefreshColorGlyphs() {
  for (const auto& entry : ColorButtons)
    if (auto* button = qobject_cast<QToolButton*>(Control(entry.Tag)))
      kboResources().SetGlyph(button, entry.Glyph);
}

TkboLineSelector* TkboFormatBars::FrameStyleBClick() {
  auto* button = qobject_cast<QToolButton*>(Control(FrameStyle));
  if (!button) return nullptr;
  auto* selector = new TkboLineSelector(button);
  selector->setProperty("Tag", FrameStyle);
  QPointer<TkboLineSelector> guard(selector);
  selector->OnChanged = [this, guard](QWidget*) {
    if (!guard) return;
    LastFrameStyle = TkboFrameStyle(guard->Style());
    ToolButtonClick(guard);
  };
  return selector;
}

// The editor works on the first selected text object; the others take its
// highlights. A selection without text objects has none to edit.
void TkboFormatBars::HighlightBClick() {
  if (FViews.IsUpdatingControls() || !FCore.Page()) return;
  const QList<TkboComponent*> selected = FCore.SelectedObjects();
  TkboCustomMemoView* first = nullptr;
  for (TkboComponent* c : selected)
    if ((first = kbo::As<TkboCustomMemoView>(c))) break;
  if (!first || !kboOpenDialog(TkboDesignerDialog::ddHighlight, FViews.Designer(), first)) return;
  for (TkboComponent* c : selected)
    if (auto* memo = kbo::As<TkboMemoView>(c); memo && memo != first)
      memo->Highlights()->Assign(first->Highlights());
  FCore.Modify();
}

// The fitting entries measure the scroll box; anything else is a
// percentage, typed or chosen.
void TkboFormatBars::ScaleCBClick(const QString& text) {
  if (FViews.IsUpdatingControls()) return;
  QComboBox* box = FViews.Form().ScaleCB;
  QString number = text;
  const auto* page = kbo::As<TkboReportPage>(FCore.Page());
  for (const auto fit : {TkboZoomFit::zfPageWidth, TkboZoomFit::zfWholePage}) {
    if (text != box->itemText(ScaleFitIndex + int(fit))) continue;
    if (!page) return;
    const int percent =
        kboZoomPercent(fit, page->PaperWidth(), page->PaperHeight(), FViews.Form().ScrollBox->size());
    if (percent <= 0) return;
    number = QString::number(percent);
  }
  number = kboZoomNumberText(number);
  if (number.isEmpty()) return;
  if (!kboIsValidFloat(number)) {
    // Text that is no percentage puts the zoom back.
    box->setCurrentText(kboScaleText(FCore.Settings().Scale));
    return;
  }
  // The box also commits its text when it loses the focus: an unchanged
  // zoom changes nothing.
  if (const double scale = kboStrToFloat(number) / 100; scale != FCore.Settings().Scale)
    FCore.SetScale(scale);
  box->setCurrentText(kboScaleText(FCore.Settings().Scale));
  FViews.Form().ScrollBox->setFocus();
}

void TkboFormatBars::ShowGridBClick() { FCore.SetShowGrid(!FCore.Settings().ShowGrid); }
void TkboFormatBars::AlignToGridBClick() { FCore.SetGridAlign(!FCore.Settings().GridAlign); }

void TkboFormatBars::AlignClick(TkboAlignCommand command) {
  const TkboDesignerWorkspace* workspace = FViews.Workspace();
  if (!FCore.Page() || !workspace) return;
  const QSizeF area(workspace->width() / FCore.Settings().Scale,
                    workspace->height() / FCore.Settings().Scale);
  if (!kboAlign(command, FCore.SelectedObjects(), area)) return;
  FCore.Modify();
}

void TkboFormatBars::UpdateColorGlyph(int imageIndex, TColor color) {
  TImageList& images = kboResources().DesignButtonImages();
  // The glyphs carry their transparency: the bar is drawn over the image.
  QImage glyph = images.Image(imageIndex);
  if (glyph.isNull()) return;
  QPainter painter(&glyph);
  painter.fillRect(QRect(QPoint(1, 13), QPoint(15, 15)), ToQColor(color));
  painter.end();
  // The list only appends: it is filled again with the new glyph in place.
  std::vector<QImage> all;
  for (int i = 0; i < images.Count(); ++i) all.push_back(i == imageIndex ? glyph : images.Image(i));
  images.Clear();
  for (const QImage& image : all) images.Add(image);
}

TkboColorSelector* TkboFormatBars::ShowColorSelector(QWidget* button) {
  TColor color = 0;
  for (TkboComponent* c : FCore.SelectedObjects()) {
    auto* view = kbo::As<TkboView>(c);
    if (!view) continue;
    if (TagOf(button) == kboFormatTag::FontColor) {
      color = view->Font()->Color();
    } else if (TagOf(button) == kboFormatTag::FrameColor) {
      color = view->Frame()->Color();
    } else if (const auto* brush = kbo::As<TkboBrushFill>(view->Fill())) {
      color = brush->BackColor();
    }
    break;
  }
  auto* selector = new TkboColorSelector(button);
  selector->SetColor(color);
  selector->SetOtherCaption(kboResources().Get(QStringLiteral("dsColorOth")));
  return selector;
}
