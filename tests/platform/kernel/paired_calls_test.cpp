// Operations that fail half-way leave no update open: the list or collection
// notifies changes again afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"

namespace {

// An item that refuses to be copied.
class TRefusingItem : public TCollectionItem {
  KBO_CLASS(TRefusingItem, TCollectionItem)
 public:
  // Throws on every copy, so that assigning a collection with at least one item fails while its
  // update is open.
  void Assign(TPersistent*) override { throw EConvertError(QStringLiteral("refused")); }
};

// Counts its change notifications, which an update left open would hold back.
class TCountingCollection : public TCollection {
 public:
  TCountingCollection() : TCollection(TRefusingItem::StaticClassInfo()) {}
  int Updates = 0;

 protected:
  void Update(TCollectionItem*) override { ++Updates; }
};

}  // namespace

KBO_CLASS_INFO(TRefusingItem, c) {}

TEST(PairedCalls, FailedStringListOperationsLeaveNoUpdateOpen) {
  struct Row {
    const char* Name;
    std::function<void(TStringList&)> Fail;
  } rows[] = {
      {"AddStrings of a list",
       [](TStringList& s) {
         // The target holds a and b: x is new to it and goes in, then a is a duplicate and raises,
         // so the failure comes after a first success.
         TStringList other;
         other.AddStrings(QStringList{"x", "a"});
         s.AddStrings(other);
       }},
      {"AddStrings of a QStringList",
       [](TStringList& s) {
         s.AddStrings(QStringList{"x", "a"});
       }},
      {"SetText", [](TStringList& s) { s.SetText(QStringLiteral("x\nx")); }},
      {"SetCommaText", [](TStringList& s) { s.SetCommaText(QStringLiteral("x,x")); }},
      {"Assign",
       [](TStringList& s) {
         TStringList other;
         other.AddStrings(QStringList{"x", "x"});
         s.Assign(&other);
       }},
      {"Exchange", [](TStringList& s) { s.Exchange(0, 0); }},
      {"Move", [](TStringList& s) { s.Move(0, 1); }},
      {"read from a stream",
       [](TStringList& s) {
         // The record "Strings": "x" twice, which the list refuses.
         TMemoryStream stream;
         static const char record[] = "\x07Strings\x01\x06\x01x\x06\x01x";
         stream.WriteBuffer(QByteArray(record, sizeof record));  // the final 0 ends the list
         // Writing left the position at the end; the reader has to start at the record's first
         // byte.
         stream.SetPosition(0);
         TReader reader(stream);
         reader.ReadProperty(&s);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TStringList s;
    s.AddStrings(QStringList{"a", "b"});
    // Being sorted is what makes Exchange and Move fail; the other rows fail on a repeated string,
    // which dupError turns into an exception.
    s.SetSorted(true);
    s.SetDuplicates(dupError);
    int changes = 0;
    s.OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(r.Fail(s), Exception);
    EXPECT_EQ(s.UpdateCount(), 0);
    // The failed operation may have notified changes itself, so the count starts afresh before the
    // probe.
    changes = 0;
    s.Add(QStringLiteral("c"));
    // With an update still open the notification would be held back and the count would stay 0.
    EXPECT_EQ(changes, 1);
  }
}

TEST(PairedCalls, FailedCollectionAssignLeavesNoUpdateOpen) {
  TCountingCollection source, dest;
  // One item is needed: with an empty source there would be nothing to copy and nothing would
  // throw.
  source.Add();
  EXPECT_THROW(dest.Assign(&source), EConvertError);
  EXPECT_EQ(dest.UpdateCount(), 0);
  dest.Updates = 0;
  dest.Add();
  EXPECT_EQ(dest.Updates, 1);
}

TEST(PairedCalls, AFailingSecondCallDoesNotHideTheFirstFailure) {
  struct Pair {
    int Open = 0;
    void BeginUpdate() { ++Open; }
    void EndUpdate() {
      // Counts down before throwing, so that Open shows the call was made even though it failed.
      --Open;
      throw EListError(QStringLiteral("second"));
    }
  } pair;
  try {
    // The scope ends while the first exception is unwinding. A second one leaving its destructor
    // then would terminate the program, so the guard has to swallow it.
    const auto update = kbo::UpdateScope(pair);
    throw EConvertError(QStringLiteral("first"));
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("first"));
  }
  EXPECT_EQ(pair.Open, 0);
  // Without another failure the second call's own failure reaches the caller.
  EXPECT_THROW({ const auto update = kbo::UpdateScope(pair); }, EListError);
}
