/*
 * Evaluates a parsed formula by walking its tree. Literals become values directly; a call has its
 * arguments evaluated first, and then either builds a DateTime here or goes to the library through
 * an Invocation record. The signatures that calls are checked against are read from the catalog's
 * prototypes once, in the constructor. Two kinds of failure stay apart: misuse found on the host's
 * side throws a FormulaError, while a status the library answers comes back in the Outcome, unless
 * that call is an argument of another, where it becomes a FormulaError too.
 */
#include "evaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "host_calendar.h"
#include "unicode_text.h"

namespace {

constexpr struct {
  const char* name;
  ValueType type;
} kTypeNames[] = {{"Date", ValueType::Date},
                  {"Time", ValueType::Time},
                  {"DateTime", ValueType::DateTime},
                  {"Number", ValueType::Number},
                  {"String", ValueType::String}};

const char* const kDateTimeLiteral = "DateTime";

// Function and type names match whatever the case of their ASCII letters.
bool SameName(const std::string& a, const std::string& b) {
  // Unlike tolower, this does not depend on the C locale and leaves the bytes of UTF-8 sequences
  // alone.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

// Prototype texts write the type names in either case ("dateTime").
std::optional<ValueType> TypeFromName(const std::string& name) {
  for (const auto& known : kTypeNames) {
    if (SameName(known.name, name)) {
      return known.type;
    }
  }
  return std::nullopt;
}

std::string TypeName(ValueType type) {
  for (const auto& known : kTypeNames) {
    if (known.type == type) {
      return known.name;
    }
  }
  return "?";
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return std::string();
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string ParameterList(const std::vector<ValueType>& parameters) {
  std::string list;
  for (ValueType type : parameters) {
    list += (list.empty() ? "" : ", ") + TypeName(type);
  }
  return list;
}

std::string Plural(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

[[noreturn]] void Fail(const std::string& function, const std::string& message) {
  throw FormulaError(function + ": " + message);
}

// A whole number within the 32-bit range, as the DateTime literal takes it.
int32_t IntegerArgument(const Value& value, std::size_t position) {
  // Type, finiteness and range are settled before the cast below, as converting a floating-point
  // number outside int32_t is undefined.
  const bool integral = value.type == ValueType::Number && std::isfinite(value.number) &&
                        value.number == std::trunc(value.number) &&
                        value.number >= std::numeric_limits<int32_t>::min() &&
                        value.number <= std::numeric_limits<int32_t>::max();
  if (!integral) {
    Fail(kDateTimeLiteral, "argument " + std::to_string(position) + " must be an integer");
  }
  return static_cast<int32_t>(value.number);
}

// DateTime(day, seconds) takes a Date or a day number and a Time or a count
// of seconds as they are, invalid markers included.
int32_t PartArgument(const Value& value, ValueType part, std::size_t position) {
  if (value.type == part) {
    return part == ValueType::Date ? value.day : value.seconds;
  }
  return IntegerArgument(value, position);
}

// Two arguments go in without a calendar check, so DateTime(-1, -1) gives a value with both parts
// invalid. The longer forms must name a real date and time: (2004, 2, 29, 13, 45, 7) becomes day
// 2453064 and 49507 seconds.
Value DateTimeLiteral(const std::vector<Value>& arguments) {
  Value literal;
  literal.type = ValueType::DateTime;
  if (arguments.size() == 2) {
    literal.day = PartArgument(arguments[0], ValueType::Date, 1);
    literal.seconds = PartArgument(arguments[1], ValueType::Time, 2);
    return literal;
  }
  if (arguments.size() != 3 && arguments.size() != 6) {
    Fail(kDateTimeLiteral, "takes (day, seconds), (year, month, day) or (year, month, day, hours, minutes, "
                           "seconds); got " +
                               Plural(arguments.size(), "argument"));
  }
  // The zeros make midnight of a call with three arguments.
  std::vector<int32_t> fields(6, 0);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    fields[i] = IntegerArgument(arguments[i], i + 1);
  }
  const std::optional<int32_t> day = DayNumberFromDate({fields[0], fields[1], fields[2]});
  if (!day) {
    Fail(kDateTimeLiteral, "no such date: year " + std::to_string(fields[0]) + ", month " +
                               std::to_string(fields[1]) + ", day " + std::to_string(fields[2]));
  }
  const std::optional<int32_t> seconds = SecondsFromClock({fields[3], fields[4], fields[5]});
  if (!seconds) {
    Fail(kDateTimeLiteral, "no such time of day: " + std::to_string(fields[3]) + " h " +
                               std::to_string(fields[4]) + " min " + std::to_string(fields[5]) + " s");
  }
  literal.day = *day;
  literal.seconds = *seconds;
  return literal;
}

} // namespace

// Records an unreadable prototype as a problem instead of throwing, so one bad entry leaves the
// other functions usable; CallLibrary reports it when the function is called. In "Date DTSToDateW
// (String)" the first blank is at 4 and the parentheses at 16 and 23, which gives the type "Date",
// the name between 4 and 16 once trimmed, and the list "String".
FunctionSignature ReadSignature(const CatalogEntry& entry) {
  FunctionSignature signature;
  signature.functionIndex = entry.functionIndex;
  const std::string prototype = ToUtf8(entry.prototype);
  const std::size_t typeEnd = prototype.find(' ');
  const std::size_t open = prototype.find('(');
  const std::size_t close = prototype.rfind(')');
  if (typeEnd == std::string::npos || open == std::string::npos || open < typeEnd ||
      close == std::string::npos || close < open) {
    // Without an opening parenthesis open is npos and min takes the whole text, so Call can still
    // find the function by name.
    signature.name = Trim(prototype.substr(0, std::min(prototype.size(), open)));
    signature.problem = "unreadable prototype '" + prototype + "'";
    return signature;
  }
  signature.name = Trim(prototype.substr(typeEnd, open - typeEnd));
  const std::string resultName = prototype.substr(0, typeEnd);
  const std::optional<ValueType> result = TypeFromName(resultName);
  if (!result) {
    signature.problem = "unknown result type '" + resultName + "'";
    return signature;
  }
  signature.result = *result;
  const std::string list = Trim(prototype.substr(open + 1, close - open - 1));
  // An empty list means no parameters. In "Date, Number" the comma at 4 ends the first name, start
  // becomes 5, and the missing second comma counts as 12, the end; start is then 13 and the loop
  // stops. With <=, a trailing comma yields one more, empty name, which is refused as an unknown
  // type.
  for (std::size_t start = 0; !list.empty() && start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string parameterName = Trim(list.substr(start, comma - start));
    const std::optional<ValueType> parameter = TypeFromName(parameterName);
    if (!parameter) {
      signature.problem = "unknown parameter type '" + parameterName + "'";
      return signature;
    }
    signature.parameters.push_back(*parameter);
    start = comma + 1;
  }
  return signature;
}

Evaluator::Evaluator(const std::vector<CatalogEntry>& catalog, CallFunctionEntry callFunction)
    : callFunction_(callFunction) {
  for (const CatalogEntry& entry : catalog) {
    functions_.push_back(ReadSignature(entry));
  }
}

Outcome Evaluator::Evaluate(const Expression& formula) const {
  switch (formula.kind) {
  case Expression::Kind::Call:
    return Call(formula);
  case Expression::Kind::Text: {
    Outcome outcome;
    outcome.value.type = ValueType::String;
    outcome.value.text = formula.text;
    return outcome;
  }
  case Expression::Kind::Integer:
    break;
  }
  // Leaves the type and status as a new Outcome has them, so these defaults must be Number and
  // kStatusOk: IntegerArgument and Arguments test for them.
  Outcome outcome;
  outcome.value.number = formula.integer;
  return outcome;
}

std::vector<Value> Evaluator::Arguments(const Expression& call) const {
  std::vector<Value> arguments;
  for (const Expression& argument : call.arguments) {
    const Outcome outcome = Evaluate(argument);
    // A failed inner call has no value to pass on, so its status ends the whole formula as an
    // error.
    if (outcome.status != kStatusOk) {
      Fail(call.name, "argument " + std::to_string(arguments.size() + 1) + ": " + argument.name +
                          " answered " + StatusName(outcome.status));
    }
    arguments.push_back(outcome.value);
  }
  return arguments;
}

Outcome Evaluator::Call(const Expression& call) const {
  // Tested before the catalog, so a library function of this name would not be reached.
  if (SameName(call.name, kDateTimeLiteral)) {
    Outcome outcome;
    outcome.value = DateTimeLiteral(Arguments(call));
    return outcome;
  }
  for (const FunctionSignature& function : functions_) {
    if (SameName(function.name, call.name)) {
      // The name is found before the arguments are evaluated, so an unknown outer function is
      // reported without any inner call being made.
      return CallLibrary(function, Arguments(call));
    }
  }
  throw FormulaError("unknown function '" + call.name + "'; known: " + KnownNames());
}

Outcome Evaluator::CallLibrary(const FunctionSignature& function, const std::vector<Value>& arguments) const {
  if (!function.problem.empty()) {
    Fail(function.name, "cannot be called: " + function.problem);
  }
  // No arguments at all is a call the library itself must answer (with
  // UFStatusArgumentMissing); any other count must match the prototype.
  if (!arguments.empty() && arguments.size() != function.parameters.size()) {
    Fail(function.name, "takes " + Plural(function.parameters.size(), "argument") + " (" +
                            ParameterList(function.parameters) + "), got " +
                            std::to_string(arguments.size()));
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Types must match exactly: a Date is not widened to a DateTime. With equal counts, or no
    // arguments, the index stays within parameters.
    if (arguments[i].type != function.parameters[i]) {
      Fail(function.name, "argument " + std::to_string(i + 1) + " must be a " +
                              TypeName(function.parameters[i]) + ", not a " + TypeName(arguments[i].type));
    }
  }
  Invocation invocation(arguments, function.result);
  Outcome outcome;
  outcome.status = callFunction_(function.functionIndex, invocation.Record());
  // On another status the result in the record is not read and the value stays at its defaults.
  if (outcome.status == kStatusOk) {
    outcome.value = invocation.Result();
  }
  return outcome;
}

std::string Evaluator::KnownNames() const {
  std::string names;
  for (const FunctionSignature& function : functions_) {
    names += function.name + ", ";
  }
  return names + kDateTimeLiteral;
}
