#!/usr/bin/env python3
"""Sweeps every numeric field of the method strings at the limits the parser
accepts and just inside them (the next double, the smallest subnormal and
normal numbers next to a limit of 0, a hair inside), in each section and under
each regulation, runs each line through gc_cli in a freshly started program
and reports result strings that carry NAN or INF, and lines that took long.

usage: sweep_field_limits.py GC_CLI      run and report (about 1200 lines, 4 at a time)
       sweep_field_limits.py X --lines   print the lines only
"""
import math
import subprocess
import sys
import concurrent.futures as cf
import time

MT = ("MT/SC/COL/1/UNITS/PRES/0/UNITS_END/SOL/{sol}/SOL_END/LE/{le1}/DI/{di1}/FI/{fi1}/OUTLET_PR/{out1}/"
      "ATM_PR/{atm1}/{room}REG/{reg1}/GAS/{gas1}/SETPOINTS/{sp1}/SETPOINTS_END/TEMP_PROG/{prog}/TEMP_PROG_END/"
      "{injt}{rt}COL_END/SC/COL/2/LE/{le2}/DI/{di2}/FI/{fi2}/OUTLET_PR/{out2}/ATM_PR/{atm2}/REG/{reg2}/GAS/{gas2}/"
      "SETPOINTS/{rs}{sp2}/SETPOINTS_END/COL_END/FINISHED//")
FC = ("FC/SC/COL/5/UNITS/PRES/0/UNITS_END/LE/{le1}/DI/{di1}/FI/{fi1}/OUTLET_PR/{out1}/ATM_PR/{atm1}/"
      "INJ_TEMP/{it}/INJ_VOLUME/{iv}/{room}REG/{reg1}/GAS/{gas1}/SETPOINTS/TEMP_SET/{ts}/{sp1}/SETPOINTS_END/"
      "COL_END/FINISHED//")

BASE = dict(sol="TRANSLATE", le1="30", di1="0.25", fi1="0.25", out1="0", atm1="101.325", room="", reg1="FLOW",
            gas1="HE", sp1="FL/1.4", prog="TEMP/40/HOLD/1/RAMP/8.5/TEMP/330/HOLD/1", injt="", rt="",
            le2="15", di2="0.25", fi2="0.25", out2="0", atm2="101.325", reg2="FLOW", gas2="HE", rs="",
            sp2="FL/1.4", it="250", iv="1", ts="40")


def fmt(x):
    if x == 0:
        return "0"
    r = repr(float(x)).upper().replace("E+", "E")
    if r.endswith(".0"):
        r = r[:-2]
    return r


def up(x):
    return math.nextafter(x, math.inf)


def down(x):
    return math.nextafter(x, -math.inf)


def edge_values(lo, hi, window_lo=None):
    vals = [lo, up(lo), hi, down(hi)]
    if lo == 0:
        vals += [5e-324, 2.2250738585072014e-308, 1e-300, 1e-100, 1e-20, 1e-15, 1e-10]
    if lo < 0 < hi:
        vals += [0, -5e-324, 5e-324, -1e-300, 1e-300, -2.2250738585072014e-308, 1e-15, -1e-15]
    if lo > 0:
        vals += [lo * (1 + 1e-12)]
    if window_lo is not None:
        vals += [window_lo, down(window_lo)]
    vals += [hi * (1 - 1e-12) if hi > 0 else hi]
    out = []
    for v in vals:
        if lo <= v <= hi and v not in out:
            out.append(v)
    return out


