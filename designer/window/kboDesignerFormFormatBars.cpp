// The formatting tool bars, the rotation and dot-matrix menus, the grid
// buttons and the alignment palette: made here, each control named as the
// rest of the window looks it up and carrying the tag of its change.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include "designer/window/kboAlignCommands.h"
#include "designer/window/kboDesignerControlState.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFormatCommands.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/io/kboIniFile.h"
#include "preview/widgets/kboFontComboBox.h"
#include "ui_kboDesignerForm.h"

namespace {

using namespace kboFormatTag;

// Fills the tool bars through a few local helpers that create a control, label it, put it on its
// bar and connect it in one go, so the order of the calls is the order on screen. The general path
// ends in ToolButtonClick, which gets the control itself as sender; the colour, highlight, frame
// style, grid and alignment controls go to handlers of their own. The Tag property tells one
// change from another on the general path, while -1 stands for a control that has no such tag.
constexpr int NoGlyph = -1;
const char* const TagProperty = "Tag";

// A tool button whose menu arrow runs its own handler instead of a menu:
// the colour buttons drop their selector down from it.
class TkboDropDownButton : public QToolButton {
 public:
  explicit TkboDropDownButton(QWidget* parent) : QToolButton(parent) {
    // The arrow shows only with a menu; it never opens.
    setMenu(new QMenu(this));
    // This mode splits the button into a main part and an arrow part, which gives the style a
    // separate rectangle to report for the arrow.
    setPopupMode(QToolButton::MenuButtonPopup);
  }
  // May stay empty; a press on the arrow is then swallowed without effect.
  std::function<void()> OnDropDown;

