// The formatting tool bars, the rotation and dot-matrix menus, the grid
// buttons and the alignment palette: made here, each control named as the
// rest of the window looks it up and carrying the tag of its change.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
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

QIcon Glyph(int index) {
  if (index == NoGlyph) return {};
  const QImage image = kboResources().DesignButtonImages().Image(index);
  // Glyphs the image list leaves empty show the button's text instead.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return QIcon(QPixmap::fromImage(image));
  return {};
}

// Buttons the image list has no glyph for: a letter in its style, or
// four lines in the text alignment the button gives.
QIcon Letter(const QString& letter, bool bold, bool italic, bool underline) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
  return QIcon(pixmap);
}

QIcon Lines(Qt::Alignment alignment) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  const bool vertical = alignment & Qt::AlignVertical_Mask;
  for (int i = 0; i < 4; ++i) {
    const int length = vertical || alignment == Qt::AlignJustify || i % 2 == 0 ? 13 : 8;
    const int left = alignment == Qt::AlignRight     ? 15 - length
                     : alignment == Qt::AlignHCenter ? (16 - length) / 2
                                                     : 1;
    // Vertically the block of lines sits at the top, middle or bottom of a box.
    const int top = !vertical                      ? 2 + 4 * i
                    : alignment == Qt::AlignTop    ? 2 + 2 * i
                    : alignment == Qt::AlignBottom ? 8 + 2 * i
                                                   : 5 + 2 * i;
    painter.drawLine(left, top, left + length - 1, top);
  }
  if (vertical) painter.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}

template <class T>
T* Named(T* object, const char* name, int tag, int captionKey) {
  object->setObjectName(QString::fromLatin1(name));
  object->setProperty(TagProperty, tag);
  object->setProperty("CaptionKey", captionKey);
  return object;
}

}  // namespace

