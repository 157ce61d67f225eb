#!/usr/bin/env python3
"""Writes engine/tables/lookup_table_data.cpp, the constants of the two lookup tables.

    python3 engine/tables/gen_lookup_tables.py > engine/tables/lookup_table_data.cpp

exp_table[k] = exp(2 + 0.0012 k), k = 1..40000, and power_table[j] = (223 + j)^1.75,
j = 0..549, each held as a 15-significant-digit decimal.  The digits come from this
fixed procedure, carried out here in exact rational arithmetic so that the last bit of
every element is reproducible on any machine:

1. Evaluate with a 64-bit significand, every operation rounded to nearest, ties to even.
   exp:   c = rnd64(0.0012), L = rnd64(log2 e), x = rnd64(2 + rnd64(c k)), y = rnd64(x L),
          n = nearest integer to y (ties to even), f = y - n (exact), r = rnd64(2^f - 1),
          s = rnd64(1 + r), value = s 2^n.
   power: the exact value of (223 + j)^1.75.
2. Round to 18 significant decimal digits (nearest), then to 15 with digits 16..18 = 500
   going up.
3. The 15-digit decimal is converted to the nearest 64-bit-significand value and that to
   the nearest double, both ties to even.  The C++ file writes step 3 as it stands:
   each constant is a long double literal narrowed to double.

Only the standard library is used.  The script checks its own results (telling elements,
monotonicity, accuracy) and prints to stderr the elements whose stored double differs from
the plain rounding of the exact value to the nearest 15-digit decimal and then to double.
"""

import decimal
import sys
from decimal import Decimal
from fractions import Fraction

EXP_COUNT = 40000
POWER_COUNT = 550
HEAD_LAST = 19999  # last exp element stored by the engine-defaults start-up

# Working precision of the transcendental steps, far beyond the 2^-64 grid they are
# rounded to; every rounding below also checks that its argument is not closer to a
# rounding boundary than this precision can resolve.
decimal.getcontext().prec = 110
GUARD = Fraction(1, 10**80)


def to_decimal(q: Fraction) -> Decimal:
    return Decimal(q.numerator) / Decimal(q.denominator)


def round_half_even(m: Fraction, guarded: bool) -> int:
    """Nearest integer to m >= 0, ties to even.  `guarded`: m is only known to within
    GUARD (relative), so refuse to decide when it lies that close to a midpoint."""
    fl = m.numerator // m.denominator
    rem = m - fl
    half = Fraction(1, 2)
    if guarded and abs(rem - half) <= GUARD * m:
        raise ArithmeticError(f"value too close to a rounding midpoint: {float(m)}")
    if rem > half or (rem == half and fl % 2 == 1):
        fl += 1
    return fl


def rnd_binary(q: Fraction, bits: int, guarded: bool = False) -> Fraction:
    """q rounded to a `bits`-bit significand, ties to even (no range limits)."""
    if q == 0:
        return q
    sign = -1 if q < 0 else 1
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    scale = bits - 1 - e  # q * 2^scale then lies in [2^(bits-2), 2^(bits+1))
    m = q * Fraction(2) ** scale
    while m >= 2**bits:
        scale -= 1
        m = q * Fraction(2) ** scale
    while m < 2 ** (bits - 1):
        scale += 1
        m = q * Fraction(2) ** scale
    return sign * Fraction(round_half_even(m, guarded)) / Fraction(2) ** scale


def rnd64(q: Fraction, guarded: bool = False) -> Fraction:
    return rnd_binary(q, 64, guarded)


