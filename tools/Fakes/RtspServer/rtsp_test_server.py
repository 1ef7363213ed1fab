#!/usr/bin/python3
"""RTSP test server on loopback.

Serves /realmonitor?channel=N&subtype=0 for N = 0..7 as H.264 over RTP (TCP interleaved is
what the clients ask for). Channel N shows a solid colour of its own, so a test can tell the
channels apart by probing pixels (--moving adds a white ball that moves over it; --pattern bars
shows moving colour bars on every channel instead, a picture that costs something to decode:
encoded once at the start and played in a loop, so that eight large streams cost the server
little). --drop-every K
drops every K-th NAL unit of each stream (all its RTP packets), as a lossy link would;
--drop-key-frames drops every key frame after the first one of a stream, so a client that joins
a shared stream later gets data but never a picture. Prints "PORT <n>" on stdout
once it listens, then runs until it is terminated.

Like a processor, it can put inputs on its channels: the line "SOURCE <channel> <input>" on
stdin makes the channel show the colour of that input (INPUT_COLORS), -1 black, as a processor
shows the inputs that "{Preview:" put on its preview channels.
"""
import argparse
import os
import signal
import sys
import urllib.parse

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstRtp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import GLib, Gst, GstRtp, GstRtspServer  # noqa: E402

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

# 0xAARRGGBB per input port (0-based) once SOURCE put it on a channel; keep this list in step
# with RtspServer::inputColor().
INPUT_COLORS = [
    0xFFE6194B, 0xFF3CB44B, 0xFFFFE119, 0xFF4363D8, 0xFFF58231, 0xFF911EB4, 0xFF46F0F0, 0xFFF032E6,
    0xFFBCF60C, 0xFFFABEBE, 0xFF008080, 0xFFE6BEFF, 0xFF9A6324, 0xFFFFFAC8, 0xFF800000, 0xFFAAFFC3,
]
NO_INPUT_COLOR = 0xFF000000


def nal_unit(rtp_buffer):
    """(type, RTP time stamp) of the H.264 NAL unit an RTP packet carries (its fragment's unit
    for FU-A)."""
    ok, rtp = GstRtp.RTPBuffer.map(rtp_buffer, Gst.MapFlags.READ)
    if not ok:
        return -1, 0
    try:
        payload = rtp.get_payload().get_data()
        stamp = rtp.get_timestamp()
    finally:
        rtp.unmap()
    if not payload:
        return -1, stamp
    kind = payload[0] & 0x1F
    if kind == 28 and len(payload) > 1:
        return payload[1] & 0x1F, stamp
    return kind, stamp