 protected:
  // A left press on the arrow is kept from the base class, which would open the empty menu. The
  // base class never sees the button go down, so the release gives no clicked signal either, and
  // the main action does not run along with the drop-down.
  void mousePressEvent(QMouseEvent* event) override {
    QStyleOptionToolButton option;
    // The style needs the button's real size, direction and popup mode to place the arrow, so the
    // option must be filled before the rectangle is asked for.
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

template <class T>
T* Named(T* object, const char* name, int tag, int captionKey) {
  // The object comes back with its own type, so a call can wrap the new expression. The caption
  // itself is not set here: callers set text or tooltip as the control needs it, and the key stays
  // on the object as a property.
  object->setObjectName(QString::fromLatin1(name));
  object->setProperty(TagProperty, tag);
  object->setProperty("CaptionKey", captionKey);
  return object;
}

}  // namespace

void TkboDesignerForm::CreateFormatBars() {
  Ui::TkboDesignerForm& ui = *FUi;
  // Makes the slot for one control. It holds the window and the sender by value, since it outlives
  // this function; the helpers below capture each other by reference and may therefore be used
  // only during this call.
  const auto click = [this](QObject* sender) {
    return kboGuardedSlot([this, sender] { ToolButtonClick(sender); });
  };
  // The bar is taken as a plain widget so that the rotation and dot-matrix menus can be filled by
  // the same helper as the tool bars.
  const auto action = [&click](QWidget* bar, const char* name, int tag, int captionKey, int glyph,
                               bool checkable = false) {
    auto* a = Named(new QAction(kboGet(captionKey), bar), name, tag, captionKey);
    a->setCheckable(checkable);
    SetDesignGlyph(a, glyph);
    bar->addAction(a);
    // The triggered signal comes from the user's click, not from setChecked, so code can show the
    // state of the selection on a button without starting a change.
    QObject::connect(a, &QAction::triggered, a, click(a));
    return a;
  };
  const auto combo = [&click](QToolBar* bar, const char* name, int tag, int captionKey, int width) {
    auto* box = Named(new QComboBox(bar), name, tag, captionKey);
    box->setEditable(true);
    // Keeps a typed value from being added to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(kboGet(captionKey));
    box->setMinimumWidth(width);
    bar->addWidget(box);
    // Chosen, or typed with Enter, by the user: texts the window sets emit nothing here.
    QObject::connect(box, &QComboBox::textActivated, box, click(box));
    return box;
  };
  // Leaves the clicked signal unconnected, because each caller needs a different reaction: a
  // dialog, a menu or a colour handler.
  const auto button = [](QToolBar* bar, QToolButton* b, const char* name, int tag, int captionKey,
                         int glyph) {
    Named(b, name, tag, captionKey);
    b->setText(kboGet(captionKey));
    b->setToolTip(kboGet(captionKey));
    SetDesignGlyph(b, glyph);
    bar->addWidget(b);
    return b;
  };
  const auto colorButton = [&button, this](QToolBar* bar, const char* name, int tag, int captionKey,
                                           int glyph) {
    auto* b = new TkboDropDownButton(bar);
    button(bar, b, name, tag, captionKey, glyph);
    // The two halves of the button part here: the arrow opens the selector, the main part goes to
    // ColorButtonClick.
    b->OnDropDown = [this, b] { ColorPopupMenuPopup(b); };
    QObject::connect(b, &QToolButton::clicked, b, kboGuardedSlot([this, b] { ColorButtonClick(b); }));
  };

  // ---- Text
  QToolBar* text = ui.TextTB;
  QComboBox* styles = combo(text, "StyleCB", Style, 2321, 110);
  // Takes back the editing that the helper switched on: a style can be picked from the list but
  // not typed.
  styles->setEditable(false);
  // The font names with the recent ones on top, kept in the settings file.
  auto* fonts = Named(new TkboFontComboBox(text), "FontNameCB", FontName, 2322);
  fonts->setEditable(true);
  fonts->setInsertPolicy(QComboBox::NoInsert);
  fonts->setToolTip(kboGet(2322));
  fonts->setMinimumWidth(130);
  // The settings file is handed over before Loaded is called, so that it is already there when the
  // box loads.
  fonts->SetSettings(Report()->GetIniFile());
  fonts->Loaded();
  // This box reports through its own callback instead of the signal that the combo helper
  // connects, but ends in the same handler.
  fonts->OnClick = [this](QObject* sender) { ToolButtonClick(sender); };
  text->addWidget(fonts);
  QComboBox* sizes = combo(text, "FontSizeCB", FontSize, 2323, 50);
  for (const int size : {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    sizes->addItem(QString::number(size));
  text->addSeparator();
  auto* fontB = button(text, new QToolButton(text), "FontB", FontDialog, 2461, 59);
  // On a dot-matrix report the button drops the style menu down instead.
  fontB->setPopupMode(QToolButton::InstantPopup);
  // The menu is looked up at each click, not when connecting, so attaching or removing it later
  // switches the behaviour without a new connection.
  QObject::connect(fontB, &QToolButton::clicked, fontB, kboGuardedSlot([this, fontB] {
                     if (!fontB->menu()) ToolButtonClick(fontB);
                   }));
  action(text, "BoldB", Bold, 2324, 19, true);
  action(text, "ItalicB", Italic, 2325, 20, true);
  action(text, "UnderlineB", Underline, 2326, 21, true);
  colorButton(text, "FontColorB", kboFormatTag::FontColor, 2327, 23);
  // Built by hand because the action helper would connect it to ToolButtonClick as well.
  QAction* highlight = Named(new QAction(kboGet(2328), text), "HighlightB", Highlight, 2328);
  SetDesignGlyph(highlight, 22);
  text->addAction(highlight);
  QObject::connect(highlight, &QAction::triggered, highlight, kboGuardedSlot([this] { HighlightBClick(); }));
  auto* rotateB = button(text, new QToolButton(text), "RotateB", Rotation, 2329, 24);
  // Pressing the button opens the menu at once, so it needs no clicked connection; the entries do
  // the work.
  rotateB->setPopupMode(QToolButton::InstantPopup);
  auto* rotations = new QMenu(rotateB);
  rotations->setObjectName(QStringLiteral("RotationPopup"));
  static const struct {
    const char* Name;
    int Angle;
  } angles[] = {{"R0MI", 0}, {"R45MI", 45}, {"R90MI", 90}, {"R180MI", 180}, {"R270MI", 270}};
  // The entries share the Rotation tag and differ by the angle in HelpContext. The caption key
  // follows the position: i = 2 gives R90MI, key 2458 and 90 degrees, so the table must keep the
  // order of the captions.
  for (int i = 0; i < int(std::size(angles)); ++i)
    action(rotations, angles[i].Name, Rotation, 2456 + i, NoGlyph)
        ->setProperty("HelpContext", angles[i].Angle);
  rotateB->setMenu(rotations);
  text->addSeparator();
  const auto group = [](std::initializer_list<QAction*> actions) {
    // The group belongs to the bar of its first action, so the list must not be empty.
    auto* g = new QActionGroup(actions.begin()[0]->parent());
    // Several selected objects show no alignment at all.
    g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : actions) g->addAction(a);
  };
  // A braced list is evaluated from left to right, so the buttons reach the bar in the order
  // written.
  group({action(text, "TextAlignLeftB", TextAlignLeft, 2330, 26, true),
         action(text, "TextAlignCenterB", TextAlignCenter, 2331, 27, true),
         action(text, "TextAlignRightB", TextAlignRight, 2332, 28, true),
         action(text, "TextAlignBlockB", TextAlignBlock, 2333, 29, true)});
  text->addSeparator();
  group({action(text, "TextAlignTopB", TextAlignTop, 2334, 30, true),
         action(text, "TextAlignMiddleB", TextAlignMiddle, 2335, 31, true),
         action(text, "TextAlignBottomB", TextAlignBottom, 2336, 40, true)});
  // The menu is made and named but not attached, so the font button starts with its dialog
  // behaviour.
  auto* dmp = new QMenu(fontB);
  dmp->setObjectName(QStringLiteral("DMPPopup"));
  // Tag, caption key and name all run with the bit: bit 3 gives DmpStyleFirst + 3 and key 2465.
  // The nine tags must therefore stay consecutive, and kboDMPStyleItems needs at least nine names.
  for (int bit = 0; bit < 9; ++bit)
    action(dmp, kboDMPStyleItems[bit], DmpStyleFirst + bit, 2462 + bit, NoGlyph, true);

  // ---- Frame; the text and frame bars each start a row of their own.
  FMainWindow->insertToolBarBreak(text);
  QToolBar* frame = ui.FrameTB;
  FMainWindow->insertToolBarBreak(frame);
  action(frame, "FrameTopB", FrameTop, 2338, 32, true);
  action(frame, "FrameBottomB", FrameBottom, 2339, 33, true);
  action(frame, "FrameLeftB", FrameLeft, 2340, 34, true);
  action(frame, "FrameRightB", FrameRight, 2341, 35, true);
  frame->addSeparator();
  // Not checkable, unlike the four sides above: these are commands and hold no state of their own.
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
  // The fractions are written with a decimal comma and reach the handler as this text, whatever
  // the locale.
  for (const char* width : {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
    widths->addItem(QString::fromLatin1(width));

  // ---- The zoom box's fitting entries and the grid buttons beside it
  ui.ScaleCB->addItem(kboResources().Get(QStringLiteral("zmPageWidth")));
  ui.ScaleCB->addItem(kboResources().Get(QStringLiteral("zmWholePage")));
  QAction* showGrid = Named(new QAction(kboGet(2367), ui.StandardTB), "ShowGridB", -1, 2367);
  QAction* alignToGrid = Named(new QAction(kboGet(2368), ui.StandardTB), "AlignToGridB", -1, 2368);
  SetDesignGlyph(showGrid, 17);
  SetDesignGlyph(alignToGrid, 18);
  // Both are added after creation in this order, which puts them behind what the standard bar
  // already holds.
  for (QAction* a : {showGrid, alignToGrid}) {
    a->setCheckable(true);
    ui.StandardTB->addAction(a);
  }
  QObject::connect(showGrid, &QAction::triggered, showGrid, kboGuardedSlot([this] { ShowGridBClick(); }));
  QObject::connect(alignToGrid, &QAction::triggered, alignToGrid,
                   kboGuardedSlot([this] { AlignToGridBClick(); }));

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
  // The caption key is counted from the position, from 2308 for AlignLeftsB to 2319 for
  // SameHeightB, so a row moved or inserted in the table shifts the captions of those after it.
  for (int i = 0; i < int(std::size(commands)); ++i) {
    QAction* a = Named(new QAction(kboGet(2308 + i), ui.AlignTB), commands[i].Name, -1, 2308 + i);
    SetDesignGlyph(a, commands[i].Glyph);
    ui.AlignTB->addAction(a);
    // A copy for the slot to capture by value, as the slot runs long after the loop has ended.
    const TkboAlignCommand command = commands[i].Command;
    QObject::connect(a, &QAction::triggered, a, kboGuardedSlot([this, command] { AlignClick(command); }));
  }
  ui.AlignTB->addSeparator();
  // This one carries a format tag and goes through ToolButtonClick, not AlignClick, though it sits
  // on the same bar.
  action(ui.AlignTB, "SetToGridB", FitToGrid, 2369, 64);
}
