#!/usr/bin/python3
"""The runner's four plots made with numpy and matplotlib, for the README's comparison.

    bench/plots_numpy.py FOLDER

writes FOLDER/g1.png .. g4.png, 640x480 each: x(t), v(t), the phase diagram and the
phase diagram in time of the default systems (k1 10 N/m, k2 20 N/m, m 1 kg, no
damping, the series mass started 2.94 m out), both systems, 1400 samples over 14 Tu,
as the runner's F4 draws them. Not part of the tests; the comparison times it against

    zefra-headless Space F4 1 snap:FOLDER/g1.png Space F4 2 snap:FOLDER/g2.png Space \\
        F4 3 snap:FOLDER/g3.png Space F4 4 snap:FOLDER/g4.png Space Esc s

both as whole processes, start-up included.
"""
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

SAMPLES = 1400
TU_NUM = 14


def motion(k, m, mu, x0, v0, t):
    """Elongation and velocity of a damped mass on a spring of stiffness k."""
    gamma = mu / (2 * m)
    w0 = np.sqrt(k / m)
    wd = np.sqrt(max(w0 * w0 - gamma * gamma, 0.0))
    a = x0
    b = (v0 + gamma * x0) / wd
    e = np.exp(-gamma * t)
    x = e * (a * np.cos(wd * t) + b * np.sin(wd * t))
    v = e * ((-gamma * a + wd * b) * np.cos(wd * t) + (-gamma * b - wd * a) * np.sin(wd * t))
    return x, v


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: plots_numpy.py FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    k1, k2, m, mu = 10.0, 20.0, 1.0, 0.0
    ks, kp = k1 * k2 / (k1 + k2), k1 + k2
    tu = 2 * np.pi * np.sqrt(m / ks)
    t = np.arange(SAMPLES) * (TU_NUM * tu / SAMPLES)
    xs, vs = motion(ks, m, mu, 2.94, 0.0, t)
    xp, vp = motion(kp, m, mu, 0.0, 2.94 * np.sqrt(ks / m), t)

    # One 640x480 figure each, drawn by `draw` on its axes and written as NAME.png.
    def plot(name, draw, projection=None, **labels):
        fig = plt.figure(figsize=(6.4, 4.8), dpi=100)
        ax = fig.add_subplot(projection=projection)
        draw(ax)
        ax.set(**labels)
        fig.savefig(os.path.join(out, name + ".png"))
        plt.close(fig)

    plot("g1", lambda ax: ax.plot(t, xs, "r.", t, xp, "g.", markersize=2),
         xlabel="t [s]", ylabel="x [m]", title="x(t)")
    plot("g2", lambda ax: ax.plot(t, vs, "r.", t, vp, "g.", markersize=2),
         xlabel="t [s]", ylabel="v [m/s]", title="v(t)")
    plot("g3", lambda ax: ax.plot(xs, vs, "r-", xp, vp, "g-"),
         xlabel="x [m]", ylabel="v [m/s]", title="phase diagram")
    plot("g4", lambda ax: (ax.plot(t, xs, vs, "r-"), ax.plot(t, xp, vp, "g-")), projection="3d",
         xlabel="t [s]", ylabel="x [m]", zlabel="v [m/s]", title="phase diagram in time")

if __name__ == "__main__":
    main()
