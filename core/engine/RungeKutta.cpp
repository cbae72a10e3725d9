/*
 * Advances a system of differential equations from t1 to t2 with steps whose size follows an error
 * estimate. After a successful Init, Integrate copies y into State and calls Step until t2 is
 * reached; State holds the solution so far and stage slot 0 its derivative. Step tries smaller and
 * smaller sizes until the estimate is at most 1 and leaves the new state in the work storage, from
 * where Integrate copies it to State. The last proposed size passes to the following call through
 * nextStep_.
 */
#include "core/engine/RungeKutta.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kStages = 12;

// Nodes, stage coefficients, 8th-order weights, the 5th-order error weights
// and the weights of the 3rd-order companion (on stages 1, 9 and 12) of the
// Dormand-Prince 8(5,3) pair.
constexpr double kC[kStages] = {
    0.0,
    0.526001519587677318785587544488e-01,
    0.789002279381515978178381316732e-01,
    0.118350341907227396726757197510e+00,
    0.281649658092772603273242802490e+00,
    0.333333333333333333333333333333e+00,
    0.25e+00,
    0.307692307692307692307692307692e+00,
    0.651282051282051282051282051282e+00,
    0.6e+00,
    0.857142857142857142857142857142e+00,
    1.0,
};

// Row s weights the derivatives of stages 0 to s - 1; entries left out are zero. Each row sums to
// its node in kC, for row 2 0.0197 + 0.0592 = 0.0789, so the argument and the time of a stage
// belong together.
constexpr double kA[kStages][kStages - 1] = {
    {},
    {5.26001519587677318785587544488e-2},
    {1.97250569845378994544595329183e-2, 5.91751709536136983633785987549e-2},
    {2.95875854768068491816892993775e-2, 0.0, 8.87627564304205475450678981324e-2},
    {2.41365134159266685502369798665e-1, 0.0, -8.84549479328286085344864962717e-1,
     9.24834003261792003115737966543e-1},
    {3.7037037037037037037037037037e-2, 0.0, 0.0, 1.70828608729473871279604482173e-1,
     1.25467687566822425016691814123e-1},
    {3.7109375e-2, 0.0, 0.0, 1.70252211019544039314978060272e-1, 6.02165389804559606850219397283e-2,
     -1.7578125e-2},
    {3.70920001185047927108779319836e-2, 0.0, 0.0, 1.70383925712239993810214054705e-1,
     1.07262030446373284651809199168e-1, -1.53194377486244017527936158236e-2,
     8.27378916381402288758473766002e-3},
    {6.24110958716075717114429577812e-1, 0.0, 0.0, -3.36089262944694129406857109825e0,
     -8.68219346841726006818189891453e-1, 2.75920996994467083049415600797e1,
     2.01540675504778934086186788979e1, -4.34898841810699588477366255144e1},
    {4.77662536438264365890433908527e-1, 0.0, 0.0, -2.48811461997166764192642586468e0,
     -5.90290826836842996371446475743e-1, 2.12300514481811942347288949897e1,
     1.52792336328824235832596922938e1, -3.32882109689848629194453265587e1,
     -2.03312017085086261358222928593e-2},
    {-9.3714243008598732571704021658e-1, 0.0, 0.0, 5.18637242884406370830023853209e0,
     1.09143734899672957818500254654e0, -8.14978701074692612513997267357e0,
     -1.85200656599969598641566180701e1, 2.27394870993505042818970056734e1,
     2.49360555267965238987089396762e0, -3.0467644718982195003823669022e0},
    {2.27331014751653820792359768449e0, 0.0, 0.0, -1.05344954667372501984066689879e1,
     -2.00087205822486249909675718444e0, -1.79589318631187989172765950534e1,
     2.79488845294199600508499808837e1, -2.85899827713502369474065508674e0,
     -8.87285693353062954433549289258e0, 1.23605671757943030647266201528e1,
     6.43392746015763530355970484046e-1},
};

constexpr double kB[kStages] = {
    5.42937341165687622380535766363e-2,
    0.0,
    0.0,
    0.0,
    0.0,
    4.45031289275240888144113950566e0,
    1.89151789931450038304281599044e0,
    -5.8012039600105847814672114227e0,
    3.1116436695781989440891606237e-1,
    -1.52160949662516078556178806805e-1,
    2.01365400804030348374776537501e-1,
    4.47106157277725905176885569043e-2,
};

