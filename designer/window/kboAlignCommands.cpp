/*
 * Moves and resizes a selection along one axis at a time. kboAlign first refuses a selection below
 * the command's minimum, which the helpers rely on because they index the list without checks of
 * their own. It then passes a small formula to AlignOthers or hands an Axis to Space, CenterInBand
 * or SameSize, so one body serves both directions. kboFitToGrid stands apart and works on a single
 * object.
 */
#include "designer/window/kboAlignCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model/objects/kboView.h"
#include "model/report/kboBand.h"

namespace {

bool Movable(const TkboComponent* c) { return !c->Restrictions().Contains(rfDontMove); }
bool Sizable(const TkboComponent* c) { return !c->Restrictions().Contains(rfDontSize); }

// One axis of an object's bounds, so that each formula is written once for
// both directions.
struct Axis {
  bool Horizontal;
  double Pos(const TkboComponent* c) const { return Horizontal ? c->Left() : c->Top(); }
  double Size(const TkboComponent* c) const { return Horizontal ? c->Width() : c->Height(); }
  void SetPos(TkboComponent* c, double value) const { Horizontal ? c->SetLeft(value) : c->SetTop(value); }
  void SetSize(TkboComponent* c, double value) const {
    Horizontal ? c->SetWidth(value) : c->SetHeight(value);
  }
};

// Every object but the reference, unless it may not move.
void AlignOthers(const QList<TkboComponent*>& selected, const std::function<void(TkboComponent*)>& place) {
  for (int i = 1; i < selected.size(); ++i)
    if (Movable(selected[i])) place(selected[i]);
}

// The objects by their rounded position; of equal positions the one
// selected later comes first.
std::vector<TkboComponent*> SpacingOrder(const QList<TkboComponent*>& selected, const Axis& axis) {
  std::vector<TkboComponent*> order(selected.rbegin(), selected.rend());
  std::stable_sort(order.begin(), order.end(), [&axis](const TkboComponent* a, const TkboComponent* b) {
    return std::nearbyint(axis.Pos(a)) < std::nearbyint(axis.Pos(b));
  });
  return order;
}

// The outermost objects stay; each one between follows its already placed
// neighbour by one step, and one that may not move stays where it is.
void Space(const QList<TkboComponent*>& selected, const Axis& axis) {
  const std::vector<TkboComponent*> order = SpacingOrder(selected, axis);
  const size_t n = order.size();
  // The step runs between leading edges, not gaps: positions 0, 10 and 100 give 50, so the middle
  // object goes to 50. With a single object the division would be by zero.
  const double step = (axis.Pos(order[n - 1]) - axis.Pos(order[0])) / double(n - 1);
  // The order matters, as each position builds on the one before. With 0, 10, 50 and 90 the step
  // is 30; if the second may not move, the third goes to 10 + 30 = 40.
  for (size_t i = 1; i + 1 < n; ++i)
    if (Movable(order[i])) axis.SetPos(order[i], step + axis.Pos(order[i - 1]));
}

// There is no reference here: the first object selected is centred like the rest, and objects that
// are not views are passed over.
void CenterInBand(const QList<TkboComponent*>& selected, const Axis& axis, double areaSize) {
  for (TkboComponent* c : selected) {
    if (!kbo::As<TkboView>(c) || !Movable(c)) continue;
    const auto* band = kbo::As<TkboBand>(c->Parent());
    // Positions count from the parent's edge, so half the spare room is the new position: an
    // object 100 wide in a band 700 wide goes to 300, and one larger than its room gets a negative
    // position.
    const double room = band ? axis.Size(band) : areaSize;
    axis.SetPos(c, (room - axis.Size(c)) / 2);
  }
}

void SameSize(const QList<TkboComponent*>& selected, const Axis& axis) {
  const double size = axis.Size(selected[0]);
  for (int i = 1; i < selected.size(); ++i)
    if (Sizable(selected[i])) axis.SetSize(selected[i], size);
}

}  // namespace

int kboAlignMinimum(TkboAlignCommand command) {
  switch (command) {
    case TkboAlignCommand::acSpaceHorz:
    case TkboAlignCommand::acSpaceVert:
      return 3;
    case TkboAlignCommand::acCenterHorz:
    case TkboAlignCommand::acCenterVert:
      return 1;
    default:
      return 2;
  }
}

bool kboAlign(TkboAlignCommand command, const QList<TkboComponent*>& selected, QSizeF area) {
  if (selected.size() < kboAlignMinimum(command)) return false;
  const Axis h{true}, v{false};
  TkboComponent* r = selected[0];
  switch (command) {
    case TkboAlignCommand::acAlignLefts:
      AlignOthers(selected, [r](TkboComponent* o) { o->SetLeft(r->Left()); });
      break;
    case TkboAlignCommand::acAlignHorzCenters:
      AlignOthers(selected,
                  [r](TkboComponent* o) { o->SetLeft(r->Width() / 2 + r->Left() - o->Width() / 2); });
      break;
    case TkboAlignCommand::acAlignRights:
      AlignOthers(selected, [r](TkboComponent* o) { o->SetLeft(r->Left() + r->Width() - o->Width()); });
      break;
    case TkboAlignCommand::acAlignTops:
      // On the page: an object in another band moves by the difference of
      // the absolute tops.
      AlignOthers(selected, [r](TkboComponent* o) { o->SetTop(r->AbsTop() - o->AbsTop() + o->Top()); });
      break;
    case TkboAlignCommand::acAlignBottoms:
      AlignOthers(selected, [r](TkboComponent* o) {
        // The shift of the tops plus the difference in height: absolute tops 250 and 230, Top 30
        // and heights 40 and 10 give 20 + 30 + 40 - 10 = 80, which puts both bottoms at 290 on the
        // page.
        o->SetTop(r->AbsTop() - o->AbsTop() + o->Top() + r->Height() - o->Height());
      });
      break;
    case TkboAlignCommand::acAlignVertCenters:
      // In the parents' own coordinates, unlike tops and bottoms.
      AlignOthers(selected,
                  [r](TkboComponent* o) { o->SetTop(r->Height() / 2 + r->Top() - o->Height() / 2); });
      break;
    case TkboAlignCommand::acSpaceHorz:
      Space(selected, h);
      break;
    case TkboAlignCommand::acSpaceVert:
      Space(selected, v);
      break;
    case TkboAlignCommand::acCenterHorz:
      CenterInBand(selected, h, area.width());
      break;
    case TkboAlignCommand::acCenterVert:
      CenterInBand(selected, v, area.height());
      break;
    case TkboAlignCommand::acSameWidth:
      SameSize(selected, h);
      break;
    case TkboAlignCommand::acSameHeight:
      SameSize(selected, v);
      break;
  }
  return true;
}

void kboFitToGrid(TkboComponent& object, double gridX, double gridY) {
  // Both steps must be above zero, as they divide. With a step of 8, a width of 12 is 1.5 steps
  // and becomes 16, while a width of 4 is half a step, rounds to 0 and is then raised to 8.
  const auto snap = [](double value, double step) { return std::nearbyint(value / step) * step; };
  object.SetLeft(snap(object.Left(), gridX));
  object.SetTop(snap(object.Top(), gridY));
  const double width = snap(object.Width(), gridX), height = snap(object.Height(), gridY);
  object.SetWidth(width == 0 ? gridX : width);
  object.SetHeight(height == 0 ? gridY : height);
}
