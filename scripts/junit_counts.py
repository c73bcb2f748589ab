#!/usr/bin/env python3
"""Prints "PASSED FAILED" for a ctest JUnit results file (ctest --output-junit)."""
import sys
import xml.etree.ElementTree as ElementTree


def counts(path):
    passed = failed = 0
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.get("status") == "run":
            passed += 1
    return passed, failed


if __name__ == "__main__":
    print(*counts(sys.argv[1]))
