/*
 * Answers questions about the model at the voltage last set: steady state, relaxation, variance,
 * autocovariance, time constants and transition matrix. The Markov engine works on the NF
 * effective states; the AllStates forms translate to and from the model's single states. Time
 * course, variance and amplitudes need a successful SetVoltage and then PrepareJump, while the
 * autocovariance needs PrepareAutocovariance; either preparation cancels the other. With one
 * effective state there is nothing to relax, so the engine is bypassed.
 */
#include <algorithm>

#include "core/engine/LazyArrays.h"
#include "core/model/Model.h"

// Splits a group's probability by the equilibrium shares P: a group at 0.6 with shares 0.25 and
// 0.75 gives its members 0.15 and 0.45.
void Model::ExpandToAllStates(const double* q, double* p) const {
  for (int g = 0; g < NF; ++g) {
    const EffectiveState& group = EffectiveStates[g];
    for (int m = 0; m < group.NMembers; ++m) p[group.Member[m]] = group.P[m] * q[g];
  }
}

// The split inside a group is lost here. Expanding the result again yields the equilibrium shares,
// not the values of p.
void Model::SumOverGroups(const double* p, double* q) const {
  for (int g = 0; g < NF; ++g) {
    const EffectiveState& group = EffectiveStates[g];
    q[g] = 0.0;
    for (int m = 0; m < group.NMembers; ++m) q[g] += p[group.Member[m]];
  }
}

double Model::EffectiveChannelCurrent(const double* q) const {
  double I = 0.0;
  for (int g = 0; g < NF; ++g) I += q[g] * EffectiveStates[g].I;
  return I;
}

double Model::ScaledCurrent(double I) const { return UseScaleCurrent ? I / ScaleCurrent : I; }

// Here p has one entry per effective state. For a single effective state the current function is
// not evaluated and only the channel current counts.
bool Model::GetSteadyState(double* I, double* p) {
  if (!Solved) return false;
  if (NF == 1) {
    p[0] = 1.0;
    *I = ScaledCurrent(UseChannelCurrent ? EffectiveStates[0].I : 0.0);
    return true;
  }
  if (!Markov::GetSteadyState(p)) return false;
  double current = UseChannelCurrent ? EffectiveChannelCurrent(p) : 0.0;
  if (UseCurrentFunction) {
    // The current function reads probabilities of single states, so the groups are expanded into
    // the work array, overwriting its last contents.
    ExpandToAllStates(p, allStatesWork_);
    current += CalcTransporterCurrent(V, allStatesWork_, StateRates);
  }
  *I = ScaledCurrent(current);
  return true;
}

bool Model::GetSteadyStateAllStates(double* I, double* p, double* Igating) {
  if (!Solved) return false;
  double* q = effectiveWork_;
  if (NF == 1)
    q[0] = 1.0;
  else if (!Markov::GetSteadyState(q))
    return false;
  ExpandToAllStates(q, p);
  double current = UseChannelCurrent ? EffectiveChannelCurrent(q) : 0.0;
  double gating = 0.0;
  if (NF > 1 && UseCurrentFunction) gating = CalcTransporterCurrent(V, p, StateRates);
  *I = ScaledCurrent(current + gating);
  if (Igating) *Igating = ScaledCurrent(gating);
  return true;
}

// p0 holds the starting probabilities of the effective states. The mark is taken back if the
// engine fails, so the time course queries then refuse.
bool Model::PrepareJump(const double* p0) {
  if (!Solved) return false;
  JumpPrepared = 1;
  AutocovariancePrepared = SubsetsDetermined = 0;
  if (NF == 1) return true;
  if (!Markov::PrepareJump(p0)) {
    JumpPrepared = 0;
    return false;
  }
  if (HasComplexEigenvalues()) ComplexEigenvalues = 1;
  return true;
}

bool Model::PrepareJumpAllStates(const double* p0) {
  if (!Solved) return false;
  SumOverGroups(p0, effectiveWork_);
  return PrepareJump(effectiveWork_);
}

bool Model::GetTimeCourse(double t, double* I, double* p) {
  if (!Solved || !JumpPrepared) return false;
  if (NF == 1) {
    p[0] = 1.0;
    *I = ScaledCurrent(UseChannelCurrent ? EffectiveStates[0].I : 0.0);
    return true;
  }
  if (!GetProbabilities(t, p)) return false;
  *I = TimeCourseCurrent(p);
  return true;
}

// Needs count rows in p with room for NF entries each, and count entries in I.
bool Model::GetTimeCourseAt(const double* times, int count, double* I, double** p) {
  if (!Solved || !JumpPrepared) return false;
  if (NF == 1) {
    for (int k = 0; k < count; ++k) {
      p[k][0] = 1.0;
      I[k] = ScaledCurrent(UseChannelCurrent ? EffectiveStates[0].I : 0.0);
    }
    return true;
  }
  if (!GetProbabilitiesAt(times, count, p)) return false;
  for (int k = 0; k < count; ++k) I[k] = TimeCourseCurrent(p[k]);
  return true;
}

double Model::TimeCourseCurrent(const double* p) {
  double current = UseChannelCurrent ? EffectiveChannelCurrent(p) : 0.0;
  if (UseCurrentFunction) {
    ExpandToAllStates(p, allStatesWork_);
    current += CalcTransporterCurrent(V, allStatesWork_, StateRates);
  }
  return ScaledCurrent(current);
}

