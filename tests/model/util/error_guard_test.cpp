/*
 * Checks that kboGuarded and kboGuardedSlot catch what the guarded code throws and report it in a
 * message box. TestDialogService collects the boxes in Messages, so each test creates it before
 * the guarded call.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <new>
#include <stdexcept>

#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboException.h"
#include "platform/ui/kboDialogs.h"

TEST(ErrorGuard, FailuresBecomeTheErrorBox) {
  struct Row {
    const char* Name;
    std::function<void()> Run;
    bool Finished;
    const char* Shown;  // null: no message box
  } rows[] = {
      {"nothing thrown", [] {}, true, nullptr},
      {"library exception", [] { throw EConvertError(QStringLiteral("Bad value")); }, false, "Bad value"},
      {"standard exception", [] { throw std::runtime_error("out of range"); }, false, "out of range"},
      {"silent exception", [] { throw EAbort(QString()); }, false, nullptr},
      {"no memory", [] { throw std::bad_alloc(); }, false, "Out of memory"},
      {"anything else", [] { throw 42; }, false, "Unexpected error"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // A new service for each row, so that Messages starts empty and the count below belongs to
    // this row alone.
    TestDialogService dialogs;
    EXPECT_EQ(kboGuarded(r.Run), r.Finished);
    // ASSERT, because Messages[0] is read next and must exist.
    ASSERT_EQ(dialogs.Messages.size(), r.Shown ? 1u : 0u);
    if (r.Shown) {
      EXPECT_EQ(dialogs.Messages[0].Text, QString::fromUtf8(r.Shown));
      EXPECT_EQ(dialogs.Messages[0].Flags, MB_OK | MB_ICONERROR);
    }
  }
}

TEST(ErrorGuard, GuardedSlotsKeepFailuresFromQt) {
  TestDialogService dialogs;
  QObject sender;
  int calls = 0;
  QObject::connect(&sender, &QObject::objectNameChanged, &sender, kboGuardedSlot([&](const QString& name) {
    ++calls;
    throw Exception(QStringLiteral("renamed to ") + name);
  }));
  // The signal reaches the slot directly, within this call, so the counter and the box can be
  // checked right after it.
  sender.setObjectName(QStringLiteral("x"));
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("renamed to x"));
}