void TkboDesignerForm::CreateFormatBars() {
  Ui::TkboDesignerForm& ui = *FUi;
  const auto click = [this](QObject* sender) {
    return kboGuardedSlot([this, sender] { ToolButtonClick(sender); });
  };
  const auto action = [&click](QWidget* bar, const char* name, int tag, int captionKey, int glyph,
                               bool checkable = false) {
    auto* a = Named(new QAction(kboGet(captionKey), bar), name, tag, captionKey);
    a->setCheckable(checkable);
    a->setIcon(Glyph(glyph));
    bar->addAction(a);
    QObject::connect(a, &QAction::triggered, a, click(a));
    return a;
  };
  const auto combo = [&click](QToolBar* bar, const char* name, int tag, int captionKey, int width) {
    auto* box = Named(new QComboBox(bar), name, tag, captionKey);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(kboGet(captionKey));
    box->setMinimumWidth(width);
    bar->addWidget(box);
    // Chosen, or typed with Enter, by the user: texts the window sets emit nothing here.
    QObject::connect(box, &QComboBox::textActivated, box, click(box));
    return box;
  };
  const auto button = [](QToolBar* bar, QToolButton* b, const char* name, int tag, int captionKey,
                         int glyph) {
    Named(b, name, tag, captionKey);
    b->setText(kboGet(captionKey));
    b->setToolTip(kboGet(captionKey));
    b->setIcon(Glyph(glyph));
    bar->addWidget(b);
    return b;
  };
  const auto colorButton = [&button, this](QToolBar* bar, const char* name, int tag, int captionKey,
                                           int glyph) {
    auto* b = new TkboDropDownButton(bar);
    button(bar, b, name, tag, captionKey, glyph);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->OnDropDown = [this, b] { ColorPopupMenuPopup(b); };
    QObject::connect(b, &QToolButton::clicked, b, kboGuardedSlot([this, b] { ColorButtonClick(b); }));
  };

  // ---- Text
  QToolBar* text = ui.TextTB;
  QComboBox* styles = combo(text, "StyleCB", Style, 2321, 110);
  styles->setEditable(false);
  // The font names with the recent ones on top, kept in the settings file.
  auto* fonts = Named(new TkboFontComboBox(text), "FontNameCB", FontName, 2322);
  fonts->setEditable(true);
  fonts->setInsertPolicy(QComboBox::NoInsert);
  fonts->setToolTip(kboGet(2322));
  fonts->setMinimumWidth(130);
  fonts->SetSettings(Report()->GetIniFile());
  fonts->Loaded();
  fonts->OnClick = [this](QObject* sender) { ToolButtonClick(sender); };
  text->addWidget(fonts);
  QComboBox* sizes = combo(text, "FontSizeCB", FontSize, 2323, 50);
  for (const int size : {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    sizes->addItem(QString::number(size));
  text->addSeparator();
  auto* fontB = button(text, new QToolButton(text), "FontB", FontDialog, 2461, NoGlyph);
  fontB->setIcon(Letter(QStringLiteral("F"), false, false, false));
  // On a dot-matrix report the button drops the style menu down instead.
  fontB->setPopupMode(QToolButton::InstantPopup);
  QObject::connect(fontB, &QToolButton::clicked, fontB, kboGuardedSlot([this, fontB] {
                     if (!fontB->menu()) ToolButtonClick(fontB);
                   }));
  action(text, "BoldB", Bold, 2324, NoGlyph, true)->setIcon(Letter(QStringLiteral("B"), true, false, false));
  action(text, "ItalicB", Italic, 2325, NoGlyph, true)
      ->setIcon(Letter(QStringLiteral("I"), false, true, false));
  action(text, "UnderlineB", Underline, 2326, NoGlyph, true)
      ->setIcon(Letter(QStringLiteral("U"), false, false, true));
  colorButton(text, "FontColorB", kboFormatTag::FontColor, 2327, 23);
  QAction* highlight = Named(new QAction(kboGet(2328), text), "HighlightB", Highlight, 2328);
  highlight->setIcon(Letter(QStringLiteral("H"), true, false, false));
  text->addAction(highlight);
  QObject::connect(highlight, &QAction::triggered, highlight, kboGuardedSlot([this] { HighlightBClick(); }));
  auto* rotateB = button(text, new QToolButton(text), "RotateB", Rotation, 2329, NoGlyph);
  rotateB->setIcon(Letter(QStringLiteral("R"), true, false, false));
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
  text->addSeparator();
  const auto aligned = [](QAction* a, Qt::Alignment alignment) {
    a->setIcon(Lines(alignment));
    return a;
  };
  const auto group = [](std::initializer_list<QAction*> actions) {
    auto* g = new QActionGroup(actions.begin()[0]->parent());
    // Several selected objects show no alignment at all.
    g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : actions) g->addAction(a);
  };
  group({aligned(action(text, "TextAlignLeftB", TextAlignLeft, 2330, NoGlyph, true), Qt::AlignLeft),
         aligned(action(text, "TextAlignCenterB", TextAlignCenter, 2331, NoGlyph, true), Qt::AlignHCenter),
         aligned(action(text, "TextAlignRightB", TextAlignRight, 2332, NoGlyph, true), Qt::AlignRight),
         aligned(action(text, "TextAlignBlockB", TextAlignBlock, 2333, NoGlyph, true), Qt::AlignJustify)});
  text->addSeparator();
  group({aligned(action(text, "TextAlignTopB", TextAlignTop, 2334, NoGlyph, true), Qt::AlignTop),
         aligned(action(text, "TextAlignMiddleB", TextAlignMiddle, 2335, NoGlyph, true), Qt::AlignVCenter),
         aligned(action(text, "TextAlignBottomB", TextAlignBottom, 2336, NoGlyph, true), Qt::AlignBottom)});
  auto* dmp = new QMenu(fontB);
  dmp->setObjectName(QStringLiteral("DMPPopup"));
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
  action(frame, "FrameAllB", FrameAll, 2342, 36);
  action(frame, "FrameNoB", FrameNo, 2343, 37);
  action(frame, "FrameEditB", FrameEdit, 2344, NoGlyph);
  frame->addSeparator();
  colorButton(frame, "FillColorB", kboFormatTag::FillColor, 2345, 38);
  action(frame, "FillEditB", FillEdit, 2479, NoGlyph);
  colorButton(frame, "FrameColorB", kboFormatTag::FrameColor, 2346, 39);
  auto* styleB = button(frame, new QToolButton(frame), "FrameStyleB", FrameStyle, 2347, NoGlyph);
  QObject::connect(styleB, &QToolButton::clicked, styleB, kboGuardedSlot([this] { FrameStyleBClick(); }));
  QComboBox* widths = combo(frame, "FrameWidthCB", FrameWidth, 2348, 50);
  for (const char* width : {"0,1", "0,5", "1", "1,5", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
    widths->addItem(QString::fromLatin1(width));

  // ---- The zoom box's fitting entries and the grid buttons beside it
  ui.ScaleCB->addItem(kboResources().Get(QStringLiteral("zmPageWidth")));
  ui.ScaleCB->addItem(kboResources().Get(QStringLiteral("zmWholePage")));
  QAction* showGrid = Named(new QAction(kboGet(2367), ui.StandardTB), "ShowGridB", -1, 2367);
  QAction* alignToGrid = Named(new QAction(kboGet(2368), ui.StandardTB), "AlignToGridB", -1, 2368);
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
  } commands[] = {
      {"AlignLeftsB", TkboAlignCommand::acAlignLefts},
      {"AlignHorzCentersB", TkboAlignCommand::acAlignHorzCenters},
      {"AlignRightsB", TkboAlignCommand::acAlignRights},
      {"AlignTopsB", TkboAlignCommand::acAlignTops},
      {"AlignVertCentersB", TkboAlignCommand::acAlignVertCenters},
      {"AlignBottomsB", TkboAlignCommand::acAlignBottoms},
      {"SpaceHorzB", TkboAlignCommand::acSpaceHorz},
      {"SpaceVertB", TkboAlignCommand::acSpaceVert},
      {"CenterHorzB", TkboAlignCommand::acCenterHorz},
      {"CenterVertB", TkboAlignCommand::acCenterVert},
      {"SameWidthB", TkboAlignCommand::acSameWidth},
      {"SameHeightB", TkboAlignCommand::acSameHeight},
  };
  for (int i = 0; i < int(std::size(commands)); ++i) {
    QAction* a = Named(new QAction(kboGet(2308 + i), ui.AlignTB), commands[i].Name, -1, 2308 + i);
    ui.AlignTB->addAction(a);
    const TkboAlignCommand command = commands[i].Command;
    QObject::connect(a, &QAction::triggered, a, kboGuardedSlot([this, command] { AlignClick(command); }));
  }
  ui.AlignTB->addSeparator();
  action(ui.AlignTB, "SetToGridB", FitToGrid, 2369, NoGlyph);
}
