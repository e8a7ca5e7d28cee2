"""A stand-in for systemd-logind's Inhibit on a private bus, for the tests of
the D-Bus client (LogindInhibitorTest.cpp). Runs on Debian's python3 with
python3-dbus and python3-gi.

    login1_stand_in.py BUS_ADDRESS grant|refuse

Prints "ready" once it owns org.freedesktop.login1, "inhibit WHAT|WHO|WHY|MODE"
for each call, and "released" when every copy of a descriptor it handed out
has been closed (as logind notices the end of an inhibitor).
"""
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

address, answer = sys.argv[1], sys.argv[2]
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(address)


def say(line):
    print(line, flush=True)


class Manager(dbus.service.Object):
    @dbus.service.method("org.freedesktop.login1.Manager", in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        say("inhibit %s|%s|%s|%s" % (what, who, why, mode))
        if answer == "refuse":
            raise dbus.exceptions.DBusException(
                "Permission denied", name="org.freedesktop.DBus.Error.AccessDenied")
        read_end, write_end = os.pipe()

        def hung_up(fd, condition):
            say("released")
            os.close(fd)
            return False

        GLib.io_add_watch(read_end, GLib.PRIORITY_DEFAULT, GLib.IO_HUP | GLib.IO_ERR, hung_up)
        handed = dbus.types.UnixFd(write_end)  # a copy goes into the reply
        os.close(write_end)
        return handed


name = dbus.service.BusName("org.freedesktop.login1", bus)
manager = Manager(bus, "/org/freedesktop/login1")
say("ready")
GLib.MainLoop().run()