def decimal_digits(q: Fraction, digits: int, guarded: bool) -> tuple[int, int]:
    """q > 0 rounded to `digits` significant decimal digits, ties to even: (m, e), q ~ m 10^e."""
    e = len(str(q.numerator // q.denominator)) - digits if q >= 1 else -digits
    while q / Fraction(10) ** e >= 10**digits:
        e += 1
    while q / Fraction(10) ** e < 10 ** (digits - 1):
        e -= 1
    m = round_half_even(q / Fraction(10) ** e, guarded)
    if m == 10**digits:
        m, e = 10 ** (digits - 1), e + 1
    return m, e


def fifteen_digits(value: Fraction, guarded: bool) -> tuple[int, int]:
    """Step 2: 18 significant digits, then 15 with an exact half (500) going up."""
    m18, e = decimal_digits(value, 18, guarded)
    m15, rest = divmod(m18, 1000)
    if rest >= 500:
        m15 += 1
    e += 3
    if m15 == 10**15:
        m15, e = 10**14, e + 1
    return m15, e


def stored_double(m15: int, e: int) -> Fraction:
    """Step 3: decimal -> nearest 64-bit significand -> nearest double."""
    return rnd_binary(rnd64(Fraction(m15) * Fraction(10) ** e), 53)


def literal(m15: int, e: int) -> str:
    """The 15-digit decimal as a C++ long double literal, trailing zeros dropped."""
    d = Decimal(m15).scaleb(e).normalize()
    if d >= Decimal("1e15"):
        text = f"{d:e}".replace("e+", "e")
    else:
        text = f"{d:f}"
        if "." not in text:
            text += ".0"
    return text + "L"


C = rnd64(Fraction(12, 10000))
LN2 = Decimal(2).ln()
LOG2E = rnd64(Fraction(1 / LN2), guarded=True)


def exp_reference(k: int) -> Fraction:
    x = rnd64(2 + rnd64(C * k))
    y = rnd64(x * LOG2E)
    n = round_half_even(y, guarded=False)
    f = y - n
    two_f_minus_1 = Fraction((to_decimal(f) * LN2).exp() - 1)
    r = rnd64(two_f_minus_1, guarded=True)
    s = rnd64(1 + r)
    return s * Fraction(2) ** n


def power_exact(j: int) -> Fraction:
    t = Decimal(223 + j)
    return Fraction(t * t.sqrt() * t.sqrt().sqrt())  # T^1.75 = T * T^(1/2) * T^(1/4)


def exp_exact(k: int) -> Fraction:
    return Fraction((Decimal(2) + Decimal(12) / Decimal(10000) * k).exp())


def build():
    exp_rows, power_rows = [], []  # (literal, stored double, exact value)
    for k in range(1, EXP_COUNT + 1):
        m, e = fifteen_digits(exp_reference(k), guarded=False)
        exp_rows.append((literal(m, e), stored_double(m, e), exp_exact(k)))
    for j in range(POWER_COUNT):
        exact = power_exact(j)
        m, e = fifteen_digits(exact, guarded=True)
        power_rows.append((literal(m, e), stored_double(m, e), exact))
    return exp_rows, power_rows


def plain_double(exact: Fraction) -> tuple[Fraction, int, int]:
    m, e = decimal_digits(exact, 15, guarded=True)
    return rnd_binary(Fraction(m) * Fraction(10) ** e, 53), m, e


def check(name: str, first: int, rows, max_relative: float):
    previous = Fraction(0)
    worst = Fraction(0)
    for i, (_, stored, exact) in enumerate(rows):
        assert stored > previous, f"{name} not increasing at {first + i}"
        previous = stored
        worst = max(worst, abs(stored - exact) / exact)
        plain, m, e = plain_double(exact)
        if plain != stored:
            m_ref, _ = decimal_digits(stored, 15, guarded=False)
            kind = "neighbouring double" if m_ref == m else ("next decimal up" if m_ref > m else "next decimal down")
            print(f"{name}[{first + i}]: {kind}", file=sys.stderr)
    assert worst < max_relative, f"{name}: relative difference {float(worst)}"
    print(f"{name}: greatest relative difference {float(worst):.3g}", file=sys.stderr)


def emit(exp_rows, power_rows):
    out = sys.stdout
    out.write("// Generated by engine/tables/gen_lookup_tables.py; do not edit, run that script instead.\n")
    out.write("//\n")
    out.write("// Every element is a 15-significant-digit decimal, read as a long double\n")
    out.write("// (64-bit significand) and narrowed to double, both steps to nearest, ties to even.\n")
    out.write('#include "engine/tables/lookup_table_data.h"\n\n')
    out.write("namespace gc::lookup_data {\n\n")
    out.write("#define GC_D(v) static_cast<double>(v)\n\n")
    out.write("// exp(2 + 0.0012 k), k = 1..40000, at position k - 1.\n")
    out.write("const std::array<double, kExpCount> exp_values = {\n")
    for lit, _, _ in exp_rows:
        out.write(f"    GC_D({lit}),\n")
    out.write("};\n\n")
    out.write("// (223 + j)^1.75, T = 223 + j kelvin, j = 0..549, at position j.\n")
    out.write("const std::array<double, kPowerCount> power_values = {\n")
    for lit, _, _ in power_rows:
        out.write(f"    GC_D({lit}),\n")
    out.write("};\n\n")
    out.write("#undef GC_D\n\n")
    out.write("}  // namespace gc::lookup_data\n")


def main():
    exp_rows, power_rows = build()
    expected = {
        ("exp", 1): "7.39792828849844L",
        ("exp", 2): "7.40681113108425L",
        ("exp", HEAD_LAST): "195494874766.49L",
        ("exp", 20000): "195729609428.839L",
        ("exp", 22214): "2789267130455.46L",
        ("exp", 40000): "5.18470552858707e21L",
        ("power", 0): "12868.6654433133L",
        ("power", 33): "16384.0L",
        ("power", 402): "78125.0L",
        ("power", 517): "104991.830972051L",
        ("power", 549): "113065.543729339L",
    }
    for (name, i), lit in expected.items():
        got = exp_rows[i - 1][0] if name == "exp" else power_rows[i][0]
        assert got == lit, f"{name}[{i}] = {got}, expected {lit}"
    check("exp_table", 1, exp_rows, 5.01e-15)
    check("power_table", 0, power_rows, 4.81e-15)
    emit(exp_rows, power_rows)


if __name__ == "__main__":
    main()
