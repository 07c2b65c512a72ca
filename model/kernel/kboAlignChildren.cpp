// Placement of child views by their Align property.
#include <algorithm>
#include <cmath>

#include "model/kernel/kboComponent.h"
#include "model/objects/kboView.h"

namespace {
// Views in the order of their Left to two decimals; views with equal places
// stand with the later child first.
QList<TkboView*> ViewsByPosition(const QList<TkboComponent*>& children) {
  QList<TkboView*> views;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* v = kbo::As<TkboView>(*it)) views.append(v);
  auto key = [](const TkboView* v) { return std::nearbyint(v->Left() * 100); };
  std::stable_sort(views.begin(), views.end(), [&](TkboView* a, TkboView* b) { return key(a) < key(b); });
  return views;
}

bool OverlapVertically(const TkboView* k, const TkboView* v) {
  return k->AbsTop() < v->AbsTop() + v->Height() - 0.0001 && v->AbsTop() < k->AbsTop() + k->Height() - 0.0001;
}

// Places the view at position N of the list, searching its neighbour in
// direction D (+1: to the left of it, -1: to the right).
void PlaceView(const QList<TkboView*>& list, int n, int d, const TkboComponent& parent) {
  TkboView* v = list.at(n);
  TkboView* neighbour = nullptr;
  for (int i = n; i >= 0 && i < list.size(); i -= d) {
    TkboView* k = list.at(i);
    if (k == v || !OverlapVertically(k, v)) continue;
    if (v->Align() == baWidth) {
      if (d == 1 && k->Left() > v->Left()) continue;
      if (d == -1 && !(k->Left() + k->Width() < v->Left() + v->Width())) continue;
    }
    neighbour = k;
    break;
  }
  const TkboAlign align = v->Align();
  if (d == 1 && (align == baLeft || align == baWidth))
    v->SetLeft(neighbour ? neighbour->Left() + neighbour->Width() : 0);
  else if (align == baRight)
    v->SetLeft(neighbour ? neighbour->Left() - v->Width() : parent.Width() - v->Width());
  else if (d == -1 && align == baWidth)
    v->SetWidth(neighbour ? neighbour->Left() - v->Left() : parent.Width() - v->Left());
}
}  // namespace

void TkboComponent::AlignChildren() {
  const QList<TkboView*> list = ViewsByPosition(FObjects);
  for (int i = 0; i < list.size(); ++i)
    if (list.at(i)->Align() == baLeft || list.at(i)->Align() == baWidth) PlaceView(list, i, 1, *this);
  for (int i = list.size() - 1; i >= 0; --i)
    if (list.at(i)->Align() == baRight || list.at(i)->Align() == baWidth) PlaceView(list, i, -1, *this);
  for (TkboComponent* c : FObjects) {
    auto* v = kbo::As<TkboView>(c);
    if (!v) continue;
    switch (v->Align()) {
      case baCenter:
        v->SetLeft((FWidth - v->Width()) / 2);
        break;
      case baBottom:
        v->SetTop(FHeight - v->Height());
        break;
      case baClient:
        v->SetLeft(0);
        v->SetTop(0);
        v->SetWidth(FWidth);
        v->SetHeight(FHeight);
        break;
      default:
        break;
    }
  }
}