// These sum to 0, while kB and the three kBhh weights each sum to 1, so a constant derivative
// gives no error beyond rounding.
constexpr double kEr[kStages] = {
    0.1312004499419488073250102996e-01,
    0.0,
    0.0,
    0.0,
    0.0,
    -0.1225156446376204440720569753e+01,
    -0.4957589496572501915214079952e+00,
    0.1664377182454986536961530415e+01,
    -0.3503288487499736816886487290e+00,
    0.3341791187130174790297318841e+00,
    0.8192320648511571246570742613e-01,
    -0.2235530786388629525884427845e-01,
};

constexpr double kBhh1 = 0.244094488188976377952755905512e+00;
constexpr double kBhh2 = 0.733846688281611857341361741547e+00;
constexpr double kBhh3 = 0.220588235294117647058823529412e-01;

constexpr double kSafety = 0.9;
constexpr double kExponent = 1.0 / 8.0;
constexpr double kMinFactor = 0.333;
constexpr double kMaxFactor = 6.0;
// A step that would end within this fraction of h before t2 is stretched to t2.
constexpr double kStretch = 1.0001;

}  // namespace

// The vectors of one Integrate call in the integrator's work storage: the
// stage derivatives, the stage argument and the new state.
struct RungeKutta::Work {
  // Fourteen vectors of n doubles lie end to end, 42 doubles for n = 3. data points into storage
  // and holds only while that vector is not resized.
  Work(int n, std::vector<double>& storage) : n(static_cast<std::size_t>(n)) {
    storage.resize(this->n * (kStages + 2));
    data = storage.data();
  }
  double* K(int stage) {
    assert(stage >= 0 && stage < kStages + 2);
    return data + static_cast<std::size_t>(stage) * n;
  }
  double* Argument() { return K(kStages); }
  double* NewState() { return K(kStages + 1); }

  std::size_t n;
  double* data = nullptr;
};

bool RungeKutta::Init(int n, double eps, double h1, double, DerivativeFunction f, void* context) {
  if (n < 1) {
    N = 0;
    Eps = 0.0;
    H1 = 0.0;
    return false;
  }
  // Zeroed only when the size changes; with the same n the old contents stay until Integrate
  // overwrites them from y.
  if (n != N) State.assign(static_cast<std::size_t>(n), 0.0);
  N = n;
  Eps = eps;
  H1 = h1;
  nextStep_ = 0.0;
  Derivative = f;
  Context = context;
  Evaluations = 0;
  return true;
}

void RungeKutta::Reset() {
  State.clear();
  State.shrink_to_fit();
  N = 0;
  Eps = 0.0;
  H1 = 0.0;
  nextStep_ = 0.0;
  work_.clear();
  work_.shrink_to_fit();
  Derivative = nullptr;
  Context = nullptr;
  Time = 0.0;
  SampleInterval = 0.0;
  Evaluations = 0;
}

void RungeKutta::Evaluate(double t, const double* y, double* dydt) {
  ++Evaluations;
  Derivative(t, y, dydt, Context);
}

