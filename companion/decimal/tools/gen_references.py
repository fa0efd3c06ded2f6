#!/usr/bin/env python3
"""Generates tests/decimal/FunctionReferences.inc: a table of function arguments with
reference values to 60 significant digits. exp, ln, sqrt and pow come from Python's
decimal module, atan, sin and cos from GNU bc -l; the arguments near the points where the
functions' formulas cancel (and the other inverse and hyperbolic functions) come from
bc -l at 250 digits. Run from anywhere."""
import decimal
import os
import subprocess

EXP = ["0.5", "1.5", "2.5", "-3.7", "10", "123.456", "0.00001", "-0.001",
       "0.123456789012345678901234567890", "50", "230.2585", "-100.5", "0.999", "7.25", "-1234.5"]
LN = ["5", "0.5", "1.0000001", "7", "123456789", "1E-20", "9.99", "2.718281828", "1E100", "0.999",
      "31415926535.8979", "1.5", "1E-300", "0.0123", "999999.5"]
SQRT = ["2", "3", "0.5", "1000", "12345.6789", "1E-7", "99", "1E21", "7E300", "0.0001234", "17", "15.9999"]
POW = [("2", "0.5"), ("10", "0.3"), ("1.5", "2.5"), ("3", "-1.5"), ("0.5", "100.25"), ("7", "0.333333"),
       ("123.456", "7.89"), ("2", "100.5"), ("1.0001", "10000.5"), ("0.75", "-3.25"), ("9", "0.5")]
ATAN = ["0.5", "1", "-1", "2", "0.1", "0.00001", "10", "1E10", "0.2679", "0.41421356", "3.7", "-0.75",
        "0.13", "0.0314", "0.008", "1E-10"]
TRIG = ["1", "0.5", "2", "3", "-1", "7", "10", "100", "0.785", "0.00001", "1234.5678", "-2.5", "6", "0.8",
        "1.5", "-4"]


# Arguments near the points where a formula loses digits by cancellation, and a few
# ordinary ones beside them, for the functions that have no rows above.
# Arguments hold at most 32 significant digits: the tests read them at 32 digits.
CANCELLATION = {
    "asin": ["0.9999", "-0.9999", "0.99999999", "0.999999999999999999", "0.5", "1E-20", "0.1", "-0.7",
             "0.70710678118654752440084436210485"],
    "acos": ["0.9999", "-0.9999", "0.99999999", "0.999999999999999999", "-0.999999999999999999", "0.5",
             "0.001", "1E-25", "-0.3"],
    "atanh": ["0.001", "-0.001", "1E-10", "1E-25", "0.5", "0.9999", "-0.99999999", "0.1"],
    "asinh": ["0.001", "1E-10", "-1E-10", "1E-25", "0.5", "2", "-3", "1E10", "0.1"],
    "acosh": ["1.0000000001", "1.0001", "1.00000000000000000001", "2", "1E10", "1.5"],
    "sinh": ["1E-10", "0.001", "-0.00001", "1E-25", "0.5", "3", "-0.1"],
    "tanh": ["1E-10", "0.001", "-0.5", "3", "20", "0.1"],
    "lnnear1": ["1.0000000001", "0.9999999999", "1.00000000000000000001", "0.99999999999999999999", "1.0001",
                "0.9999", "1.001", "0.999"],
    "cosnear": ["1.5707963267948966", "1.5707963267948966192313216916397", "1.5707963267948966192313216916398",
                "-1.5707963267948966", "4.7123889803846897", "1.5707", "1.57079632679", "0.8", "-3.1415926535897932",
                "628.31853071795864769252867665590"],
    "sinnear": ["3.1415926535897932", "3.1415926535897932384626433832795", "-3.1415926535897932",
                "6.2831853071795865", "3.1415", "1.5707963267948966", "31415926535.897932384626433832795"],
    "tan": ["1.5707963267948966", "1.5707963267948966192313216916397", "1.5707", "1.57079632679",
            "-1.5707963267948966", "0.5", "1", "3.1415926535897932", "0.78539816339744830961566084581988", "100",
            "4.7123889803846898976939650749193"],
}
BC_FORMULAS = {
    "asin": "a(%(x)s/sqrt(1-(%(x)s)^2))",
    "acos": "2*a(1)-a(%(x)s/sqrt(1-(%(x)s)^2))",
    "atanh": "l((1+%(x)s)/(1-%(x)s))/2",
    "asinh": "l(%(x)s+sqrt((%(x)s)^2+1))",
    "acosh": "l(%(x)s+sqrt((%(x)s)^2-1))",
    "sinh": "(e(%(x)s)-e(-(%(x)s)))/2",
    "tanh": "(e(%(x)s)-e(-(%(x)s)))/(e(%(x)s)+e(-(%(x)s)))",
    "lnnear1": "l(%(x)s)",
    "cosnear": "c(%(x)s)",
    "sinnear": "s(%(x)s)",
    "tan": "s(%(x)s)/c(%(x)s)",
}
NAMES = {"lnnear1": "ln", "cosnear": "cos", "sinnear": "sin"}


def cancellation_values():
    calls = []
    for f, args in CANCELLATION.items():
        for a in args:
            x = "(" + bc_number(a) + ")"
            # asinh is odd; bc takes it on the magnitude so its own sum does not cancel.
            if f == "asinh" and a.startswith("-"):
                expr = "-(" + BC_FORMULAS[f] % {"x": "(" + bc_number(a[1:]) + ")"} + ")"
            else:
                expr = BC_FORMULAS[f] % {"x": x}
            calls.append((NAMES.get(f, f), a, expr))
    return run_bc(calls, 250)


def python_values():
    ctx = decimal.Context(prec=60, rounding=decimal.ROUND_HALF_EVEN)
    D = decimal.Decimal
    rows = []
    rows += [("exp", a, "", ctx.exp(D(a))) for a in EXP]
    rows += [("ln", a, "", ctx.ln(D(a))) for a in LN]
    rows += [("sqrt", a, "", ctx.sqrt(D(a))) for a in SQRT]
    rows += [("pow", b, y, ctx.power(D(b), D(y))) for b, y in POW]
    return [(f, a, b, "{:.59E}".format(v)) for f, a, b, v in rows]


def bc_number(text):
    return text.replace("E", "*10^")


def bc_values():
    calls = [("atan", a, "a(%s)" % bc_number(a)) for a in ATAN]
    calls += [("sin", a, "s(%s)" % bc_number(a)) for a in TRIG]
    calls += [("cos", a, "c(%s)" % bc_number(a)) for a in TRIG]
    return run_bc(calls, 80)


def run_bc(calls, scale):
    """Rows of (function, argument, "", value to 60 digits) for (function, argument, bc expression)."""
    program = "scale=%d\n" % scale + "\n".join(expr for _, _, expr in calls) + "\n"
    env = dict(os.environ, BC_LINE_LENGTH="0")
    out = subprocess.run(["bc", "-l"], input=program, capture_output=True, text=True, env=env, check=True)
    ctx = decimal.Context(prec=60)
    return [(f, a, "", "{:.59E}".format(ctx.plus(decimal.Decimal(v))))
            for (f, a, _), v in zip(calls, out.stdout.split())]


def main():
    lines = ["// Generated by companion/decimal/tools/gen_references.py: function, argument,",
             "// second argument (pow), reference value to 60 significant digits."]
    for f, a, b, v in python_values() + bc_values() + cancellation_values():
        lines.append('{"%s", "%s", "%s", "%s"},' % (f, a, b, v))
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
    with open(os.path.join(root, "tests", "decimal", "FunctionReferences.inc"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
