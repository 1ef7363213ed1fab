#!/usr/bin/env python3
"""Writes the Client's two built-in input EDIDs, edid-hdmi.bin and edid-dvi.bin: an EDID 1.3
base block with 1920x1080@60 as the preferred timing and one CTA-861 extension block each.
Run it in this folder; check the result with `edid-decode -c <file>`."""


def checksum(block):
    block[127] = (-sum(block[:127])) & 0xFF
    return block


def text_descriptor(tag, text):
    body = text.encode('ascii')[:13]
    if len(body) < 13:
        body += b'\n' + b' ' * (12 - len(body))
    return bytes([0, 0, 0, tag, 0]) + body


# 1920x1080@60, 148.5 MHz, 800 x 450 mm, digital separate sync, both polarities positive.
DTD_1080P60 = bytes.fromhex('023a801871382d40582c450020c23100001e')
# 1280x720@60, 74.25 MHz.
DTD_720P60 = bytes.fromhex('011d007251d01e206e28550020c23100001e')


def base_block(name):
    b = bytearray(128)
    b[0:8] = bytes.fromhex('00ffffffffffff00')
    b[8:10] = bytes.fromhex('526c')          # manufacturer "TSL"
    b[10:12] = (1 if 'HDMI' in name else 2).to_bytes(2, 'little')
    b[12:16] = bytes(4)                       # no serial number
    b[16], b[17] = 1, 2024 - 1990             # week 1 of 2024
    b[18], b[19] = 1, 3                       # EDID 1.3
    b[20] = 0x80                              # digital input
    b[21], b[22] = 80, 45                     # 80 x 45 cm
    b[23] = 0x78                              # gamma 2.2
    b[24] = 0x0e                              # RGB colour, sRGB, preferred timing first
    b[25:35] = bytes.fromhex('ee91a3544c99260f5054')
    b[35:38] = bytes([0x21, 0x08, 0x00])      # 640x480@60, 800x600@60, 1024x768@60
    standard = [(0x81, 0x80), (0xd1, 0xc0), (0x81, 0xc0)]   # 1280x1024, 1920x1080, 1280x720 @60
    standard += [(0x01, 0x01)] * (8 - len(standard))
    for i, (x, y) in enumerate(standard):
        b[38 + 2 * i], b[39 + 2 * i] = x, y
    b[54:72] = DTD_1080P60
    b[72:90] = bytes.fromhex('000000fd00' '184b1e5311' '00' '0a' '202020202020')  # 24-75 Hz, 30-83 kHz, 170 MHz
    b[90:108] = text_descriptor(0xfc, name)
    b[108:126] = bytes([0, 0, 0, 0x10]) + bytes(14)
    b[126] = 1
    return checksum(b)


def cta_block(hdmi):
    blocks = bytearray()
    blocks += bytes([0x40 | 7, 16, 31, 4, 19, 2, 17, 1])          # video: 1080p60, 1080p50, 720p, ...
    # Video capability: quantization selectable (YCbCr too for HDMI), IT and CE underscanned.
    blocks += bytes([0xe0 | 2, 0x00, 0xca if hdmi else 0x4a])
    if hdmi:
        blocks += bytes([0x20 | 3, 0x09, 0x07, 0x07])              # audio: LPCM 2 ch
        blocks += bytes([0x80 | 3, 0x01, 0x00, 0x00])              # speakers: FL/FR
        blocks += bytes([0x60 | 5, 0x03, 0x0c, 0x00, 0x10, 0x00])  # HDMI, address 1.0.0.0
    b = bytearray(128)
    b[0], b[1] = 0x02, 0x03
    b[2] = 4 + len(blocks)
    # Underscanned IT formats and one native DTD; basic audio and YCbCr for HDMI only.
    b[3] = 0xf1 if hdmi else 0x81
    b[4:4 + len(blocks)] = blocks
    b[b[2]:b[2] + 18] = DTD_720P60
    return checksum(b)


for file, name, hdmi in (('edid-hdmi.bin', 'TSL HDMI', True), ('edid-dvi.bin', 'TSL DVI', False)):
    with open(file, 'wb') as out:
        out.write(bytes(base_block(name)) + bytes(cta_block(hdmi)))
