// A window of the designer's own controls, each under an accessible name,
// for the walk that clicks them on a real display. The label under the
// colour box names the colour the box last reported.
#include <QGridLayout>
#include <QLabel>

#include "designer/controls/kboColorComboBox.h"
#include "designer/controls/kboColorTable.h"
#include "designer/controls/kboFrameSample.h"
#include "designer/controls/kboLineStyleControl.h"
#include "designer/controls/kboRuler.h"
#include "designer/controls/kboScrollBox.h"
#include "designer/kboDesignerInit.h"
#include "model/util/kboErrorGuard.h"

namespace {

// Gives the widget back as its own type, so a control can be made, named and kept in one
// expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setAccessibleName(QString::fromLatin1(name));
  return widget;
}

int RunGallery(TkboApplication& app) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Designer controls"));
  auto* grid = new QGridLayout(&window);

  auto* ruler = Named(new TkboRuler(&window), "Horizontal ruler");
  ruler->SetUnits(ruCM);
  ruler->setFixedSize(420, 20);
  auto* side = Named(new TkboRuler(&window, true), "Vertical ruler");
  side->SetUnits(ruCM);
  side->setFixedSize(20, 260);
  grid->addWidget(ruler, 0, 1);
  // Covers rows 1 to 4, beside the four widgets of the middle column.
  grid->addWidget(side, 1, 0, 4, 1);

  auto* colour = Named(new TkboColorComboBox(&window), "Colour box");
  colour->SetShowColorName(true);
  colour->setFixedWidth(160);
  // Unnamed: the accessibility tree reads its text.
  auto* chosen = new QLabel(QStringLiteral("No colour chosen"), &window);
  colour->OnColorChanged = [colour, chosen](QWidget*) {
    chosen->setText(QStringLiteral("Chosen: ") + kboColorCaption(colour->Color()));
  };
  grid->addWidget(colour, 1, 1);
  grid->addWidget(chosen, 2, 1);

  auto* lines = Named(new TkboLineStyleControl(&window), "Line styles");
  lines->setFixedSize(100, 110);
  grid->addWidget(lines, 3, 1);

  // The click handler below changes this frame by reference, so it has to last as long as the
  // event loop runs.
  TkboFrame frame;
  frame.SetTyp(TkboFrameTypes{ftLeft, ftTop});
  auto* sample = Named(new TkboFrameSampleControl(&window), "Frame sample");
  sample->SetFrame(&frame);
  sample->setFixedSize(120, 90);
  sample->OnFrameLineClicked = [&frame, sample](TkboFrameType type, bool on) {
    // The set is read, changed and written back whole, then the sample is repainted. From left and
    // top, a click that turns the top line off leaves only left.
    TkboFrameTypes typ = frame.Typ();
    if (on)
      typ.Include(type);
    else
      typ.Exclude(type);
    frame.SetTyp(typ);
    sample->update();
  };
  grid->addWidget(sample, 4, 1);

  auto* box = Named(new TkboScrollBox(&window), "Scroll box");
  auto* inside = new QWidget;
  // Larger than the box of 160 by 120 in both directions, so there is something to scroll each
  // way.
  inside->setFixedSize(600, 600);
  box->setWidget(inside);
  box->setFixedSize(160, 120);
  grid->addWidget(box, 1, 2, 4, 1);

  window.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  TkboApplication app(argc, argv);
  kbo::InitDesigner();
  // The window is local to RunGallery, so its controls are destroyed before DoneDesigner runs.
  const int rc = RunGallery(app);
  kbo::DoneDesigner();
  return rc;
}
