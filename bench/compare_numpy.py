#!/usr/bin/python3
"""The work of bench_kinetics, bench_markov, bench_integration and
bench_simulation done with numpy and scipy, for a side-by-side comparison.
Run with the system python (numpy and scipy from the distribution):
    /usr/bin/python3 bench/compare_numpy.py [repeats] [sweep|models|course|integration|simulation ...]
Prints the median time of each case over the repeats; all parts unless some
are named. OpenBLAS runs on one thread, as in the program."""

import os
import statistics
import sys
import time

# Before numpy loads OpenBLAS, which reads it once.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

import numpy as np
from scipy.integrate import solve_ivp
from scipy.linalg import eigvalsh

REPEATS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
VARIABLES = 10
SWEEP = 201


def median_time(work, repeats=REPEATS):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def generator(k):
    """Column form dp/dt = Q p from rates k[i][j] from i to j."""
    q = k.T.copy()
    np.fill_diagonal(q, -k.sum(axis=1))
    return q


def steady_state(q):
    n = q.shape[0]
    a = q.copy()
    a[-1, :] = 1.0
    b = np.zeros(n)
    b[-1] = 1.0
    return np.linalg.solve(a, b)


def time_constants(q):
    lam = np.linalg.eigvals(q)
    lam = lam[np.argsort(-lam.real)][1:]
    return 1.0 / np.abs(lam)


# The chain of bench_kinetics: forward rates A0*W[i % 10] with
# W[k] = A[10+k]*exp(V/(25+k)), backward A1*exp(-A2*V/25), current
# A3*(V-A4) in the last state.
def kinetics_sweep(n):
    a0, a1, a2, a3, a4 = 200.0, 150.0, 0.7, 0.02, 0.0
    scale = 1.0 + 0.1 * np.arange(VARIABLES)
    divisor = 25.0 + np.arange(VARIABLES)
    index = np.arange(n - 1) % VARIABLES
    forward = np.arange(n - 1)

    def run():
        for step in range(SWEEP):
            v = -100.0 + step
            w = scale * np.exp(v / divisor)
            k = np.zeros((n, n))
            k[forward, forward + 1] = a0 * w[index]
            k[forward + 1, forward] = a1 * np.exp(-a2 * v / 25.0)
            q = generator(k)
            p = steady_state(q)
            current = p[-1] * a3 * (v - a4)
            time_constants(q)
        return current

    return run


# The dense model of bench_kinetics: every pair i != j joined by
# a_ij exp(b_ij V), not in detailed balance; current in the last state.
def dense_sweep(n):
    i, j = np.meshgrid(np.arange(n), np.arange(n), indexing="ij")
    scale = 10.0 * (1 + (3 * i + 7 * j) % 11)
    slope = 0.005 * ((i + 2 * j) % 9 - 4)
    off = i != j

    def run():
        for step in range(SWEEP):
            v = -100.0 + step
            k = np.where(off, scale * np.exp(slope * v), 0.0)
            q = generator(k)
            p = steady_state(q)
            current = p[-1] * 0.02 * v
            time_constants(q)
        return current

    return run


# The time constants of a model in detailed balance from scipy's eigvalsh of
# the symmetric form S[i][j] = sqrt(k[i][j] k[j][i]), diagonal -exit.
def symmetric_time_constants(k):
    s = np.sqrt(k * k.T)
    np.fill_diagonal(s, -k.sum(axis=1))
    lam = eigvalsh(s)
    return 1.0 / np.abs(lam[:-1])


def reversible_sweep(n, pairs):
    """pairs: (from, to, scale, slope) arrays of the rates scale exp(slope V)."""
    origin, target, scale, slope = pairs

    def run():
        for step in range(SWEEP):
            v = -100.0 + step
            k = np.zeros((n, n))
            k[origin, target] = scale * np.exp(slope * v)
            p = steady_state(generator(k))
            current = p[-1] * 0.02 * v
            symmetric_time_constants(k)
        return current

    return run


