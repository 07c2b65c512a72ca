// A procedure or function declared in a script: its parameters, a local
// scope of its own (parameters, locals, "Result") and a body, the local
// scope's root statement. Reading its value runs it.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "script/core/zq_iitems.h"
#include "script/core/zq_ivalues.h"

class TzqScript;
class TzqStringVariable;

class TzqProcVariable final : public TzqCustomVariable {
  KBO_CLASS(TzqProcVariable, TzqCustomVariable)
 public:
  // The local scope's parent is the declaring script; a function gets its
  // "Result" variable (RefItem) there.
  TzqProcVariable(const QString& name, TzqVarType typ, const QString& typeName, TzqScript* parent,
                  bool isFunc = true);
  ~TzqProcVariable() override;

  // Runs the body: a function's Result, Null for a procedure.
  Variant GetValue() override;
  // The same, inline where zq_iprocedurecall.h is included: the path of
  // every script call.
  inline Variant Call();

  const bool IsFunc;
  bool Executing = false;  // while the body runs, recursive calls included
  TzqScript* LocalScript() const { return FLocalScript; }

  // While a recursive call runs, the values the running call keeps in the
  // local scope (locals, parameters, Result) are put aside as a frame:
  // SaveLocals returns the depth that RestoreLocals brings them back from.
  size_t SaveLocals() {
    const size_t depth = FSavedDepth;
    if (FSavedFrames <= depth) GrowFrames();
    Variant* saved = FSavedValues.data() + FFrameSize * depth;
    for (TzqCustomVariable* local : FLocals) zqStore(*saved++, local->Value);
    if (FHasTexts) SaveTexts();
    return FSavedDepth++;
  }
  void RestoreLocals(size_t depth) {
    FSavedDepth = depth;
    Variant* saved = FSavedValues.data() + FFrameSize * depth;
    for (TzqCustomVariable* local : FLocals) zqMove(local->Value, *saved++);
    if (FHasTexts) RestoreTexts();
  }

 private:
  // The variables and parameters of the local scope, and those of them that
  // keep their values as text, found again when its items change (between
  // runs, while no frame is put aside).
  void FindLocals();
  // What an outermost call (not a recursive one) finds before it runs: the
  // locals, when the scope changed, and the main program.
  void StartOutermost();
  // Script calls nested deeper than this raise instead of exhausting the
  // C++ stack (each level takes a few dozen frames of the interpreter).
  static constexpr int MaxCallDepth = 1000;
  static inline int CallDepth = 0;
  [[noreturn]] static void TooDeep();
  // Room for the values of one more frame.
  void GrowFrames();
  // The texts of the frame at FSavedDepth, put aside (with room made for
  // them) and brought back.
  void SaveTexts();
  void RestoreTexts();

  TzqScript* FLocalScript;
  TzqScript* FMain = nullptr;  // the main program of the running call
  // How a function's Result starts, worked out with FMain: in place as an
  // Integer's 0 or as Empty, or through its SetValue; a procedure has none.
  enum class ResultStart : uint8_t { None, Integer, Empty, General };
  ResultStart FResultStart = ResultStart::None;
  std::vector<TzqCustomVariable*> FLocals;
  std::vector<TzqStringVariable*> FTexts;
  uint64_t FLocalsVersion = ~uint64_t(0);
  // The frames put aside, one after another, innermost last: a frame is a
  // slot per local (and per text) in the order above. The stacks grow with
  // the depth and stay allocated between calls.
  std::vector<Variant> FSavedValues;
  std::vector<QByteArray> FSavedTexts;
  size_t FSavedDepth = 0;
  // Worked out with the locals: the slots of a frame, whether texts are
  // among them, and the frames FSavedValues has room for.
  size_t FFrameSize = 0;
  bool FHasTexts = false;
  size_t FSavedFrames = 0;
};