RungeKutta::Outcome RungeKutta::Integrate(double* y, double t1, double t2, int* nOk, int* nBad) {
  if (nOk) *nOk = 0;
  if (nBad) *nBad = 0;
  if (N < 1 || !Derivative || static_cast<int>(State.size()) != N) return Outcome::NotInitialised;
  assert(y);
  if (t2 == t1) return Outcome::Reached;

  Work work(N, work_);
  std::copy(y, y + N, State.begin());
  Evaluate(t1, State.data(), work.K(0));

  const double span = t2 - t1;
  double t = t1;
  // nextStep_ is a magnitude and takes its sign from span, so a size found going forward also
  // serves an interval run backwards.
  double h = std::copysign(std::fabs(nextStep_ > 0.0 ? nextStep_ : H1), span);
  for (int steps = 0; steps < MaxSteps; ++steps) {
    bool last = false;
    const double wanted = h;
    // The factor span makes one test serve both directions. With t = 0, t2 = 1 and h = 0.99995 the
    // stretched end is 1.00005, so h becomes 1 and no sliver of 0.00005 is left for another step.
    if ((t + kStretch * h - t2) * span > 0.0) {
      h = t2 - t;
      last = true;
    }
    const double tried = h;
    double next = 0.0;
    bool reduced = false;
    if (!Step(work, t, h, next, reduced)) return Outcome::RejectionLimit;
    // A step cut short to end the interval says little about the size the
    // next interval can start with: the size wanted before the cut is kept.
    nextStep_ = std::fabs(last && !reduced ? std::fmax(std::fabs(wanted), std::fabs(next)) : next);
    // The step that was aimed at t2 lands on it exactly.
    t = last && h == tried ? t2 : t + h;
    std::copy(work.NewState(), work.NewState() + N, State.begin());
    // This derivative is stage 0 of the next step, so it has to be refreshed before Step runs
    // again.
    Evaluate(t, State.data(), work.K(0));
    if (reduced) {
      if (nBad) ++*nBad;
    } else if (nOk) {
      ++*nOk;
    }
    // A final step that had to be reduced falls short of t2, and the loop goes on from there.
    if ((t - t2) * span >= 0.0) {
      std::copy(State.begin(), State.end(), y);
      return Outcome::Reached;
    }
    h = next;
  }
  return Outcome::StepLimit;
}

bool RungeKutta::Step(Work& work, double t, double& h, double& next, bool& reduced) {
  const double* y = State.data();
  double* argument = work.Argument();
  double* ynew = work.NewState();
  reduced = false;
  // Neither t nor State changes between trials, so stage 0 stays valid and a retry costs 11
  // evaluations, not 12.
  for (int trial = 0; trial <= MaxRetries; ++trial) {
    for (int s = 1; s < kStages; ++s) {
      for (int j = 0; j < N; ++j) {
        double sum = 0.0;
        for (int r = 0; r < s; ++r) sum += kA[s][r] * work.K(r)[j];
        argument[j] = y[j] + h * sum;
      }
      Evaluate(t + kC[s] * h, argument, work.K(s));
    }

    double s5 = 0.0;
    double s3 = 0.0;
    for (int j = 0; j < N; ++j) {
      double weighted = 0.0;
      double e5 = 0.0;
      for (int s = 0; s < kStages; ++s) {
        const double k = work.K(s)[j];
        weighted += kB[s] * k;
        e5 += kEr[s] * k;
      }
      ynew[j] = y[j] + h * weighted;
      const double e3 = weighted - kBhh1 * work.K(0)[j] - kBhh2 * work.K(8)[j] - kBhh3 * work.K(11)[j];
      // Eps = 1e-6 and a larger magnitude of 2 give sk = 3e-6. Eps has to be positive, because sk
      // is a divisor and a component may be 0.
      const double sk = Eps + Eps * std::max(std::fabs(y[j]), std::fabs(ynew[j]));
      s5 += (e5 / sk) * (e5 / sk);
      s3 += (e3 / sk) * (e3 / sk);
    }
    double denominator = s5 + 0.01 * s3;
    // With both sums 0, err would become 0 times infinity, which is not a number, and an
    // error-free step would be rejected.
    if (denominator <= 0.0) denominator = 1.0;
    // The 3rd-order sum can only lower err: with N = 1, h = 0.1 and s5 = 4, err is 0.2 for s3 = 0
    // and 0.1 for s3 = 1200.
    const double err = std::fabs(h) * s5 * std::sqrt(1.0 / (N * denominator));

    if (err <= 1.0) {
      double factor =
          err == 0.0 ? kMaxFactor : std::clamp(kSafety * std::pow(err, -kExponent), kMinFactor, kMaxFactor);
      // Right after a rejection the size may not grow: err = 0.01 would give a factor of 1.6,
      // which is held at 1.
      if (reduced) factor = std::min(factor, 1.0);
      next = h * factor;
      return true;
    }
    // err is above 1 or not a number.
    const double shrink = std::isnan(err) ? kMinFactor : std::max(kSafety * std::pow(err, -kExponent), kMinFactor);
    // err = 256 gives 0.9 * 0.5 = 0.45. For err above 1 the factor stays below 0.9, so each retry
    // is smaller, and h keeps its sign.
    h *= shrink;
    reduced = true;
  }
  return false;
}
