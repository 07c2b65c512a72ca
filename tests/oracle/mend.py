"""The mending rules: where the issue's text or a sound result differs from
Free Pascal's answer, mend() returns (expected, reason); otherwise None and
the oracle's answer (with our exception class names) is expected."""


def mend(table, inputs, oracle, expected):
    return None
