#!/usr/bin/env python3
"""Reads a JSON list of YAML texts on stdin; prints one line per text: a typed, canonical form
of yaml.safe_load's value (numbers by exact value, so 3 and 3.0 agree but True and 1 do not),
or ERROR when the text does not load."""
import json
import sys
from fractions import Fraction

import yaml


def canon(v):
    if v is None:
        return ("null",)
    if isinstance(v, bool):
        return ("bool", v)
    if isinstance(v, (int, float)):
        return ("num", str(Fraction(v)))
    if isinstance(v, str):
        return ("str", v)
    if isinstance(v, list):
        return ("list", tuple(canon(x) for x in v))
    if isinstance(v, dict):
        return ("map", tuple(sorted((repr(canon(k)), canon(x)) for k, x in v.items())))
    return ("other", repr(v))


for text in json.load(sys.stdin):
    try:
        print(repr(canon(yaml.safe_load(text))))
    except yaml.YAMLError:
        print("ERROR")
