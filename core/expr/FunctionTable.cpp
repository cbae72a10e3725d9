/*
 * Supplies the arithmetic behind the expression language as plain functions, with two constant
 * tables that tie each one to its spelling, its display name and, for operators, its rank. The
 * tables exist for the whole run, so the spans handed out stay valid and every caller sees the
 * same entries. Arguments outside a function's domain are not reported; they come back as the
 * infinities or NaNs of floating-point arithmetic.
 */
#include "core/expr/FunctionTable.h"

#include <cmath>

// Zero belongs to the upper side, so the result at 0.0 is 1. A NaN also gives 1, because the
// comparison is then false.
double StepFunction(double x) { return x < 0.0 ? 0.0 : 1.0; }
double ExpFunction(double x) { return std::exp(x); }
double Exp10Function(double x) { return std::pow(10.0, x); }
double SinFunction(double x) { return std::sin(x); }
// The stored models were fitted with this constant, two units in the last
// place above the double nearest to pi/2; the library cosine differs.
double CosFunction(double x) { return std::sin(1.570796326794897 - x); }
double InvFunction(double x) { return 1.0 / x; }
double SqrtFunction(double x) { return std::sqrt(x); }
double LogFunction(double x) { return std::log(x); }
double Log10Function(double x) { return std::log10(x); }
double FabsFunction(double x) { return std::fabs(x); }
double NegateFunction(double x) { return -x; }

double PowFunction(double left, double right) { return std::pow(left, right); }
double DivideFunction(double left, double right) { return left / right; }
double MultiplyFunction(double left, double right) { return left * right; }
double SubtractFunction(double left, double right) { return left - right; }
double AddFunction(double left, double right) { return left + right; }

namespace {
const UnaryTableEntry kUnaryTable[] = {
    {"STEP", "step", StepFunction},    {"EXP", "exp", ExpFunction},       {"EXP10", "exp10", Exp10Function},
    {"SIN", "sin", SinFunction},       {"COS", "cos", CosFunction},       {"INV", "inv", InvFunction},
    {"SQRT", "sqrt", SqrtFunction},    {"LOG", "log", LogFunction},       {"LOG10", "log10", Log10Function},
    {"FABS", "fabs", FabsFunction},    {"", "neg", NegateFunction},
};

// Division ranks before multiplication and subtraction before addition, so 6*4/2 groups as 6*(4/2)
// and 1+5-2 as 1+(5-2).
const BinaryTableEntry kBinaryTable[] = {
    {'^', 0, "pow", PowFunction},      {'/', 1, "/", DivideFunction}, {'*', 2, "*", MultiplyFunction},
    {'-', 3, "-", SubtractFunction},   {'+', 4, "+", AddFunction},
};
}  // namespace

std::span<const UnaryTableEntry> UnaryFunctionTable() { return kUnaryTable; }
std::span<const BinaryTableEntry> BinaryFunctionTable() { return kBinaryTable; }
