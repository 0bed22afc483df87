#!/usr/bin/env python3
"""Prints the text the clipboard holds, as any program that pastes gets it:
a request to the owner of the CLIPBOARD selection for UTF8_STRING, and the
owner's answer read from a property of a window of our own. What a box or a
message copied (Ctrl+C) can so be compared with what it should hold.

Usage: clipboard.py   (DISPLAY names the display)
Exits 1 when the display cannot be opened, nobody owns the clipboard or the
owner does not answer within two seconds; the text is printed as it is,
without a newline after it.
"""
import ctypes
import ctypes.util
import sys
import time

SELECTION_NOTIFY = 31
NONE = 0
CURRENT_TIME = 0
ANY_PROPERTY_TYPE = 0
ANSWER_WAIT = 2.0  # seconds


class XSelectionEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("requestor", ctypes.c_ulong),
        ("selection", ctypes.c_ulong),
        ("target", ctypes.c_ulong),
        ("property", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xselection", XSelectionEvent), ("pad", ctypes.c_long * 24)]


def load_xlib():
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
    xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                         ctypes.c_ulong]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetSelectionOwner.restype = ctypes.c_ulong
    xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XConvertSelection.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong, ctypes.c_ulong]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    xlib.XGetWindowProperty.restype = ctypes.c_int
    xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                        ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def answer(xlib, display, window):
    """Waits for the owner's SelectionNotify; its property, or NONE."""
    event = XEvent()
    deadline = time.monotonic() + ANSWER_WAIT
    while time.monotonic() < deadline:
        while xlib.XPending(display):
            xlib.XNextEvent(display, ctypes.byref(event))
            if event.type == SELECTION_NOTIFY and event.xselection.requestor == window:
                return event.xselection.property
        time.sleep(0.01)
    return NONE


def read_property(xlib, display, window, prop):
    kind = ctypes.c_ulong()
    size = ctypes.c_int()
    count = ctypes.c_ulong()
    left = ctypes.c_ulong()
    data = ctypes.POINTER(ctypes.c_ubyte)()
    if xlib.XGetWindowProperty(display, window, prop, 0, 1 << 20, True, ANY_PROPERTY_TYPE, ctypes.byref(kind),
                               ctypes.byref(size), ctypes.byref(count), ctypes.byref(left),
                               ctypes.byref(data)) != 0 or not data:
        return None
    text = ctypes.string_at(data, count.value * (size.value // 8))
    xlib.XFree(data)
    return text.decode("utf-8", "replace")


def main():
    xlib = load_xlib()
    display = xlib.XOpenDisplay(None)
    if not display:
        print("clipboard: cannot open the display", file=sys.stderr)
        return 1
    try:
        clipboard = xlib.XInternAtom(display, b"CLIPBOARD", False)
        utf8 = xlib.XInternAtom(display, b"UTF8_STRING", False)
        prop = xlib.XInternAtom(display, b"E2E_CLIPBOARD", False)
        if xlib.XGetSelectionOwner(display, clipboard) == NONE:
            print("clipboard: nobody owns the clipboard", file=sys.stderr)
            return 1
        window = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
        xlib.XConvertSelection(display, clipboard, utf8, prop, window, CURRENT_TIME)
        xlib.XFlush(display)
        got = answer(xlib, display, window)
        text = read_property(xlib, display, window, got) if got != NONE else None
        if text is None:
            print("clipboard: the owner gave no text", file=sys.stderr)
            return 1
        sys.stdout.write(text)
    finally:
        xlib.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
