#pragma once

#include <span>

// The entries of the expression language's function table. A compiled node
// refers to its entry by the function's address, and the address is what
// identifies the entry (the multiplication test, the names in the display).
using UnaryFunction = double (*)(double);
using BinaryFunction = double (*)(double, double);

double StepFunction(double x);
double ExpFunction(double x);
double Exp10Function(double x);
double SinFunction(double x);
double CosFunction(double x);
double InvFunction(double x);
double SqrtFunction(double x);
double LogFunction(double x);
double Log10Function(double x);
double FabsFunction(double x);
double NegateFunction(double x);

double PowFunction(double left, double right);
double DivideFunction(double left, double right);
double MultiplyFunction(double left, double right);
double SubtractFunction(double left, double right);
double AddFunction(double left, double right);

struct UnaryTableEntry {
  // The name written in a text; empty for the negation, which has none.
  const char* Name;
  // The name the tree display shows.
  const char* DisplayName;
  UnaryFunction Function;
};

struct BinaryTableEntry {
  char Operator;
  // The lowest rank binds first.
  int Rank;
  const char* DisplayName;
  BinaryFunction Function;
};

// The ten named functions followed by the negation.
std::span<const UnaryTableEntry> UnaryFunctionTable();
// "^", "/", "*", "-", "+" in rank order.
std::span<const BinaryTableEntry> BinaryFunctionTable();
