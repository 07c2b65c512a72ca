// Designators: the run-time form of a name chain (a variable, a call with
// arguments, an object's member, an indexed element, a type cast, a
// constructor call), and the set constructor.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "script/core/zq_iitems.h"
#include "script/expr/zq_iexpression.h"

class TzqScript;
class TzqArrayHelper;
class TzqCustomHelper;
class TzqProcVariable;
class TzqXMLItem;

KBO_ENUM(TzqDesignatorKind, dkOther, dkVariable, dkStringArray, dkArray, dkCall)

// One link of the chain: the item it names and its argument or index
// expressions (owned, in source order).
class TzqDesignatorItem : public TzqItemList {
  KBO_CLASS(TzqDesignatorItem, TzqItemList)
 public:
  TzqDesignatorItem(TzqCustomVariable* ref, const QString& sourcePos);
  TzqExpression* Expressions(int index) const { return static_cast<TzqExpression*>(Items(index)); }

  TzqCustomVariable* const Ref;  // not owned
  const QString SourcePos;
  bool Indexed = false;  // its arguments are the indices of a "["
  // What kind of item Ref is, decided once for every evaluation.
  const bool RefIsDesignator;
  TzqProcVariable* const Proc;    // a script procedure, else null
  TzqCustomHelper* const Helper;  // a member helper, else null
};

class TzqDesignator : public TzqCustomVariable {
  KBO_CLASS(TzqDesignator, TzqCustomVariable)
 public:
  // Builds the late-bound rest of a designator (the steps of Source after
  // First, the item holding the value computed so far); the builder
  // installs it.
  using TzqLateBinder =
      std::function<TzqDesignator*(TzqScript* script, TzqCustomVariable* first, TzqXMLItem* source)>;
  static void SetLateBinder(const TzqLateBinder& binder);

  explicit TzqDesignator(TzqScript* script);
  ~TzqDesignator() override;

  // The links, in order (the designator's children).
  TzqDesignatorItem* Links(int index) const { return static_cast<TzqDesignatorItem*>(Items(index)); }
  TzqDesignatorItem* AddLink(TzqCustomVariable* ref, const QString& sourcePos = QString());
  // The item the last link names; null for no links.
  TzqCustomVariable* LastRef() const;

  // Types the designator from its links and decides its kind.
  void Finalize();
  // Takes over the other's links and what Finalize worked out.
  void Borrow(TzqDesignator* other);

  Variant GetValue() override;
  void SetValue(const Variant& value) override;
  // As a var argument: the value now, with the indices it is found at kept
  // in Place, and later the write to that same element, whatever the index
  // expressions give by then.
  virtual Variant Bind(std::vector<Variant>& place);
  virtual void WriteBound(const std::vector<Variant>& place, const Variant& value);

  TzqDesignatorKind Kind = dkOther;
  TzqScript* const Script;
  TzqExpression* IndexExpr = nullptr;      // string designators
  TzqArrayHelper* ArrayHelper = nullptr;   // array designators
  TzqDesignatorItem* IndexItem = nullptr;  // array designators
  // Owned: the steps after the links, resolved at run time from the value
  // the links compute.
  TzqXMLItem* LateBindingSource = nullptr;

 protected:
  // A link that calls a script procedure with by-value arguments alone.
  static bool IsPlainCall(const TzqDesignatorItem* link);

 private:
  // The rest for the value the links computed, built again when the value
  // is of another kind (another class, a text, an array) than last time.
  TzqDesignator* LateRest();
  TzqDesignator* FLateRest = nullptr;  // owned
  TzqVariable* FLateHolder = nullptr;  // owned
  const void* FLateKey = nullptr;
  // Walks the chain; assigns *Value to the last link when it is given.
  // Keep receives the last link's arguments; At gives them in place of its
  // argument expressions.
  Variant Calc(const Variant* value, std::vector<Variant>* keep = nullptr,
               const std::vector<Variant>* at = nullptr);
};

// A plain variable.
class TzqVariableDesignator : public TzqDesignator {
  KBO_CLASS(TzqVariableDesignator, TzqDesignator)
 public:
  using TzqDesignator::TzqDesignator;
  Variant GetValue() override;
  void SetValue(const Variant& value) override;
};

// A call of a script procedure that takes every argument by value: the
// arguments go straight to the parameters, without the chain's walk.
class TzqCallDesignator : public TzqDesignator {
  KBO_CLASS(TzqCallDesignator, TzqDesignator)
 public:
  using TzqDesignator::TzqDesignator;
  Variant GetValue() override;

 private:
  // Worked out at the first call: the procedure, and each argument's
  // parameter and expression, in order.
  void Prepare();
  TzqProcVariable* FProc = nullptr;
  std::vector<std::pair<TzqParamItem*, TzqExpression*>> FArgs;
};

// A character of a string variable, by code point from 1.
class TzqStringDesignator : public TzqDesignator {
  KBO_CLASS(TzqStringDesignator, TzqDesignator)
 public:
  using TzqDesignator::TzqDesignator;
  Variant GetValue() override;
  // The variable's text alone changes.
  void SetValue(const Variant& value) override;
  Variant Bind(std::vector<Variant>& place) override;
  void WriteBound(const std::vector<Variant>& place, const Variant& value) override;

 private:
  // The character at At, checked against 1..length, and a write to it.
  Variant CharAt(const Variant& at) const;
  void WriteAt(const Variant& at, const Variant& value);
};

// An element of an array variable.
class TzqArrayDesignator : public TzqDesignator {
  KBO_CLASS(TzqArrayDesignator, TzqDesignator)
 public:
  using TzqDesignator::TzqDesignator;
  Variant GetValue() override;
  void SetValue(const Variant& value) override;
  Variant Bind(std::vector<Variant>& place) override;
  void WriteBound(const std::vector<Variant>& place, const Variant& value) override;

 private:
  void Prepare();
};

// A set constructor: its children are expressions, with a null entry
// between the bounds of a range ([1, 3..5] is 1, 3, null, 5).
class TzqSetExpression : public TzqCustomVariable {
  KBO_CLASS(TzqSetExpression, TzqCustomVariable)
 public:
  TzqSetExpression();
  // Takes over the expression; null marks a range.
  void AddEntry(TzqExpression* entry);
  // The entries' values as an array, Null for the range marks.
  Variant GetValue() override;
  // Equal to an element or within a range, bounds included.
  bool Contains(const Variant& value);

 private:
  TzqExpression* Entry(int index) const;
};