bool Model::GetTimeCourseAllStates(double t, double* I, double* p) {
  if (!Solved || !JumpPrepared) return false;
  double* q = effectiveWork_;
  if (NF == 1)
    q[0] = 1.0;
  else if (!GetProbabilities(t, q))
    return false;
  ExpandToAllStates(q, p);
  *I = AllStatesTimeCourseCurrent(q, p);
  return true;
}

// The rows of p need room for all NS states, although the engine first fills only NF entries of
// them.
bool Model::GetTimeCourseAllStatesAt(const double* times, int count, double* I, double** p) {
  if (!Solved || !JumpPrepared) return false;
  if (NF > 1 && !GetProbabilitiesAt(times, count, p)) return false;
  double* q = effectiveWork_;
  for (int k = 0; k < count; ++k) {
    if (NF == 1)
      q[0] = 1.0;
    else
      std::copy_n(p[k], NF, q);
    // Expands from the copy in q, because the expansion writes into the row it would otherwise
    // read: if group 0 has members 0 and 1, storing member 1 would destroy the probability of
    // group 1.
    ExpandToAllStates(q, p[k]);
    I[k] = AllStatesTimeCourseCurrent(q, p[k]);
  }
  return true;
}

// Takes the same distribution twice: q by groups for the channel current, p by single states for
// the current function.
double Model::AllStatesTimeCourseCurrent(const double* q, const double* p) {
  double current = UseChannelCurrent ? EffectiveChannelCurrent(q) : 0.0;
  if (NF > 1 && UseCurrentFunction) current += CalcTransporterCurrent(V, p, StateRates);
  return ScaledCurrent(current);
}

// Mean square minus squared mean of the group currents, without ScaleCurrent. Currents 0 and 2
// with probabilities 0.75 and 0.25 give a mean of 0.5, a mean square of 1 and a variance of 0.75.
bool Model::GetVarianceAtTime(double t, double* var) {
  if (!Solved || !JumpPrepared) return false;
  *var = 0.0;
  if (NF == 1) return true;
  double* q = effectiveWork_;
  if (!GetProbabilities(t, q)) return false;
  double mean = 0.0, square = 0.0;
  for (int g = 0; g < NF; ++g) {
    const double I = EffectiveStates[g].I;
    mean += q[g] * I;
    square += q[g] * I * I;
  }
  *var = square - mean * mean;
  return true;
}

bool Model::PrepareAutocovariance(const double* p0) {
  if (!IsReady() || !Solved) return false;
  JumpPrepared = 0;
  AutocovariancePrepared = 1;
  if (NF == 1) return true;
  double currents[MAXSTATESMODEL];
  for (int g = 0; g < NF; ++g) currents[g] = EffectiveStates[g].I;
  double rates[MAXSTATESMODEL];
  LazyMatrix<double> joint, meanProduct;
  joint.Resize(NF);
  meanProduct.Resize(NF);
  // The three output arguments live only for this call; GetAutocovariance later asks the engine,
  // not them.
  if (!Markov::PrepareAutocovariance(currents, p0, rates, joint, meanProduct)) {
    AutocovariancePrepared = 0;
    return false;
  }
  return true;
}

bool Model::PrepareAutocovarianceAllStates(const double* p0) {
  if (!IsReady() || !Solved) return false;
  double q[MAXSTATESMODEL];
  SumOverGroups(p0, q);
  return PrepareAutocovariance(q);
}

// Returns 0 also when nothing is prepared, so callers cannot tell that case from a true zero.
double Model::GetAutocovariance(double t1, double t2) {
  if (!AutocovariancePrepared || NF == 1) return 0.0;
  return CalcAutocovariance(t1, t2);
}

// With one effective state it succeeds without writing to taus.
bool Model::GetTimeConstants(double* taus) {
  if (!Solved) return false;
  if (NF == 1) return true;
  if (!Markov::GetTimeConstants(taus)) return false;
  if (HasComplexEigenvalues()) ComplexEigenvalues = 1;
  return true;
}

bool Model::GetTausAndAmplitudes(int* n, double* taus, double* amps) {
  if (!Solved || !JumpPrepared) return false;
  if (NF == 1) {
    *n = 0;
    double p = 0.0;
    return GetTimeCourse(0.0, &amps[0], &p);
  }
  double** M = AmplitudeTable;
  // A relaxation without a sum of exponentials (a defective generator) has no terms.
  if (!Markov::GetTausAndAmplitudes(taus, M)) return false;
  *n = NF - 1;
  // The constant part goes first and the exponentials follow. The table has the constant in its
  // last column, so for NF = 3 amps[0] sums column 2, amps[1] column 0 and amps[2] column 1,
  // weighted with the scaled group currents.
  for (int k = 0; k < NF; ++k) amps[k] = 0.0;
  for (int g = 0; g < NF; ++g) {
    const double I = ScaledCurrent(EffectiveStates[g].I);
    amps[0] += M[g][NF - 1] * I;
    for (int k = 1; k < NF; ++k) amps[k] += M[g][k - 1] * I;
  }
  return true;
}

// Cancels a prepared jump when NF is above 1, so PrepareJump must run again before the next time
// course.
bool Model::GetTransitionMatrix(double dt, double** P) {
  if (!Solved) return false;
  if (NF == 1) {
    P[0][0] = 1.0;
    return true;
  }
  // The transition matrix is computed in the storage of the relaxation.
  JumpPrepared = 0;
  const bool computed = CalcTransitionMatrix(dt, P);
  if (HasComplexEigenvalues()) ComplexEigenvalues = 1;
  return computed;
}

bool Model::IsTransitionMatrixDefective() {
  if (!Solved || NF == 1) return false;
  return IsDefective();
}
