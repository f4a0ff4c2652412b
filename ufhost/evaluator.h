// Evaluation of a formula against a library's catalog: each call of a
// catalog function becomes one invocation record passed to UF12CallFunction
// with the entry's function index, its arguments typed as the entry's
// prototype text declares them. DateTime(...) is the host's own literal.
// Names match regardless of case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formula.h"
#include "host_records.h"

// A catalog function as its prototype text "Result Name (Type, ...)" declares
// it; `problem` says why the host cannot call it, if it cannot.
struct FunctionSignature {
  std::string name;
  uint32_t functionIndex = 0;
  ValueType result = ValueType::Number;
  std::vector<ValueType> parameters;
  std::string problem;
};

FunctionSignature ReadSignature(const CatalogEntry& entry);

// What a formula gave: the status of its outermost library call and, under
// UFStatusOk, its value.
struct Outcome {
  int32_t status = kStatusOk;
  Value value;
};

using CallFunctionEntry = int32_t (*)(uint32_t index, void* invocation);

class Evaluator {
public:
  Evaluator(const std::vector<CatalogEntry>& catalog, CallFunctionEntry callFunction);

  // Throws FormulaError for a call the host cannot make: an unknown
  // function, arguments of the wrong kind or number, an invalid literal, or
  // a nested call that did not answer UFStatusOk.
  Outcome Evaluate(const Expression& formula) const;

private:
  std::vector<FunctionSignature> functions_;
  CallFunctionEntry callFunction_;

  Outcome Call(const Expression& call) const;
  Outcome CallLibrary(const FunctionSignature& function, const std::vector<Value>& arguments) const;
  std::vector<Value> Arguments(const Expression& call) const;
  std::string KnownNames() const;
};
