#!/usr/bin/env python3
"""Clicks a window's close box the way the window manager passes that click
on: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, sent to the
window. The program then takes the same path as under any desktop.

Usage: close_box.py WINDOW_ID   (decimal or 0x hex; DISPLAY names the display)
Exits 1 when the display cannot be opened or the window does not take
WM_DELETE_WINDOW.
"""
import ctypes
import ctypes.util
import sys

CLIENT_MESSAGE = 33
NO_EVENT_MASK = 0
CURRENT_TIME = 0


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def load_xlib():
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XGetWMProtocols.restype = ctypes.c_int
    xlib.XGetWMProtocols.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                     ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                     ctypes.POINTER(ctypes.c_int)]
    xlib.XSendEvent.restype = ctypes.c_int
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(XEvent)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def takes_delete_window(xlib, display, window, delete_window):
    protocols = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_int(0)
    if not xlib.XGetWMProtocols(display, window, ctypes.byref(protocols), ctypes.byref(count)):
        return False
    found = any(protocols[i] == delete_window for i in range(count.value))
    xlib.XFree(protocols)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    window = int(sys.argv[1], 0)
    xlib = load_xlib()
    display = xlib.XOpenDisplay(None)
    if not display:
        print("close_box: cannot open the display", file=sys.stderr)
        return 1
    try:
        wm_protocols = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
        delete_window = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        if not takes_delete_window(xlib, display, window, delete_window):
            print(f"close_box: window {window:#x} does not take WM_DELETE_WINDOW", file=sys.stderr)
            return 1
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = wm_protocols
        event.xclient.format = 32
        event.xclient.data[0] = delete_window
        event.xclient.data[1] = CURRENT_TIME
        if not xlib.XSendEvent(display, window, False, NO_EVENT_MASK, ctypes.byref(event)):
            print("close_box: the message could not be sent", file=sys.stderr)
            return 1
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
