#pragma once

// The kinds of File > Export, held as their bit values in
// ProgramState::ExportChoice.
enum class ExportKind : int {
  TimeCourse = 1,
  SteadyState = 2,
  TimeConstants = 4,
  DataAndFit = 8,
  Tails = 16,
  DoseResponse = 32,
  KD = 64,
  Rates = 128,
  MeanAndVariance = 256,
  VaryValue = 512,
  Loops = 1024,
  SteadyStateOfParameter = 2048,
};

// The twelve kinds in the order the export dialog lists them.
constexpr ExportKind kExportKinds[] = {
    ExportKind::TimeCourse,      ExportKind::SteadyState, ExportKind::TimeConstants, ExportKind::DataAndFit,
    ExportKind::Tails,           ExportKind::DoseResponse, ExportKind::KD,           ExportKind::Rates,
    ExportKind::MeanAndVariance, ExportKind::VaryValue,   ExportKind::Loops,         ExportKind::SteadyStateOfParameter,
};