# The grid of bench_kinetics: rows of 10 states.
def grid_sweep(n):
    columns = 10
    cells = np.arange(n)
    right = cells[((cells + 1) % columns != 0) & (cells + 1 < n)]
    down = cells[cells + columns < n]
    origin = np.concatenate([right, right + 1, down, down + columns])
    target = np.concatenate([right + 1, right, down + columns, down])
    scale = np.concatenate([np.full(right.size, 200.0), np.full(right.size, 150.0),
                            np.full(down.size, 80.0), np.full(down.size, 120.0)])
    slope = np.concatenate([np.full(right.size, 0.02), np.full(right.size, -0.02),
                            np.full(down.size, 0.01), np.full(down.size, -0.01)])
    return reversible_sweep(n, (origin, target, scale, slope))


# The star of bench_kinetics: state 0 joined to every other state.
def star_sweep(n):
    leaves = np.arange(1, n)
    origin = np.concatenate([np.zeros(n - 1, dtype=int), leaves])
    target = np.concatenate([leaves, np.zeros(n - 1, dtype=int)])
    scale = np.concatenate([20.0 + 5.0 * (leaves % 13), 300.0 - 7.0 * (leaves % 17)])
    slope = np.concatenate([0.001 * (10 + leaves % 7), -0.001 * (10 + leaves % 7)])
    return reversible_sweep(n, (origin, target, scale, slope))


# The birth-death chain of bench_markov.
def birth_death(n):
    k = np.zeros((n, n))
    i = np.arange(n - 1)
    k[i, i + 1] = 2.0 + 0.01 * i
    k[i + 1, i] = 1.0 + 0.02 * i
    return generator(k)


def time_course(n):
    q = birth_death(n)
    p0 = np.zeros(n)
    p0[0] = 1.0
    times = 1e-3 * np.arange(1000)

    def run():
        lam, v = np.linalg.eig(q)
        c = np.linalg.solve(v, p0)
        return (v * c) @ np.exp(np.outer(lam, times))

    return run


# The 10-state ramp of bench_integration: -80 to 40 mV in 100 ms, sampled
# every 0.1 ms, rates 200 exp(v/40) forward and 100 exp(-v/40) backward.
def integration(rtol):
    n = 10
    duration = 0.1
    samples = np.linspace(1e-4, duration, 1000)
    i = np.arange(n - 1)
    evaluations = [0]

    def derivative(t, p):
        evaluations[0] += 1
        v = -80.0 + 120.0 * t / duration
        k = np.zeros((n, n))
        k[i, i + 1] = 200.0 * np.exp(v / 40.0)
        k[i + 1, i] = 100.0 * np.exp(-v / 40.0)
        return generator(k) @ p

    p0 = np.zeros(n)
    p0[0] = 1.0

    def run():
        evaluations[0] = 0
        return solve_ivp(derivative, (0.0, duration), p0, method="DOP853", t_eval=samples, rtol=rtol, atol=rtol)

    return run, evaluations


# The 5-state chain of bench_simulation, vectorised over the channels: the
# transition matrix of each voltage, one uniform per channel and sample, and
# the open-channel noise as one Gaussian per channel and sample.
SIMULATED_STATES = 5
SIMULATION_DT = 1e-4


# The transition matrix over one sample of the simulated 5-state chain at v.
def simulation_transition(v):
    n = SIMULATED_STATES
    i = np.arange(n - 1)
    k = np.zeros((n, n))
    k[i, i + 1] = 400.0 * np.exp(0.7 * v / 25.0)
    k[i + 1, i] = 150.0 * np.exp(-0.7 * v / 25.0)
    lam, vec = np.linalg.eig(generator(k).T)
    return ((vec * np.exp(lam * SIMULATION_DT)) @ np.linalg.inv(vec)).real


# The seeded stream, the per-state current and noise of the simulated chain,
# and its protocol: the voltages and the samples where each one starts.
def simulation_setup(samples):
    sigma = np.full(SIMULATED_STATES, 0.05)
    sigma[-1] = 0.2
    rng = np.random.default_rng(5489)
    return rng, np.zeros(SIMULATED_STATES), sigma, (-80.0, 0.0, -40.0), (0, 10, 60, samples)


