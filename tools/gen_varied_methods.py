#!/usr/bin/env python3
"""Writes varied method strings, one per line, for before/after comparisons of
the command-line program: gases, bores, films, outlets, regulation, set-point
kinds, every Solve-for choice, 1 to 128 program levels, requested ramp rates
and retention-time lists.  Deterministic (fixed seed).

usage: gen_varied_methods.py [COUNT] [--big]
  --big adds a few long programs (32, 64 and 128 levels) that take seconds each
  on a slow engine.
"""
import random
import sys

GASES = ["HE", "HY", "NI", "AR"]
SOLVE = ["TRANSLATE", "BEST", "FAST", "CUSTOM", "VANDEEMTER"]
REG = ["FLOW", "PRESSURE", "LINEAR"]


def num(x):
    s = ("%.6f" % x).rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"


def column(rng):
    di = rng.choice([0.05, 0.1, 0.15, 0.18, 0.2, 0.25, 0.32, 0.45, 0.53])
    le = rng.choice([5, 10, 15, 20, 25, 30, 40, 50, 60, 100])
    fi = rng.choice([0.1, 0.14, 0.18, 0.25, 0.5, 1.0, 1.4, 3.0, 5.0])
    fi = min(fi, di * 10)
    vacuum = rng.random() < 0.6
    outlet = 0 if vacuum else 101.325
    return le, di, fi, outlet


def setpoint(rng, di):
    kind = rng.choice(["FL", "FL", "PR", "LV", "DT"])
    if kind == "FL":
        v = round(rng.uniform(0.2, 4.0) * (di / 0.25) ** 1.5, 3) or 0.1
    elif kind == "PR":
        v = round(rng.uniform(20, 300), 2)
    elif kind == "LV":
        v = round(rng.uniform(15, 80), 1)
    else:
        v = round(rng.uniform(0.3, 5.0), 3)
    return kind, v


def program(rng, levels):
    t = rng.choice([-20, 0, 35, 40, 50, 60, 80, 100])
    parts = []
    for lv in range(1, levels + 1):
        hold = rng.choice([0, 0, 0.5, 1, 2, 5])
        if lv == 1 and levels == 1:
            hold = rng.choice([1, 5, 10])
        seg = "TEMP/%s/HOLD/%s" % (num(t), num(hold))
        if lv < levels:
            rate = rng.choice([1, 2, 3, 5, 8.5, 10, 15, 20, 30, 50])
            seg += "/RAMP/%s" % num(rate)
            t = min(t + rng.choice([5, 10, 20, 40, 60, 100]), 400)
        parts.append(seg)
    return "TEMP_PROG/" + "/".join(parts) + "/TEMP_PROG_END"


def mt_line(rng, levels=None):
    sol = rng.choice(SOLVE)
    le, di, fi, outlet = column(rng)
    gas = rng.choice(GASES)
    reg = rng.choice(REG)
    kind, v = setpoint(rng, di)
    if levels is None:
        levels = rng.choice([1, 2, 2, 3, 3, 3, 4, 5, 6, 8, 12])
    prog = program(rng, levels)
    tail = "COL_END"
    if rng.random() < 0.2:
        n = rng.choice([1, 3, 10, 40])
        rts = sorted(round(rng.uniform(0.5, 30), 3) for _ in range(n))
        tail = "RT/" + ",".join(num(x) for x in rts) + "/RT_END/COL_END"
    unit = rng.choice([0, 0, 1, 2, 3])
    c1 = ("MT/SC/COL/1/UNITS/PRES/%d/UNITS_END/SOL/%s/SOL_END/LE/%s/DI/%s/FI/%s/OUTLET_PR/%s/ATM_PR/101.325/"
          "REG/%s/GAS/%s/SETPOINTS/%s/%s/SETPOINTS_END/%s/%s/"
          % (unit, sol, num(le), num(di), num(fi), num(outlet), reg, gas, kind, num(v), prog, tail))
    le2, di2, fi2, outlet2 = column(rng)
    gas2 = rng.choice(GASES)
    reg2 = rng.choice(REG)
    kind2, v2 = setpoint(rng, di2)
    ramp_set = ""
    if levels > 1 and rng.random() < 0.25:
        ramp_set = "RAMP_SET/%d/%s/" % (rng.randint(1, levels - 1), num(rng.choice([2, 5, 12, 20, 40])))
    c2 = ("SC/COL/2/LE/%s/DI/%s/FI/%s/OUTLET_PR/%s/ATM_PR/101.325/REG/%s/GAS/%s/SETPOINTS/%s%s/%s/SETPOINTS_END/"
          "COL_END/FINISHED//" % (num(le2), num(di2), num(fi2), num(outlet2), reg2, gas2, ramp_set, kind2, num(v2)))
    return c1 + c2


def fc_line(rng):
    le, di, fi, outlet = column(rng)
    gas = rng.choice(GASES)
    reg = rng.choice(REG)
    kind, v = setpoint(rng, di)
    unit = rng.choice([0, 0, 1, 2, 3])
    return ("FC/SC/COL/5/UNITS/PRES/%d/UNITS_END/LE/%s/DI/%s/FI/%s/OUTLET_PR/%s/ATM_PR/101.325/INJ_TEMP/%s/"
            "INJ_VOLUME/%s/REG/%s/GAS/%s/SETPOINTS/TEMP_SET/%s/%s/%s/SETPOINTS_END/COL_END/FINISHED//"
            % (unit, num(le), num(di), num(fi), num(outlet), num(rng.choice([150, 250, 300])),
               num(rng.choice([0.2, 0.5, 0.9, 1, 2])), reg, gas, num(rng.choice([-20, 40, 100, 250, 400])),
               kind, num(v)))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    count = int(args[0]) if args else 300
    rng = random.Random(20261212)
    lines = []
    for i in range(count):
        lines.append(fc_line(rng) if i % 4 == 3 else mt_line(rng))
    if "--big" in sys.argv:
        for levels in (32, 64, 128):
            lines.append(mt_line(rng, levels))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