class ChannelFactory(GstRtspServer.RTSPMediaFactory):
    def __init__(self, args):
        super().__init__()
        self.args = args
        self.clip_pictures = None
        self.sources = {}  # channel -> input put on it with SOURCE
        self.pictures = {}  # channel -> picture elements of the channel's running streams

    def do_create_element(self, url):
        query = urllib.parse.parse_qs(url.query or "")
        try:
            channel = int(query.get("channel", ["0"])[0])
        except ValueError:
            return None
        if channel < 0 or channel >= len(CHANNEL_COLORS):
            return None
        args = self.args
        if args.pattern == "bars":
            bin_ = Gst.parse_launch(
                "( appsrc name=clip is-live=true do-timestamp=true format=time "
                "caps=video/x-h264,stream-format=byte-stream,alignment=au "
                "! h264parse ! rtph264pay name=pay0 pt=96 config-interval=-1 )")
            ClipPlayer(bin_.get_by_name("clip"), self.clip(), args.fps)
        else:
            bin_ = Gst.parse_launch("( videotestsrc name=picture is-live=true " + self.picture(channel) + " ! "
                                    + self.encoder() + " ! rtph264pay name=pay0 pt=96 config-interval=-1 )")
            self.pictures.setdefault(channel, []).append(bin_.get_by_name("picture"))
        self.add_drops(bin_)
        return bin_

    def color(self, channel):
        if channel not in self.sources:
            return CHANNEL_COLORS[channel]
        source = self.sources[channel]
        return INPUT_COLORS[source % len(INPUT_COLORS)] if source >= 0 else NO_INPUT_COLOR

    def picture(self, channel):
        if self.args.moving:
            return "pattern=ball foreground-color=0xFFFFFFFF background-color={}".format(self.color(channel))
        return "pattern=solid-color foreground-color={}".format(self.color(channel))

    def show_input(self, channel, source):
        """SOURCE: the channel's streams, running and future, show that input's colour."""
        if channel < 0 or channel >= len(CHANNEL_COLORS):
            return
        self.sources[channel] = source
        prop = "background-color" if self.args.moving else "foreground-color"
        for element in self.pictures.get(channel, []):
            element.set_property(prop, self.color(channel))

    def encoder(self, caps="", threads=0):
        args = self.args
        return (
            "video/x-raw,format=I420,width={w},height={h},framerate={fps}/1 "
            "! x264enc tune=zerolatency speed-preset={preset} key-int-max={gop} bitrate={kbps} threads={threads} "
            "! video/x-h264,profile={profile}{caps}"
        ).format(caps=caps, threads=threads, w=args.width, h=args.height, fps=args.fps,
                 gop=args.gop if args.gop > 0 else max(1, args.fps // 2),
                 kbps=args.bitrate, profile=args.profile,
                 # ultrafast leaves CABAC out, which makes any stream Constrained Baseline.
                 preset="ultrafast" if args.profile == "baseline" else "superfast")

    def clip(self):
        """The encoded pictures of the bars loop (whole key frame periods), made once."""
        if self.clip_pictures is None:
            gop = self.args.gop if self.args.gop > 0 else max(1, self.args.fps // 2)
            count = gop * max(1, (2 * self.args.fps) // gop)
            pipeline = Gst.parse_launch(
                "videotestsrc num-buffers={} pattern=smpte horizontal-speed=4 ! {} "
                "! appsink name=sink sync=false".format(
                    # Four slices a picture (one per encoder thread), whatever the machine.
                    count, self.encoder(",stream-format=byte-stream,alignment=au", threads=4)))
            sink = pipeline.get_by_name("sink")
            pipeline.set_state(Gst.State.PLAYING)
            pictures = []
            while True:
                sample = sink.emit("pull-sample")
                if sample is None:
                    break
                buffer = sample.get_buffer()
                pictures.append(buffer.extract_dup(0, buffer.get_size()))
            pipeline.set_state(Gst.State.NULL)
            self.clip_pictures = pictures
        return self.clip_pictures

    def add_drops(self, bin_):
        args = self.args
        if args.drop_every > 0 or args.drop_key_frames:
            counter = [0]
            first_key_frame = []

            def drop(pad, info):
                if args.drop_key_frames:
                    if info.type & Gst.PadProbeType.BUFFER_LIST:
                        items = info.get_buffer_list()
                        buffers = [items.get(i) for i in range(items.length())]
                    else:
                        buffers = [info.get_buffer()]
                    for kind, stamp in (nal_unit(b) for b in buffers):
                        if kind != 5:
                            continue
                        if not first_key_frame:
                            first_key_frame.append(stamp)
                        if stamp != first_key_frame[0]:
                            return Gst.PadProbeReturn.DROP
                if args.drop_every > 0:
                    counter[0] += 1
                    if counter[0] % args.drop_every == 0:
                        return Gst.PadProbeReturn.DROP
                return Gst.PadProbeReturn.OK

            # The payloader pushes the RTP packets of one NAL unit as a list: a dropped list is a
            # lost slice (or a lost parameter set, which the next key frame repeats).
            bin_.get_by_name("pay0").get_static_pad("src").add_probe(
                Gst.PadProbeType.BUFFER | Gst.PadProbeType.BUFFER_LIST, drop)


class ClipPlayer:
    """Pushes the pictures of a clip into an appsrc at the frame rate, in a loop, from the
    main loop; stops when the media goes away."""

    def __init__(self, source, pictures, fps):
        self.source = source
        self.pictures = pictures
        self.period = 1.0 / fps
        self.next = 0
        self.started = None
        self.timer = None
        source.connect("need-data", self.on_need_data)

    def on_need_data(self, source, length):
        if self.timer is None:
            self.started = GLib.get_monotonic_time() / 1e6
            self.timer = GLib.timeout_add(max(1, int(self.period * 500)), self.push)

    def push(self):
        # Every picture that is due by now, so a late tick catches up instead of drifting.
        due = int((GLib.get_monotonic_time() / 1e6 - self.started) / self.period) + 1
        while self.next < due:
            data = self.pictures[self.next % len(self.pictures)]
            if self.source.emit("push-buffer", Gst.Buffer.new_wrapped(data)) != Gst.FlowReturn.OK:
                self.timer = None
                return False
            self.next += 1
        return True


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
    parser.add_argument("--pattern", choices=["solid", "bars"], default="solid",
                        help="bars: moving colour bars instead of the channel's colour")
    parser.add_argument("--profile", choices=["baseline", "main"], default="baseline")
    parser.add_argument("--bitrate", type=int, default=512, help="kbit/s")
    parser.add_argument("--gop", type=int, default=0, help="pictures per key frame (0: fps / 2)")
    parser.add_argument("--drop-every", type=int, default=0,
                        help="drop every K-th NAL unit of each stream (0: none)")
    parser.add_argument("--drop-key-frames", action="store_true",
                        help="drop every key frame after the first one: a client that joins "
                             "later gets data but never a picture (with --shared)")
    args = parser.parse_args()

    Gst.init(None)
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service(str(args.port))
    factory = ChannelFactory(args)
    factory.set_shared(args.shared)
    server.get_mount_points().add_factory("/realmonitor", factory)
    if server.attach(None) == 0:
        print("ERROR cannot listen", flush=True)
        return 1

    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, loop.quit)

    # The test that started us holds our stdin open; when it goes away (even by a crash), so do
    # we. It also sends SOURCE lines.
    pending = [b""]

    def on_stdin(source, condition):
        data = os.read(source, 4096) if condition & GLib.IO_IN else b""
        if not data:
            loop.quit()
            return False
        pending[0] += data
        while b"\n" in pending[0]:
            line, pending[0] = pending[0].split(b"\n", 1)
            words = line.split()
            if len(words) == 3 and words[0] == b"SOURCE":
                try:
                    factory.show_input(int(words[1]), int(words[2]))
                except ValueError:
                    pass
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_stdin)
    print("PORT {}".format(server.get_bound_port()), flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
