// A small tree for scripts/check-captures.py: lambdas that outlive their
// call (connected, stored in a callback member, kept in a local that is
// handed on) and lambdas that run before their call returns.
#include <functional>

#include "model/holders.h"

struct TSender {
  std::function<void()> Handler;
  std::function<void()> OnChange;
  void Run(const std::function<void()>& now);
};
using TCallback = std::function<void()>;
struct TPanel {
  TCallback Later;
};

void Connect(TSender& sender, TPanel& panel, TThing* thing, TThing& whole, TPlain* plain, int count) {
  auto* made = kbo::Create<TThing>(nullptr);
  // Kept by the connection: a raw pointer, a reference and a default capture.
  QObject::connect(&sender, &TSender::Changed, &sender, [thing] { Use(thing); });
  QObject::connect(&sender, &TSender::Changed, &sender, kboGuardedSlot([&whole] { Use(&whole); }));
  QTimer::singleShot(0, &sender, [=] { Use(thing); });
  // Stored: in a std::function member, an On... member, a member of a
  // callback type; through a local first.
  sender.Handler = [made] { Use(made); };
  panel.Later = [count, thing] { Use(thing, count); };
  const auto later = [made] { Use(made); };
  sender.OnChange = later;
  // What no script can free first: a weak reference, a value, the object
  // the lambda is stored in, an object of no object model.
  QObject::connect(&sender, &TSender::Changed, &sender,
                   [weak = kbo::Weak<TThing>(thing), count] { Use(weak.get(), count); });
  made->OnChange = [made] { Use(made); };
  sender.OnChange = [plain] { Use(plain); };
  // Run at once: they keep nothing.
  sender.Run([thing, &whole] { Use(thing, &whole); });
  const auto now = [&] { Use(thing); };
  now();
}

void TThing::Watch(TSender& sender) {
  // Its own end ends the connection.
  QObject::connect(&sender, &TSender::Changed, this, [this] { Use(this); });
  // A listed capture, of a member.
  sender.OnChange = [parent = FParent] { Use(parent); };
}
