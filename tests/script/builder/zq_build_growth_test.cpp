// Building a stored program takes work in proportion to its size: a long
// flat sum of 4n terms costs about four times one of n terms. The work is
// counted as the allocations made through new (nodes, items, lists), never
// as time. Counting replaces the global new and delete of the test program.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/io/kboStreams.h"
#include "tests/script/builder/zq_build_fixture.h"

namespace {

std::atomic<int64_t> Allocations{0};

// The allocations Work makes through new.
template <class F>
int64_t AllocationsOf(F&& work) {
  const int64_t before = Allocations.load();
  work();
  return Allocations.load() - before;
}

// Every plain form of new and delete is replaced, so that no block made by
// one allocator is freed by another (the sanitizers check that they match).
void* CountedAllocation(std::size_t size) noexcept {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST_F(ZqBuild, BuildingALongStoredSumTakesWorkInProportionToItsLength) {
  // The stored program of "x = 0+1+1+...", as a damaged file may hold it.
  const auto stored = [this](int terms) {
    Fresh();
    S->SetSyntaxType(QStringLiteral("BasicScript"));
    S->Lines()->SetText(QStringLiteral("Dim x\nx = 0") + QStringLiteral("+1").repeated(terms) +
                        QStringLiteral("\nPrint(x)\n"));
    TMemoryStream out;
    EXPECT_TRUE(S->SaveIntermediateProgram(out)) << S->ErrorMsg.toStdString();
    return out.Data();
  };
  const auto build = [this](const QByteArray& program) {
    Fresh();
    TMemoryStream in(program);
    return AllocationsOf([&] { EXPECT_TRUE(S->LoadIntermediateProgram(in)) << S->ErrorMsg.toStdString(); });
  };
  constexpr int n = 3000;
  const QByteArray small = stored(n);
  const QByteArray large = stored(4 * n);
  build(small);  // first use of the registrations stays out of the count
  const int64_t once = build(small);
  const int64_t four = build(large);
  // Linear work gives about 4; a step that grows with the square, 16.
  EXPECT_GT(once, n);
  EXPECT_LT(double(four) / double(once), 4.5) << once << " then " << four << " allocations";
  S->Execute();
  EXPECT_EQ(Printed(), QStringList{QString::number(4 * n)});
}