def lines():
    cases = []

    def add(tmpl, tag, **kw):
        d = dict(BASE)
        d.update(kw)
        cases.append((tag, tmpl.format(**d)))

    # Geometry and pressures of each section, under each regulation.
    geo = {"le": (0.0005, 100000), "di": (0.0001, 10000), "out": (0, 333001), "atm": (0.001, 233000)}
    for reg in ("FLOW", "PRESSURE", "LINEAR"):
        for f, (lo, hi) in geo.items():
            for v in edge_values(lo, hi):
                for s in ("1", "2"):
                    kw = {f + s: fmt(v), "reg1": reg, "reg2": reg}
                    add(MT, "MT %s%s=%s %s" % (f, s, fmt(v), reg), **kw)
                add(FC, "FC %s=%s %s" % (f, fmt(v), reg), **{f + "1": fmt(v), "reg1": reg})
        for v in edge_values(0, 122.5) + [1e-5, 0.99e-5]:
            for s in ("1", "2"):
                add(MT, "MT fi%s=%s %s" % (s, fmt(v), reg), **{"fi" + s: fmt(v), "reg1": reg, "reg2": reg})
            add(FC, "FC fi=%s %s" % (fmt(v), reg), fi1=fmt(v), reg1=reg)
        # Films at the widest bore and film at the narrowest bore.
        for di, fi in (("0.0001", fmt(0.049)), ("0.0001", "0"), ("10000", "100"), ("10000", "4900000")):
            add(MT, "MT di/fi=%s/%s %s" % (di, fi, reg), di1=di, fi1=fi, di2=di, fi2=fi, reg1=reg, reg2=reg)
        # Set points of each kind, both sections and the flow calculator, and
        # the window's limits. Holdup times are read over the times of the
        # velocities' range on a column of any length (0.5 mm to 100 km).
        sps = {"FL": (1e-7, 1.7976931348623157e308), "LV": (1e-270, 1e140),
               "DT": (100 * 1e5 / (60 * 1e140), 100 * 0.0005 / (60 * 1e-270))}
        for kind, (lo, hi) in sps.items():
            for v in edge_values(lo, hi) + ([0.001, 10000] if kind != "FL" else [0.001, 10000, 1e300]):
                sp = "%s/%s" % (kind, fmt(v))
                add(MT, "MT sp1=%s %s" % (sp, reg), sp1=sp, reg1=reg, reg2=reg)
                add(MT, "MT sp2=%s %s" % (sp, reg), sp2=sp, reg1=reg, reg2=reg, sol="CUSTOM")
                add(MT, "MT sp2=%s %s TR" % (sp, reg), sp2=sp, reg1=reg, reg2=reg)
                add(FC, "FC sp=%s %s" % (sp, reg), sp1=sp, reg1=reg)
        # Gauge pressures from just above vacuum (the window keeps a gauge
        # below the outlet after an outlet change) and from the window's lowest.
        for out in ("0", "101.325", "333001"):
            window_lo = float(out) - 101.325 + 0.01
            for v in edge_values(up(-101.325), 1e130, window_lo) + [0, 1e-15, -5e-15, 1e-13, -1e-13, 5e-324,
                                                                    -5e-324, -50, 433001]:
                sp = "PR/%s" % fmt(v)
                add(MT, "MT pr1=%s out=%s %s" % (fmt(v), out, reg), sp1=sp, out1=out, reg1=reg, reg2=reg)
                add(MT, "MT pr2=%s out=%s %s" % (fmt(v), out, reg), sp2=sp, out2=out, reg1=reg, reg2=reg,
                    sol="CUSTOM")
                add(FC, "FC pr=%s out=%s %s" % (fmt(v), out, reg), sp1=sp, out1=out, reg1=reg)
    # Temperatures and inlet values.
    for v in edge_values(-250, 1000):
        add(FC, "FC it=%s" % fmt(v), it=fmt(v))
        add(FC, "FC ts=%s" % fmt(v), ts=fmt(v))
        add(FC, "FC room=%s" % fmt(v), room="ROOM_TEMP/%s/" % fmt(v))
        add(MT, "MT room=%s" % fmt(v), room="ROOM_TEMP/%s/" % fmt(v))
    for v in edge_values(-250, 1000, window_lo=0.001):
        add(FC, "FC iv=%s" % fmt(v), iv=fmt(v))
    for v in (-1, 5e-324, 1e-300):
        add(FC, "FC iv=%s" % fmt(v), iv=fmt(v))
    for v in edge_values(-35, 1000):
        add(MT, "MT injt=%s" % fmt(v), injt="INJ/TEMP/%s/" % fmt(v))
    # Oven program: temperatures, holds and ramps of a two-level and an isothermal program.
    for v in edge_values(-250, 1000):
        add(MT, "MT t1=%s" % fmt(v), prog="TEMP/%s/HOLD/1/RAMP/8.5/TEMP/330/HOLD/1" % fmt(v))
        add(MT, "MT iso t=%s" % fmt(v), prog="TEMP/%s/HOLD/1" % fmt(v))
        for reg in ("FLOW", "LINEAR", "PRESSURE"):
            add(MT, "MT iso0 t=%s %s" % (fmt(v), reg), prog="TEMP/%s/HOLD/0" % fmt(v), reg2=reg)
    for v in edge_values(-250, 1005):
        add(MT, "MT t2=%s" % fmt(v), prog="TEMP/40/HOLD/1/RAMP/8.5/TEMP/%s/HOLD/1" % fmt(v))
    for v in edge_values(-1e-7, 10000):
        add(MT, "MT h1=%s" % fmt(v), prog="TEMP/40/HOLD/%s/RAMP/8.5/TEMP/330/HOLD/1" % fmt(v))
        add(MT, "MT h2=%s" % fmt(v), prog="TEMP/40/HOLD/1/RAMP/8.5/TEMP/330/HOLD/%s" % fmt(v))
        add(MT, "MT iso h=%s" % fmt(v), prog="TEMP/40/HOLD/%s" % fmt(v))
    for v in edge_values(-35, 10000, window_lo=0.0001):
        add(MT, "MT r1=%s" % fmt(v), prog="TEMP/40/HOLD/1/RAMP/%s/TEMP/330/HOLD/1" % fmt(v))
        add(MT, "MT r2=%s" % fmt(v), prog="TEMP/40/HOLD/1/RAMP/%s/TEMP/330/HOLD/1/RAMP/%s" % ("8.5", fmt(v)))
    for v in edge_values(-250, 1000) + [0.00001, 0.000001]:
        add(MT, "MT rs=%s" % fmt(v), rs="RAMP_SET/1/%s/" % fmt(v))
    for idx in ("0", "1", "2", "1000"):
        add(MT, "MT rsi=%s" % idx, rs="RAMP_SET/%s/12/" % idx)
    for v in edge_values(0, 2e8):
        add(MT, "MT rt=%s" % fmt(v), rt="RT/%s,1,2/RT_END/" % fmt(v))
        add(MT, "MT rt3=%s" % fmt(v), rt="RT/1,2,%s/RT_END/" % fmt(v))
    for v in edge_values(0, 20):
        add(MT, "MT ti a=%s" % fmt(v), rt="TI/%s,3000/1,4000/TI_END/" % fmt(v))
    for v in edge_values(0, 1e6):
        add(MT, "MT ti b=%s" % fmt(v), rt="TI/1E-3,%s/1,4000/TI_END/" % fmt(v))
    return cases


def run_one(cli, line):
    t = time.time()
    p = subprocess.run([cli], input=line + "\n", capture_output=True, text=True)
    return p.stdout.strip(), time.time() - t


def main():
    cli = sys.argv[1]
    cases = lines()
    if "--lines" in sys.argv:
        for tag, line in cases:
            print(line)
        return
    jobs = 4  # other builds may share the machine
    bad = 0
    with cf.ThreadPoolExecutor(jobs) as ex:
        results = list(ex.map(lambda c: run_one(cli, c[1]), cases))
    for (tag, line), (out, dt) in zip(cases, results):
        flag = ""
        if "NAN" in out or "INF" in out:
            flag = "NANINF"
        if dt > 5:
            flag += " SLOW%.1fs" % dt
        if flag:
            bad += 1
            print("%-10s %-40s %s" % (flag, tag, out[:300]))
    print("%d cases, %d flagged" % (len(cases), bad), file=sys.stderr)


if __name__ == "__main__":
    main()
