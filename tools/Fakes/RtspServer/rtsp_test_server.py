#!/usr/bin/python3
"""RTSP test server on loopback.

Serves /realmonitor?channel=N&subtype=0 for N = 0..7 as H.264 over RTP (TCP interleaved is
what the clients ask for). Channel N shows a solid colour of its own, so a test can tell the
channels apart by probing pixels (--moving adds a white ball that moves over it). Prints "PORT <n>" on stdout once it listens, then runs until
it is terminated.
"""
import argparse
import os
import signal
import sys
import urllib.parse

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtspServer  # noqa: E402

# 0xAARRGGBB per channel; keep this list in step with RtspServer::channelColor().
CHANNEL_COLORS = [
    0xFFFF0000,  # red
    0xFF00FF00,  # green
    0xFF0000FF,  # blue
    0xFFFFFF00,  # yellow
    0xFF00FFFF,  # cyan
    0xFFFF00FF,  # magenta
    0xFFFFFFFF,  # white
    0xFFFF8000,  # orange
]


class ChannelFactory(GstRtspServer.RTSPMediaFactory):
    def __init__(self, width, height, fps, moving):
        super().__init__()
        self.width = width
        self.height = height
        self.fps = fps
        self.moving = moving

    def do_create_element(self, url):
        query = urllib.parse.parse_qs(url.query or "")
        try:
            channel = int(query.get("channel", ["0"])[0])
        except ValueError:
            return None
        if channel < 0 or channel >= len(CHANNEL_COLORS):
            return None
        if self.moving:
            picture = "pattern=ball foreground-color=0xFFFFFFFF background-color={color}"
        else:
            picture = "pattern=solid-color foreground-color={color}"
        launch = (
            "( videotestsrc is-live=true " + picture + " "
            "! video/x-raw,format=I420,width={w},height={h},framerate={fps}/1 "
            "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max={gop} bitrate=512 "
            "! video/x-h264,profile=baseline "
            "! rtph264pay name=pay0 pt=96 config-interval=-1 )"
        ).format(color=CHANNEL_COLORS[channel], w=self.width, h=self.height,
                 fps=self.fps, gop=max(1, self.fps // 2))
        return Gst.parse_launch(launch)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--width", type=int, default=320)
    parser.add_argument("--height", type=int, default=180)
    parser.add_argument("--fps", type=int, default=25)
    parser.add_argument("--shared", action="store_true",
                        help="one pipeline per channel for all clients")
    parser.add_argument("--moving", action="store_true",
                        help="a white ball moves over each channel's colour")
    args = parser.parse_args()

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service(str(args.port))
    factory = ChannelFactory(args.width, args.height, args.fps, args.moving)
    factory.set_shared(args.shared)
    server.get_mount_points().add_factory("/realmonitor", factory)
    if server.attach(None) == 0:
        print("ERROR cannot listen", flush=True)
        return 1

    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, loop.quit)

    # The test that started us holds our stdin open; when it goes away (even by a crash), so do we.
    def on_stdin(source, condition):
        if condition & (GLib.IO_HUP | GLib.IO_ERR) or not os.read(source, 4096):
            loop.quit()
            return False
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_stdin)
    print("PORT {}".format(server.get_bound_port()), flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
