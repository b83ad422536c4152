#!/usr/bin/env python3
"""Loads libkeltrix.so with ctypes and calls the plain exported functions by their unmangled names.

Usage: plain_ctypes.py LIBRARY
"""
import ctypes
import hashlib
import os
import sys
import tempfile
import unittest

LIBRARY = sys.argv.pop(1) if len(sys.argv) > 1 else "libkeltrix.so"


def library():
    lib = ctypes.CDLL(LIBRARY)
    lib.MsgBox.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    lib.ShowMsg.argtypes = [ctypes.c_char_p]
    lib.getAppDir.restype = ctypes.c_char_p
    lib.setAppDir.argtypes = [ctypes.c_char_p]
    lib.getFileInfoData.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    lib.getTextInfoData.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    return lib


class PlainFunctions(unittest.TestCase):
    lib = library()

    def test_text_digest_and_canary(self):
        for text in [b"", b"abc", b"x" * 1000, bytes(range(1, 256)) * 3]:
            out = ctypes.create_string_buffer(b"#" * 80, 80)
            self.assertEqual(self.lib.getTextInfoData(text, out), 64)
            self.assertEqual(out.raw[:64].decode(), hashlib.sha256(text).hexdigest())
            self.assertEqual(out.raw[64:], b"#" * 16)

    def test_file_digest(self):
        with tempfile.TemporaryDirectory() as folder:
            for size in [0, 1, 4096, 10000, 100003]:
                path = os.path.join(folder, "f%d" % size)
                data = os.urandom(size)
                with open(path, "wb") as f:
                    f.write(data)
                out = ctypes.create_string_buffer(b"#" * 80, 80)
                self.assertEqual(self.lib.getFileInfoData(path.encode(), out), 64)
                self.assertEqual(out.raw[:64].decode(), hashlib.sha256(data).hexdigest())
                self.assertEqual(out.raw[64:], b"#" * 16)
            out = ctypes.create_string_buffer(b"#" * 80, 80)
            self.assertEqual(self.lib.getFileInfoData(os.path.join(folder, "missing").encode(), out), 0)
            self.assertEqual(out.raw, b"#" * 80)

    def test_app_dir(self):
        self.lib.setAppDir(b"  ")
        folder = self.lib.getAppDir().decode()
        self.assertEqual(folder, os.path.dirname(os.path.realpath("/proc/self/exe")))

    def test_message_boxes(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "messages.log")
            captured = os.path.join(folder, "stderr")
            os.environ["VX_EMU_MESSAGE_LOG"] = log
            saved = os.dup(2)
            with open(captured, "wb") as f:
                os.dup2(f.fileno(), 2)
                try:
                    self.assertEqual(self.lib.MsgBox(b"text", b"Title"), 1)
                    self.assertEqual(self.lib.ShowMsg(b"only text"), 1)
                    self.assertEqual(self.lib.TestShowMsg(), 1)
                finally:
                    os.dup2(saved, 2)
                    os.close(saved)
                    del os.environ["VX_EMU_MESSAGE_LOG"]
            with open(captured, "rb") as f:
                lines = f.read().split(b"\n")
            self.assertEqual(lines[0], b"Title: text")
            self.assertEqual(lines[1], b"only text")
            self.assertTrue(lines[2].startswith(b"<table>"))
            with open(log, "rb") as f:
                self.assertTrue(f.read().startswith(b"--- Title\ntext\n--- \nonly text\n--- \n<table>"))


if __name__ == "__main__":
    unittest.main()