def simulation(channels, samples):
    n = SIMULATED_STATES
    rng, current, sigma, voltages, bounds = simulation_setup(samples)

    def transition(v):
        return np.cumsum(simulation_transition(v), axis=1)

    def run():
        state = np.zeros(channels, dtype=np.int64)
        trace = np.empty(samples)
        for segment, v in enumerate(voltages):
            cumulative = transition(v)
            current[-1] = 0.05 * (v - 10.0)
            for s in range(bounds[segment], bounds[segment + 1]):
                u = rng.random(channels)
                state = (u[:, None] > cumulative[state]).sum(axis=1)
                state = np.minimum(state, n - 1)
                trace[s] = (current[state] + sigma[state] * rng.standard_normal(channels)).sum()
        return trace

    return run


# The same chain and protocol as counts of channels per state: each sample
# moves the channels of every state by one multinomial draw over the row of
# the transition matrix; the noise of c channels in a state is one Gaussian
# of deviation sqrt(c) sigma.
def multinomial_simulation(channels, samples):
    n = SIMULATED_STATES
    rng, current, sigma, voltages, bounds = simulation_setup(samples)

    def transition(v):
        p = np.clip(simulation_transition(v), 0.0, None)
        return p / p.sum(axis=1, keepdims=True)

    def run():
        counts = np.zeros(n, dtype=np.int64)
        counts[0] = channels
        trace = np.empty(samples)
        for segment, v in enumerate(voltages):
            p = transition(v)
            current[-1] = 0.05 * (v - 10.0)
            for s in range(bounds[segment], bounds[segment + 1]):
                counts = rng.multinomial(counts, p).sum(axis=0)
                trace[s] = counts @ current + (np.sqrt(counts) * sigma) @ rng.standard_normal(n)
        return trace

    return run


def main():
    parts = sys.argv[2:] or ["sweep", "models", "course", "integration", "simulation"]
    print(f"numpy {np.__version__}, medians over {REPEATS} runs")
    if "sweep" in parts:
        sweep()
    if "models" in parts:
        model_sweeps()
    if "course" in parts:
        course()
    if "integration" in parts:
        integrate()
    if "simulation" in parts:
        simulate()


def sweep():
    for n in (5, 20, 100):
        t = median_time(kinetics_sweep(n))
        print(f"sweep of 201 voltages (steady state + time constants), {n} states: {t * 1e3:.3f} ms")


def model_sweeps():
    for name, make in (("dense", dense_sweep), ("grid", grid_sweep), ("star", star_sweep)):
        for n in (20, 50, 100):
            t = median_time(make(n))
            print(f"{name} sweep of 201 voltages (steady state + time constants), {n} states: {t * 1e3:.3f} ms")


def course():
    for n in (5, 20, 100, 300):
        t = median_time(time_course(n))
        print(f"1000-point time course, {n} states: {t * 1e3:.3f} ms")


def integrate():
    # Our integrator at its tolerance of 1e-8 lands within 1e-13 of a tight
    # reference on this ramp; DOP853 needs rtol = atol = 1e-13 for about 1e-12.
    for rtol in (1e-8, 1e-10, 1e-13):
        run, evaluations = integration(rtol)
        t = median_time(run)
        print(f"integration DOP853 rtol=atol={rtol:g}: {t / 1000 * 1e6:.1f} us per sample, "
              f"{evaluations[0] / 1000:.2f} evaluations per sample")


def simulate():
    for channels, samples in ((1, 20000), (100, 20000), (10000, 2000)):
        t = median_time(simulation(channels, samples), max(1, REPEATS // 2))
        print(f"simulation {channels} channels: {samples / t:.0f} samples per s")
    for channels, samples in ((100, 20000), (10000, 2000)):
        t = median_time(multinomial_simulation(channels, samples), max(1, REPEATS // 2))
        print(f"multinomial simulation {channels} channels: {samples / t:.0f} samples per s, {t * 1e3:.3f} ms")


if __name__ == "__main__":
    main()
