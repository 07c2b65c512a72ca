// Counted start-up of a library. Sibling libraries each start the layers
// below them, so a layer can be asked to start several times: the first call
// runs its start-up, later calls only count, and the last matching shut-down
// runs its shut-down. A start-up that throws leaves the layer stopped.
#pragma once

namespace kbo {

class TkboLayerStartup {
 public:
  using Step = void (*)();
  constexpr TkboLayerStartup(Step start, Step stop) : FStart(start), FStop(stop) {}

  void Init() {
    if (FCount == 0) FStart();
    ++FCount;
  }
  void Done() {
    if (FCount == 0) return;
    if (--FCount == 0) FStop();
  }
  bool Started() const { return FCount > 0; }

 private:
  Step FStart;
  Step FStop;
  int FCount = 0;
};

}  // namespace kbo
